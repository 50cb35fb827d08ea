// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "ui/control.h"

namespace ui {

// Text in one font. With AutoSize it takes the size of its text; with WordWrap its width is
// kept, the text breaks at spaces and at CR LF, and the height follows the lines.
class TLabel : public TControl {
 public:
  using TControl::TControl;
  const char* ClassName() const override { return "TLabel"; }

  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool v);
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool v);
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool v);
  void SetBounds(int left, int top, int width, int height) override;

  // The lines as they are drawn.
  const std::vector<std::string>& lines() const { return lines_; }
  void paint(Painter& p) override;

 protected:
  void textChanged() override { relayout(); }
  void fontChanged() override { relayout(); }

 private:
  void relayout();

  bool autoSize_ = true;
  bool wordWrap_ = false;
  bool transparent_ = false;
  bool inLayout_ = false;
  std::vector<std::string> lines_;
};

}  // namespace ui
