// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/backend.h"

// How an entry point's back end is made: nullptr when it cannot be, with the reason in *error
// where there is one to give.
using BackendMaker = std::function<std::unique_ptr<platform::Backend>(std::string* error)>;

// The one way every program's entry starts the lesson, once it has done what only its system
// asks for (a guard, the command line, the faces): the title page's pictures are drawn on worker
// threads while `make` starts the back end, then runProgram. Status 1, saying why, when the back
// end cannot be made.
int startProgram(const BackendMaker& make);

// The lesson on a given back end: builds the window and runs it until it is closed; nothing at
// all when another lesson runs on the display (status 0).
int runProgram(platform::Backend& backend);
