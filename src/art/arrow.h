// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/animation.h"

// Rx_zapis: the recording pointer, a down-pointing arrow that bobs above the results table.
namespace art {

// Six frames of 42 x 38 on a ground of bright red (#ED1C24, the transparent colour, which no
// pixel of the arrow has): the arrow in rows 0-34 of frame 0, moved down by 1, 2, 3, 2 and 1
// pixels in the frames after it. Each frame stays 100 ms and is cleared to the ground after.
ui::Animation recordingPointer();

}  // namespace art
