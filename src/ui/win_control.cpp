// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/win_control.h"

#include <algorithm>

#include "ui/form.h"
#include "ui/painter.h"

namespace ui {

// Keeps a control's children and walks them for painting and hit testing. Graphic children are
// painted first and windowed ones over them; controlAt searches in the reverse order, so the mouse
// finds what lies on top. The list only borrows its pointers: removing a child does not delete it.
void TWinControl::removeChild(TControl* c) {
  controls_.erase(std::remove(controls_.begin(), controls_.end(), c), controls_.end());
}

bool TWinControl::Focused() const {
  TForm* f = form();
  return f && f->ActiveControl() == this;
}

bool TWinControl::canFocus() const { return isShowing() && isEffectivelyEnabled(); }

void TWinControl::SetFocus(bool byTab) {
  if (TForm* f = form()) f->focusControl(this, byTab);
}

void TWinControl::focusChanged(bool, bool) { Invalidate(); }

bool PaintArea::touches(const Rect& r0) const {
  // Needed because within() narrows only the bounds and passes the rectangles on unchanged.
  const Rect r = r0.intersected(bounds);
  if (r.empty()) return false;
  return rects.empty() ||
         std::any_of(rects.begin(), rects.end(), [&](const Rect& a) { return !a.intersected(r).empty(); });
}

namespace {

void paintOne(TControl* c, Painter& p, const PaintArea& area) {
  if (!c->Visible()) return;
  const Rect vis = c->visibleClientRect().intersected(area.bounds);
  if (!area.touches(vis)) return;
  Point o = c->clientOrigin();
  p.save();
  p.clipToPixels(vis.x, vis.y, vis.w, vis.h);
  p.translate(o.x, o.y);
  c->paint(p);
  p.restore();
  if (auto* w = dynamic_cast<TWinControl*>(c)) w->paintTree(p, area.within(vis));
}

}  // namespace

void TWinControl::paintTree(Painter& p, const PaintArea& area) {
  for (TControl* c : controls_)
    if (!c->isWindowed()) paintOne(c, p, area);
  for (TControl* c : controls_)
    if (c->isWindowed()) paintOne(c, p, area);
}

TControl* TWinControl::controlAt(Point pos) {
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
    TControl* c = *it;
    if (!c->isWindowed() || !c->Visible() || !c->visibleClientRect().contains(pos)) continue;
    if (!c->Enabled()) return nullptr;  // a disabled window swallows the mouse
    // The point is passed on unchanged: every level compares it in the same client coordinates.
    TControl* inner = static_cast<TWinControl*>(c)->controlAt(pos);
    return inner ? inner : c;
  }
  // Reached only when no visible windowed child holds the point. A disabled graphic control is
  // passed over, so one beneath it can be returned.
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
    TControl* c = *it;
    if (c->isWindowed() || !c->Visible() || !c->Enabled()) continue;
    if (c->visibleClientRect().contains(pos)) return c;
  }
  return nullptr;
}

}  // namespace ui
