// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>

#include "platform/backend.h"
#include "platform/win32/windows_api.h"

namespace platform::win32 {

// Where the window's pixels are composed: a top-down 32-bit DIB section of the whole client,
// whose pixels are cairo's RGB24 as they lie in memory, handed out whole every time, so that it
// always holds what was last composed. GDI copies the rectangles presented to the window, and
// repaints the window from it whenever the system asks.
class WindowFrame {
 public:
  // White until the first frame is presented, as the form's ground is. nullptr when GDI has no
  // memory for it.
  static std::unique_ptr<WindowFrame> create(HWND w, Size client);
  ~WindowFrame();
  WindowFrame(const WindowFrame&) = delete;
  WindowFrame& operator=(const WindowFrame&) = delete;

  Frame acquire();
  void put(const Rect* rects, int count);
  // WM_PAINT's rectangle, from what was last composed.
  void paint(HDC dc, const RECT& r);

 private:
  WindowFrame() = default;

  HDC windowDc_ = nullptr;  // the window's own (CS_OWNDC), for as long as it lives
  HDC memoryDc_ = nullptr;
  HBITMAP dib_ = nullptr;
  HGDIOBJ previousBitmap_ = nullptr;
  std::uint32_t* bits_ = nullptr;
  Size client_;
};

}  // namespace platform::win32
