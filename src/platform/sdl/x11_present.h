// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>

#include "platform/backend.h"

struct SDL_Window;

namespace platform {

// Puts frames into an SDL window on X11 through shared memory, without waiting for the server
// after each one: before the next frame is drawn into the same memory, the server's reports
// that it has read the last one are taken from the connection, by then long arrived. SDL's own
// window surface waits for a round trip to the server after every frame, which a paced step of
// the bench would pay each time.
class X11Presenter {
 public:
  // nullptr when the window is not on X11, the server has no shared memory for us, or the
  // window's pixels are not 32-bit XRGB.
  static std::unique_ptr<X11Presenter> create(SDL_Window* window, int width, int height);
  ~X11Presenter();
  X11Presenter(const X11Presenter&) = delete;
  X11Presenter& operator=(const X11Presenter&) = delete;

  int width() const;
  int height() const;
  // The frame's pixels, free to be drawn into (waits for the server to have read the last put).
  std::uint32_t* pixels(int& stride);
  // Queues the rectangles of the frame for the window.
  void put(const Rect* rects, int count);

 private:
  struct Impl;
  explicit X11Presenter(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
