// SPDX-License-Identifier: GPL-3.0-or-later
// The floor of a start under Wine for perf/wine.sh: the least a Win32 program does to show
// incline-lab's first frame, read from a raw dump (floor-window --dump), in a dialog-framed
// window of the same outer size, presented from a DIB section as incline-lab does. Esc or
// closing the window ends it. Built for Windows only, as floor-window-win32.
//   floor-window-win32 FRAME.raw
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

HDC memory = nullptr;
int width = 0, height = 0;

LRESULT CALLBACK proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(h, &ps);
      BitBlt(dc, 0, 0, width, height, memory, 0, 0, SRCCOPY);
      EndPaint(h, &ps);
      return 0;
    }
    case WM_KEYDOWN:
      if (wp == VK_ESCAPE) PostQuitMessage(0);
      return 0;
    case WM_CLOSE:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(h, msg, wp, lp);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  std::FILE* f = std::fopen(argv[1], "rb");
  std::uint32_t size[2] = {};
  if (!f || std::fread(size, sizeof size, 1, f) != 1) return 2;
  const DWORD style = WS_CAPTION | WS_SYSMENU, exStyle = WS_EX_DLGMODALFRAME;
  RECT frame{0, 0, 0, 0};
  AdjustWindowRectEx(&frame, style, FALSE, exStyle);
  width = 1600 - (frame.right - frame.left);
  height = 720 - (frame.bottom - frame.top);

  BITMAPINFO bi{};
  bi.bmiHeader = {sizeof bi.bmiHeader, width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  memory = CreateCompatibleDC(nullptr);
  SelectObject(memory, CreateDIBSection(memory, &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
  auto* px = static_cast<std::uint32_t*>(bits);
  std::fill(px, px + std::size_t(width) * height, 0xFFFFFFu);
  std::vector<std::uint32_t> row(size[0]);
  for (std::uint32_t y = 0; y < size[1] && std::fread(row.data(), 4, size[0], f) == size[0]; ++y)
    if (static_cast<int>(y) < height)
      for (std::uint32_t x = 0; x < size[0] && static_cast<int>(x) < width; ++x) px[y * width + x] = row[x];
  std::fclose(f);

  WNDCLASSW wc{};
  wc.lpfnWndProc = proc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"FloorWindow";
  RegisterClassW(&wc);
  HWND h = CreateWindowExW(exStyle | WS_EX_TOPMOST, wc.lpszClassName, L"floor-window", style, 0, 0, 1600, 720,
                           nullptr, nullptr, wc.hInstance, nullptr);
  ShowWindow(h, SW_SHOWNORMAL);
  MSG m;
  while (GetMessageW(&m, nullptr, 0, 0) > 0) {
    TranslateMessage(&m);
    DispatchMessageW(&m);
  }
  return 0;
}
