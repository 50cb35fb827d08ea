// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/damage_list.h"

#include <utility>

namespace ui {

namespace {

// Collects clipped repaint areas, merging them as they come, until take() hands them over.
long area(const Rect& a) { return static_cast<long>(a.w) * a.h; }

}  // namespace

void DamageList::add(const Rect& r0, const Rect& bounds) {
  Rect r = r0.intersected(bounds);
  if (r.empty()) return;
  for (bool merged = true; merged;) {
    merged = false;
    for (auto it = rects_.begin(); it != rects_.end(); ++it) {
      // Two 10x10 squares shifted by 2 sideways merge (120 <= 200); shifted by 8 both ways they
      // stay apart (324 > 200). The grown area may now overlap entries already passed, so the
      // search restarts.
      if (!it->intersected(r).empty() && area(it->united(r)) <= area(*it) + area(r)) {
        r = r.united(*it);
        rects_.erase(it);
        merged = true;
        break;
      }
    }
  }
  rects_.push_back(r);
  if (rects_.size() > kMaxRects) {
    Rect all;
    for (const Rect& d : rects_) all = all.united(d);
    rects_.assign(1, all);
  }
}

std::vector<Rect> DamageList::take() {
  std::vector<Rect> out;
  out.swap(rects_);
  return out;
}

}  // namespace ui
