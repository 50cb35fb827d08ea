// SPDX-License-Identifier: GPL-3.0-or-later
#include "art/texture.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "art/colour.h"

namespace art::texture {

void grain(ui::Painter& p, Rng& rng, double u0, double u1, double v0, double v1, const Grain& g) {
  const double span = u1 - u0;
  p.setLineCap(ui::LineCap::Butt);
  for (int i = 0; i < g.count; ++i) {
    // Capping the length at the span keeps the whole streak between u0 and u1; at the full span it
    // starts exactly at u0.
    const double len = std::min(span, rng.range(g.minLength, g.maxLength));
    const double start = u0 + rng.uniform() * (span - len);
    const double v = rng.range(v0, v1);
    const double period = rng.range(150, 420), phase = rng.range(0, 2 * std::numbers::pi);
    // A line that wanders a pixel or two over hundreds needs only a few points to the wave;
    // every extra point costs more than the pixels it touches.
    const double step = period / 3.5;
    p.newPath();
    p.moveTo(start, v + g.wave * std::sin(start / period * 2 * std::numbers::pi + phase));
    // The last point is clamped to the streak's end: with period 350 the step is 100, so a 250
    // long streak gets points at 100, 200 and 250 past its start.
    for (double u = start + step;; u += step) {
      const double uu = std::min(u, start + len);
      p.lineTo(uu, v + g.wave * std::sin(uu / period * 2 * std::numbers::pi + phase));
      if (uu >= start + len) break;
    }
    p.setColor(g.color, rng.range(g.alphaMin, g.alphaMax));
    p.setLineWidth(rng.range(g.widthMin, g.widthMax));
    p.stroke();
  }
}

void speckle(ui::PixelEditor& px, Rng& rng, const ui::Rect& box, const std::function<bool(int, int)>& inside,
             int count, std::initializer_list<ui::Color> palette, double alphaMin, double alphaMax) {
  const std::vector<ui::Color> colours(palette);
  for (int i = 0; i < count; ++i) {
    const int x = box.x + rng.below(box.w);
    const int y = box.y + rng.below(box.h);
    // The palette must hold at least one colour, since below(0) still yields index 0.
    const ui::Color c = colours[rng.below(static_cast<int>(colours.size()))];
    const double a = rng.range(alphaMin, alphaMax);
    // Rejection comes after all four draws, so a change to `inside` leaves later speckles where
    // they were; `count` is therefore attempts, not speckles painted.
    if (!inside(x, y)) continue;
    const std::uint32_t was = px.pixel(x, y);
    if ((was >> 24) != 0xFF) continue;
    const ui::Color m = mix(was & 0xFFFFFF, c, a);
    // Pure black becomes 0x010101 because stand() afterwards makes 0x000000 the transparent
    // colour, which would punch holes in the iron.
    px.setPixel(x, y, 0xFF000000u | (m == 0 ? 0x010101u : m));
  }
}

}  // namespace art::texture
