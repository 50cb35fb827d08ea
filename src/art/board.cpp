// SPDX-License-Identifier: GPL-3.0-or-later
// Image7, Img_brus_n and Image9: the inclined board, the block lying on it and the start line.

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <utility>

#include "art/apparatus.h"
#include "art/rng.h"
#include "art/slope_frame.h"
#include "art/texture.h"
#include "ui/painter.h"

namespace art {

namespace {

using ui::Painter;
using ui::PointF;

// The board rises 0.1944 px per pixel to the right. Its band covers, in each column x, the rows
// from 231.1 - 0.1944 x to 264.5 - 0.1944 x; as edges between pixels that is y = 231.2 - kx
// above and y = 265.6 - kx below.
constexpr double kSlope = 0.1944;
constexpr double kTopAt0 = 231.2, kBottomAt0 = 265.6;
constexpr double kLowerEndX = 2, kUpperEndX = 1185;  // where the square-cut ends meet the upper edge

// (ox, oy) is the upper corner of the lower end.
struct PlankFrame : SlopeFrame {
  double width;   // across the plank
  double length;  // along it
};

PlankFrame plankFrame() {
  PlankFrame f{slopeFrame(kSlope, kTopAt0, kLowerEndX), 0, 0};
  f.width = (kBottomAt0 - kTopAt0) * f.c;
  f.length = (kUpperEndX - kLowerEndX) / f.c;
  return f;
}

// The top face is seen from a little above; the lower strip is the plank's front edge.
constexpr double kArris = 25.5;

// The plank drawn lying level, along u (x) and across v (y), to be laid at the slope as a whole:
// its grain then runs along pixel rows, which is much cheaper to draw than slanted streaks.
void drawPlank(Painter& p, double L, double W) {
  Rng rng(0xB0A2D7u);

  // The whole plank first in the shade of its front edge, so the faces join without a seam;
  // everything after stays inside the plank, so nothing needs clipping.
  p.setLinearGradient(0, kArris, 0, W, {{0, 0x92441F}, {1, 0x7A3818}});
  p.newPath();
  p.rectangle(0, 0, L, W);
  p.fill();
  texture::grain(p, rng, 0, L, kArris + 2, W - 2, {0x5E250C, 12, 0.2, 0.45, 0.5, 1.0, 200, 1200, 0.5});

  // Top face, a touch lighter at the far edge where the light falls flatter.
  p.setLinearGradient(0, 0, 0, kArris, {{0, 0xB9642F}, {0.25, 0xB35E29}, {0.7, 0xAA5426}, {1, 0xA85325}});
  p.newPath();
  p.rectangle(0, 0, L, kArris);
  p.fill();
  // Broad, slow changes of tone along the plank, as in a real board.
  for (int i = 0; i < 9; ++i) {
    const double u = rng.range(0, L), w = rng.range(90, 260);
    const bool dark = rng.uniform() < 0.6;
    const ui::Color c = dark ? 0x8E3F1B : 0xC2723C;
    const double u0 = std::max(0.0, u - w), u1 = std::min(L, u + w);
    p.setLinearGradient(u - w, 0, u + w, 0, {{0, c, 0}, {0.5, c, dark ? 0.22 : 0.16}, {1, c, 0}});
    p.newPath();
    p.rectangle(u0, 0, u1 - u0, kArris);
    p.fill();
  }
  texture::grain(p, rng, 0, L, 2.6, kArris - 2.6, {0x7A3112, 34, 0.18, 0.5, 0.5, 1.4, 250, 1200, 1.1});
  texture::grain(p, rng, 0, L, 2.6, kArris - 2.6, {0x6A2A0E, 10, 0.35, 0.6, 0.7, 1.6, 120, 500, 0.8});
  texture::grain(p, rng, 0, L, 2.6, kArris - 2.6, {0xCB7B45, 16, 0.15, 0.35, 0.6, 1.4, 200, 900, 1.0});

  // Two small knots with the grain swirling round them.
  for (const auto& [ku, kv] : {std::pair{318.0, 12.5}, std::pair{846.0, 9.0}}) {
    for (int r = 0; r < 4; ++r) {
      p.newPath();
      p.ellipse(ku, kv, 3.5 + r * 3.2, 1.6 + r * 1.3);
      p.setColor(0x73300F, 0.45 - r * 0.09);
      p.setLineWidth(0.8);
      p.stroke();
    }
    p.newPath();
    p.ellipse(ku, kv, 2.8, 1.3);
    p.setColor(0x6A2A0D, 0.75);
    p.fill();
  }

  // The arris between the faces catches the light; the far edge is a thin dark line.
  p.line(0, kArris - 0.5, L, kArris - 0.5, 0xCF8552, 1.0);
  p.line(0, kArris + 0.6, L, kArris + 0.6, 0x6A2C10, 0.7);
  p.setColor(0x6E2E11, 0.8);
  p.newPath();
  p.moveTo(0, 0.45);
  p.lineTo(L, 0.45);
  p.setLineWidth(0.9);
  p.stroke();
  // Sawn ends.
  for (double u : {0.6, L - 0.6}) {
    p.newPath();
    p.moveTo(u, 0);
    p.lineTo(u, W);
    p.setColor(0x682B0F, 0.85);
    p.setLineWidth(1.2);
    p.stroke();
  }
}

// One face of the block: shaded from `from` toward `to`, then `detail` drawn inside it.
void face(Painter& p, std::initializer_list<PointF> corners, PointF from, PointF to,
          std::initializer_list<ui::GradientStop> shade, const std::function<void()>& detail) {
  p.save();
  p.polygon(corners);
  p.clip();
  p.setLinearGradient(from.x, from.y, to.x, to.y, shade);
  p.paint();
  detail();
  p.restore();
}

}  // namespace

ui::Picture board() {
  const PlankFrame f = plankFrame();
  ui::Picture plank = ui::Picture::draw(int(std::ceil(f.length)), int(std::ceil(f.width)),
                                        [&](Painter& p) { drawPlank(p, f.length, f.width); });
  plank = plank.withPixels([](ui::PixelEditor& px) {
    // Fine pores of the wood, clear of the edges and the arris.
    Rng rng(0x5EED0B0Au);
    const auto inside = [&](int, int v) { return std::abs(v + 0.5 - kArris) > 1.2; };
    texture::speckle(px, rng, {2, 2, px.width() - 4, px.height() - 4}, inside, 7000,
                     {0x7A3313, 0x8A3C19, 0x6E2C10, 0xB7672F}, 0.2, 0.45);
  });

  ui::Picture pic = ui::Picture::draw(1194, 266, [&](Painter& p) {
    p.translate(f.ox, f.oy);
    p.rotate(-f.angle);
    p.drawPicture(plank, 0, 0, ui::Transparency::Keyed);
  });
  return pic.withTransparentColor(0x000000);
}

ui::Picture boardBlock() {
  // Corners, at pixel centres: the front face A B C D (A the lower rear corner), the top face
  // D C C' D' and the upper end face B B' C' C; e leads from the front edges to the back ones.
  const PointF A{9.5, 91.5}, B{155.5, 62.5};
  const PointF h{-8, -45}, e{11, -16};
  const PointF C{B.x + h.x, B.y + h.y}, D{A.x + h.x, A.y + h.y};
  const PointF Cb{C.x + e.x, C.y + e.y}, Db{D.x + e.x, D.y + e.y}, Bb{B.x + e.x, B.y + e.y};
  const double angle = std::atan2(A.y - B.y, B.x - A.x);
  const double length = std::hypot(B.x - A.x, B.y - A.y);

  ui::Picture pic = ui::Picture::draw(167, 93, [&](Painter& p) {
    Rng rng(0xB10C4u);

    // A soft contact shadow on the board just under the block's lower edge.
    p.polygon({{A.x - 1, A.y - 1},
               {B.x, B.y - 1},
               {Bb.x - 1, Bb.y + 1.5},
               {B.x + 1, B.y + 2.5},
               {A.x + 2, A.y + 1.6}});
    p.setColor(0x3B1A08, 0.28);
    p.fill();
    // The silhouette first, so that the faces, clipped one by one, join without a seam.
    p.polygon({A, B, Bb, Cb, Db, D});
    p.setColor(0xD3A27A);
    p.fill();

    // Front face: grain along the block.
    face(p, {A, B, C, D}, D, A, {{0, 0xDCAC84}, {0.55, 0xD6A67C}, {1, 0xCC9B71}}, [&] {
      p.translate(A.x, A.y);
      p.rotate(-angle);
      texture::grain(p, rng, -4, length + 4, -47, 1, {0xA87548, 22, 0.25, 0.55, 0.5, 1.1, 60, 160, 0.9});
      texture::grain(p, rng, -4, length + 4, -47, 1, {0xE9C29E, 8, 0.3, 0.6, 0.6, 1.2, 40, 150, 0.7});
      // Oak's short ray flecks.
      for (int i = 0; i < 26; ++i) {
        const double u = rng.range(2, length - 8), v = rng.range(-44, -2), w = rng.range(3, 9);
        p.newPath();
        p.moveTo(u, v);
        p.lineTo(u + w, v + rng.range(-0.4, 0.4));
        p.setColor(0xBE8A5E, rng.range(0.25, 0.5));
        p.setLineWidth(rng.range(0.6, 1.1));
        p.stroke();
      }
    });
    // Top face, the lightest.
    face(p, {D, C, Cb, Db}, Db, D, {{0, 0xDBAA82}, {1, 0xE2B38B}}, [&] {
      p.translate(D.x, D.y);
      p.rotate(-angle);
      texture::grain(p, rng, -4, length + 20, -20, 4, {0xB07C4E, 14, 0.25, 0.5, 0.5, 1.0, 60, 170, 0.6});
    });
    // Upper end face: end grain, rings round a heart below and to the right.
    face(p, {B, Bb, Cb, C}, C, Bb, {{0, 0xD3A27A}, {1, 0xC4936A}}, [&] {
      for (int r = 0; r < 12; ++r) {
        p.newPath();
        p.ellipse(B.x + 16, B.y + 14, 8 + r * 5.5, 10 + r * 6.5);
        p.setColor(0xA47148, 0.35 + 0.2 * (r % 2));
        p.setLineWidth(0.7);
        p.stroke();
      }
    });

    // Thin grey edges.
    p.setLineJoin(ui::LineJoin::Round);
    p.setLineWidth(0.8);
    p.setColor(0x8E8E8A);
    p.newPath();
    p.moveTo(D.x, D.y);
    p.lineTo(C.x, C.y);
    p.lineTo(B.x, B.y);
    p.stroke();
    p.setColor(0x74736F);
    p.setLineWidth(1.0);
    p.polygon({A, B, Bb, Cb, Db, D});
    p.stroke();
  });
  return pic.withTransparentColor(0x000000);
}

ui::Picture startLine() {
  ui::Picture pic = ui::Picture::draw(13, 48, [](Painter& p) {
    // A 3 px stroke at right angles to the board, cut flush with the picture's top and bottom.
    p.polygon({{0.1, 0}, {3.2, 0}, {13.0, 48}, {9.9, 48}});
    p.setColor(0x3A5E8A);
    p.fill();
    // A slightly lighter core, so that the stroke does not look flat.
    p.polygon({{1.3, 0}, {2.0, 0}, {11.8, 48}, {11.1, 48}});
    p.setColor(0x4D72A0, 0.6);
    p.fill();
  });
  return pic.withTransparentColor(0x000000);
}

}  // namespace art
