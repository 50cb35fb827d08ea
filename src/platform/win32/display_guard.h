// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

#include "platform/win32/windows_api.h"

// Where the system does not give a CDS_FULLSCREEN switch back at the program's end (Wine does
// not), a small process of the program's own does: this executable again, which waits for the
// program and gives the user's mode back when the program has ended without doing so (killed,
// crashed, ended with the session in the middle of a step). Windows itself needs none.
namespace platform::win32 {

// True where the program's end leaves the display switched: under Wine.
bool systemKeepsSwitchedModes();

// Dropped without a release, it closes its handles, and the guard takes that for the program's end
// and gives the mode back.
class DisplayGuard {
 public:
  // Starts the guard, told by its environment which handles to wait on. False when it could not
  // be started.
  bool start();
  bool running() const { return static_cast<bool>(process_); }
  DWORD processId() const { return processId_; }
  // The display is back: the guard ends at once, touching nothing.
  void release();

 private:
  Handle released_;  // an event the guard waits on beside the program
  Handle process_;   // the guard
  DWORD processId_ = 0;
};

// First thing in main: in a process started as a guard, waits for the program and returns the
// guard's exit status; nullopt in every other process.
std::optional<int> runAsDisplayGuard();

}  // namespace platform::win32
