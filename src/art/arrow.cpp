// SPDX-License-Identifier: GPL-3.0-or-later
#include "art/arrow.h"

#include <array>

#include "ui/painter.h"

namespace art {

namespace {

using ui::Painter;

constexpr int kWidth = 42;
constexpr int kHeight = 38;
constexpr ui::Color kGround = 0xED1C24;

constexpr ui::Color kPale = 0xCBE0E6;      // outer edge line
constexpr ui::Color kTeal = 0x5EA1B3;      // inner edge line, head sides, medium stripes
constexpr ui::Color kDarkTeal = 0x31859C;  // dark stripes
constexpr ui::Color kLight = 0xB0D3DE;     // light stripes
constexpr ui::Color kIce = 0xDBEEF4;       // fill

constexpr std::array<int, 6> kDrop = {0, 1, 2, 3, 2, 1};
constexpr std::array<ui::Color, 7> kStripes = {kDarkTeal, kTeal, kDarkTeal, kLight, kTeal, kDarkTeal, kLight};

// The arrow with its top at row 0, on a fully transparent ground.
void drawArrow(Painter& p) {
  // Head: a teal triangle under the shaft, tip at the bottom of row 34 between x 20 and 21,
  // and an ice-blue one inside it that leaves the sides about 1.5 px of teal.
  p.setColor(kTeal);
  p.polygon({{0, 18}, {42, 18}, {21, 35}});
  p.fill();
  p.setColor(kIce);
  p.polygon({{2.4, 18}, {39.6, 18}, {21, 33.1}});
  p.fill();

  // The head's top edge continues the shaft's double line outward: pale above, teal below.
  p.fillRect(0, 16, 12, 1, kPale);
  p.fillRect(32, 16, 10, 1, kPale);
  p.fillRect(0, 17, 13, 1, kTeal);
  p.fillRect(31, 17, 11, 1, kTeal);

  // Shaft, x 11-32, rows 0-17: fill, stripes across its top, then the double-lined sides.
  p.fillRect(13, 0, 18, 18, kIce);
  for (int row = 0; row < static_cast<int>(kStripes.size()); ++row) p.fillRect(13, row, 18, 1, kStripes[row]);
  p.fillRect(11, 0, 1, 17, kPale);
  p.fillRect(32, 0, 1, 17, kPale);
  p.fillRect(12, 0, 1, 18, kTeal);
  p.fillRect(31, 0, 1, 18, kTeal);
}

// One frame as a picture of solid colours: anti-aliased edges are blended toward the page's
// white (never toward the red ground), and the ground becomes the transparent colour.
ui::Picture frame(int drop) {
  ui::Picture pic = ui::Picture::draw(kWidth, kHeight, [drop](Painter& p) {
    p.translate(0, drop);
    drawArrow(p);
  });
  pic = pic.withPixels([](ui::PixelEditor& px) {
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        // Coverage this faint would be an invisible tint of white on the page.
        const bool ground = (px.pixel(x, y) >> 24) < 8;
        px.setPixel(x, y, 0xFF000000u | (ground ? kGround : px.colorOverWhite(x, y)));
      }
  });
  return pic.withTransparentColor(kGround);
}

}  // namespace

ui::Animation recordingPointer() {
  ui::Animation a{.width = kWidth, .height = kHeight, .transparentColor = kGround, .frames = {}};
  for (int drop : kDrop)
    a.frames.push_back({.image = frame(drop),
                        .left = 0,
                        .top = 0,
                        .delayCs = 10,
                        .disposal = ui::Disposal::RestoreBackground});
  return a;
}

}  // namespace art
