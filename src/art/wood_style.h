// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>

#include "ui/geometry.h"
#include "ui/painter.h"
#include "ui/picture.h"

// Small helpers shared by the bench's wooden and cast pieces: a fixed-seed generator (so every
// run draws the same pixels), colour mixing, streaks of grain and speckles.
namespace art::style {

class Rng {
 public:
  explicit Rng(std::uint32_t seed) : s_(seed ? seed : 0x9E3779B9u) {}
  std::uint32_t next() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 17;
    s_ ^= s_ << 5;
    return s_;
  }
  double uniform() { return next() / 4294967296.0; }
  double range(double a, double b) { return a + (b - a) * uniform(); }
  int below(int n) { return static_cast<int>(uniform() * n); }

 private:
  std::uint32_t s_;
};

// A straight piece lying at a slope: its upper edge runs along y = top0 - slope * x, and (ox, oy)
// is where that edge meets x = x0. Along the piece is (c, -s); across it, downward, is (s, c).
struct SlopeFrame {
  double angle, c, s, ox, oy;
};
SlopeFrame slopeFrame(double slope, double top0, double x0);

// a + (b - a) * t per channel.
ui::Color mix(ui::Color a, ui::Color b, double t);

// Streaks of grain running along the x axis of the current frame.
struct Grain {
  ui::Color color;
  int count;
  double alphaMin, alphaMax;
  double widthMin, widthMax;
  double minLength, maxLength;  // a streak shorter than the span starts at a random place
  double wave;                  // how far a streak wanders across, in pixels
};
void grain(ui::Painter& p, Rng& rng, double u0, double u1, double v0, double v1, const Grain& g);

// Blends `count` speckles from `palette` into opaque pixels of `pic` inside `box` for which
// `inside` holds. Edge pixels (partly transparent) are left as they are.
void speckle(ui::Picture& pic, Rng& rng, const ui::Rect& box, const std::function<bool(int, int)>& inside,
             int count, std::initializer_list<ui::Color> palette, double alphaMin, double alphaMax);

}  // namespace art::style
