// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/picture.h"

namespace art {

// The program icon (numeral 7, globe, lightning) at size x size pixels, transparent ground.
ui::Picture programIcon(int size);

}  // namespace art
