// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/win_control.h"

namespace ui {

// A captioned frame that holds other controls: the program's pages.
class TGroupBox : public TWinControl {
 public:
  using TWinControl::TWinControl;
  const char* ClassName() const override { return "TGroupBox"; }
  void paint(Painter& p) override;
  bool paintsOpaque() const override { return true; }
};

}  // namespace ui
