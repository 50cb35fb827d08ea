// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <string>

#include "platform/backend.h"

namespace platform {

// Windows' own window: the form composes into a DIB section that GDI copies to the screen in
// the rectangles presented; input comes through the window procedure; the clock is the
// performance counter. Null when the window class cannot be registered (`error` says why).
std::unique_ptr<Backend> createWin32Backend(std::string* error = nullptr);

}  // namespace platform
