// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>

#include "platform/win32/windows_api.h"

namespace platform::win32 {

// The clipboard's text (CF_UNICODETEXT), both ways, opened for the window that owns what is
// copied. Another program may hold the clipboard open for a moment: it is tried again a few
// times, 50 ms in all.
class Clipboard {
 public:
  // The window the clipboard is opened for, once it exists (none before: the task's).
  void attach(HWND w) { window_ = w; }
  void copy(const std::string& utf8);
  // UTF-8, at most `maxBytes` of it, cut at a character's edge.
  std::string paste(std::size_t maxBytes);

 private:
  bool open();

  HWND window_ = nullptr;
};

}  // namespace platform::win32
