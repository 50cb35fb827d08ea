// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/control.h"
#include "ui/press_tracker.h"

namespace ui {

// A button drawn on its parent: never takes the focus, greys its caption and ignores clicks
// when disabled.
class TSpeedButton : public TControl {
 public:
  using TControl::TControl;
  const char* ClassName() const override { return "TSpeedButton"; }

  void paint(Painter& p) override;
  void mouseDown(const MouseEvent& e) override;
  void mouseUp(const MouseEvent& e) override;
  void mouseMove(const MouseEvent& e) override;
  void mouseEnter() override;
  void mouseLeave() override;

 protected:
  void enabledChanged() override;

 private:
  PressTracker mouse_;
};

}  // namespace ui
