// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick for start-up on Windows: the least a Win32 program does to put a white 1600 x
// 720 dialog-framed window on the screen, presented from a DIB section as incline-lab does.
// Esc or closing the window ends it. Built for Windows only, as minimal-window-win32.
#include <windows.h>

#include <cstdint>
#include <cstring>

namespace {

HDC memory = nullptr;

LRESULT CALLBACK proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(h, &ps);
      BitBlt(dc, 0, 0, 1600, 720, memory, 0, 0, SRCCOPY);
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

int main() {
  WNDCLASSW wc{};
  wc.lpfnWndProc = proc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"MinimalWindow";
  RegisterClassW(&wc);
  RECT r{0, 0, 1600, 720};
  AdjustWindowRectEx(&r, WS_CAPTION | WS_SYSMENU, FALSE, WS_EX_DLGMODALFRAME);
  HWND h = CreateWindowExW(WS_EX_DLGMODALFRAME, wc.lpszClassName, L"minimal-window", WS_CAPTION | WS_SYSMENU,
                           CW_USEDEFAULT, CW_USEDEFAULT, r.right - r.left, r.bottom - r.top, nullptr, nullptr,
                           wc.hInstance, nullptr);
  BITMAPINFO bi{};
  bi.bmiHeader = {sizeof bi.bmiHeader, 1600, -720, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  memory = CreateCompatibleDC(nullptr);
  SelectObject(memory, CreateDIBSection(memory, &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
  std::memset(bits, 0xFF, std::size_t{1600} * 720 * 4);
  ShowWindow(h, SW_SHOWNORMAL);
  MSG m;
  while (GetMessageW(&m, nullptr, 0, 0) > 0) {
    TranslateMessage(&m);
    DispatchMessageW(&m);
  }
  return 0;
}
