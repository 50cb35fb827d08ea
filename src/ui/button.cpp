// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/button.h"

#include "ui/theme.h"

namespace ui {

TButton::TButton(TWinControl* parent, std::string name) : TWinControl(parent, std::move(name)) {
  SetTabStop(true);
}

void TButton::paint(Painter& p) {
  theme::paintButton(p, {Width(), Height()}, {isEffectivelyEnabled(), mouse_.hover, pressed(), Focused()},
                     Caption(), Font());
}

void TButton::mouseDown(const MouseEvent& e) {
  if (!mouse_.press(e)) return;
  SetFocus();
  Invalidate();
}

void TButton::mouseMove(const MouseEvent& e) {
  if (mouse_.move(e, {Width(), Height()})) Invalidate();
}

void TButton::mouseUp(const MouseEvent& e) {
  bool click = mouse_.release(e, {Width(), Height()});
  Invalidate();
  if (click) Click();
}

void TButton::mouseEnter() {
  mouse_.hover = true;
  Invalidate();
}

void TButton::mouseLeave() {
  mouse_.hover = false;
  Invalidate();
}

void TButton::keyDown(const platform::Event& e) {
  if (e.mods & (platform::ModCtrl | platform::ModAlt)) return;
  if (e.key == platform::Key::Space || e.key == platform::Key::Enter) Click();
}

}  // namespace ui
