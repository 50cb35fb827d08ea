// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/win32/window_manager.h"

#include <string>

#include "platform/win32/translate.h"

namespace platform::win32 {

namespace {

// A fixed dialog frame: caption with the system menu and the close box only, no sizing border;
// the modal-frame style keeps the caption free of an icon.
constexpr DWORD kDialogStyle = WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kDialogExStyle = WS_EX_DLGMODALFRAME;

// Device pixels per inch of the system's setting (the primary display's at log-on).
UINT systemDpi() {
  using GetDpiForSystemFn = UINT(WINAPI*)();
  if (HMODULE user32 = GetModuleHandleW(L"user32.dll"))
    if (auto f = reinterpret_cast<GetDpiForSystemFn>(
            reinterpret_cast<void*>(GetProcAddress(user32, "GetDpiForSystem"))))
      return f();
  HDC screen = GetDC(nullptr);
  const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
  if (screen) ReleaseDC(nullptr, screen);
  return dpi > 0 ? static_cast<UINT>(dpi) : 96;
}

}  // namespace

bool registerWindowClass(HINSTANCE instance, WNDPROC procedure, HCURSOR cursor, std::string* error) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  // A DC of the window's own, kept: presenting asks for none.
  wc.style = CS_DBLCLKS | CS_OWNDC;
  wc.lpfnWndProc = procedure;
  wc.hInstance = instance;
  wc.hIcon = static_cast<HICON>(LoadImageW(instance, L"MAINICON", IMAGE_ICON, GetSystemMetrics(SM_CXICON),
                                           GetSystemMetrics(SM_CYICON), 0));
  wc.hIconSm = static_cast<HICON>(LoadImageW(instance, L"MAINICON", IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                             GetSystemMetrics(SM_CYSMICON), 0));
  wc.hCursor = cursor;
  wc.lpszClassName = kWindowClass;
  if (!RegisterClassExW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
    if (error) *error = "cannot register the window class (error " + std::to_string(GetLastError()) + ")";
    return false;
  }
  return true;
}

void unregisterWindowClass(HINSTANCE instance) { UnregisterClassW(kWindowClass, instance); }

Size dialogFrameExtents() {
  RECT r{0, 0, 0, 0};
  if (!AdjustWindowRectEx(&r, kDialogStyle, FALSE, kDialogExStyle)) return {};
  return {r.right - r.left, r.bottom - r.top};
}

HWND createWindow(HINSTANCE instance, const WindowSpec& request, Size client, void* param) {
  const DWORD style = request.dialogFrame ? kDialogStyle : WS_POPUP;
  const DWORD exStyle = (request.dialogFrame ? kDialogExStyle : 0) | (request.topmost ? WS_EX_TOPMOST : 0);
  RECT outer{0, 0, client.w, client.h};
  AdjustWindowRectEx(&outer, style, FALSE, exStyle);
  return CreateWindowExW(exStyle, kWindowClass, toUtf16(request.caption).c_str(), style, request.position.x,
                         request.position.y, outer.right - outer.left, outer.bottom - outer.top, nullptr,
                         nullptr, instance, param);
}

void showWindow(HWND w) {
  // Only Move and Close are left in the system menu of a fixed dialog.
  if (HMENU menu = GetSystemMenu(w, FALSE)) {
    for (UINT cmd : {SC_RESTORE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE}) DeleteMenu(menu, cmd, MF_BYCOMMAND);
  }
  ShowWindow(w, SW_SHOWNORMAL);
  SetForegroundWindow(w);
}

void keepTopmostWhileActive(HWND w, bool active, HWND other) {
  constexpr UINT kKeep = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
  if (active) {
    SetWindowPos(w, HWND_TOPMOST, 0, 0, 0, 0, kKeep);
    return;
  }
  // Told only when the window is this thread's; the system knows it by now all the same.
  if (!other) other = GetForegroundWindow();
  // Placed under a window that is not topmost, it is no longer topmost itself, and lies under
  // the window now active; HWND_NOTOPMOST would put it above that one.
  if (other && other != w && !(GetWindowLongPtrW(other, GWL_EXSTYLE) & WS_EX_TOPMOST))
    SetWindowPos(w, other, 0, 0, 0, 0, kKeep);
  else
    SetWindowPos(w, HWND_NOTOPMOST, 0, 0, 0, 0, kKeep);
}

void bringBack(HWND w) {
  if (IsIconic(w)) {
    ShowWindow(w, SW_RESTORE);
  } else {
    // Not minimised as far as the window knows, but perhaps iconified by the desktop (under
    // Wine a window without a minimise box is): shown anew, it comes back either way.
    ShowWindow(w, SW_HIDE);
    ShowWindow(w, SW_SHOWNORMAL);
  }
  SetForegroundWindow(w);
}

Rect workArea(const Rect& fallback) {
  RECT r;
  if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0)) return fallback;
  return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

// The manifest declares the program aware of the display's density (per monitor where Windows
// has that, the system's setting before it): it scales itself, and every size it reads and asks
// for is in device pixels. Where the system scales it all the same (a compatibility setting),
// it is told scaled sizes and draws at 1.
double displayScale() {
  if (!IsProcessDPIAware()) return 1.0;
  return systemDpi() / 96.0;
}

}  // namespace platform::win32
