// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/window_backend.h"

namespace platform {

// The real window on an X server, on Xlib with XRandR for the display mode and MIT-SHM for the
// frame: one connection, one window made once, one frame. SIGINT, SIGTERM, SIGHUP and SIGQUIT
// arrive as close requests while it exists, and so does the window's destruction by another
// client; a lost connection ends the process with one line on stderr and status 1. Before the
// first display switch a guard process is started that gives the display back should the
// program end without doing so (display_guard.h).
class X11Backend final : public Backend {
 public:
  // Connects to $DISPLAY. nullptr when there is no X server to talk to, or none that the window
  // can be drawn on, with a one-line reason in *error; nothing on the display has been touched
  // then.
  static std::unique_ptr<X11Backend> create(std::string* error = nullptr);

  ~X11Backend() override;
  X11Backend(const X11Backend&) = delete;
  X11Backend& operator=(const X11Backend&) = delete;

  // claimDisplay: one lesson per screen, decided atomically on the server: a selection
  // (_INCLINE_LAB_S<n>) owned while the program runs, taken under a server grab. A display that
  // an earlier lesson left switched (killed, and its guard with it) is given back when it is
  // taken.
  // startAccessibility: where the session bus says an assistive technology runs (atspi/status.h),
  // loads the AT-SPI2 bridge module (atspi/atspi_module.h) and hands it the tree; where it says
  // none does, keeps watching it, and does so when one starts.
  INCLINE_SYSTEM_WINDOW_BACKEND;

 private:
  struct Impl;
  explicit X11Backend(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

// First thing in main: in a process that a back end started as the guard of its display (the
// program's own executable again), waits for the program and returns the guard's exit status;
// nullopt in every other process.
std::optional<int> runAsDisplayGuard();

// Why the process has too little address space for the lesson (ulimit -v), for a line on stderr;
// empty when it has enough. Asked before anything is drawn or switched.
std::string addressSpaceShortage();

// For a line saying that memory ran out: " (ulimit -v allows N MB)" where the address space is
// limited, else nothing.
std::string memoryLimitNote();

// Before any thread starts: the pictures are drawn on worker threads, and a heap of each
// thread's own would keep what its drawing let go of; two heaps in all.
void keepHeapsSmall();

}  // namespace platform
