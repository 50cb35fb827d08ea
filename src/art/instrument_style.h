// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <string_view>

#include "ui/geometry.h"
#include "ui/painter.h"

// Drawing shared by the two spring dynamometers (the hanging one, in three pictures, and the
// pulling one, which is the same instrument laid on its side). Everything here is drawn in the
// upright instrument's own frame: x across the plate from its scale edge, rows down from the
// hook; the pulling dynamometer turns that frame before calling in.
namespace art::instrument {

// Plate colours.
inline constexpr ui::Color kPlateBase = 0xCAE2EA;
inline constexpr ui::Color kPlateLight = 0xD7E9EF;
inline constexpr ui::Color kInk = 0x120B16;  // black lettering that must not read as the key colour

// The scale: newton marks 39 rows apart from the 0 mark's upper row; four minor marks between.
inline constexpr int kZeroMarkRow = 98;
inline constexpr int kRowsPerNewton = 39;
inline constexpr int kPlateTop = 35;
inline constexpr int kSpringTop = 53;  // where the spring hangs from the eye
inline constexpr double kSpringLeft = 29;
inline constexpr double kSpringWidth = 17;
inline constexpr double kRodLeft = 36;  // the pointer's rod, 4 columns wide
inline constexpr double kBarLeft = 2;   // the pointer bar's tip column
// The scale's columns: minor marks end at x 18, the digits stand in x 21-28.
inline constexpr int kMinorMarkRight = 18;
inline constexpr int kDigitLeft = 21;
inline constexpr int kScaleRight = 28;

// Upper row of the mark at k fifths of a newton (k = 0..20).
int markRow(int fifths);

// Colour of the plate's column x (a plate `width` pixels wide). Depends on x only, so the spring,
// which is opaque, can carry the very colours of the plate behind it.
ui::Color plateShade(int x, int width);

struct PlateShape {
  int width;            // 75 or 74
  int bottom;           // one past the last row
  bool upright = true;  // on the pixel grid: the column colours are laid exactly
};

// The plate with cut top corners, streaks, right shade band and bottom rim.
void drawPlate(ui::Painter& p, const PlateShape& s);
// The five newton marks with their digits, the sixteen minor marks and the unit letter.
void drawScale(ui::Painter& p);
// The question-mark hook above the plate and the eye ring it passes into.
void drawHeadHook(ui::Painter& p);
// `turns` turns of steel wire in the rectangle, without ground; `tiltShare` is how far the near
// half of a turn bows toward the instrument's foot, as a share of the coil's radius.
void drawCoil(ui::Painter& p, double x, double top, double w, double h, int turns, double tiltShare);
// The pointer bar with its top at `top` in the instrument frame: pale edge rows, three red
// rows and the black reading tip on the middle row; `barLeft` is the tip's column. Clear of
// the scale, the bar is whole only beyond the digits, and over the marks only its middle row
// runs on to the tip.
enum class PointerLook { Whole, ClearOfScale };
void drawPointerBar(ui::Painter& p, double barLeft, double top, int plateWidth, PointerLook look);
// The pointer's straight rod, columns [left, left + 4), rows [top, bottom).
void drawRod(ui::Painter& p, double left, double top, double bottom);

// A piece of metal wire along the path that `path` builds: dark outline, body, highlight.
struct WireColors {
  ui::Color outline;
  ui::Color body;
  ui::Color highlight;
};
inline constexpr WireColors kGreySteel{0x4E585D, 0x9AA6AB, 0xEEF3F4};
inline constexpr WireColors kTealSteel{0x566C6A, 0x8FA9A6, 0xD2E6E4};
void strokeWire(ui::Painter& p, const std::function<void()>& path, double width, const WireColors& c);

// One glyph (or short text) fitted to the box [x, x + w) x [y, y + h), ink clipped to the box.
void fillTextInBox(ui::Painter& p, std::string_view family, ui::FontStyle style, std::string_view text,
                   double x, double y, double w, double h, ui::Color c);

}  // namespace art::instrument
