// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/edit.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/control_chars.h"
#include "platform/utf8.h"
#include "ui/accessibility.h"
#include "ui/application.h"
#include "ui/painter.h"
#include "ui/text_layout.h"
#include "ui/theme.h"

namespace ui {

namespace {

// Line breaks, tabs and the other control codes have no place on one line.
bool isControl(char32_t c) {
  return platform::isControlChar(c) || (c >= 0x80 && c <= 0x9F) || c == 0x2028 || c == 0x2029;
}

bool isTypeable(char32_t c) { return !isControl(c) && platform::utf8::isScalar(c); }

// Words are what lies between spaces, so a double click takes a whole number like "0,05".
bool isSpace(char32_t c) { return c == ' ' || c == 0xA0 || (c >= 0x2000 && c <= 0x200A) || c == 0x3000; }

}  // namespace

// xs_ gets its single entry here because scrollToCaret reads xs_[caret_] and xs_.back() even for
// empty text.
TEdit::TEdit(TWinControl* parent, std::string name) : TWinControl(parent, std::move(name)) {
  SetTabStop(true);
  xs_.assign(1, 0.0);
}

void TEdit::SetText(const std::string& utf8) {
  text_ = toUtf32(utf8);
  caption_ = toUtf8(text_);
  anchor_ = caret_ = 0;
  scroll_ = 0;
  measure();
  Invalidate();
  AccessibleModel::tell(this, platform::AccessibleEvents::Change::Text);
}

// Someone set the caption directly: the same as SetText.
void TEdit::textChanged() { SetText(caption_); }

void TEdit::fontChanged() {
  // Cached widths belong to the old font. They go first, then the edges are rebuilt, and only then
  // can the scroll position be worked out.
  advances_.clear();
  measure();
  scrollToCaret();
}

void TEdit::SetBounds(int left, int top, int width, int height) {
  TWinControl::SetBounds(left, top, width, height);
  scrollToCaret();
}

void TEdit::SetMaxLength(int n) { maxLength_ = std::max(n, 0); }

void TEdit::SetSelStart(int pos) { moveCaret(pos, false); }

// With anchor 5 and caret 2, a length of 3 starts at 2: the anchor moves to 2 and the caret to 5.
// A negative length gives an empty selection.
void TEdit::SetSelLength(int len) {
  int start = SelStart();
  anchor_ = start;
  moveCaret(start + std::max(len, 0), true);
}

std::string TEdit::SelText() const {
  return toUtf8(std::u32string_view(text_).substr(SelStart(), SelLength()));
}

void TEdit::SelectAll() {
  anchor_ = 0;
  moveCaret(GetTextLen(), true);
}

void TEdit::ClearSelection() {
  if (SelLength() > 0) replaceSelection({});
}

void TEdit::CopyToClipboard() {
  if (TApplication* app = application(); app && SelLength() > 0) app->backend().setClipboardText(SelText());
}

void TEdit::CutToClipboard() {
  // Without an application the copy would do nothing and the text would be lost, so nothing is
  // removed then.
  if (SelLength() == 0 || !application()) return;
  CopyToClipboard();
  replaceSelection({});
}

void TEdit::PasteFromClipboard() {
  TApplication* app = application();
  if (!app) return;
  // Selected text will be replaced, so it counts as free room: limit 10, length 8 and 3 selected
  // leave 5. -1 stands for no limit.
  const long room = maxLength_ > 0 ? static_cast<long>(maxLength_) - (GetTextLen() - SelLength()) : -1;
  if (maxLength_ > 0 && room <= 0) return;
  // With a limit, only what can fit is read from the clipboard, so a huge selection is not
  // transferred whole. Control characters are dropped, so some room is left for them.
  const std::size_t want =
      room > 0 ? static_cast<std::size_t>(room) * 4 + 1024 : std::numeric_limits<std::size_t>::max();
  std::u32string clean;
  for (char32_t c : toUtf32(app->backend().clipboardText(want)))
    if (!isControl(c)) clean.push_back(c);
  // Nothing usable on the clipboard leaves the selection as it was.
  if (clean.empty()) return;
  if (room > 0 && clean.size() > static_cast<std::size_t>(room)) clean.resize(static_cast<std::size_t>(room));
  replaceSelection(clean);
}

void TEdit::replaceSelection(const std::u32string& s) {
  int start = SelStart();
  text_.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(SelLength()), s);
  anchor_ = caret_ = start + static_cast<int>(s.size());
  caption_ = toUtf8(text_);
  measure();
  scrollToCaret();
  Invalidate();
  AccessibleModel::tell(this, platform::AccessibleEvents::Change::Text);
}

// With `extend` the anchor stays and the selection stretches to the caret; otherwise both meet and
// the selection is gone. Out-of-range positions are clamped, so callers may pass caret_ - 1 at the
// start.
void TEdit::moveCaret(int pos, bool extend) {
  caret_ = std::clamp(pos, 0, GetTextLen());
  if (!extend) anchor_ = caret_;
  anchor_ = std::clamp(anchor_, 0, GetTextLen());
  scrollToCaret();
  Invalidate();
}

// Measures each distinct character once per font; fontChanged empties the cache.
double TEdit::advanceOf(char32_t c) {
  auto it = advances_.find(c);
  if (it != advances_.end()) return it->second;
  double w = textWidth(Font(), toUtf8(c));
  advances_.emplace(c, w);
  return w;
}

// Running sum of the widths, one entry longer than the text: widths 10 and 5 give 0, 10, 15. Must
// follow every change of text_, since positions index into xs_.
void TEdit::measure() {
  xs_.resize(text_.size() + 1);
  xs_[0] = 0;
  for (std::size_t i = 0; i < text_.size(); ++i) xs_[i + 1] = xs_[i] + advanceOf(text_[i]);
}

// At least 1, so a box narrower than its margins still has a width to scroll by.
int TEdit::textAreaWidth() const { return std::max(Width() - 2 * textLeft(), 1); }

void TEdit::scrollToCaret() {
  double w = textAreaWidth();
  double cx = xs_[static_cast<std::size_t>(caret_)];
  // Width 100 and caret at 130.4 scroll to 31, which puts the caret at 99.4. Rounding up here and
  // down on the left keeps the caret inside.
  if (cx - scroll_ > w) scroll_ = std::ceil(cx - w);
  if (cx < scroll_) scroll_ = std::floor(cx);
  // No empty room on the right while there is text scrolled off on the left.
  double total = xs_.back();
  if (total - scroll_ < w) scroll_ = std::max(0.0, std::ceil(total - w));
}

// Gives the gap between characters nearest to x. With edges 0, 10, 20, an offset of 14 gives 1 and
// 15 gives 2, as a tie goes right.
int TEdit::indexAtX(int x) const {
  double tx = x - textLeft() + scroll_;
  auto it = std::lower_bound(xs_.begin(), xs_.end(), tx);
  if (it == xs_.begin()) return 0;
  if (it == xs_.end()) return GetTextLen();
  int i = static_cast<int>(it - xs_.begin());
  return (tx - xs_[i - 1] < xs_[i] - tx) ? i - 1 : i;
}

// Skips spaces, then the word before them: in "ab cd" 5 goes to 3, and 3 goes to 0.
int TEdit::wordStart(int pos) const {
  while (pos > 0 && isSpace(text_[pos - 1])) --pos;
  while (pos > 0 && !isSpace(text_[pos - 1])) --pos;
  return pos;
}

// Skips the rest of the word and the spaces after it: in "ab cd" 0 goes to 3.
int TEdit::wordEnd(int pos) const {
  int n = GetTextLen();
  while (pos < n && !isSpace(text_[pos])) ++pos;
  while (pos < n && isSpace(text_[pos])) ++pos;
  return pos;
}

void TEdit::focusChanged(bool gained, bool byTab) {
  TWinControl::focusChanged(gained, byTab);
  if (!gained) dragging_ = false;
  // Only focus gained by Tab selects everything; a click places the caret itself.
  if (gained && byTab) SelectAll();
}

void TEdit::mouseDown(const MouseEvent& e) {
  SetFocus();
  if (e.button != 1) return;
  if (e.clicks >= 2 && !text_.empty()) {
    // The character under the pointer, and the run of its kind around it.
    double tx = e.pos.x - textLeft() + scroll_;
    int n = GetTextLen();
    // Finds the character that contains the pointer, not the nearest gap as indexAtX does: with
    // edges 0, 10, 20, an offset of 16 is character 1. The clamp covers clicks beside the text.
    int i = static_cast<int>(std::upper_bound(xs_.begin(), xs_.end(), tx) - xs_.begin()) - 1;
    i = std::clamp(i, 0, n - 1);
    bool space = isSpace(text_[i]);
    int a = i, b = i + 1;
    while (a > 0 && isSpace(text_[a - 1]) == space) --a;
    while (b < n && isSpace(text_[b]) == space) ++b;
    anchor_ = a;
    moveCaret(b, true);
    // Otherwise the next mouse move would shrink the selected word to the pointer.
    dragging_ = false;
    return;
  }
  moveCaret(indexAtX(e.pos.x), e.mods & platform::ModShift);
  dragging_ = true;
}

void TEdit::mouseMove(const MouseEvent& e) {
  if (dragging_) moveCaret(indexAtX(e.pos.x), true);
}

void TEdit::mouseUp(const MouseEvent& e) {
  if (e.button == 1) dragging_ = false;
}

void TEdit::keyDown(const platform::Event& e) {
  using platform::Key;
  if (!isEffectivelyEnabled()) return;
  const bool shift = e.mods & platform::ModShift, ctrl = e.mods & platform::ModCtrl,
             alt = e.mods & platform::ModAlt;
  if (alt) return;
  // With a selection, a plain arrow key only drops it and puts the caret at that side.
  const bool collapse = !shift && SelLength() > 0;
  switch (e.key) {
    case Key::Left:
      moveCaret(ctrl ? wordStart(caret_) : collapse ? SelStart() : caret_ - 1, shift);
      break;
    case Key::Right:
      moveCaret(ctrl ? wordEnd(caret_) : collapse ? SelStart() + SelLength() : caret_ + 1, shift);
      break;
    case Key::Home:
      moveCaret(0, shift);
      break;
    case Key::End:
      moveCaret(GetTextLen(), shift);
      break;
    case Key::Delete:
      if (shift && !ctrl) {
        CutToClipboard();
      } else if (!shift && !ctrl) {
        // Selects the next character so that ClearSelection removes it; Backspace does the same
        // with the previous one.
        if (SelLength() == 0 && caret_ < GetTextLen()) anchor_ = caret_ + 1;
        ClearSelection();
      }
      break;
    case Key::Insert:
      if (shift && !ctrl)
        PasteFromClipboard();
      else if (ctrl && !shift)
        CopyToClipboard();
      break;
    default:
      // Backspace and Ctrl+letters come as characters (keyChar).
      break;
  }
}

void TEdit::keyChar(char32_t c) {
  if (!isEffectivelyEnabled()) return;
  switch (c) {
    case platform::kBackspaceChar:
      if (SelLength() == 0 && caret_ > 0) anchor_ = caret_ - 1;
      ClearSelection();
      return;
    case platform::kCtrlA:
      SelectAll();
      return;
    case platform::kCtrlC:
      CopyToClipboard();
      return;
    case platform::kCtrlV:
      PasteFromClipboard();
      return;
    case platform::kCtrlX:
      CutToClipboard();
      return;
    default:
      break;
  }
  if (!isTypeable(c)) return;
  // Text the program wrote may already be longer than the limit: typing over a selection
  // is still allowed as long as the result fits.
  if (maxLength_ > 0 && GetTextLen() - SelLength() + 1 > maxLength_) return;
  replaceSelection(std::u32string(1, c));
}

void TEdit::paint(Painter& p) {
  const bool focused = Focused(), enabled = isEffectivelyEnabled();
  theme::paintEditFrame(p, {Width(), Height()}, Ctl3D(), focused, enabled ? Color() : clBtnFace);
  const int b = border();
  p.save();
  p.clipRect(b, b, Width() - 2 * b, Height() - 2 * b);
  p.setFont(Font());
  FontMetrics m = p.fontMetrics();
  const int lh = lineHeight(Font());
  const int top = (Height() - lh) / 2;
  const double base = top + std::round(m.ascent);
  const double origin = textLeft() - scroll_;

  // Only what can be seen is drawn: a long pasted text must not be laid out on every repaint.
  const int n = GetTextLen();
  // The character at the left edge. The range is then widened by one on each side and clamped,
  // which also gives an empty range for empty text.
  int first = static_cast<int>(std::upper_bound(xs_.begin(), xs_.end(), scroll_) - xs_.begin()) - 1;
  int last = static_cast<int>(std::lower_bound(xs_.begin(), xs_.end(), scroll_ + Width()) - xs_.begin());
  first = std::clamp(first - 1, 0, n);
  last = std::clamp(last + 1, first, n);
  const std::string visible = toUtf8(std::u32string_view(text_).substr(first, last - first));
  const double x0 = origin + xs_[first];

  p.setColor(enabled ? Font().Color : theme::kDisabledText);
  p.showText(x0, base, visible);

  if (focused && SelLength() > 0) {
    double s0 = std::round(origin + xs_[SelStart()]);
    double s1 = std::round(origin + xs_[SelStart() + SelLength()]);
    p.save();
    // The same string is drawn again from the same x0, clipped to the selection, so the letters
    // change colour without moving.
    p.clipRect(s0, top, s1 - s0, lh);
    p.fillRect(s0, top, s1 - s0, lh, theme::kSelection);
    p.setColor(theme::kSelectionText);
    p.showText(x0, base, visible);
    p.restore();
  }
  if (focused && enabled) {
    // Rounded so that the one-pixel caret falls on a whole pixel.
    double cx = std::round(origin + xs_[caret_]);
    p.fillRect(cx, top, 1, lh, clWindowText);
  }
  p.restore();
}

}  // namespace ui
