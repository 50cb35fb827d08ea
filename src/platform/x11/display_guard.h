// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/types.h>

#include <optional>

#include "platform/x11/display_modes.h"

// Giving the display back after endings the program cannot handle itself (SIGKILL, a crash, a
// lost connection): what the display was is kept on the server, and a small process of its own
// waits for the program and puts the display back when the program has ended without doing so.
namespace platform::x11 {

// The display before the program switched it: the primary output's size, and the screen's
// size with its millimetres.
struct SavedMode {
  Size primary;
  ScreenSize screen;
  bool operator==(const SavedMode&) const = default;
};

// The saved mode as a property of the root window (_INCLINE_LAB_SAVED_MODE: six CARDINALs, the
// primary's width and height, the screen's, its millimetres), from just before the switch
// until the switch back. A start that finds it finds a display that nobody gave back.
void keepOnServer(Display* d, const Atoms& a, const SavedMode& m);
std::optional<SavedMode> keptOnServer(Display* d, const Atoms& a);
void forgetOnServer(Display* d, const Atoms& a);

// Puts the display back into the mode kept on the server and removes it; that mode, or nullopt
// when none was kept. The caller holds a ServerGrab.
std::optional<SavedMode> restoreKeptMode(Display* d, const Atoms& a);

// The selection that one running lesson owns on each screen (see X11Backend::claimDisplay).
Atom lessonSelection(Display* d, int screen);

// The program's side of the guard: a pipe whose write end only the program holds. Its end, however
// it comes, closes the pipe; a byte written first says the display is back.
class DisplayGuard {
 public:
  DisplayGuard() = default;
  DisplayGuard(const DisplayGuard&) = delete;
  DisplayGuard& operator=(const DisplayGuard&) = delete;
  ~DisplayGuard();

  // Starts the guard: this program's own executable again (/proc/self/exe), in a session of its
  // own, told by the environment which descriptor to wait on and which window (`lock`, the
  // owner of the lesson's selection, 0 for none) is the program's. False, with the reason in
  // errno, when it could not be started.
  bool start(Window lock);
  bool running() const { return fd_ >= 0; }
  pid_t pid() const { return pid_; }
  // The display is back: the guard ends at once, touching nothing.
  void release();

 private:
  int fd_ = -1;
  pid_t pid_ = -1;
};

// First thing in main: in a process started as a guard, waits for the program and returns the
// guard's exit status; nullopt in every other process.
std::optional<int> runAsDisplayGuard();

}  // namespace platform::x11
