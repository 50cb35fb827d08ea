// SPDX-License-Identifier: GPL-3.0-or-later
// Img_lin_kor and Img_lin: the upright ruler that measures the height and the long ruler laid
// along the board that measures the path.

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "art/apparatus.h"
#include "art/rng.h"
#include "art/slope_frame.h"
#include "art/texture.h"
#include "ui/painter.h"

namespace art {

namespace {

using std::numbers::pi;

using ui::Painter;

constexpr ui::Color kUprightInk = 0x363433;
constexpr ui::Color kUprightNumbers = 0x232A45;

// Rows of the upright ruler's marks, from its bottom edge (the 0, row 394) upward: every
// half centimetre, 37.5 px to the centimetre. Even entries are the centimetres 0..10.
constexpr std::array<int, 22> kHalfCentimetreRows = {394, 375, 356, 337, 319, 300, 281, 262, 244, 225, 206,
                                                     187, 169, 150, 131, 113, 94,  75,  56,  38,  19,  0};

}  // namespace

ui::Picture uprightRuler() {
  return ui::Picture::draw(
      76, 395,
      [](Painter& p) {
        Rng rng(0x1A7C0Bu);
        // Faint grain running up the ruler.
        p.save();
        p.translate(0, 395);
        p.rotate(-pi / 2);
        texture::grain(p, rng, 0, 395, 18, 73, {0xC9B98A, 16, 0.15, 0.35, 0.5, 1.2, 120, 395, 0.7});
        texture::grain(p, rng, 0, 395, 18, 73, {0xF6EDC6, 8, 0.3, 0.5, 0.8, 1.6, 120, 395, 0.6});
        p.restore();

        p.setAntialias(false);
        p.fillRect(0, 0, 17, 395, 0xFAF8E1);  // the strip that carries the marks
        p.fillRect(17, 0, 1, 394, 0xE4D8A4);
        p.fillRect(74, 0, 1, 394, 0xF7F1D2);  // pale line inside the border
        p.fillRect(75, 0, 1, 394, 0xAFAD8D);

        // Marks: centimetres 32 px, half centimetres 24 px, millimetres 16 px, all from the left.
        for (std::size_t i = 0; i + 1 < kHalfCentimetreRows.size(); ++i) {
          const int r0 = kHalfCentimetreRows[i], r1 = kHalfCentimetreRows[i + 1];
          p.fillRect(0, r1, (i + 1) % 2 == 0 ? 32 : 24, 1, kUprightInk);
          for (int mm = 1; mm < 5; ++mm) {
            const int r = static_cast<int>(std::lround(r0 + (r1 - r0) * mm / 5.0));
            p.fillRect(0, r, 16, 1, kUprightInk);
          }
        }
        p.fillRect(0, 394, 76, 1, 0x120B16);  // the bottom edge: the scale's 0
        p.setAntialias(true);

        // Numbers turned a quarter anticlockwise, reading upward, in x 37-52.
        p.setFont("Arial", 22);
        const double digitHeight = p.textExtents("0").inkHeight;
        p.setFont("Arial", 22 * 16 / digitHeight);
        p.setColor(kUprightNumbers);
        for (int cm = 1; cm <= 10; ++cm) {
          const std::string text = std::to_string(cm);
          const ui::TextExtents te = p.textExtents(text);
          const int row = kHalfCentimetreRows[2 * cm];
          p.save();
          p.translate(37 - te.yBearing, row + 0.5);
          p.rotate(-pi / 2);
          p.showText(-(te.xBearing + te.inkWidth / 2), 0, text);
          p.restore();
        }
      },
      0xEDE1AD);
}

namespace {

// The long ruler: upper edge along y = 191.4 - 0.1939 x, 77 px high, its 0 (the left end) at
// x 4.5 on that edge; 38.8 px to the centimetre along the edge.
constexpr double kLongSlope = 0.1939;
constexpr double kLongTopAt0 = 191.4;
constexpr double kZeroX = 4.5;
constexpr double kMillimetre = 3.88;
constexpr double kLongHeight = 77;
constexpr double kEndU = 990;  // the right end, half a centimetre beyond 25
constexpr double kLeftU = -1.4;

constexpr ui::Color kLongInk = 0x575450;
constexpr ui::Color kLongNumbers = 0x1F2A58;

struct RulerFrame : SlopeFrame {
  double width;
};

RulerFrame longFrame() {
  RulerFrame f{slopeFrame(kLongSlope, kLongTopAt0, kZeroX), 0};
  f.width = kLongHeight * f.c;
  return f;
}

constexpr double kStripe0 = 1.2, kStripe1 = 21.5;  // the light stripe under the marks

}  // namespace

ui::Picture longRuler() {
  const RulerFrame f = longFrame();
  const double W = f.width, L = kEndU - kLeftU;

  // The wooden body is drawn lying level and then laid at the slope in one piece; its grain
  // then runs along pixel rows, which is far cheaper than slanted streaks.
  ui::Picture body = ui::Picture::draw(int(std::ceil(L)), int(std::ceil(W)), [&](Painter& p) {
    Rng rng(0x10A6u);
    p.setLinearGradient(0, 0, 0, W, {{0, 0xEDE3B4}, {0.5, 0xE9DEAD}, {0.92, 0xE3D7A4}, {1, 0xD2C58F}});
    p.newPath();
    p.rectangle(0, 0, L, W);
    p.fill();
    p.setLinearGradient(0, kStripe0, 0, kStripe1,
                        {{0, 0xF9F7D6, 0.7}, {0.15, 0xF9F7D6}, {0.85, 0xF9F7D6}, {1, 0xF9F7D6, 0.0}});
    p.newPath();
    p.rectangle(0, kStripe0, L, kStripe1 - kStripe0);
    p.fill();
    texture::grain(p, rng, 0, L, kStripe1 + 3, W - 4, {0xC8B77F, 26, 0.15, 0.35, 0.5, 1.3, 200, 990, 1.2});
    texture::grain(p, rng, 0, L, kStripe1 + 3, W - 4, {0xF6EFCB, 10, 0.3, 0.55, 0.8, 1.8, 200, 990, 1.0});

    // Edges: a thin darker rim, the lower one in shade; the left end, the 0, drawn dark.
    p.setColor(0xB3A774);
    p.setLineWidth(1.0);
    p.newPath();
    p.rectangle(0.5, 0.5, L - 1, W - 1);
    p.stroke();
    p.line(0, W - 1.6, L, W - 1.6, 0xC9BC86, 1.0);
    p.line(-kLeftU - 0.35, 0, -kLeftU - 0.35, W, 0x3E3B37, 1.9);
  });
  body = body.withPixels([](ui::PixelEditor& px) {
    Rng rng(0x5EC5u);
    texture::speckle(
        px, rng, {2, int(kStripe1) + 2, px.width() - 4, px.height() - int(kStripe1) - 5},
        [](int, int) { return true; }, 6000, {0xCDBE88, 0xBFAF78, 0xF8F3D8, 0xD8CB97}, 0.3, 0.7);
  });

  ui::Picture pic = ui::Picture::draw(995, 271, [&](Painter& p) {
    p.translate(f.ox, f.oy);
    p.rotate(-f.angle);
    p.drawPicture(body, kLeftU, 0, ui::Transparency::Keyed);

    // Millimetres, half centimetres and centimetres, square to the upper edge.
    p.setColor(kLongInk);
    p.setLineWidth(1.05);
    p.setLineCap(ui::LineCap::Butt);
    p.newPath();
    for (int i = 1; i <= 250; ++i) {
      const double u = i * kMillimetre;
      const double len = i % 10 == 0 ? 19 : i % 5 == 0 ? 13.5 : 8.5;
      p.moveTo(u, 0);
      p.lineTo(u, len);
    }
    p.stroke();

    p.setFont("Arial", 16, ui::FontStyle::Bold);
    p.setColor(kLongNumbers);
    for (int cm = 1; cm <= 25; ++cm) {
      const std::string text = std::to_string(cm);
      const ui::TextExtents te = p.textExtents(text);
      p.showText(cm * 10 * kMillimetre - te.xBearing - te.inkWidth / 2, 21.5 - te.yBearing, text);
    }
  });
  return pic.withTransparentColor(0x000000);
}

}  // namespace art
