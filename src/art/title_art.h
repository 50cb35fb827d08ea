// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "ui/picture.h"

// The title page's two pictures.
namespace art {

// Image1: the pirates rolling barrels up a ramp onto a ship. 276 x 176, opaque.
ui::Picture illustration();
// Image2: the work's title in three lines of blue lettering. 430 x 94, transparent ground.
ui::Picture titleLettering();
// What the lettering says, its lines joined by spaces.
std::string titleLetteringText();

}  // namespace art
