// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/control.h"

namespace ui {

// The mouse side of a button: a click is a release inside after a press inside, the look is
// pressed while the held mouse is inside, and hover follows the mouse.
struct PressTracker {
  bool pressed = false;
  bool inside = false;
  bool hover = false;

  bool looksPressed() const { return pressed && inside; }
  // Each returns whether the look changed.
  bool press(const MouseEvent& e) {
    if (e.button != 1) return false;
    pressed = inside = true;
    return true;
  }
  bool move(const MouseEvent& e, Size s) {
    bool in = pressed && Rect{0, 0, s.w, s.h}.contains(e.pos);
    if (!pressed || in == inside) return false;
    inside = in;
    return true;
  }
  // Ends a press; true when it completes a click.
  bool release(const MouseEvent& e, Size s) {
    if (e.button != 1 || !pressed) return false;
    pressed = inside = false;
    return Rect{0, 0, s.w, s.h}.contains(e.pos);
  }
  void cancel() { pressed = inside = false; }
};

}  // namespace ui
