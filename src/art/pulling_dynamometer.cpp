// SPDX-License-Identifier: GPL-3.0-or-later
// The pulling dynamometer: the hanging dynamometer's instrument laid along the board with its
// top end to the upper right, drawn with its pointer held at 1.4 N and a small S hook on the rod.

#include <cmath>
#include <numbers>

#include "art/apparatus.h"
#include "art/instrument_style.h"
#include "ui/painter.h"

namespace art {

namespace {

using std::numbers::pi;

// The instrument is turned clockwise from upright until its long edges rise at 12 degrees; the
// origin puts the handle's curl at the picture's right edge and the plate within the rows.
constexpr double kTurn = (90.0 - 12.0) * pi / 180.0;
constexpr double kOriginX = 313.0;
constexpr double kOriginY = -10.5;

constexpr int kPlateWidth = 74;
constexpr int kPlateBottom = 261;  // 226 rows from the top edge
constexpr int kReadingFifths = 7;  // 1.4 N

void sHook(ui::Painter& p) {
  constexpr double cx = instrument::kRodLeft + 2;
  constexpr double top = 306.1, rx = 8.5, ry = 4.5;
  // From angle a0 to a1, turning the way their order says.
  auto ellipseArc = [&](double cy, double a0, double a1) {
    p.save();
    p.translate(cx, cy);
    p.scale(rx, ry);
    if (a1 < a0)
      p.arcNegative(0, 0, 1, a0, a1);
    else
      p.arc(0, 0, 1, a0, a1);
    p.restore();
  };
  instrument::strokeWire(
      p,
      [&] {
        p.moveTo(cx, 298);
        p.lineTo(cx, top);
        // Round one bowl and back the other way round the next, ending in the point.
        ellipseArc(top + ry, -pi / 2, pi / 2);
        ellipseArc(top + 3 * ry, -pi / 2, 65 * pi / 180 - 2 * pi);
      },
      2.2, instrument::kTealSteel);
  // A small collar where the wire leaves the rod.
  p.setLinearGradient(cx - 2.5, 0, cx + 2.5, 0, {{0, 0xC4DAD8}, {0.5, 0x8FA9A6}, {1, 0x5D7371}});
  p.newPath();
  p.roundedRect(cx - 2.6, 296, 5.2, 3.2, 1.0);
  p.fill();
}

}  // namespace

int pullingDynamometerFifths() { return kReadingFifths; }

ui::Picture pullingDynamometer() {
  ui::Picture pic = ui::Picture::draw(324, 118, [](ui::Painter& p) {
    p.translate(kOriginX, kOriginY);
    p.rotate(kTurn);
    const instrument::PlateShape shape{.width = kPlateWidth, .bottom = kPlateBottom, .upright = false};
    instrument::drawPlate(p, shape);
    instrument::drawHeadHook(p);
    instrument::drawScale(p);
    // The pointer's middle row lies on the middle of the 1.4 N mark's two rows.
    const double barTop = instrument::markRow(kReadingFifths) + 1.0 - 2.5;
    instrument::drawCoil(p, instrument::kSpringLeft, instrument::kSpringTop, instrument::kSpringWidth,
                         barTop - instrument::kSpringTop, 8, 0.12);
    instrument::drawRod(p, instrument::kRodLeft, barTop + 4, 298);
    instrument::drawPointerBar(p, instrument::kBarLeft, barTop, kPlateWidth, instrument::PointerLook::Whole);
    sHook(p);
  });
  return pic.withTransparentColor(ui::clBlack);
}

}  // namespace art
