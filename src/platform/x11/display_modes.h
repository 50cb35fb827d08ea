// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

#include "platform/geometry.h"
#include "platform/x11/connection.h"

typedef XID RRMode;

namespace platform::x11 {

// Nobody else reconfigures the screen, reads what we are about to change or takes what we are
// about to take while one of these lives. Not nested: the server's grab is not counted.
class ServerGrab {
 public:
  explicit ServerGrab(Display* d) : d_(d) { XGrabServer(d_); }
  ~ServerGrab() {
    XUngrabServer(d_);
    XFlush(d_);
  }
  ServerGrab(const ServerGrab&) = delete;
  ServerGrab& operator=(const ServerGrab&) = delete;

 private:
  Display* d_;
};

// The screen as a whole (all outputs): its size in pixels and in millimetres, from which
// desktops compute their density.
struct ScreenSize {
  Size px;
  Size mm;
  bool operator==(const ScreenSize&) const = default;
};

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
  // The screen's size now, with its millimetres.
  std::optional<ScreenSize> screenSize();
  // Whether setMode(width, height) would change the primary output's mode: it has a mode of
  // that size and is not in it.
  bool wouldChange(int width, int height);
  // Whether the primary output has a mode of that size, and the server allows a screen that size.
  bool offers(int width, int height);
  bool allowsScreen(int width, int height);
  // Puts the primary output into a mode of exactly this size (any refresh rate), growing the
  // screen before and shrinking it after as needed; the screen's millimetres keep the density
  // of `density`, and are exactly its own when the screen comes back to its size. Nothing
  // happens when the output has no such mode; errors of the server are swallowed, nothing is
  // reported. The caller holds a ServerGrab.
  void setMode(int width, int height, const ScreenSize& density);

 private:
  DisplayModes(Display* d, bool current) : dpy_(d), root_(DefaultRootWindow(d)), current_(current) {}

  // The primary output's mode of that size (0 for none) and the one it is in.
  RRMode modeOfSize(int width, int height, RRMode* current);

  Display* dpy_;
  Window root_;
  bool current_;  // RandR 1.3: resources without probing the outputs
};

}  // namespace platform::x11
