// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/button.h"

#include "ui/theme.h"

namespace ui {

// A push button that joins the tab order when built. Painting hands its current state to the
// theme, and Space or Enter clicks it unless Ctrl or Alt is held.
TButton::TButton(TWinControl* parent, std::string name) : Pressable(parent, std::move(name)) {
  SetTabStop(true);
}

void TButton::paint(Painter& p) {
  theme::paintButton(p, {Width(), Height()}, {isEffectivelyEnabled(), mouse_.hover, pressed(), Focused()},
                     Caption(), Font());
}

void TButton::keyDown(const platform::Event& e) {
  if (e.mods & (platform::ModCtrl | platform::ModAlt)) return;
  if (e.key == platform::Key::Space || e.key == platform::Key::Enter) Click();
}

}  // namespace ui
