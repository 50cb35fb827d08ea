// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/press_tracker.h"
#include "ui/win_control.h"

namespace ui {

// A push button: takes the focus when pressed; a click is a release inside after a press
// inside; Space and Enter click the focused button.
class TButton : public TWinControl {
 public:
  TButton(TWinControl* parent, std::string name);
  const char* ClassName() const override { return "TButton"; }

  void paint(Painter& p) override;
  void mouseDown(const MouseEvent& e) override;
  void mouseUp(const MouseEvent& e) override;
  void mouseMove(const MouseEvent& e) override;
  void mouseEnter() override;
  void mouseLeave() override;
  void keyDown(const platform::Event& e) override;

  bool pressed() const { return mouse_.looksPressed(); }

 private:
  PressTracker mouse_;
};

}  // namespace ui
