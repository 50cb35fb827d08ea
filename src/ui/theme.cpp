// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/theme.h"

#include <cmath>

#include "ui/painter.h"
#include "ui/text_layout.h"

namespace ui::theme {

namespace {

// Where a text centred in `r` starts on its baseline, in the painter's current font.
PointF centredOrigin(Painter& p, const Rect& r, const std::string& text) {
  double w = p.textExtents(text).width;
  FontMetrics m = p.fontMetrics();
  return {std::round(r.x + (r.w - w) / 2), std::round(r.y + (r.h - (m.ascent + m.descent)) / 2 + m.ascent)};
}

}  // namespace

void drawCenteredText(Painter& p, const Rect& r, const std::string& text, const TFont& font, Color color) {
  p.setFont(font);
  const PointF o = centredOrigin(p, r, text);
  p.setColor(color);
  p.showText(o.x, o.y, text);
}

void paintButton(Painter& p, Size s, const ButtonLook& look, const std::string& caption, const TFont& font) {
  Color face = !look.enabled ? kFace : look.pressed ? kFacePressed : look.hover ? kFaceHover : kFace;
  Color border = look.enabled && (look.hover || look.pressed || look.focused) ? kBorderHover : kBorder;
  p.newPath();
  p.roundedRect(0.5, 0.5, s.w - 1, s.h - 1, 3);
  p.setColor(face);
  p.fillPreserve();
  p.setColor(border);
  p.setLineWidth(1);
  p.stroke();
  if (look.focused) {
    p.save();
    p.setDash({1, 1});
    p.newPath();
    p.rectangle(3.5, 3.5, s.w - 7, s.h - 7);
    p.setColor(0x404040);
    p.stroke();
    p.restore();
  }
  Rect text{0, look.pressed ? 1 : 0, s.w, s.h};
  if (look.focused) {
    // A caption as tall as the button (a breve, a descender) would cross the ring: the ring
    // gives way round each letter that comes near it, two pixels clear of it.
    p.save();
    p.setFont(font);
    const PointF o = centredOrigin(p, text, caption);
    constexpr double kNear = 6;  // the ring's row or column, and two pixels more
    p.newPath();
    for (std::size_t i = 0; i < caption.size();) {
      std::size_t n = 1;
      while (i + n < caption.size() && (static_cast<unsigned char>(caption[i + n]) & 0xC0) == 0x80) ++n;
      const std::string letter = caption.substr(i, n);
      const double x = o.x + (i ? p.textExtents(std::string_view(caption).substr(0, i)).width : 0);
      const TextExtents e = p.textExtents(letter);
      const double left = x + e.xBearing, top = o.y + e.yBearing;
      if (top < kNear || top + e.inkHeight > s.h - kNear || left < kNear || left + e.inkWidth > s.w - kNear)
        p.textPath(x, o.y, letter);
      i += n;
    }
    p.setColor(face);
    p.setLineWidth(4);
    p.setLineJoin(LineJoin::Round);
    p.stroke();
    p.restore();
  }
  drawCenteredText(p, text, caption, font, look.enabled ? font.Color : kDisabledText);
}

void paintGroupBox(Painter& p, Size s, const std::string& caption, const TFont& font, Color background) {
  // A page is repainted in small pieces while pictures move on it: draw only what the piece
  // touches of the frame and the caption.
  const Rect clip = p.clipBounds();
  p.fillRect(0, 0, s.w, s.h, background);
  p.setFont(font);
  FontMetrics m = p.fontMetrics();
  double capH = std::round(m.ascent + m.descent);
  double frameTop = std::round(capH / 2) + 0.5;
  // A clip wholly within this rectangle cannot touch the frame, so the stroke is skipped. With
  // capH 16, frameTop is 8.5 and the rectangle starts at y 11.
  const Rect inside{3, static_cast<int>(frameTop) + 3, s.w - 6, s.h - static_cast<int>(frameTop) - 6};
  if (clip.intersected(inside) != clip) {
    p.newPath();
    p.roundedRect(0.5, frameTop, s.w - 1, s.h - frameTop - 0.5, 4);
    p.setColor(kGroupFrame);
    p.setLineWidth(1);
    p.stroke();
  }
  if (caption.empty() || clip.intersected({0, 0, s.w, static_cast<int>(capH)}).empty()) return;
  double w = p.textExtents(caption).width;
  // Wipes the frame behind the caption, leaving a margin of 3 before the text at 9 and at least 3
  // after it.
  p.fillRect(6, 0, std::ceil(w) + 6, capH, background);
  p.setColor(font.Color);
  p.showText(9, std::round(m.ascent), caption);
}

void paintEditFrame(Painter& p, Size s, bool ctl3d, bool focused, Color background) {
  p.fillRect(0, 0, s.w, s.h, background);
  if (ctl3d) {
    p.strokeRect(0, 0, s.w, s.h, 0xA0A0A0);
    p.strokeRect(1, 1, s.w - 2, s.h - 2, 0x696969);
  } else {
    p.strokeRect(0, 0, s.w, s.h, focused ? kEditBorderFocus : kEditBorder);
  }
}

}  // namespace ui::theme
