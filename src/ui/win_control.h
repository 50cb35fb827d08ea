// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <span>
#include <vector>

#include "ui/control.h"

namespace ui {

// What a repaint covers, in client coordinates: some rectangles and the box around them. A
// control is painted when it touches one of them, not merely the box.
struct PaintArea {
  Rect bounds;
  std::span<const Rect> rects;  // none: the whole box

  PaintArea within(const Rect& r) const { return {bounds.intersected(r), rects}; }
  bool touches(const Rect& r) const;
};

// A control with a window of its own: it can hold children, take the keyboard focus and lies
// above its parent's graphic controls.
class TWinControl : public TControl {
 public:
  using TControl::TControl;

  bool isWindowed() const override { return true; }

  int TabOrder() const { return tabOrder_; }
  void SetTabOrder(int v) { tabOrder_ = v; }
  bool TabStop() const { return tabStop_; }
  void SetTabStop(bool v) { tabStop_ = v; }
  bool Ctl3D() const { return ctl3d_; }
  void SetCtl3D(bool v) {
    ctl3d_ = v;
    Invalidate();
  }
  bool DoubleBuffered() const { return doubleBuffered_; }
  // Every window is composed off screen and presented in one piece; the flag is kept for
  // whoever asks.
  void SetDoubleBuffered(bool v) { doubleBuffered_ = v; }

  const std::vector<TControl*>& controls() const { return controls_; }
  void addChild(TControl* c) { controls_.push_back(c); }
  void removeChild(TControl* c);

  bool Focused() const;
  virtual bool canFocus() const;
  // Focuses the control; `byTab` tells an edit to select all, as moving in with Tab does.
  void SetFocus(bool byTab = false);
  virtual void focusChanged(bool gained, bool byTab);

  virtual void keyDown(const platform::Event&) {}
  virtual void keyChar(char32_t) {}
  TKeyPressEvent OnKeyPress;

  // Painting of the children, graphic ones first, in declared order.
  void paintTree(Painter& p, const PaintArea& area);
  // The deepest visible, enabled control under a point in client coordinates.
  TControl* controlAt(Point clientPos);

 private:
  std::vector<TControl*> controls_;
  int tabOrder_ = 0;
  bool tabStop_ = false;
  bool ctl3d_ = true;
  bool doubleBuffered_ = false;
};

}  // namespace ui
