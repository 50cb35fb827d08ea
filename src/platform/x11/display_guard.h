// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/types.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>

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

// Who switched the display, and to what: a token no other lesson has (128 random bits, or, where
// none can be had, the boot's id with the process's id and start time), not an X id that the
// server gives out again, and the primary output's size after the switch.
using Token = std::array<std::uint32_t, 4>;
Token newToken();
struct Claim {
  Token token{};
  Size switchedTo;
  bool operator==(const Claim&) const = default;
};

// Kept on the root window from just before the switch until the switch back, written and removed
// together: _INCLINE_LAB_SAVED_MODE, six CARDINALs (the primary's width and height, the
// screen's, its millimetres), and _INCLINE_LAB_SWITCH, six more (the size switched to, the
// token's four words). A start that finds them finds a display that nobody gave back.
void keepOnServer(Display* d, const Atoms& a, const SavedMode& m, const Claim& c);
std::optional<SavedMode> keptOnServer(Display* d, const Atoms& a);
std::optional<Claim> claimOnServer(Display* d, const Atoms& a);
void forgetOnServer(Display* d, const Atoms& a);

// Whether a saved mode could be this screen's own before a switch: a mode its primary output
// has, a screen size the server allows that holds it, millimetres of a density a screen has.
bool plausibleOn(DisplayModes& modes, const SavedMode& m);

// A display left switched, given back: into the kept mode, only while it is still in the mode
// the claim switched it to (not when it has been set by hand since, or its output turned off),
// and with `only`, only when the claim is that token's; the properties are removed unless they
// are another lesson's. The caller holds a ServerGrab.
struct LeftOver {
  std::optional<SavedMode> restored;  // the mode the display was put back into
  std::string warning;                // what was found and ignored, for stderr; empty if nothing
};
LeftOver restoreLeftOver(Display* d, const Atoms& a, const Token* only = nullptr);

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
  // own, told by the environment which descriptor to wait on and the lesson's token: it gives
  // back only the switch that carries it. False, with the reason in errno, when it could not be
  // started.
  bool start(const Token& token);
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
