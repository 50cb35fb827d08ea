// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "ui/control.h"

namespace ui {

// A component without a window that asks for the system's visual style. Our controls always
// draw in the program's own style, so it only has to exist.
class TXPManifest : public TObject {
 public:
  explicit TXPManifest(std::string name) : name_(std::move(name)) {}
  const std::string& Name() const { return name_; }

 private:
  std::string name_;
};

}  // namespace ui
