// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

#include "platform/geometry.h"
#include "platform/x11/connection.h"

namespace platform::x11 {

// The displays through XRandR 1.2: their sizes, and switching the primary one to another mode.
class DisplayModes {
 public:
  // nullopt when the server has no RandR 1.2.
  static std::optional<DisplayModes> open(Display* d);

  // The primary output's current size, rotation included; read from the server each time, so
  // it is right just after a switch.
  std::optional<Size> primarySize();
  // The union of every lit output's rectangle.
  std::optional<Rect> desktopRect();
  // Puts the primary output into a mode of exactly this size (any refresh rate), growing the
  // screen before and shrinking it after as needed. Nothing happens when the output has no such
  // mode; errors of the server are swallowed, nothing is reported.
  void setMode(int width, int height);

 private:
  DisplayModes(Display* d, bool current) : dpy_(d), root_(DefaultRootWindow(d)), current_(current) {}

  Display* dpy_;
  Window root_;
  bool current_;  // RandR 1.3: resources without probing the outputs
};

}  // namespace platform::x11
