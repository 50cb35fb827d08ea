// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "platform/backend.h"

// The window's state as JSON: the page shown, the focus, the display, whether it is closing,
// how many measurement steps are under way (nested ones included), and every control with its
// geometry (relative to its parent), visibility, enabled state, text and font colour. The
// scripted runner writes it to files; the web page's tests ask for it.
std::string stateJson(platform::Backend& backend);
