// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/control.h"

#include "ui/accessibility.h"
#include "ui/form.h"
#include "ui/win_control.h"

namespace ui {

using Change = platform::AccessibleEvents::Change;

// Keeps a control's place in the tree of parents and turns changes to it into repaint requests.
// Setters store the new value and call Invalidate, which climbs the parent chain to the form, cuts
// the control's rectangle by its ancestors and hands over what is left. Without a form at the top,
// nothing is requested.
TControl::TControl(TWinControl* parent, std::string name) : parent_(parent), name_(std::move(name)) {
  if (parent_) parent_->addChild(this);
}

TControl::~TControl() {
  // The form is found by climbing through the parent, so it is told before the control leaves that
  // parent.
  if (TForm* f = parent_ ? form() : nullptr) f->forgetControl(this);
  if (parent_) parent_->removeChild(this);
}

TForm* TControl::form() const {
  const TControl* c = this;
  while (c->parent_) c = c->parent_;
  // Null when the topmost control is not a TForm.
  return dynamic_cast<TForm*>(const_cast<TControl*>(c));
}

TApplication* TControl::application() const {
  TForm* f = form();
  return f ? f->application() : nullptr;
}

void TControl::SetBounds(int left, int top, int width, int height) {
  Rect r{left, top, width, height};
  if (r == bounds_) return;
  Invalidate();
  bounds_ = r;
  Invalidate();
  AccessibleModel::tell(this, Change::States);
}

void TControl::SetVisible(bool v) {
  if (v == visible_) return;
  Invalidate();
  visible_ = v;
  Invalidate();
  AccessibleModel::tell(this, Change::States);
  if (v) AccessibleModel::shown(this);
}

void TControl::SetEnabled(bool v) {
  if (v == enabled_) return;
  enabled_ = v;
  enabledChanged();
  Invalidate();
  AccessibleModel::tell(this, Change::States);
}

void TControl::SetFont(const TFont& f) {
  font_ = f;
  fontChanged();
  Invalidate();
}

void TControl::SetFontColor(ui::Color c) {
  if (font_.Color == c) return;
  font_.Color = c;
  Invalidate();
  AccessibleModel::tell(this, Change::States);
}

void TControl::SetColor(ui::Color c) {
  if (color_ == c) return;
  color_ = c;
  Invalidate();
}

void TControl::SetCaption(const std::string& s) {
  if (s == caption_) return;
  caption_ = s;
  textChanged();
  Invalidate();
  AccessibleModel::tell(this, Change::Name);
}

// For a control at x 5 in a box at x 10, on a form at x 300, the result is 15.
Point TControl::clientOrigin() const {
  Point p{bounds_.x, bounds_.y};
  // The form's own position is on the desktop, not in its client area.
  for (const TControl* c = parent_; c && c->parent_; c = c->parent_) {
    p.x += c->bounds_.x;
    p.y += c->bounds_.y;
  }
  return p;
}

bool TControl::isShowing() const {
  for (const TControl* c = this; c; c = c->parent_)
    if (!c->visible_) return false;
  return true;
}

bool TControl::isEffectivelyEnabled() const {
  for (const TControl* c = this; c; c = c->parent_)
    if (!c->enabled_) return false;
  return true;
}

Rect TControl::visibleClientRect() const {
  if (!parent_) return rootClientRect();
  if (!visible_) return {};
  Point o = clientOrigin();
  Rect r{o.x, o.y, bounds_.w, bounds_.h};
  for (const TControl* c = parent_; c; c = c->parent_) {
    if (!c->visible_) return {};
    if (c->parent_) {
      Point co = c->clientOrigin();
      r = r.intersected({co.x, co.y, c->bounds_.w, c->bounds_.h});
    } else {
      r = r.intersected(c->rootClientRect());
    }
    if (r.empty()) return {};
  }
  return r;
}

void TControl::Invalidate() {
  TForm* f = form();
  if (!f) return;
  Rect r = visibleClientRect();
  if (!r.empty()) f->invalidateClientRect(r);
}

void TControl::InvalidateRect(const Rect& local) {
  TForm* f = form();
  if (!f) return;
  // clientOrigin() would give the form its own position, so the root starts at 0,0.
  Point o = parent_ ? clientOrigin() : Point{0, 0};
  Rect r = local.translated(o.x, o.y).intersected(visibleClientRect());
  if (!r.empty()) f->invalidateClientRect(r);
}

void TControl::Click() {
  if (OnClick) OnClick(this);
}

}  // namespace ui
