// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/label.h"

#include <cmath>

#include "ui/painter.h"
#include "ui/text_layout.h"

namespace ui {

// Splits the caption into lines when the text, font, bounds or a layout flag changes, and paints
// the stored lines without breaking them again. With AutoSize the layout also sets the control's
// size.
void TLabel::SetAutoSize(bool v) {
  autoSize_ = v;
  relayout();
}

void TLabel::SetWordWrap(bool v) {
  wordWrap_ = v;
  relayout();
}

void TLabel::SetTransparent(bool v) {
  transparent_ = v;
  Invalidate();
}

void TLabel::SetBounds(int left, int top, int width, int height) {
  TControl::SetBounds(left, top, width, height);
  if (!inLayout_) relayout();
}

void TLabel::relayout() {
  if (wordWrap_) {
    lines_ = wrapText(Font(), caption_, Width());
  } else {
    // A width no text reaches, so lines are not broken for lack of room.
    lines_ = wrapText(Font(), caption_, 1e9);
  }
  if (!autoSize_) return;
  int lh = lineHeight(Font());
  int w = Width();
  if (!wordWrap_) {
    double widest = 0;
    for (const auto& l : lines_) widest = std::max(widest, textWidth(Font(), l));
    // Rounded up so the last glyph fits: 40.2 becomes 41.
    w = static_cast<int>(std::ceil(widest));
  }
  inLayout_ = true;
  // The base call skips this class's override, which would lay out again.
  TControl::SetBounds(Left(), Top(), w, lh * static_cast<int>(lines_.size()));
  inLayout_ = false;
}

void TLabel::paint(Painter& p) {
  if (!transparent_) p.fillRect(0, 0, Width(), Height(), Color());
  p.setFont(Font());
  FontMetrics m = p.fontMetrics();
  int lh = lineHeight(Font());
  p.setColor(Font().Color);
  // With ascent 11.6 and line height 15 the baselines fall at 12, 27, 42.
  for (std::size_t i = 0; i < lines_.size(); ++i)
    p.showText(0, std::round(m.ascent) + static_cast<double>(i) * lh, lines_[i]);
}

}  // namespace ui
