// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Every part of the X11 back end includes Xlib through this header.
#include <X11/Xlib.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend.h"

// What the parts of the X11 back end share: the atoms they name, a quiet error handler, the
// monotonic clock, property reading and a bounded wait for one kind of event.
namespace platform::x11 {

// Plain names (P) and names that begin with an underscore (U, field without it).
// clang-format off
#define INCLINE_X11_ATOMS(P, U)                                                                     \
  P(WM_PROTOCOLS) P(WM_DELETE_WINDOW) P(UTF8_STRING) P(CLIPBOARD) P(TARGETS) P(TIMESTAMP) P(INCR)    \
  P(TEXT) P(COMPOUND_TEXT)                                                                          \
  U(NET_WM_PING) U(NET_WM_PID) U(NET_WM_NAME) U(NET_WM_ICON_NAME) U(NET_WM_ICON) U(NET_WM_STATE)    \
  U(NET_WM_STATE_ABOVE) U(NET_WM_WINDOW_TYPE) U(NET_WM_WINDOW_TYPE_NORMAL) U(MOTIF_WM_HINTS)        \
  U(NET_FRAME_EXTENTS) U(NET_REQUEST_FRAME_EXTENTS) U(NET_SUPPORTING_WM_CHECK) U(NET_SUPPORTED)     \
  U(NET_WORKAREA) U(NET_CURRENT_DESKTOP) U(NET_ACTIVE_WINDOW) U(INCLINE_LAB_SAVED_MODE)             \
  U(INCLINE_LAB_SWITCH) U(INCLINE_LAB_WINDOW)
// clang-format on

struct Atoms {
#define INCLINE_X11_FIELD(name) Atom name = 0;
  INCLINE_X11_ATOMS(INCLINE_X11_FIELD, INCLINE_X11_FIELD)
#undef INCLINE_X11_FIELD
  // All of them in one round trip.
  void intern(Display* d);
};

// XOpenDisplay($DISPLAY). What Xlib would print of the server's refusal ("Authorization
// required...") is kept out of stderr and put in *refusal, one line, so that the caller can say
// what failed in one line of its own.
Display* openDisplay(std::string* refusal);

// A lost connection (the server gone, the client killed by xkill) says so in one line on stderr
// and ends the process with status 1 instead of Xlib's lines.
void installConnectionLossHandler();

// Xlib's default error handler ends the process. Requests that the server may refuse (a
// display mode it will not take, shared memory of another machine, a window gone) are let
// fail: the handler only counts the errors, and a caller that cares compares the count.
void installQuietErrorHandler();
unsigned long xErrorCount();

// strerror(err), and for a process out of descriptors the limit that it ran into.
std::string describeError(int err);

// Milliseconds of CLOCK_MONOTONIC.
std::uint64_t monotonicMs();

// A format-32 property of `type` (AnyPropertyType for any) as longs; nullopt when absent.
std::optional<std::vector<unsigned long>> readCardinals(Display* d, Window w, Atom property, Atom type);

// Takes the first event that `match` accepts, leaving every other event queued for the event
// loop, waiting until the monotonic time `untilMs` at most. False when the time ran out, or as
// soon as `wakeFd` (when not -1) has something to read, which is left unread.
bool waitForEvent(Display* d, XEvent* out, Bool (*match)(Display*, XEvent*, XPointer), XPointer arg,
                  std::uint64_t untilMs, int wakeFd = -1);

}  // namespace platform::x11
