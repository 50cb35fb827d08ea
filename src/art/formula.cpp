// SPDX-License-Identifier: GPL-3.0-or-later
// Image3: the efficiency formula of the procedure page, set like a textbook formula.
// Each part is fitted into its own box by measuring its ink, so the layout does not depend
// on the metrics of whichever serif face is installed.
#include "art/formula.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string_view>

#include "ui/painter.h"

namespace art {

namespace {

constexpr int kWidth = 238;
constexpr int kHeight = 86;
constexpr std::string_view kFace = "Liberation Serif";
constexpr double kRef = 100;  // parts are measured at this size and scaled into place
constexpr ui::FontStyle kItalic = ui::FontStyle::Italic;    // the quantities
constexpr ui::FontStyle kUpright = ui::FontStyle::Regular;  // numbers and signs

// Pixel box, edges inclusive.
struct Box {
  int left, top, right, bottom;
};

// A piece of a composed part: text at a fraction of the reference size, shifted down by `drop`
// (reference units).
struct Piece {
  std::string_view text;
  ui::FontStyle style;
  double size = 1.0;
  double drop = 0;
};

struct Ink {
  double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
  double width() const { return right - left; }
  double height() const { return bottom - top; }
};

// Ink of the pieces set one after another from the origin, in the current user space.
Ink measure(ui::Painter& p, std::initializer_list<Piece> pieces) {
  Ink ink;
  double pen = 0;
  for (const Piece& pc : pieces) {
    p.setFont(kFace, kRef * pc.size, pc.style);
    const ui::TextExtents e = p.textExtents(pc.text);
    ink.left = std::min(ink.left, pen + e.xBearing);
    ink.right = std::max(ink.right, pen + e.xBearing + e.inkWidth);
    ink.top = std::min(ink.top, pc.drop + e.yBearing);
    ink.bottom = std::max(ink.bottom, pc.drop + e.yBearing + e.inkHeight);
    pen += e.width;
  }
  return ink;
}

void setPieces(ui::Painter& p, std::initializer_list<Piece> pieces) {
  double pen = 0;
  for (const Piece& pc : pieces) {
    p.setFont(kFace, kRef * pc.size, pc.style);
    const ui::TextExtents e = p.textExtents(pc.text);
    p.textPath(pen, pc.drop, pc.text);
    pen += e.width;
  }
}

// Scale at which the part's ink is at most w x h pixels and as close to it as the hinting of
// the drawn size allows; `ink` is its ink in that user space. Ink extents are whole pixels,
// rounded outwards, at the size they are measured at, so the part is measured at the size it
// is drawn at and shrunk until it fits.
struct Fit {
  double sx, sy;
  Ink ink;
};

enum class Proportions { Free, Kept };

Fit fit(ui::Painter& p, std::initializer_list<Piece> pieces, double w, double h, Proportions proportions) {
  const bool uniform = proportions == Proportions::Kept;
  const Ink ref = measure(p, pieces);
  Fit f{w / ref.width(), h / ref.height(), ref};
  if (uniform) f.sx = f.sy = std::min(f.sx, f.sy);
  for (int pass = 0; pass < 8; ++pass) {
    p.save();
    p.scale(f.sx, f.sy);
    f.ink = measure(p, pieces);
    p.restore();
    const double dw = f.ink.width() * f.sx, dh = f.ink.height() * f.sy;
    if (dw <= w + 0.01 && dh <= h + 0.01) break;
    double kx = std::min(1.0, (w - 0.3) / dw), ky = std::min(1.0, (h - 0.3) / dh);
    if (uniform) kx = ky = std::min(kx, ky);
    f.sx *= kx;
    f.sy *= ky;
  }
  return f;
}

void draw(ui::Painter& p, std::initializer_list<Piece> pieces, const Fit& f, double x, double y) {
  p.save();
  p.translate(x, y);
  p.scale(f.sx, f.sy);
  p.newPath();
  setPieces(p, pieces);
  p.restore();
  p.fill();
}

// Fills `box` with the part, as far as whole pixels allow.
void fitted(ui::Painter& p, std::initializer_list<Piece> pieces, Box box) {
  const Fit f = fit(p, pieces, box.right + 1 - box.left, box.bottom + 1 - box.top, Proportions::Free);
  // Whole-pixel origin: the measured ink is whole pixels from it.
  draw(p, pieces, f, box.left - std::round(f.ink.left * f.sx), box.top - std::round(f.ink.top * f.sy));
}

// A numerator or denominator: keeps its proportions, `height` rows high from `top`, centred on
// `centre`.
void fractionPart(ui::Painter& p, std::initializer_list<Piece> pieces, double centre, int top, int height) {
  const Fit f = fit(p, pieces, 1e6, height, Proportions::Kept);
  const double left = std::round(centre - f.ink.width() * f.sx / 2);
  draw(p, pieces, f, left - std::round(f.ink.left * f.sx), top - std::round(f.ink.top * f.sy));
}

}  // namespace

ui::Picture formula() {
  return ui::Picture::draw(
      kWidth, kHeight,
      [](ui::Painter& p) {
        p.setColor(ui::clBlack);
        fitted(p, {{"η", kItalic}}, {20, 33, 33, 52});

        // The fraction: useful work over spent work. Both A's are the same size, so the
        // denominator is sized like the numerator rather than fitted to its own rows.
        constexpr double kSub = 0.66, kDrop = 18, kCentre = (75 + 116 + 1) / 2.0;
        fractionPart(p, {{"A", kItalic}, {"п", kItalic, kSub, kDrop}}, kCentre, 10, 19);
        fractionPart(p, {{"A", kItalic}, {"з", kItalic, kSub, kDrop}}, kCentre, 50, 19);
        p.setAntialias(false);
        p.fillRect(75, 39, 42, 1, ui::clBlack);
        // The equals sign as two hairlines, centred on the fraction line like it.
        p.fillRect(45, 36, 17, 1, ui::clBlack);
        p.fillRect(45, 42, 17, 1, ui::clBlack);
        p.setAntialias(true);

        fitted(p, {{"·", kUpright}}, {129, 38, 132, 41});
        fitted(p, {{"100", kUpright}}, {144, 33, 188, 52});
        fitted(p, {{"%", kUpright}}, {199, 33, 219, 52});
        fitted(p, {{".", kUpright}}, {230, 49, 232, 52});
      },
      ui::clWhite);
}

}  // namespace art
