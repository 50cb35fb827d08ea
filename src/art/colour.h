// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <cmath>

#include "ui/geometry.h"

namespace art {

// a + (b - a) * t per channel, t held to [0, 1].
inline ui::Color mix(ui::Color a, ui::Color b, double t) {
  t = std::clamp(t, 0.0, 1.0);
  auto channel = [&](int shift) {
    const double va = (a >> shift) & 0xFF, vb = (b >> shift) & 0xFF;
    return static_cast<ui::Color>(std::lround(va + (vb - va) * t)) << shift;
  };
  return channel(16) | channel(8) | channel(0);
}

}  // namespace art
