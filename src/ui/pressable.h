// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/press_tracker.h"

namespace ui {

// The mouse handling that both buttons share, over either kind of control: press, drag in and
// out, release, hover, each repainting the button. `canPress` gates a press and the click
// that would end it; `pressStarted` is told when a press takes hold.
template <class Base>
class Pressable : public Base {
 public:
  using Base::Base;

  void mouseDown(const MouseEvent& e) override {
    if (!canPress() || !mouse_.press(e)) return;
    pressStarted();
    this->Invalidate();
  }
  void mouseMove(const MouseEvent& e) override {
    if (mouse_.move(e, {this->Width(), this->Height()})) this->Invalidate();
  }
  void mouseUp(const MouseEvent& e) override {
    const bool click = mouse_.release(e, {this->Width(), this->Height()});
    this->Invalidate();
    if (click && canPress()) this->Click();
  }
  void mouseEnter() override {
    mouse_.hover = true;
    this->Invalidate();
  }
  void mouseLeave() override {
    mouse_.hover = false;
    this->Invalidate();
  }

 protected:
  virtual bool canPress() const { return true; }
  virtual void pressStarted() {}

  PressTracker mouse_;
};

}  // namespace ui
