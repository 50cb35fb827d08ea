// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

namespace app {

// What the arguments ask for. The window is opened only for Run; the other two are settled
// before anything talks to the display.
struct CommandLine {
  enum class Action { Run, Print, Refuse };
  Action action = Action::Run;
  std::string text;  // for Print to stdout, for Refuse to stderr (one line)
  int status = 0;    // the exit status for Print and Refuse
};

// No arguments: run. --help or -h: the help; --version or -V: the version line. Anything else,
// or a known option with something beside it, is refused with status 2.
CommandLine parseCommandLine(int argc, const char* const* argv);

// Parses, prints what is to be printed and returns the exit status, or nothing when the
// program is to run.
std::optional<int> handleCommandLine(int argc, const char* const* argv);

}  // namespace app
