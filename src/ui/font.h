// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "ui/geometry.h"

namespace ui {

// A control's font: family, character height in pixels (the em size), colour, style.
struct TFont {
  std::string Name = "Arial";
  int Height = 24;
  ui::Color Color = clWindowText;
  bool Bold = false;
  bool Italic = false;
};

}  // namespace ui
