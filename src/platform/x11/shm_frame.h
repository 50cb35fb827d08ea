// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <vector>

#include "platform/x11/connection.h"

namespace platform::x11 {

// The window's pixels: one image of the client's size, in memory shared with the server where
// it can attach it (a server on this machine), else our own memory sent through the socket.
// Shared frames go out without waiting for the server after each one: before the next frame is
// drawn into the same memory, the server's reports that it has read the last one are taken
// from the connection, by then long arrived. Small rectangles are sent through the socket even
// then: they need no such report.
class WindowFrame {
 public:
  // nullptr when the visual is not 32-bit XRGB.
  static std::unique_ptr<WindowFrame> create(Display* d, Window w, Visual* visual, int depth, Size size);
  ~WindowFrame();
  WindowFrame(const WindowFrame&) = delete;
  WindowFrame& operator=(const WindowFrame&) = delete;

  // Free to be drawn into: the server has read every put.
  Frame acquire();
  void put(const Rect* rects, int count);
  // Takes the report of a finished put; false for any other event.
  bool take(const XEvent& e);
  // The window is gone: puts go nowhere and no report of one will come. The pixels stay, for
  // whoever still composes into them.
  void windowGone() {
    gone_ = true;
    pending_ = 0;
  }
  bool shared() const { return attached_; }

 private:
  WindowFrame();

  Display* dpy_ = nullptr;
  Window window_ = 0;
  GC gc_ = nullptr;
  XImage* image_ = nullptr;
  struct Shared;
  std::unique_ptr<Shared> shm_;
  bool attached_ = false;
  std::vector<std::uint32_t> own_;  // without shared memory
  int completionType_ = -1;
  int pending_ = 0;  // puts whose completion the server has not reported yet
  bool gone_ = false;
};

}  // namespace platform::x11
