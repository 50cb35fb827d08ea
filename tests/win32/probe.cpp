// SPDX-License-Identifier: GPL-3.0-or-later
// What the Wine tests ask of a running lesson from the Windows side, in device pixels:
//   win32-probe pid       its process id, as taskkill /PID takes it
//   win32-probe rects     its window's outer and client rectangles on the screen: X Y W H X Y W H
//   win32-probe topmost   1 when its window is topmost, else 0
//   win32-probe under     1 when its window lies under the active one in the system's order
//   win32-probe crash     a thread of its own started at an address where no code is: a crash
// Exits 1 when no lesson's window is found.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  // Told device pixels, as the lesson is.
  SetProcessDPIAware();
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
