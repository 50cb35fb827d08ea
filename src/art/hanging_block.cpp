// SPDX-License-Identifier: GPL-3.0-or-later
// The wooden block that is weighed: oblique view from the front, a little from above and from the
// right, with the pin by which it hangs on the dynamometer's hook.

#include <cmath>
#include <numbers>

#include "art/apparatus.h"
#include "art/rng.h"
#include "ui/painter.h"

namespace art {

namespace {

using std::numbers::pi;

constexpr ui::Color kEdge = 0x6A8095;

// Front face [3, 156) x [25, 72); the top face's back edge lies 15 rows up and 15 columns right.
constexpr double kLeft = 3, kRight = 156, kTop = 25, kBottom = 72, kDepth = 15;

void frontFace(ui::Painter& p) {
  p.save();
  p.newPath();
  p.rectangle(kLeft, kTop, kRight - kLeft, kBottom - kTop);
  p.clip();
  p.setLinearGradient(0, kTop, 0, kBottom, {{0, 0xDCA878}, {0.45, 0xD6A072}, {1, 0xC8905E}});
  p.paint();
  // Lengthwise grain: long gently waving lines, some darker, some only a shade off the wood.
  Rng rng(0x2545F491u);
  for (int i = 0; i < 17; ++i) {
    const double y = kTop + 2 + i * 2.75 + rng.uniform() * 1.5;
    const double amp = 0.6 + rng.uniform() * 1.3, phase = rng.uniform() * 2 * pi,
                 len = 30 + rng.uniform() * 40;
    const bool dark = rng.uniform() < 0.45;
    p.newPath();
    for (double x = kLeft; x <= kRight; x += 4) {
      const double yy = y + amp * std::sin(x / len + phase) + 0.5 * std::sin(x / 9.0 + i);
      if (x == kLeft)
        p.moveTo(x, yy);
      else
        p.lineTo(x, yy);
    }
    p.setColor(dark ? 0xA86E40 : 0xC08858, dark ? 0.55 : 0.6);
    p.setLineWidth(dark ? 0.8 : 1.3);
    p.stroke();
  }
  // One knot with the grain flowing round it.
  for (int j = 0; j < 3; ++j) {
    p.newPath();
    p.ellipse(118, 52, 5.5 - j * 1.6, 2.0 - j * 0.5);
    p.setColor(0x9C6438, 0.35 + j * 0.15);
    p.setLineWidth(0.8);
    p.stroke();
  }
  p.restore();
}

void topFace(ui::Painter& p) {
  p.save();
  p.polygon(
      {{kLeft, kTop}, {kLeft + kDepth, kTop - kDepth}, {kRight + kDepth, kTop - kDepth}, {kRight, kTop}});
  p.clip();
  p.setLinearGradient(0, kTop - kDepth, 0, kTop, {{0, 0xE6B98C}, {1, 0xDDAB7C}});
  p.paint();
  Rng rng(0x9E3779B9u);
  for (int i = 0; i < 6; ++i) {
    const double y = kTop - 2 - i * 2.3 - rng.uniform();
    const double off = (kTop - y);  // the face leans right as it goes back
    p.newPath();
    for (double x = kLeft; x <= kRight + kDepth; x += 5) {
      const double yy = y + 0.5 * std::sin(x / (20 + 10 * rng.uniform()) + i);
      if (x == kLeft)
        p.moveTo(x + off, yy);
      else
        p.lineTo(x + off, yy);
    }
    p.setColor(0xB47A4A, 0.45);
    p.setLineWidth(0.8);
    p.stroke();
  }
  p.restore();
}

void endFace(ui::Painter& p) {
  p.save();
  p.polygon({{kRight, kTop},
             {kRight + kDepth, kTop - kDepth},
             {kRight + kDepth, kBottom - kDepth},
             {kRight, kBottom}});
  p.clip();
  p.setLinearGradient(kRight, 0, kRight + kDepth, 0, {{0, 0xBE8655}, {1, 0xB07848}});
  p.paint();
  // End grain: parts of growth rings round a heart below and behind the block.
  for (int i = 0; i < 9; ++i) {
    p.newPath();
    p.ellipse(kRight + 24, kBottom + 12, 18 + i * 5.5, 24 + i * 7.0);
    p.setColor(0x8E5A30, 0.32);
    p.setLineWidth(0.8);
    p.stroke();
  }
  p.restore();
}

void edges(ui::Painter& p) {
  // Crisp one-pixel edges on pixel centres.
  p.setAntialias(false);
  auto seg = [&](double x0, double y0, double x1, double y1) {
    p.line(x0 + 0.5, y0 + 0.5, x1 + 0.5, y1 + 0.5, kEdge);
  };
  seg(kLeft, kTop, kRight - 1, kTop);                                                  // front top edge
  seg(kLeft, kBottom - 1, kRight - 1, kBottom - 1);                                    // front bottom edge
  seg(kLeft, kTop, kLeft, kBottom - 1);                                                // front left edge
  seg(kRight - 1, kTop, kRight - 1, kBottom - 1);                                      // front right edge
  seg(kLeft, kTop, kLeft + kDepth, kTop - kDepth);                                     // top face, left
  seg(kLeft + kDepth, kTop - kDepth, kRight - 1 + kDepth, kTop - kDepth);              // top face, back
  seg(kRight - 1, kTop, kRight - 1 + kDepth, kTop - kDepth);                           // top face, right
  seg(kRight - 1 + kDepth, kTop - kDepth, kRight - 1 + kDepth, kBottom - 1 - kDepth);  // end face, back
  seg(kRight - 1, kBottom - 1, kRight - 1 + kDepth, kBottom - 1 - kDepth);             // end face, bottom
  p.setAntialias(true);
}

void pin(ui::Painter& p) {
  // The washer, seen from above as a flat ellipse, then the pin itself, x 84-87.
  p.setRadialGradient(84.5, 16.3, 0.5, 86, 17.5, 6.5, {{0, 0xF2F5F6}, {0.6, 0xA7B1B6}, {1, 0x6F7A80}});
  p.newPath();
  p.ellipse(86, 17.5, 6.0, 1.5);
  p.fill();
  p.newPath();
  p.ellipse(86, 17.5, 6.0, 1.5);
  p.setColor(0x56626A, 0.8);
  p.setLineWidth(0.6);
  p.stroke();
  p.setAntialias(false);
  p.setLinearGradient(84, 0, 88, 0, {{0, 0xE4EAEC}, {0.3, 0xC3CCD0}, {0.7, 0x8E9BA1}, {1, 0x66737A}});
  p.newPath();
  p.rectangle(84, 2, 4, 15);
  p.fill();
  p.setAntialias(true);
  // A rounded head on row 1, so the pin holds in the hook's curl.
  p.setLinearGradient(84, 0, 88, 0, {{0, 0xEEF2F3}, {0.5, 0xB9C3C7}, {1, 0x6E7B82}});
  p.newPath();
  p.ellipse(86, 2.6, 2.0, 1.6);
  p.fill();
}

}  // namespace

ui::Picture hangingBlock() {
  ui::Picture pic = ui::Picture::draw(171, 74, [](ui::Painter& p) {
    frontFace(p);
    topFace(p);
    endFace(p);
    edges(p);
    pin(p);
  });
  return pic.withTransparentColor(ui::clBlack);
}

}  // namespace art
