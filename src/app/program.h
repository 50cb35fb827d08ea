// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/backend.h"

// The program's entry on a given back end: builds the window and runs it until it is closed;
// nothing at all when another lesson runs on the display (status 0).
int runProgram(platform::Backend& backend);
