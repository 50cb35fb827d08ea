// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/image.h"

#include "ui/painter.h"

namespace ui {

// Keeps one picture with its display flags and paints it from the control's top left corner.
// Setters that can affect the size go through SetBounds, where AutoSize puts the picture's size in
// place of the requested one; the others only ask for a repaint.
void TImage::SetPicture(Picture pic) {
  picture_ = std::move(pic);
  SetBounds(Left(), Top(), Width(), Height());
  Invalidate();
}

void TImage::SetAutoSize(bool v) {
  autoSize_ = v;
  SetBounds(Left(), Top(), Width(), Height());
}

void TImage::SetStretch(bool v) {
  stretch_ = v;
  Invalidate();
}

void TImage::SetTransparent(bool v) {
  transparent_ = v;
  Invalidate();
}

void TImage::SetBounds(int left, int top, int width, int height) {
  // A null picture has size 0 x 0, so the requested size stands.
  if (autoSize_ && !picture_.isNull()) {
    width = picture_.width();
    height = picture_.height();
  }
  TControl::SetBounds(left, top, width, height);
}

void TImage::paint(Painter& p) {
  if (picture_.isNull()) return;
  const Transparency shown = shownAs();
  if (stretch_)
    p.drawPictureScaled(picture_, {0, 0, Width(), Height()}, shown);
  else
    p.drawPicture(picture_, 0, 0, shown);
}

}  // namespace ui
