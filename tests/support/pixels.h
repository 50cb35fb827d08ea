// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ui/geometry.h"
#include "ui/picture.h"

// Reading pictures and frames back as the tests do: colours judged by eye, boxes and runs of
// pixels, and the instruments' scales found along lines between pixel centres.
namespace pixels {

using ui::Color;

// --- Colours ---

inline int maxChannel(Color c) { return std::max({ui::redOf(c), ui::greenOf(c), ui::blueOf(c)}); }
inline double luminance(Color c) {
  return 0.299 * ui::redOf(c) + 0.587 * ui::greenOf(c) + 0.114 * ui::blueOf(c);
}
// The largest difference of one channel.
inline int distance(Color a, Color b) {
  return std::max({std::abs(ui::redOf(a) - ui::redOf(b)), std::abs(ui::greenOf(a) - ui::greenOf(b)),
                   std::abs(ui::blueOf(a) - ui::blueOf(b))});
}
inline bool near(Color a, Color b, int tolerance) { return distance(a, b) <= tolerance; }
inline std::string hex(Color c) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%06X", c & 0xFFFFFFu);
  return buf;
}
// Scale marks and lettering: the instruments' near-black ink.
inline bool isInk(Color c) { return maxChannel(c) <= 60; }
// The dynamometers' pointer bar.
inline bool isRed(Color c) { return ui::redOf(c) >= 0xE0 && ui::greenOf(c) <= 0xA0 && ui::blueOf(c) <= 0x70; }
// Every channel within those of lo and hi.
inline bool within(Color c, Color lo, Color hi) {
  return ui::redOf(c) >= ui::redOf(lo) && ui::redOf(c) <= ui::redOf(hi) &&
         ui::greenOf(c) >= ui::greenOf(lo) && ui::greenOf(c) <= ui::greenOf(hi) &&
         ui::blueOf(c) >= ui::blueOf(lo) && ui::blueOf(c) <= ui::blueOf(hi);
}
// The results table's rules.
inline bool isSteelBlue(Color c) { return within(c, 0x5F7990, 0x7CA4C8); }
// Black type, anti-aliased: a pixel counts once it is clearly darker than the white ground.
inline bool isDarkInk(Color c) { return ui::redOf(c) + ui::greenOf(c) + ui::blueOf(c) < 3 * 150; }
// The title's blue, over the page's white, edges included.
inline bool isBlueInk(Color c) {
  return ui::blueOf(c) - ui::redOf(c) >= 48 && ui::blueOf(c) > ui::greenOf(c);
}
// The colour seen most often.
inline Color mostFrequent(const std::vector<Color>& cs) {
  std::map<Color, int> n;
  for (Color c : cs) ++n[c];
  return std::max_element(n.begin(), n.end(),
                          [](const auto& a, const auto& b) { return a.second < b.second; })
      ->first;
}

// --- Pictures ---

inline int alphaOf(const ui::Picture& p, int x, int y) { return static_cast<int>(p.pixel(x, y) >> 24); }

// A picture drawn once for the whole test run.
template <ui::Picture (*Draw)()>
const ui::Picture& drawnOnce() {
  static const ui::Picture p = Draw();
  return p;
}

// --- Boxes, runs and lines ---

// The bounding box of the pixels added (edges inclusive).
struct Box {
  int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
  bool empty() const { return right < 0; }
  void add(int x, int y) {
    left = std::min(left, x), top = std::min(top, y), right = std::max(right, x),
    bottom = std::max(bottom, y);
  }
};

// The box of the pixels in `area` for which `on` holds.
inline Box boxWhere(const ui::Rect& area, const std::function<bool(int, int)>& on) {
  Box b;
  for (int y = area.y; y < area.bottom(); ++y)
    for (int x = area.x; x < area.right(); ++x)
      if (on(x, y)) b.add(x, y);
  return b;
}

// The box of the pixels in `area` that the picture covers at all.
inline Box coveredBox(const ui::Picture& p, const ui::Rect& area) {
  return boxWhere(area, [&](int x, int y) { return alphaOf(p, x, y) > 0; });
}

// A run of pixel positions, both ends inclusive.
struct Span {
  int first;
  int last;
  friend bool operator==(const Span&, const Span&) = default;
};

inline std::string str(const std::vector<Span>& v) {
  std::string s;
  // Appended piece by piece: GCC 12 warns of an overlap that cannot happen in "[" + string.
  for (const Span& r : v) {
    s += '[';
    s += std::to_string(r.first);
    s += ',';
    s += std::to_string(r.last);
    s += "] ";
  }
  return s;
}

// The positions in [from, to] where `on` holds, grouped into runs of neighbours.
inline std::vector<Span> runs(int from, int to, const std::function<bool(int)>& on) {
  std::vector<Span> out;
  for (int i = from; i <= to; ++i) {
    if (!on(i)) continue;
    if (!out.empty() && out.back().last == i - 1)
      out.back().last = i;
    else
      out.push_back({i, i});
  }
  return out;
}

// A value between pixel centres, from the four around (x, y); `at` gives a pixel's value.
template <class F>
double bilinear(double x, double y, F at) {
  const int x0 = static_cast<int>(std::floor(x - 0.5)), y0 = static_cast<int>(std::floor(y - 0.5));
  const double fx = x - 0.5 - x0, fy = y - 0.5 - y0;
  return (1 - fy) * ((1 - fx) * at(x0, y0) + fx * at(x0 + 1, y0)) +
         fy * ((1 - fx) * at(x0, y0 + 1) + fx * at(x0 + 1, y0 + 1));
}

// Centres of the runs where `dark` holds, stepping along a line from `from` to `to`; runs wider
// than `maxWidth` (digits, edges) are passed over, and one still open at the end is not counted.
inline std::vector<double> darkRunCentres(double from, double to, double step, double maxWidth,
                                          const std::function<bool(double)>& dark) {
  std::vector<double> centres;
  double start = 0;
  bool in = false;
  for (double s = from; s <= to; s += step) {
    const bool d = dark(s);
    if (d && !in) start = s;
    if (!d && in && s - start <= maxWidth) centres.push_back((start + s - step) / 2);
    in = d;
  }
  return centres;
}

// A dynamometer's frame as its pointer shows it, fitted to the centres of the red pixels: the
// red line's centre and direction.
struct PointerLine {
  double cx, cy;  // the red line's centre
  double ux, uy;  // along the instrument, toward its top end
  double vx, vy;  // along the red line, from the scale edge inward
  double tipT;    // where the red starts, along v
};

inline std::optional<PointerLine> fitPointerLine(const std::vector<std::pair<double, double>>& red) {
  if (red.size() < 60) return std::nullopt;
  double mx = 0, my = 0;
  for (auto [x, y] : red) mx += x, my += y;
  mx /= red.size(), my /= red.size();
  double sxx = 0, sxy = 0, syy = 0;
  for (auto [x, y] : red) sxx += (x - mx) * (x - mx), sxy += (x - mx) * (y - my), syy += (y - my) * (y - my);
  const double a = 0.5 * std::atan2(2 * sxy, sxx - syy);
  PointerLine l{mx, my, 0, 0, std::cos(a), std::sin(a), 1e9};
  if (l.vy < 0) l.vx = -l.vx, l.vy = -l.vy;
  l.ux = l.vy, l.uy = -l.vx;
  for (auto [x, y] : red) l.tipT = std::min(l.tipT, (x - mx) * l.vx + (y - my) * l.vy);
  return l;
}

// Axes along a straight edge at a slope (the long ruler's upper edge y = top0 - slope x, in a
// picture placed at (left, top)): u along the edge from x0, v down across it.
struct SlopeAxes {
  double slope, top0, x0, left = 0, top = 0;
  std::pair<double, double> at(double u, double v) const {
    const double c = std::cos(std::atan(slope)), s = std::sin(std::atan(slope));
    return {left + x0 + u * c + v * s, top + top0 - slope * x0 - u * s + v * c};
  }
};

}  // namespace pixels
