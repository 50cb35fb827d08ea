// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cmath>

namespace art {

// A straight piece lying at a slope (the board, the long ruler): its upper edge runs along
// y = top0 - slope * x, and (ox, oy) is where that edge meets x = x0. Along the piece is (c, -s);
// across it, downward, is (s, c).
struct SlopeFrame {
  double angle, c, s, ox, oy;
};

inline SlopeFrame slopeFrame(double slope, double top0, double x0) {
  const double a = std::atan(slope);
  return {a, std::cos(a), std::sin(a), x0, top0 - slope * x0};
}

}  // namespace art
