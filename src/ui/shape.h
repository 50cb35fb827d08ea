// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/control.h"

namespace ui {

enum class TBrushStyle { bsSolid, bsClear };

// A rectangle with a one-pixel outline along its bounds, filled unless the brush is clear.
class TShape : public TControl {
 public:
  using TControl::TControl;
  const char* ClassName() const override { return "TShape"; }

  ui::Color BrushColor = clWhite;
  TBrushStyle BrushStyle = TBrushStyle::bsSolid;
  ui::Color PenColor = clBlack;

  void paint(Painter& p) override;
};

}  // namespace ui
