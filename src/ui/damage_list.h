// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

#include "ui/geometry.h"

namespace ui {

// The parts of a window that must be composed again. Overlapping areas are merged where their
// bounding box costs no more than composing both (a picture's old and new place, say, but not
// two pictures that merely touch at a corner); past kMaxRects areas, one box holds them all.
class DamageList {
 public:
  static constexpr std::size_t kMaxRects = 12;

  // Adds `r` cut to `bounds`.
  void add(const Rect& r, const Rect& bounds);
  bool empty() const { return rects_.empty(); }
  const std::vector<Rect>& rects() const { return rects_; }
  // The areas, leaving the list empty.
  std::vector<Rect> take();
  void clear() { rects_.clear(); }

 private:
  std::vector<Rect> rects_;
};

}  // namespace ui
