#include "ui/speed_button.h"

#include "ui/theme.h"

namespace ui {

void TSpeedButton::paint(Painter& p) {
  bool en = isEffectivelyEnabled();
  theme::paintButton(p, {Width(), Height()}, {en, en && hover_, en && pressed_ && inside_, false}, Caption(),
                     Font());
}

void TSpeedButton::mouseDown(const MouseEvent& e) {
  if (e.button != 1 || !isEffectivelyEnabled()) return;
  pressed_ = true;
  inside_ = true;
  Invalidate();
}

void TSpeedButton::mouseMove(const MouseEvent& e) {
  if (!pressed_) return;
  bool in = Rect{0, 0, Width(), Height()}.contains(e.pos);
  if (in != inside_) {
    inside_ = in;
    Invalidate();
  }
}

void TSpeedButton::mouseUp(const MouseEvent& e) {
  if (e.button != 1 || !pressed_) return;
  bool in = Rect{0, 0, Width(), Height()}.contains(e.pos);
  pressed_ = false;
  inside_ = false;
  Invalidate();
  if (in && isEffectivelyEnabled()) Click();
}

void TSpeedButton::mouseEnter() {
  hover_ = true;
  Invalidate();
}

void TSpeedButton::mouseLeave() {
  hover_ = false;
  Invalidate();
}

void TSpeedButton::enabledChanged() {
  if (!Enabled()) pressed_ = false;
}

}  // namespace ui
