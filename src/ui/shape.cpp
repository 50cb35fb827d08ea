// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/shape.h"

#include "ui/painter.h"

namespace ui {

// Fills first and strokes second, so the outline stays on top; save and restore confine the
// antialiasing change.
void TShape::paint(Painter& p) {
  p.save();
  p.setAntialias(false);
  if (BrushStyle == TBrushStyle::bsSolid) p.fillRect(0, 0, Width(), Height(), BrushColor);
  p.strokeRect(0, 0, Width(), Height(), PenColor, 1);
  p.restore();
}

}  // namespace ui
