// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/picture.h"

// The pictures that stand by themselves: the title page's illustration and lettering,
// the procedure page's formula, the bench's results table, and the program icon.
namespace art {

// Image1: the pirates rolling barrels up a ramp onto a ship. 276 x 176, opaque.
ui::Picture illustration();
// Image2: the work's title in three lines of blue lettering. 430 x 94, transparent ground.
ui::Picture titleLettering();
// Image3: the efficiency formula. 238 x 86, opaque white.
ui::Picture formula();
// Image5: the empty results table with its seven headings. 1222 x 93, opaque.
ui::Picture resultsTable();
// The program icon (numeral 7, globe, lightning) at size x size pixels, transparent ground.
ui::Picture programIcon(int size);

}  // namespace art
