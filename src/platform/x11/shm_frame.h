// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <vector>

#include "platform/x11/connection.h"

namespace platform::x11 {

// Where the window's pixels are composed on their way to the server, which keeps the window's
// contents itself: a buffer for a part of the window at a time, at most a band of the client's
// width and a fraction of its height, in memory shared with the server where it can attach it
// (a server on this machine), else our own memory sent through the socket. Parts handed out one
// after another lie one after another in the buffer, and are put together, all those of a
// pump at once; only when the buffer is full are they put before the next is handed out, and
// the server's reports that it has read them taken from the connection before it is used
// again. Small rectangles are sent through the socket even then: they need no such report.
class WindowFrame {
 public:
  // nullptr when the visual is not 32-bit XRGB.
  // `whole`: a buffer for the whole client, handed out whole every time, so that what was
  // composed stays there between frames.
  static std::unique_ptr<WindowFrame> create(Display* d, Window w, Visual* visual, int depth, Size size,
                                             bool whole);
  ~WindowFrame();
  WindowFrame(const WindowFrame&) = delete;
  WindowFrame& operator=(const WindowFrame&) = delete;

  // Pixels for the top rows of `area`, as many as the buffer holds (at least one), that neither
  // a part not put yet nor a put the server has not read yet uses; null where the buffer holds
  // parts not put yet and not all of `area` beside them: those are to be put first.
  Frame acquire(const Rect& area);
  // Rectangles of the parts acquired since the last put, each from the last of them that holds
  // it whole, queued for the server: they go out with the next flush of the connection (a wait
  // for events flushes it).
  void put(const Rect* rects, int count);
  // Takes the report of a finished put; false for any other event.
  bool take(const XEvent& e);
  // The window is gone: puts go nowhere and no report of one will come. The buffer stays, for
  // whoever still composes into it.
  void windowGone() {
    gone_ = true;
    pending_ = 0;
    parts_.clear();
  }
  bool shared() const { return attached_; }

 private:
  WindowFrame();
  void waitForReads();

  Display* dpy_ = nullptr;
  Window window_ = 0;
  GC gc_ = nullptr;
  XImage* image_ = nullptr;
  struct Shared;
  std::unique_ptr<Shared> shm_;
  bool attached_ = false;
  std::vector<std::uint32_t> own_;  // without shared memory
  std::uint32_t* buffer_ = nullptr;
  std::size_t capacity_ = 0;  // pixels
  std::size_t used_ = 0;      // pixels handed out since the server last read them all
  std::vector<Frame> parts_;  // acquired since the last put
  Size client_;
  bool whole_ = false;
  int completionType_ = -1;
  int pending_ = 0;  // reports of finished puts not taken yet (one for each put() that shared)
  bool gone_ = false;
};

}  // namespace platform::x11
