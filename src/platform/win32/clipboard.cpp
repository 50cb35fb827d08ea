// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/win32/clipboard.h"

#include <cstring>

#include "platform/win32/translate.h"

namespace platform::win32 {

bool Clipboard::open() {
  for (int i = 0; i < 10; ++i) {
    if (OpenClipboard(window_)) return true;
    Sleep(5);
  }
  return false;
}

std::string Clipboard::paste(std::size_t maxBytes) {
  std::string out;
  if (!open()) return out;
  if (HANDLE h = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* w = static_cast<const wchar_t*>(GlobalLock(h))) {
      out = toUtf8(w, GlobalSize(h) / sizeof(wchar_t), maxBytes);
      GlobalUnlock(h);
    }
  }
  CloseClipboard();
  return out;
}

void Clipboard::copy(const std::string& utf8) {
  const std::wstring w = toUtf16(utf8);
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, (w.size() + 1) * sizeof(wchar_t));
  if (!h) return;
  if (auto* dst = static_cast<wchar_t*>(GlobalLock(h))) {
    std::memcpy(dst, w.c_str(), (w.size() + 1) * sizeof(wchar_t));
    GlobalUnlock(h);
  }
  if (!open()) {
    GlobalFree(h);
    return;
  }
  EmptyClipboard();
  if (!SetClipboardData(CF_UNICODETEXT, h)) GlobalFree(h);  // the clipboard owns it on success
  CloseClipboard();
}

}  // namespace platform::win32
