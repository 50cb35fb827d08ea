// SPDX-License-Identifier: GPL-3.0-or-later
// What the Wine tests ask of a running lesson from the Windows side, in device pixels:
//   win32-probe pid       its process id, as taskkill /PID takes it
//   win32-probe rects     its window's outer and client rectangles on the screen: X Y W H X Y W H
//   win32-probe topmost   1 when its window is topmost, else 0
//   win32-probe under     1 when its window lies under the active one in the system's order
//   win32-probe crash     a thread of its own started at an address where no code is: a crash
// Exits 1 when no lesson's window is found. And of other windows and files:
//   win32-probe texts [FACE POINTS WEIGHT]
//                                 each control of the active window shown with a text, a line
//                                 each: "whole" or "clipped", its class, its text (UTF-8); the
//                                 text measured in its control's font, or where that cannot be
//                                 had from another process (Wine), in the font named
//   win32-probe version FILE KEY  a value of a file's version resource (CompanyName, say)
//   win32-probe run COMMAND       runs a command line as given (an uninstall entry's) and
//                                 exits with its status
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

namespace {

std::string utf8(const std::wstring& w) {
  const int n =
      WideCharToMultiByte(CP_UTF8, 0, w.c_str(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
  std::string s(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, w.c_str(), static_cast<int>(w.size()), s.data(), n, nullptr, nullptr);
  return s;
}

std::wstring wide(const char* s) {
  const int n = MultiByteToWideChar(CP_UTF8, 0, s, -1, nullptr, 0);
  std::wstring w(static_cast<std::size_t>(n > 0 ? n - 1 : 0), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, s, -1, w.data(), n);
  return w;
}

// Whether a control's text fits it as the control draws it: a static wraps its text at its
// width, a check box puts its box before a line of it.
HFONT namedFont = nullptr;

bool textFits(HWND c, const std::wstring& text, const wchar_t* cls, LONG style) {
  RECT client;
  GetClientRect(c, &client);
  HDC dc = GetDC(c);
  HFONT font = reinterpret_cast<HFONT>(SendMessageW(c, WM_GETFONT, 0, 0));
  HGDIOBJ old = SelectObject(dc, font ? font : namedFont);
  bool fits = true;
  if (!lstrcmpiW(cls, L"Static")) {
    // Lines count whole when more than half of them shows: dialogs lay out their texts tighter
    // than the font's full line height.
    RECT r{0, 0, client.right, 0};
    const int line = DrawTextW(dc, L"Ag", -1, &r, DT_CALCRECT | DT_SINGLELINE);
    r = {0, 0, client.right, 0};
    DrawTextW(dc, text.c_str(), -1, &r,
              DT_CALCRECT | DT_WORDBREAK | ((style & SS_NOPREFIX) ? DT_NOPREFIX : 0));
    const int needed = line > 0 ? (r.bottom + line - 1) / line : 0;
    const int shown = line > 0 ? (2 * client.bottom + line) / (2 * line) : 0;
    fits = r.right <= client.right && needed <= shown;
  } else if (!lstrcmpiW(cls, L"Button") &&
             ((style & 0xF) == BS_CHECKBOX || (style & 0xF) == BS_AUTOCHECKBOX)) {
    RECT r{0, 0, 0, 0};
    DrawTextW(dc, text.c_str(), -1, &r, DT_CALCRECT | DT_SINGLELINE);
    fits = r.right + GetSystemMetrics(SM_CXMENUCHECK) + 4 <= client.right;
  }
  SelectObject(dc, old);
  ReleaseDC(c, dc);
  return fits;
}

BOOL CALLBACK listText(HWND c, LPARAM) {
  if (!IsWindowVisible(c)) return TRUE;
  wchar_t cls[64];
  GetClassNameW(c, cls, 64);
  const int n = GetWindowTextLengthW(c);
  if (n <= 0) return TRUE;
  std::wstring text(static_cast<std::size_t>(n) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(c, text.data(), n + 1)));
  std::wstring oneLine = text;
  for (wchar_t& ch : oneLine)
    if (ch == L'\r' || ch == L'\n') ch = L' ';
  const LONG style = static_cast<LONG>(GetWindowLongPtrW(c, GWL_STYLE));
  std::printf("%s\t%s\t%s\n", textFits(c, text, cls, style) ? "whole" : "clipped", utf8(cls).c_str(),
              utf8(oneLine).c_str());
  return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
  // Told device pixels, as the lesson is.
  SetProcessDPIAware();
  if ((argc == 2 || argc == 5) && !std::strcmp(argv[1], "texts")) {
    HWND active = GetForegroundWindow();
    if (!active) return 1;
    if (argc == 5) {
      HDC screen = GetDC(nullptr);
      const int height = -MulDiv(std::atoi(argv[3]), GetDeviceCaps(screen, LOGPIXELSY), 72);
      ReleaseDC(nullptr, screen);
      namedFont = CreateFontW(height, 0, 0, 0, std::atoi(argv[4]), FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0,
                              0, 0, wide(argv[2]).c_str());
    }
    EnumChildWindows(active, listText, 0);
    return 0;
  }
  if (argc == 3 && !std::strcmp(argv[1], "run")) {
    int n = 0;
    LPWSTR* args = CommandLineToArgvW(GetCommandLineW(), &n);
    if (!args || n != 3) return 1;
    std::wstring command = args[2];
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
      return 1;
    WaitForSingleObject(pi.hProcess, INFINITE);
    DWORD status = 1;
    GetExitCodeProcess(pi.hProcess, &status);
    return static_cast<int>(status);
  }
  if (argc == 4 && !std::strcmp(argv[1], "version")) {
    const std::wstring file = wide(argv[2]);
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(file.c_str(), &ignored);
    std::vector<unsigned char> info(size);
    if (!size || !GetFileVersionInfoW(file.c_str(), 0, size, info.data())) return 1;
    struct Translation {
      WORD language, codePage;
    }* t = nullptr;
    UINT len = 0;
    if (!VerQueryValueW(info.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&t), &len) ||
        len < sizeof *t)
      return 1;
    wchar_t path[128];
    std::swprintf(path, 128, L"\\StringFileInfo\\%04x%04x\\%ls", t->language, t->codePage,
                  wide(argv[3]).c_str());
    wchar_t* value = nullptr;
    if (!VerQueryValueW(info.data(), path, reinterpret_cast<void**>(&value), &len)) return 1;
    std::printf("%s\n", utf8(value).c_str());
    return 0;
  }
  HWND w = FindWindowW(L"InclineLabWindow", nullptr);
  if (argc != 2 || !w) return 1;
  DWORD pid = 0;
  GetWindowThreadProcessId(w, &pid);
  const char* what = argv[1];
  if (!std::strcmp(what, "pid")) {
    std::printf("%lu\n", pid);
  } else if (!std::strcmp(what, "rects")) {
    RECT outer, client;
    GetWindowRect(w, &outer);
    GetClientRect(w, &client);
    POINT origin{0, 0};
    ClientToScreen(w, &origin);
    std::printf("%ld %ld %ld %ld %ld %ld %ld %ld\n", outer.left, outer.top, outer.right - outer.left,
                outer.bottom - outer.top, origin.x, origin.y, client.right, client.bottom);
  } else if (!std::strcmp(what, "topmost")) {
    std::printf("%d\n", (GetWindowLongPtrW(w, GWL_EXSTYLE) & WS_EX_TOPMOST) ? 1 : 0);
  } else if (!std::strcmp(what, "under")) {
    HWND active = GetForegroundWindow();
    int under = 0;
    for (HWND h = active; h && active != w; h = GetWindow(h, GW_HWNDNEXT))
      if (h == w) under = 1;
    std::printf("%d\n", under);
  } else if (!std::strcmp(what, "crash")) {
    HANDLE p = OpenProcess(PROCESS_CREATE_THREAD | PROCESS_QUERY_INFORMATION | PROCESS_VM_OPERATION |
                               PROCESS_VM_WRITE | PROCESS_VM_READ,
                           FALSE, pid);
    if (!p) return 2;
    // Address 16: never mapped, so the new thread's first instruction faults.
    HANDLE t =
        CreateRemoteThread(p, nullptr, 0, reinterpret_cast<LPTHREAD_START_ROUTINE>(16), nullptr, 0, nullptr);
    if (!t) return 2;
    CloseHandle(t);
    CloseHandle(p);
  } else {
    return 1;
  }
  return 0;
}
