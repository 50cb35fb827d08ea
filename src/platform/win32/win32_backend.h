// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/backend.h"

namespace platform {

// Windows' own window: the form composes into a DIB section that GDI copies to the screen in
// the rectangles presented; input comes through the window procedure; the clock is the
// performance counter. Null when the window class cannot be registered (`error` says why).
std::unique_ptr<Backend> createWin32Backend(std::string* error = nullptr);

namespace win32 {
class DisplayModeApi;
}
// First thing in main: in a process started as the guard of the display (see display_guard.h),
// its exit status once it is done; nullopt in every other process.
std::optional<int> runAsDisplayGuard();

// The same on a display of the caller's (a test's), with no guard of the display.
std::unique_ptr<Backend> createWin32Backend(std::unique_ptr<win32::DisplayModeApi> modes, std::string* error);

}  // namespace platform
