// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "platform/x11/connection.h"

namespace platform::x11 {

// Typed text through the X input method: the one named by XMODIFIERS, or Xlib's own, which
// knows the layout's letters and the compose sequences.
class InputMethod {
 public:
  InputMethod() = default;
  ~InputMethod();
  InputMethod(const InputMethod&) = delete;
  InputMethod& operator=(const InputMethod&) = delete;

  // Opens it for the window; returns the events it wants besides ours (to be selected on the
  // window). Without any input method keys are still read, as Latin-1 text.
  long open(Display* d, Window w);
  bool opened() const { return tried_; }
  void focus(bool in);
  // Whether the input method took the event (part of a compose sequence, say).
  bool filter(XEvent& e);
  // Drops a dead key or a compose sequence under way.
  void reset();
  // The text and the key symbol of a key press.
  std::string lookup(XKeyEvent& e, KeySym* sym);

 private:
  bool tried_ = false;
  XIM im_ = nullptr;
  XIC ic_ = nullptr;
  bool focused_ = false;
};

}  // namespace platform::x11
