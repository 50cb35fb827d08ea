#include "ui/button.h"

#include "ui/theme.h"

namespace ui {

TButton::TButton(TWinControl* parent, std::string name) : TWinControl(parent, std::move(name)) {
  SetTabStop(true);
}

void TButton::paint(Painter& p) {
  theme::paintButton(p, {Width(), Height()}, {isEffectivelyEnabled(), hover_, pressed(), Focused()}, Caption(),
                     Font());
}

void TButton::mouseDown(const MouseEvent& e) {
  if (e.button != 1) return;
  SetFocus();
  pressed_ = true;
  inside_ = true;
  Invalidate();
}

void TButton::mouseMove(const MouseEvent& e) {
  if (!pressed_) return;
  bool in = Rect{0, 0, Width(), Height()}.contains(e.pos);
  if (in != inside_) {
    inside_ = in;
    Invalidate();
  }
}

void TButton::mouseUp(const MouseEvent& e) {
  if (e.button != 1 || !pressed_) return;
  bool in = Rect{0, 0, Width(), Height()}.contains(e.pos);
  pressed_ = false;
  inside_ = false;
  Invalidate();
  if (in) Click();
}

void TButton::mouseEnter() {
  hover_ = true;
  Invalidate();
}

void TButton::mouseLeave() {
  hover_ = false;
  Invalidate();
}

void TButton::keyDown(const platform::Event& e) {
  if (e.mods & (platform::ModCtrl | platform::ModAlt)) return;
  if (e.key == platform::Key::Space || e.key == platform::Key::Enter) Click();
}

}  // namespace ui
