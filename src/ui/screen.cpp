// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/screen.h"

#include "ui/application.h"

namespace ui {

// Answers size queries by asking the global Application's back end on each call; without an
// Application the sizes are 0 and the rectangle is default-made.
TScreen Screen;

int TScreen::Width() const { return Application ? Application->backend().primaryScreenSize().w : 0; }
int TScreen::Height() const { return Application ? Application->backend().primaryScreenSize().h : 0; }

Rect TScreen::DesktopRect() const {
  if (!Application) return {};
  platform::Rect r = Application->backend().desktopRect();
  return {r.x, r.y, r.w, r.h};
}

}  // namespace ui
