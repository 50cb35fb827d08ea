// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/control.h"
#include "ui/pressable.h"

namespace ui {

// A button drawn on its parent: never takes the focus, greys its caption and ignores clicks
// when disabled.
class TSpeedButton : public Pressable<TControl> {
 public:
  using Pressable::Pressable;
  const char* ClassName() const override { return "TSpeedButton"; }

  void paint(Painter& p) override;

 protected:
  void enabledChanged() override;
  bool canPress() const override { return isEffectivelyEnabled(); }
};

}  // namespace ui
