// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "platform/backend.h"

// What the page and its tests ask the lesson, answered; nothing for a question it does not know.
// The page's tests read the window's state as the scripted runner writes it.
// "state": the whole window as JSON; "enabled NAME": whether that control is enabled, cheap
// enough to be asked every few milliseconds while a step runs. The page itself asks "cell X Y"
// (the cell at that device pixel, if one is there) and "target X Y R" (where a tap
// beside a button goes) when a finger taps, "field" (the focused cell) after input, to put
// its text field over the cell, "typed" (whether a cell holds text) when it is left, and "tab
// edge" (whether the focus is at an end of the Tab cycle) when Tab is pressed.
std::string answerPageQuestion(platform::Backend& backend, const std::string& question);
