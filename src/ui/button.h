// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/pressable.h"
#include "ui/win_control.h"

namespace ui {

// A push button: takes the focus when pressed; a click is a release inside after a press
// inside; Space and Enter click the focused button.
class TButton : public Pressable<TWinControl> {
 public:
  TButton(TWinControl* parent, std::string name);
  const char* ClassName() const override { return "TButton"; }

  void paint(Painter& p) override;
  void keyDown(const platform::Event& e) override;

  bool pressed() const { return mouse_.looksPressed(); }

 protected:
  void pressStarted() override { SetFocus(); }
};

}  // namespace ui
