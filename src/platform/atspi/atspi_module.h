// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <poll.h>

#include "platform/accessibility.h"

// The bridge to AT-SPI2 (ATK and its AT-SPI bridge), a module of its own that the X11 back end
// loads only where an assistive technology runs, so that without one none of its libraries is
// mapped. It runs on the window's thread: the back end's wait polls its bus descriptors beside
// the X connection and gives it a turn when they are ready or its time comes.
namespace platform::atspi {

class Module : public AccessibleEvents {
 public:
  // Fills at most `max` descriptors to poll and lowers *timeoutMs (-1: none) to when it next
  // has work; returns how many it filled.
  virtual int prepare(pollfd* fds, int max, int* timeoutMs) = 0;
  // After the poll, with the same descriptors: does what is ready. True when it did anything.
  virtual bool dispatch(pollfd* fds, int count) = 0;
  // Does what is ready now without waiting (inside a step's pause).
  virtual bool poll() = 0;
};

// Where the window's client area lies on the screen, for the extents a screen reader asks for.
using OriginFn = Point (*)(void* context);

// The module's one entry point, looked up by this name, called once status.h has said that an
// assistive technology runs. nullptr when the accessibility bus cannot be reached.
inline constexpr const char* kOpenSymbol = "incline_atspi_open";
using OpenFn = Module* (*)(AccessibleTree* tree, OriginFn origin, void* context);

// The module's file name, looked for beside the executable, then in INCLINE_ATSPI_DIR.
inline constexpr const char* kModuleFile = "incline-lab-atspi.so";

}  // namespace platform::atspi
