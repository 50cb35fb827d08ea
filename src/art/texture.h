// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <initializer_list>

#include "art/rng.h"
#include "ui/geometry.h"
#include "ui/painter.h"
#include "ui/picture.h"

// The textures of the bench's materials: streaks of grain in the wood (board, block, rulers) and
// speckles in the wood's pores and the stand's cast iron.
namespace art::texture {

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

// Blends `count` speckles from `palette` into opaque pixels inside `box` for which `inside`
// holds. Edge pixels (partly transparent) are left as they are.
void speckle(ui::PixelEditor& px, Rng& rng, const ui::Rect& box, const std::function<bool(int, int)>& inside,
             int count, std::initializer_list<ui::Color> palette, double alphaMin, double alphaMax);

}  // namespace art::texture
