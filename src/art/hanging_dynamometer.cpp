// SPDX-License-Identifier: GPL-3.0-or-later
// The hanging dynamometer, in the three layers the bench stacks: the body with its scale, the
// spring (stretched by the weighing step) and the pointer with the hook below it.

#include <cmath>
#include <cstdlib>
#include <numbers>

#include "art/apparatus.h"
#include "art/instrument_style.h"
#include "ui/painter.h"

namespace art {

namespace {

using std::numbers::pi;
constexpr int kBodyWidth = 75;

}  // namespace

int hangingDynamometerFifths(int pointerTop) {
  // The pointer bar's middle row (its reading tip) against the middle of each mark's two rows.
  const int tip = pointerTop + 2;
  int best = 0;
  for (int k = 1; k <= 20; ++k)
    if (std::abs(instrument::markRow(k) + 1 - tip) < std::abs(instrument::markRow(best) + 1 - tip)) best = k;
  return best;
}

ui::Picture dynamometerBody() {
  ui::Picture pic = ui::Picture::draw(kBodyWidth, 262, [](ui::Painter& p) {
    const instrument::PlateShape shape{.width = kBodyWidth, .bottom = 262};
    instrument::drawPlate(p, shape);
    p.setAntialias(false);
    instrument::drawScale(p);
    p.setAntialias(true);
    instrument::drawHeadHook(p);
  });
  return pic.withTransparentColor(ui::clBlack);
}

ui::Picture spring() {
  // Opaque: its ground is the plate's own column colours, so only the steel shows.
  return ui::Picture::draw(17, 79, [](ui::Painter& p) {
    p.setAntialias(false);
    for (int x = 0; x < 17; ++x)
      p.fillRect(x, 0, 1, 79,
                 instrument::plateShade(static_cast<int>(instrument::kSpringLeft) + x, kBodyWidth));
    p.setAntialias(true);
    instrument::drawCoil(p, 0, 0, 17, 79, 8, 0.28);
  });
}

ui::Picture pointerWithHook() {
  ui::Picture pic = ui::Picture::draw(48, 177, [](ui::Painter& p) {
    // Drawn in the body's frame: the pointer hangs with its tip on the body's column 2.
    p.translate(-instrument::kBarLeft, 0);
    p.setAntialias(false);
    instrument::drawPointerBar(p, instrument::kBarLeft, 0, kBodyWidth, instrument::PointerLook::ClearOfScale);
    instrument::drawRod(p, instrument::kRodLeft, 4, 155);
    p.setAntialias(true);
    // The hook: the rod bends left, runs round under and rises on the right to its point.
    const double cx = instrument::kRodLeft + 2;  // the rod's middle
    p.save();
    p.clipRect(cx - 8, 155, 20, 21);
    instrument::strokeWire(
        p,
        [&] {
          p.moveTo(cx, 150);
          p.lineTo(cx, 155);
          p.curveTo(cx, 159, cx - 6, 159, cx - 6, 164);
          p.arcNegative(cx + 2, 166, 8, pi, 0);
          p.lineTo(cx + 10, 164.6);
        },
        3.6, instrument::kTealSteel);
    p.restore();
  });
  return pic.withTransparentColor(ui::clBlack);
}

}  // namespace art
