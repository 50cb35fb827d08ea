// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/control.h"
#include "ui/picture.h"

namespace ui {

// Shows one picture: at its own size from the top left corner, or stretched to the control's
// size; transparent only where the picture has a transparent colour and Transparent is on.
class TImage : public TControl {
 public:
  using TControl::TControl;
  const char* ClassName() const override { return "TImage"; }

  const Picture& picture() const { return picture_; }
  void SetPicture(Picture pic);
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool v);
  bool Stretch() const { return stretch_; }
  void SetStretch(bool v);
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool v);
  // Whether drawing leaves some pixels unpainted.
  bool drawsTransparent() const { return transparent_ && picture_.transparentColor().has_value(); }
  Transparency shownAs() const { return drawsTransparent() ? Transparency::Keyed : Transparency::Opaque; }

  // With AutoSize on, the size is always the picture's.
  void SetBounds(int left, int top, int width, int height) override;
  void paint(Painter& p) override;

 private:
  Picture picture_;
  bool autoSize_ = false;
  bool stretch_ = false;
  bool transparent_ = false;
};

}  // namespace ui
