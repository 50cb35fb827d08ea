// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/backend.h"

struct SDL_Window;

namespace platform {

// The X11 window behind an SDL window; 0 when SDL runs on something else.
unsigned long x11WindowOf(SDL_Window* window);

// Our own connection to the X server SDL runs on, for what SDL does not do: reading and
// switching the display size through XRandR, and asking the window manager for the frame
// before the window is shown. Without XRandR at build time, open() gives nullptr.
class X11Display {
 public:
  // Connects to $DISPLAY; nullptr when that fails or the server has no RandR 1.2.
  static std::unique_ptr<X11Display> open();
  ~X11Display();
  X11Display(const X11Display&) = delete;
  X11Display& operator=(const X11Display&) = delete;

  // The primary output's current size, rotation included; read from the server each time, so
  // it is right just after a switch.
  std::optional<Size> primarySize();
  // The union of every lit output's rectangle.
  std::optional<Rect> desktopRect();
  // Puts the primary output into a mode of exactly this size (any refresh rate), growing the
  // screen before and shrinking it after as needed. Nothing happens when the output has no such
  // mode; errors of the server are swallowed, nothing is reported.
  void setMode(int width, int height);

  // Frame extents (left, right, top, bottom) of a window that is not mapped yet, asked of an
  // EWMH window manager with _NET_REQUEST_FRAME_EXTENTS and waited for at most `timeoutMs`.
  // Without such a window manager: nullopt at once.
  // Sets WM_NAME as compound text. SDL writes the UTF-8 caption there as a Latin-1 string,
  // which window managers and tools that read WM_NAME (xdotool among them) show garbled.
  void setWindowName(unsigned long window, const std::string& utf8);

  // Asks the window manager for a dialog's frame: a caption with the close box only (no
  // minimize or maximize box, no icon), movable, not resizable.
  void setDialogFrame(unsigned long window);

  struct Extents {
    int left = 0, right = 0, top = 0, bottom = 0;
  };
  std::optional<Extents> requestFrameExtents(unsigned long window, int timeoutMs);

 private:
  struct Impl;
  explicit X11Display(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
