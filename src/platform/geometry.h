// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>

// Whole-pixel geometry, shared by the widget layer and the back ends.
namespace platform {

struct Point {
  int x = 0;
  int y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
  int w = 0;
  int h = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

// Half-open: the right() column and bottom() row lie just outside, so rectangles that touch share
// no pixel.
struct Rect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;

  int right() const { return x + w; }
  int bottom() const { return y + h; }
  bool empty() const { return w <= 0 || h <= 0; }
  bool contains(Point p) const { return p.x >= x && p.y >= y && p.x < right() && p.y < bottom(); }
  Rect translated(int dx, int dy) const { return {x + dx, y + dy, w, h}; }
  // Touching or separate rectangles give the zero Rect, never a negative size: {0, 0, 10, 10} with
  // {10, 0, 5, 5} has l = r = 10.
  Rect intersected(const Rect& o) const {
    int l = std::max(x, o.x), t = std::max(y, o.y);
    int r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
    if (r <= l || b <= t) return {};
    return {l, t, r - l, b - t};
  }
  // The bounding box, which may cover pixels of neither. Empty rectangles are skipped, so their
  // position cannot stretch the result.
  Rect united(const Rect& o) const {
    if (empty()) return o;
    if (o.empty()) return *this;
    int l = std::min(x, o.x), t = std::min(y, o.y);
    return {l, t, std::max(right(), o.right()) - l, std::max(bottom(), o.bottom()) - t};
  }
  friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace platform
