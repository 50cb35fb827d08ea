// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "platform/backend.h"
#include "platform/win32/window_manager.h"

namespace win32_window {

// Opens the back end's window with a dialog's frame at `at`, `client` in size; false when there
// is no display to make a window on.
inline bool open(platform::Backend& b, const std::string& caption, platform::Point at,
                 platform::Size client) {
  platform::WindowSpec request;
  request.caption = caption;
  request.position = at;
  request.client = client;
  return b.openWindow(request);
}

// The lesson's window, found as another program finds it: by its class.
inline HWND find() { return FindWindowW(platform::win32::kWindowClass, nullptr); }

}  // namespace win32_window
