// SPDX-License-Identifier: GPL-3.0-or-later
#include "art/instrument_style.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "art/colour.h"
#include "ui/picture.h"

namespace art::instrument {

namespace {

using std::numbers::pi;

// Offsets within one newton of the minor marks' upper rows (0.2 N steps), then the next newton.
constexpr std::array<int, 5> kMinorOffsets{0, 8, 16, 24, 31};

// Digit boxes: rows from the mark's upper row to the digit's first row, and its height.
struct DigitBox {
  int rise;
  int height;
};
constexpr std::array<DigitBox, 5> kDigitBoxes{{{16, 13}, {15, 12}, {15, 12}, {15, 12}, {13, 10}}};

}  // namespace

int markRow(int fifths) { return kZeroMarkRow + kRowsPerNewton * (fifths / 5) + kMinorOffsets[fifths % 5]; }

ui::Color plateShade(int x, int width) {
  if (x <= 0) return 0xB7CFD8;
  if (x == width - 1) return 0xAAC2CC;
  if (x == width - 2) return 0x97B1BC;
  if (x == width - 3) return 0xA2BCC6;
  if (x == width - 4) return 0xB0C9D2;
  if (x == width - 5) return 0xC1D9E2;
  // A broad light band down the middle, under the spring, and a few faint streaks elsewhere.
  struct Streak {
    int x;
    double light;
  };
  static constexpr std::array<Streak, 13> kStreaks{{{6, 0.30},
                                                    {7, 0.30},
                                                    {13, 0.22},
                                                    {20, 0.12},
                                                    {21, 0.12},
                                                    {33, 0.06},
                                                    {41, 0.08},
                                                    {42, 0.08},
                                                    {53, 0.30},
                                                    {54, 0.30},
                                                    {60, 0.22},
                                                    {65, 0.18},
                                                    {66, 0.06}}};
  const double band = std::exp(-std::pow((x - 37.5) / 14.0, 2));
  double streak = 0;
  for (const Streak& k : kStreaks)
    if (k.x == x) streak = k.light;
  return mix(kPlateBase, kPlateLight, 0.05 + 0.85 * band + streak);
}

void strokeWire(ui::Painter& p, const std::function<void()>& path, double width, const WireColors& c) {
  p.setLineCap(ui::LineCap::Round);
  p.setLineJoin(ui::LineJoin::Round);
  p.newPath();
  path();
  p.setColor(c.outline);
  p.setLineWidth(width + 1.0);
  p.stroke();
  path();
  p.setColor(c.body);
  p.setLineWidth(width);
  p.stroke();
  // The highlight runs along the wire's lit (upper left) side.
  p.save();
  p.translate(-width * 0.18, -width * 0.18);
  path();
  p.setColor(c.highlight, 0.9);
  p.setLineWidth(std::max(0.7, width * 0.32));
  p.stroke();
  p.restore();
}

void drawPlate(ui::Painter& p, const PlateShape& s) {
  const double w = s.width, b = s.bottom;
  const double topRight = w - 14;  // the top edge runs from x 19 to topRight - 1
  auto outline = [&] {
    p.polygon({{19, kPlateTop}, {topRight, kPlateTop}, {w, kSpringTop}, {w, b}, {0, b}, {0, kSpringTop}});
  };
  p.save();
  outline();
  p.clip();
  if (s.upright) {
    p.setAntialias(false);
    for (int x = 0; x < s.width; ++x) p.fillRect(x, kPlateTop, 1, b - kPlateTop, plateShade(x, s.width));
    p.setAntialias(true);
  } else {
    // Turned off the grid, the same column colours run as one gradient across the plate.
    const int n = s.width;
    auto at = [&](int x) { return ui::GradientStop{(x + 0.5) / w, plateShade(x, n)}; };
    p.setLinearGradient(
        0, 0, w, 0, {at(0),  at(1),  at(5),     at(6),     at(7),     at(8),     at(12),    at(13),   at(14),
                     at(19), at(20), at(21),    at(22),    at(28),    at(33),    at(37),    at(41),   at(42),
                     at(46), at(52), at(53),    at(54),    at(55),    at(59),    at(60),    at(61),   at(64),
                     at(65), at(66), at(n - 6), at(n - 5), at(n - 4), at(n - 3), at(n - 2), at(n - 1)});
    p.paint();
  }
  // The rim along the bottom, and the shade band running on through it.
  p.setLinearGradient(0, b - 6, 0, b, {{0, 0xA9C2CB}, {0.2, 0xA0B9C3}, {0.8, 0x91A9B3}, {1, 0x7E96A1}});
  p.rectangle(0, b - 6, w, 6);
  p.fill();
  p.fillRect(0, b - 6, w, 1, 0xBCD2DA);
  p.fillRect(w - 4, b - 6, 3, 6, 0x5A7380, 0.25);
  // The cut corners catch the light on the left and fall into shade on the right.
  p.line(19.5, kPlateTop + 0.5, 0.5, kSpringTop + 0.5, 0xE8F3F6, 1.0);
  p.line(18.5, kPlateTop + 0.5, topRight - 0.5, kPlateTop + 0.5, 0xE2EFF3, 1.0);
  p.line(topRight - 0.5, kPlateTop + 0.5, w - 0.5, kSpringTop + 0.5, 0x9AB3BE, 1.0);
  // A thin outline, inside the plate's own pixels, keeps it apart from the white page.
  outline();
  p.setColor(0x8CA5B0, 0.55);
  p.setLineWidth(1.6);
  p.stroke();
  p.restore();
  // Two screws holding the plate to the case, clear of the scale and the spring.
  for (double cy : {kSpringTop + 16.0, b - 22.0}) {
    const double cx = w - 15.5;
    p.setRadialGradient(cx - 1, cy - 1, 0.3, cx, cy, 3.2, {{0, 0xF4F8F9}, {0.55, 0xA9B5BA}, {1, 0x69767C}});
    p.newPath();
    p.ellipse(cx, cy, 3.2, 3.2);
    p.fill();
    p.line(cx - 2.3, cy + 1.3, cx + 2.3, cy - 1.3, 0x4B565B, 0.9);
  }
}

void fillTextInBox(ui::Painter& p, std::string_view family, ui::FontStyle style, std::string_view text,
                   double x, double y, double w, double h, ui::Color c) {
  p.save();
  p.setAntialias(true);
  p.setFont(family, 100, style);
  const ui::TextExtents e = p.textExtents(text);
  p.clipRect(x, y, w, h);
  constexpr double over = 0.25;  // a hair of overfill so the box's edge rows carry ink
  p.translate(x - over, y - over);
  p.scale((w + 2 * over) / e.inkWidth, (h + 2 * over) / e.inkHeight);
  p.translate(-e.xBearing, -e.yBearing);
  p.newPath();
  p.textPath(0, 0, text);
  p.setColor(c);
  p.fill();
  p.restore();
}

void drawScale(ui::Painter& p) {
  for (int k = 0; k <= 20; ++k) {
    const bool newton = k % 5 == 0;
    p.fillRect(1, markRow(k), newton ? 26 : kMinorMarkRight, 2, kInk);
  }
  static constexpr std::array<std::string_view, 5> kDigits{"0", "1", "2", "3", "4"};
  for (int n = 0; n <= 4; ++n) {
    const int row = markRow(5 * n);
    const DigitBox& d = kDigitBoxes[n];
    fillTextInBox(p, "Liberation Sans", ui::FontStyle::Bold, kDigits[n], kDigitLeft, row - d.rise,
                  kScaleRight + 1 - kDigitLeft, d.height, kInk);
  }
  fillTextInBox(p, "Liberation Serif", ui::FontStyle::Regular, "Н", 9, 54, 12, 12, kInk);
}

void drawHeadHook(ui::Painter& p) {
  constexpr double cx = 38;
  // The shank, from the curl down into the eye.
  strokeWire(
      p,
      [&] {
        p.moveTo(cx, 30);
        p.lineTo(cx, 44);
      },
      3, kGreySteel);
  // The question mark: a round curl whose free end points down and to the left.
  p.save();
  p.clipRect(25, 1, 26, 34);
  strokeWire(
      p,
      [&] {
        p.arc(cx, 14, 11, 160 * pi / 180, 400 * pi / 180);
        p.curveTo(cx + 4.5, 27, cx, 26, cx, 31);
        p.lineTo(cx, 36);
      },
      3, kGreySteel);
  p.restore();
  // The eye: a ring set into the plate.
  p.save();
  p.clipRect(29, 42, 18, 17);
  strokeWire(
      p,
      [&] {
        p.newPath();
        p.arc(cx, 50.5, 6.5, 0, 2 * pi);
        p.closePath();
      },
      3, kGreySteel);
  p.restore();
}

void drawCoil(ui::Painter& p, double x, double top, double w, double h, int turns, double tiltShare) {
  const double cx = x + w / 2;
  const double wire = w * 0.145;
  const double r = w / 2 - wire / 2 - 0.7;
  const double end = wire * 0.5 + 0.7;
  const double c0 = top + end, c1 = top + h - end;
  const double pitch = (c1 - c0) / turns;
  const double tilt = r * tiltShare;  // seen a little from above: the near half of each turn bows down
  auto at = [&](double phi) {
    return ui::PointF{cx - r * std::cos(phi), c0 + pitch * phi / (2 * pi) + tilt * std::sin(phi)};
  };
  auto half = [&](double from) {
    return [&, from] {
      constexpr int n = 12;
      for (int i = 0; i <= n; ++i) {
        const ui::PointF q = at(from + pi * i / n);
        if (i == 0)
          p.moveTo(q.x, q.y);
        else
          p.lineTo(q.x, q.y);
      }
    };
  };
  constexpr WireColors back{0x6C7D7E, 0x8C9E9E, 0x9DAFAF};
  constexpr WireColors front{0x4C5C59, 0xAFC0BF, 0xFFFFFF};
  for (int k = 0; k < turns; ++k) strokeWire(p, half(2 * pi * k + pi), wire * 0.7, back);
  // Flat end turns carry the wire to the middle, where the spring is hung and where it holds the bar.
  strokeWire(
      p,
      [&] {
        p.moveTo(cx, top + end * 0.6);
        p.lineTo(at(0).x, at(0).y);
      },
      wire * 0.85, front);
  const ui::PointF last = at(2 * pi * turns);
  strokeWire(
      p,
      [&] {
        p.moveTo(last.x, last.y);
        p.lineTo(cx, top + h - end * 0.6);
      },
      wire * 0.85, front);
  for (int k = 0; k < turns; ++k) strokeWire(p, half(2 * pi * k), wire, front);
}

void drawPointerBar(ui::Painter& p, double barLeft, double top, int plateWidth, PointerLook look) {
  constexpr int kLength = 40;
  // Where the bar is whole: all of it, or only beyond the digits (a column clear of them).
  const int from = look == PointerLook::ClearOfScale ? kScaleRight + 2 - static_cast<int>(barLeft) : 0;
  for (int i = from; i < kLength; ++i) {
    const double x = barLeft + i;
    const ui::Color pale = plateShade(static_cast<int>(x), plateWidth);
    p.fillRect(x, top, 1, 1, pale);
    p.fillRect(x, top + 4, 1, 1, pale);
  }
  // Turned off the pixel grid, rows laid side by side leave hairline seams, which at a larger
  // scale show the mark below as a dotted line: one piece under them there. At scale 1 the
  // rows are drawn as they always have been.
  if (ui::PictureScale::current() != 1.0) p.fillRect(barLeft + from, top + 1, kLength - from, 3, 0xFD714A);
  p.fillRect(barLeft + from, top + 1, kLength - from, 1, 0xFE874B);
  p.fillRect(barLeft + from, top + 2, kLength - from, 1, 0xFD714A);
  p.fillRect(barLeft + from, top + 3, kLength - from, 1, 0xFD614A);
  if (look == PointerLook::ClearOfScale) {
    // Over the marks only the reading row, ending before the digits: the mark it reads stays
    // in view just above it, and the digit beside it stays whole.
    p.fillRect(barLeft, top + 2, kMinorMarkRight + 1 - barLeft, 1, 0xFD714A);
  }
  p.fillRect(barLeft, top + 2, 4, 1, kInk);
}

void drawRod(ui::Painter& p, double left, double top, double bottom) {
  p.setLinearGradient(left, 0, left + 4, 0,
                      {{0, 0xB6D2D0},
                       {0.125, 0xACC8C6},
                       {0.375, 0x9BB6B3},
                       {0.625, 0x869F9C},
                       {0.875, 0x768E8A},
                       {1, 0x6C8480}});
  p.newPath();
  p.rectangle(left, top, 4, bottom - top);
  p.fill();
}

}  // namespace art::instrument
