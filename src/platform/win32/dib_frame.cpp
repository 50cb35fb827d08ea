// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/win32/dib_frame.h"

#include <algorithm>

namespace platform::win32 {

std::unique_ptr<WindowFrame> WindowFrame::create(HWND w, Size client) {
  std::unique_ptr<WindowFrame> f(new WindowFrame);
  f->client_ = client;
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = client.w;
  bi.bmiHeader.biHeight = -client.h;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  f->windowDc_ = GetDC(w);
  f->memoryDc_ = CreateCompatibleDC(f->windowDc_);
  void* bits = nullptr;
  f->dib_ = f->memoryDc_ ? CreateDIBSection(f->memoryDc_, &bi, DIB_RGB_COLORS, &bits, nullptr, 0) : nullptr;
  if (!f->dib_) return nullptr;
  f->previousBitmap_ = SelectObject(f->memoryDc_, f->dib_);
  f->bits_ = static_cast<std::uint32_t*>(bits);
  std::fill(f->bits_, f->bits_ + static_cast<std::size_t>(client.w) * client.h, 0x00FFFFFFu);
  return f;
}

WindowFrame::~WindowFrame() {
  if (memoryDc_) {
    if (previousBitmap_) SelectObject(memoryDc_, previousBitmap_);
    DeleteDC(memoryDc_);
  }
  if (dib_) DeleteObject(dib_);
}

Frame WindowFrame::acquire() {
  // GDI may still be reading the last frame.
  GdiFlush();
  return {bits_, client_.w * 4, client_, {}};
}

void WindowFrame::put(const Rect* rects, int count) {
  if (!windowDc_ || count <= 0) return;
  const Rect all{0, 0, client_.w, client_.h};
  for (int i = 0; i < count; ++i) {
    Rect r = rects[i].intersected(all);
    if (!r.empty()) BitBlt(windowDc_, r.x, r.y, r.w, r.h, memoryDc_, r.x, r.y, SRCCOPY);
  }
  GdiFlush();  // on the screen now, not when GDI's batch fills
}

void WindowFrame::paint(HDC dc, const RECT& r) {
  BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, memoryDc_, r.left, r.top, SRCCOPY);
}

}  // namespace platform::win32
