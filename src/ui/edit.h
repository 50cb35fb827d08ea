// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <vector>

#include "ui/win_control.h"

namespace ui {

// A single-line edit box. Positions and lengths count characters (code points), not bytes.
// MaxLength limits what the user types or pastes, never what the program writes with SetText.
// Characters arrive through the form's key routing (keyChar), so the key preview and
// OnKeyPress have already seen and possibly changed or dropped them.
class TEdit : public TWinControl {
 public:
  TEdit(TWinControl* parent, std::string name);
  const char* ClassName() const override { return "TEdit"; }

  const std::string& Text() const { return caption_; }
  // Puts the caret at the start and drops the selection; invalid UTF-8 is dropped.
  void SetText(const std::string& utf8);
  int GetTextLen() const { return static_cast<int>(text_.size()); }

  // 0: no limit.
  int MaxLength() const { return maxLength_; }
  void SetMaxLength(int n);

  int SelStart() const { return std::min(anchor_, caret_); }
  int SelLength() const { return std::abs(caret_ - anchor_); }
  void SetSelStart(int pos);
  // Selects from SelStart on; the caret goes to the end of the selection.
  void SetSelLength(int len);
  std::string SelText() const;
  void SelectAll();
  // Where the caret is; the selection's other end stays where it was put first.
  int CaretPos() const { return caret_; }

  void ClearSelection();
  void CopyToClipboard();
  void CutToClipboard();
  void PasteFromClipboard();

  void paint(Painter& p) override;
  void mouseDown(const MouseEvent& e) override;
  void mouseMove(const MouseEvent& e) override;
  void mouseUp(const MouseEvent& e) override;
  platform::Cursor cursor() const override { return platform::Cursor::IBeam; }
  void focusChanged(bool gained, bool byTab) override;
  void keyDown(const platform::Event& e) override;
  void keyChar(char32_t c) override;
  void SetBounds(int left, int top, int width, int height) override;

 protected:
  void textChanged() override;
  void fontChanged() override;

 private:
  // Replaces the selection with `s` (already clean and cut to fit) and puts the caret after it.
  void replaceSelection(const std::u32string& s);
  void moveCaret(int pos, bool extend);
  void measure();
  void scrollToCaret();
  double advanceOf(char32_t c);
  int indexAtX(int x) const;
  int wordStart(int pos) const;
  int wordEnd(int pos) const;
  int border() const { return Ctl3D() ? 2 : 1; }
  int textLeft() const { return border() + 2; }
  int textAreaWidth() const;

  std::u32string text_;
  int maxLength_ = 0;
  int anchor_ = 0;
  int caret_ = 0;
  // Left edge of every character and the end of the text, from the text's start.
  std::vector<double> xs_;
  double scroll_ = 0;
  bool dragging_ = false;
  std::unordered_map<char32_t, double> advances_;
};

}  // namespace ui
