// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/speed_button.h"

#include "ui/theme.h"

namespace ui {

void TSpeedButton::paint(Painter& p) {
  bool en = isEffectivelyEnabled();
  theme::paintButton(p, {Width(), Height()}, {en, en && mouse_.hover, en && mouse_.looksPressed(), false},
                     Caption(), Font());
}

void TSpeedButton::mouseDown(const MouseEvent& e) {
  if (!isEffectivelyEnabled() || !mouse_.press(e)) return;
  Invalidate();
}

void TSpeedButton::mouseMove(const MouseEvent& e) {
  if (mouse_.move(e, {Width(), Height()})) Invalidate();
}

void TSpeedButton::mouseUp(const MouseEvent& e) {
  bool click = mouse_.release(e, {Width(), Height()});
  Invalidate();
  if (click && isEffectivelyEnabled()) Click();
}

void TSpeedButton::mouseEnter() {
  mouse_.hover = true;
  Invalidate();
}

void TSpeedButton::mouseLeave() {
  mouse_.hover = false;
  Invalidate();
}

void TSpeedButton::enabledChanged() {
  if (!Enabled()) mouse_.cancel();
}

}  // namespace ui
