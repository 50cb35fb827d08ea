// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/backend.h"

// The program's entry on a given back end: builds the window and runs it until it is closed.
int runProgram(platform::Backend& backend);
