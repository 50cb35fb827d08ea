// SPDX-License-Identifier: GPL-3.0-or-later
// Image6: the laboratory stand, a cast-iron base with a polished steel rod.

#include <cmath>
#include <numbers>

#include "art/apparatus.h"
#include "art/rng.h"
#include "art/texture.h"
#include "ui/painter.h"

namespace art {

namespace {

using std::numbers::pi;

constexpr int kWidth = 275, kHeight = 407;

// The base: top face from the back edge (row 356, x 27-250) to the front edge (row 393,
// x 1-274), the front face below it (rows 393-401) and two feet (rows 402-406).
constexpr double kBackY = 356, kFrontY = 393, kFaceBottom = 402, kFeetBottom = 407;
constexpr double kBackL = 27, kBackR = 251, kFrontL = 1, kFrontR = 275;
constexpr double kCorner = 5;  // rounding of the front corners, in rows

// The rod: x 241-249, from the top edge down into the collar.
constexpr int kRodX = 241, kRodW = 9;
constexpr double kRodCx = kRodX + kRodW / 2.0;

double leftSideAt(double y) { return kBackL + (kFrontL - kBackL) * (y - kBackY) / (kFrontY - kBackY); }
double rightSideAt(double y) { return kBackR + (kFrontR - kBackR) * (y - kBackY) / (kFrontY - kBackY); }

void topFacePath(ui::Painter& p) {
  const double yc = kFrontY - kCorner;
  p.newPath();
  p.moveTo(kBackL, kBackY);
  p.lineTo(kBackR, kBackY);
  p.lineTo(rightSideAt(yc), yc);
  p.curveTo(rightSideAt(kFrontY - 1.5), kFrontY - 0.6, kFrontR - 1.5, kFrontY, kFrontR - 4, kFrontY);
  p.lineTo(kFrontL + 4, kFrontY);
  p.curveTo(kFrontL + 1.5, kFrontY, leftSideAt(kFrontY - 1.5), kFrontY - 0.6, leftSideAt(yc), yc);
  p.closePath();
}

void drawBase(ui::Painter& p) {
  // Top face: lit from above, a little lighter towards the front edge.
  topFacePath(p);
  p.setLinearGradient(0, kBackY, 0, kFrontY, {{0, 0x6C7166}, {0.35, 0x777B6F}, {1, 0x82857B}});
  p.fill();

  // The collar's faint shadow on the iron round its foot.
  p.save();
  topFacePath(p);
  p.clip();
  p.setRadialGradient(kRodCx + 3, kBackY + 5, 1, kRodCx + 3, kBackY + 5, 16,
                      {{0, 0x3C4038, 0.55}, {1, 0x3C4038, 0}});
  p.newPath();
  p.ellipse(kRodCx + 3, kBackY + 5, 16, 6);
  p.fill();
  p.restore();

  // Front face with rounded ends: the ends turn away from the light.
  p.newPath();
  p.moveTo(kFrontL, kFrontY);
  p.lineTo(kFrontR, kFrontY);
  p.lineTo(kFrontR, kFaceBottom - 2);
  p.curveTo(kFrontR, kFaceBottom - 0.9, kFrontR - 0.9, kFaceBottom, kFrontR - 2, kFaceBottom);
  p.lineTo(kFrontL + 2, kFaceBottom);
  p.curveTo(kFrontL + 0.9, kFaceBottom, kFrontL, kFaceBottom - 0.9, kFrontL, kFaceBottom - 2);
  p.closePath();
  p.setLinearGradient(0, kFrontY, 0, kFaceBottom, {{0, 0x666A5F}, {1, 0x505449}});
  p.fillPreserve();
  p.setLinearGradient(kFrontL, 0, kFrontR, 0,
                      {{0, 0x2E3129, 0.55}, {0.03, 0x2E3129, 0}, {0.97, 0x2E3129, 0}, {1, 0x2E3129, 0.6}});
  p.fill();

  p.setAntialias(false);
  // The rounded front arris catches the light.
  p.fillRect(kFrontL + 2, kFrontY, kFrontR - kFrontL - 4, 1, 0x9DA195);
  p.fillRect(kFrontL + 1, kFrontY + 1, kFrontR - kFrontL - 2, 1, 0x767A6E);
  // The back edge, where the top face meets the far side.
  p.fillRect(kBackL + 1, kBackY, kBackR - kBackL - 2, 1, 0x5B5F55);
  p.setAntialias(true);

  // Feet at both ends, in the shadow under the base.
  for (double x0 : {4.0, 213.0}) {
    const double w = 58;
    p.newPath();
    p.moveTo(x0, kFaceBottom);
    p.lineTo(x0 + w, kFaceBottom);
    p.lineTo(x0 + w, kFeetBottom - 1.5);
    p.curveTo(x0 + w, kFeetBottom - 0.6, x0 + w - 0.6, kFeetBottom, x0 + w - 1.5, kFeetBottom);
    p.lineTo(x0 + 1.5, kFeetBottom);
    p.curveTo(x0 + 0.6, kFeetBottom, x0, kFeetBottom - 0.6, x0, kFeetBottom - 1.5);
    p.closePath();
    p.setLinearGradient(0, kFaceBottom, 0, kFeetBottom, {{0, 0x3A3D35}, {1, 0x4A4D44}});
    p.fill();
  }
}

// One column's colour across the polished rod: dark rims, a white highlight left of centre.
constexpr ui::Color kRodColumns[kRodW] = {0x6C7176, 0x9EA3A7, 0xD8DCDE, 0xFFFFFF, 0xE6E9EB,
                                          0xC3C7CA, 0xA6ABAF, 0x878C90, 0x5F6468};

void drawRod(ui::Painter& p) {
  const double bottom = kBackY + 4;
  p.setAntialias(false);
  for (int i = 0; i < kRodW; ++i) p.fillRect(kRodX + i, 0, 1, bottom, kRodColumns[i]);
  p.setAntialias(true);
  // Soft reflections of the room along the steel.
  p.setLinearGradient(0, 0, 0, bottom,
                      {{0, 0xFFFFFF, 0.10},
                       {0.22, 0x4A5056, 0.10},
                       {0.45, 0xFFFFFF, 0.0},
                       {0.7, 0x4A5056, 0.12},
                       {1, 0x4A5056, 0.0}});
  p.newPath();
  p.rectangle(kRodX + 4, 0, kRodW - 4, bottom);
  p.fill();
  p.setLinearGradient(0, 0, 0, bottom, {{0, 0x4A5056, 0.0}, {0.3, 0x4A5056, 0.08}, {1, 0x4A5056, 0.0}});
  p.newPath();
  p.rectangle(kRodX, 0, 3, bottom);
  p.fill();

  // The collar that holds the rod in the base: a short bright cylinder.
  const double cx = kRodCx, rx = 8.5, ry = 2.4, top = 344, foot = 359;
  p.newPath();
  p.moveTo(cx + rx, top);
  p.lineTo(cx + rx, foot);
  p.save();
  p.translate(cx, foot);
  p.scale(1, ry / rx);
  p.arc(0, 0, rx, 0, pi);
  p.restore();
  p.lineTo(cx - rx, top);
  p.closePath();
  p.setLinearGradient(cx - rx, 0, cx + rx, 0,
                      {{0, 0x5E6368},
                       {0.14, 0x9FA4A8},
                       {0.3, 0xF4F6F7},
                       {0.38, 0xFFFFFF},
                       {0.5, 0xD0D4D6},
                       {0.75, 0x969B9F},
                       {1, 0x585D61}});
  p.fill();
  // Its top, with the rod rising out of it.
  p.newPath();
  p.ellipse(cx, top, rx, ry);
  p.setLinearGradient(cx - rx, 0, cx + rx, 0, {{0, 0xA9AEB2}, {0.4, 0xF2F4F5}, {1, 0x8D9296}});
  p.fill();
  p.setAntialias(false);
  for (int i = 0; i < kRodW; ++i) p.fillRect(kRodX + i, top - 3, 1, 4, kRodColumns[i]);
  p.setAntialias(true);
  p.newPath();
  p.ellipse(cx, top + 0.5, rx - 0.5, ry - 0.4);
  p.setColor(0x5A5F63, 0.6);
  p.setLineWidth(0.7);
  p.stroke();
  // A dark ring where the collar sits on the iron.
  p.newPath();
  p.save();
  p.translate(cx, foot);
  p.scale(1, ry / rx);
  p.arc(0, 0, rx, 0, pi);
  p.restore();
  p.setColor(0x3E4238, 0.8);
  p.setLineWidth(1.0);
  p.stroke();
}

}  // namespace

ui::Picture stand() {
  ui::Picture pic = ui::Picture::draw(kWidth, kHeight, [](ui::Painter& p) {
    drawBase(p);
    drawRod(p);
  });

  // Cast iron: a dense, fine speckle of lighter and darker grains over the base.
  const auto onTop = [](int x, int y) {
    const double yc = y + 0.5, xc = x + 0.5;
    return yc > kBackY + 1 && yc < kFrontY - 1 && xc > leftSideAt(yc) + 1.5 && xc < rightSideAt(yc) - 1.5 &&
           !(xc > kRodCx - 10 && xc < kRodCx + 10 && yc < kBackY + 5);
  };
  const auto onFront = [](int x, int y) {
    return y >= kFrontY + 2 && y < kFaceBottom - 1 && x > 2 && x < kFrontR - 3;
  };
  pic = pic.withPixels([&](ui::PixelEditor& px) {
    Rng rng(0x57A4D06u);
    texture::speckle(px, rng, {1, int(kBackY), 274, 37}, onTop, 4200,
                     {0x7A7F72, 0x77776C, 0x82827E, 0x666A5F, 0x8C8F85, 0x6E7267}, 0.5, 0.95);
    texture::speckle(px, rng, {1, int(kBackY), 274, 37}, onTop, 450, {0x54584E, 0x5A5E54, 0x979A90}, 0.4,
                     0.8);
    texture::speckle(px, rng, {1, int(kFrontY), 274, 9}, onFront, 900,
                     {0x6E7267, 0x44473F, 0x5C6056, 0x7D8075}, 0.4, 0.9);
  });
  return pic.withTransparentColor(0x000000);
}

}  // namespace art
