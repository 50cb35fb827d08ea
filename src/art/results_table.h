// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/picture.h"

namespace art {

// Image5: the bench's empty results table with its seven headings. 1222 x 93, opaque.
ui::Picture resultsTable();

}  // namespace art
