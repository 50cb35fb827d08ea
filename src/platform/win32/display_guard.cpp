// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/win32/display_guard.h"

#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <string>

namespace platform::win32 {

namespace {

constexpr wchar_t kVariable[] = L"INCLINE_LAB_DISPLAY_GUARD";

}  // namespace

bool systemKeepsSwitchedModes() {
  HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

bool DisplayGuard::start() {
  if (process_) return true;
  SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
  if (!released_) released_.reset(CreateEventW(&inherited, TRUE, FALSE, nullptr));
  HANDLE duplicate = nullptr;
  if (!released_ || !DuplicateHandle(GetCurrentProcess(), GetCurrentProcess(), GetCurrentProcess(),
                                     &duplicate, SYNCHRONIZE, TRUE, 0))
    return false;
  const Handle self(duplicate);

  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) return false;
    if (n < path.size()) {
      path.resize(n);
      break;
    }
    path.resize(path.size() * 2);
  }
  wchar_t value[64];
  std::swprintf(value, 64, L"%llu:%llu",
                static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(self.get())),
                static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(released_.get())));
  // It keeps no folder of ours busy: the lesson may have come from a USB stick.
  wchar_t systemDir[MAX_PATH];
  const UINT sd = GetSystemDirectoryW(systemDir, MAX_PATH);
  std::wstring command = L"\"" + path + L"\"";
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  // Only the guard's own start sees the variable.
  SetEnvironmentVariableW(kVariable, value);
  const BOOL ok = CreateProcessW(path.c_str(), command.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW,
                                 nullptr, sd > 0 && sd < MAX_PATH ? systemDir : nullptr, &si, &pi);
  SetEnvironmentVariableW(kVariable, nullptr);
  if (!ok) return false;
  CloseHandle(pi.hThread);
  process_.reset(pi.hProcess);
  processId_ = pi.dwProcessId;
  return true;
}

void DisplayGuard::release() {
  if (!process_) return;
  SetEvent(released_.get());
  // It ends as soon as it sees that; waited for a moment, so that no guard outlives a normal end.
  WaitForSingleObject(process_.get(), 500);
  process_.reset();
  processId_ = 0;
}

std::optional<int> runAsDisplayGuard() {
  wchar_t value[64];
  const DWORD n = GetEnvironmentVariableW(kVariable, value, 64);
  if (n == 0 || n >= 64) return std::nullopt;
  SetEnvironmentVariableW(kVariable, nullptr);
  unsigned long long program = 0, released = 0;
  if (std::swscanf(value, L"%llu:%llu", &program, &released) != 2) return 2;
  HANDLE handles[2] = {reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(program)),
                       reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(released))};
  // Asleep until the program gives the display back or ends: no wake-up before that.
  const DWORD r = WaitForMultipleObjects(2, handles, FALSE, INFINITE);
  if (r == WAIT_OBJECT_0 && WaitForSingleObject(handles[1], 0) == WAIT_TIMEOUT) {
    // The program has ended without giving the display back.
    ChangeDisplaySettingsA(nullptr, 0);
  }
  return r == WAIT_OBJECT_0 || r == WAIT_OBJECT_0 + 1 ? 0 : 2;
}

}  // namespace platform::win32
