// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/group_box.h"

#include "ui/theme.h"

namespace ui {

// Hands size, caption, font and colour to the theme's drawing code.
void TGroupBox::paint(Painter& p) {
  theme::paintGroupBox(p, {Width(), Height()}, Caption(), Font(), Color());
}

}  // namespace ui
