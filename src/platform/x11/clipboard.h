// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/x11/connection.h"

namespace platform::x11 {

// The CLIPBOARD selection, both ways. Copying makes us its owner and we answer requests for
// it from the event loop; pasting asks the owner for UTF-8 text and waits a bounded time for
// it, taking a large selection in increments (INCR) only as far as it is wanted. The rest of
// such a transfer is let through without being read, so the owner is never left waiting.
class Clipboard {
 public:
  explicit Clipboard(const Atoms& a) : atoms_(a) {}

  // The window that owns and receives the selection, once it exists.
  void attach(Display* d, Window w) {
    dpy_ = d;
    window_ = w;
  }
  void copy(const std::string& utf8, Time when);
  std::string paste(std::size_t maxBytes, Time when);
  // SelectionRequest, SelectionClear and the property changes of a transfer let through;
  // true when the event was one of those.
  bool handle(const XEvent& e);

  static constexpr std::uint64_t kWaitMs = 2000;  // for the owner's answer, and for each increment

 private:
  void answer(const XSelectionRequestEvent& r);
  bool writeTarget(Window requestor, Atom property, Atom target);
  Atom pasteProperty();

  Display* dpy_ = nullptr;
  const Atoms& atoms_;
  Window window_ = 0;
  bool owned_ = false;
  Time ownedSince_ = CurrentTime;
  std::string text_;
  // Properties of increments still coming from an owner after we had what we wanted.
  std::vector<Atom> draining_;
  int pastes_ = 0;
};

}  // namespace platform::x11
