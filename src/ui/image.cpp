#include "ui/image.h"

#include "ui/painter.h"

namespace ui {

void TImage::SetPicture(Picture pic) {
  picture_ = std::move(pic);
  fitToPicture();
  Invalidate();
}

void TImage::SetAutoSize(bool v) {
  autoSize_ = v;
  fitToPicture();
}

void TImage::SetStretch(bool v) {
  stretch_ = v;
  Invalidate();
}

void TImage::SetTransparent(bool v) {
  transparent_ = v;
  Invalidate();
}

void TImage::fitToPicture() {
  if (autoSize_ && !picture_.isNull()) SetBounds(Left(), Top(), picture_.width(), picture_.height());
}

void TImage::paint(Painter& p) {
  if (picture_.isNull()) return;
  if (stretch_)
    p.drawPictureScaled(picture_, {0, 0, Width(), Height()}, drawsTransparent());
  else
    p.drawPicture(picture_, 0, 0, drawsTransparent());
}

}  // namespace ui
