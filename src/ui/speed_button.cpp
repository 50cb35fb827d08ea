// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/speed_button.h"

#include "ui/theme.h"

namespace ui {

// Draws from the shared mouse state, masking hover and press while disabled; disabling also
// cancels a press, so its release is no click.
void TSpeedButton::paint(Painter& p) {
  bool en = isEffectivelyEnabled();
  theme::paintButton(p, {Width(), Height()}, {en, en && mouse_.hover, en && mouse_.looksPressed(), false},
                     Caption(), Font());
}

void TSpeedButton::enabledChanged() {
  if (!Enabled()) mouse_.cancel();
}

}  // namespace ui
