// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/x11/connection.h"

namespace platform::x11 {

// The CLIPBOARD selection, both ways. Copying makes us its owner and we answer requests for
// it from the event loop; pasting asks the owner for UTF-8 text and waits for it at most
// kWaitMs in all, whatever the owner sends or fails to send, taking a large selection in
// increments (INCR) only as far as it is wanted. The rest of such a transfer is let through
// without being read for a while (kDrainMs), so a willing owner is not left waiting.
class Clipboard {
 public:
  explicit Clipboard(const Atoms& a) : atoms_(a) {}

  // The window that owns and receives the selection, once it exists.
  void attach(Display* d, Window w) {
    dpy_ = d;
    window_ = w;
  }
  // A descriptor that, once readable, ends a paste under way at once (a close request has come);
  // -1 for none.
  void interruptOn(int fd) { wakeFd_ = fd; }
  void copy(const std::string& utf8, Time when);
  std::string paste(std::size_t maxBytes, Time when);
  // SelectionRequest, SelectionClear and the property changes of a transfer let through;
  // true when the event was one of those.
  bool handle(const XEvent& e);

  static constexpr std::uint64_t kWaitMs = 2000;    // a whole paste, answer and increments
  static constexpr std::uint64_t kDrainMs = 10000;  // the rest of a transfer let through

 private:
  void answer(const XSelectionRequestEvent& r);
  bool writeTarget(Window requestor, Atom property, Atom target);
  Atom pasteProperty();
  void drain(Atom property);

  Display* dpy_ = nullptr;
  const Atoms& atoms_;
  Window window_ = 0;
  bool owned_ = false;
  Time ownedSince_ = CurrentTime;
  std::string text_;
  // Properties of increments still coming from an owner after we had what we wanted, and until
  // when they are let through.
  struct Draining {
    Atom property;
    std::uint64_t untilMs;
  };
  std::vector<Draining> draining_;
  int wakeFd_ = -1;
  int pastes_ = 0;
};

}  // namespace platform::x11
