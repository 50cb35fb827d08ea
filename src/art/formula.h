// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/picture.h"

namespace art {

// Image3: the procedure page's efficiency formula. 238 x 86, opaque white.
ui::Picture formula();

}  // namespace art
