// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/geometry.h"

namespace ui {

// The displays, as the running back end sees them.
class TScreen {
 public:
  int Width() const;  // primary display
  int Height() const;
  Rect DesktopRect() const;  // spanning all displays
};

extern TScreen Screen;

}  // namespace ui
