// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/form.h"

#include <algorithm>
#include <cmath>

#include "platform/control_chars.h"
#include "ui/accessibility.h"
#include "ui/application.h"
#include "ui/painter.h"
#include "ui/picture.h"
#include "ui/text_layout.h"

namespace ui {

TForm::TForm(std::string name)
    : TWinControl(nullptr, std::move(name)),
      compositor_([this](Painter& p, const std::vector<Rect>& rects, const Rect& bounds) {
        composeInto(p, rects, bounds);
      }) {}

TForm::~TForm() = default;

void TForm::attach(TApplication& app) {
  app_ = &app;
  // An icon set before there was an application was only stored, so it is set again here to reach
  // the back end.
  SetIcon(icon_);
}

void TForm::SetIcon(const Picture& icon) {
  icon_ = icon;
  if (app_ && !icon_.isNull())
    app_->backend().setIcon(icon_.data(), icon_.width(), icon_.height(), icon_.stride());
}

void TForm::doCreate() {
  if (OnCreate) OnCreate(this);
}

void TForm::doDestroy() {
  if (OnDestroy) OnDestroy(this);
}

void TForm::SetClientSize(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (app_) {
    platform::Size fr = app_->backend().frameExtents();
    TControl::SetBounds(Left(), Top(), width + fr.w, height + fr.h);
  } else {
    TControl::SetBounds(Left(), Top(), width, height);
  }
  if (compositor_.resize({width, height})) invalidateClientRect({0, 0, width, height});
}

void TForm::SetBounds(int left, int top, int width, int height) {
  platform::Size fr = app_ ? app_->backend().frameExtents() : platform::Size{};
  TControl::SetBounds(left, top, width, height);
  Size c{std::max(width - fr.w, 0), std::max(height - fr.h, 0)};
  if (compositor_.resize(c)) invalidateClientRect({0, 0, c.w, c.h});
}

// Only asks: the application decides what closing means, and without one nothing happens.
void TForm::Close() {
  if (app_) app_->closeRequested(this);
}

bool TForm::showFirstTime() {
  if (!app_) return false;
  if (shownOnce_) return windowOpen_;
  shownOnce_ = true;
  platform::Backend& be = app_->backend();
  // Fitted and centred where windows may go, panels and docks left out. Centred within the
  // desktop, as a work area read just after a change of display mode may still be the old
  // mode's (and a page's is unbounded: it scrolls).
  const platform::Rect workArea = be.workArea(), desktop = be.desktopRect();
  platform::Rect area = workArea.intersected(desktop);
  if (area.empty()) area = desktop;
  const Size client = compositor_.client();
  const double scale = fittingScale(client, be.frameExtents(), workArea, be.displayScale());
  compositor_.setScale(scale);
  if (scale != 1.0) scaleDecided(scale);
  const Size dev = deviceClient();
  const platform::Size frame = be.frameExtents();
  const Size outer = scale == 1.0 ? Size{Width(), Height()} : Size{dev.w + frame.w, dev.h + frame.h};
  if (Position == TPosition::poDesktopCenter) {
    // Truncation toward zero, then nothing left of or above the area's corner.
    int left = std::max((area.w - outer.w) / 2, 0) + area.x;
    int top = std::max((area.h - outer.h) / 2, 0) + area.y;
    TControl::SetBounds(left, top, Width(), Height());
  }
  platform::WindowSpec request;
  request.caption = Caption();
  request.position = {Left(), Top()};
  request.client = dev;
  request.topmost = FormStyle == TFormStyle::fsStayOnTop;
  request.dialogFrame = BorderStyle == TFormBorderStyle::bsDialog;
  // At another scale than 1, cairo draws text into a part of the window, moved there by a device
  // offset, a fraction of a pixel from where it draws it in the whole window: composed whole.
  request.wholeFrame = scale != 1.0;
  windowOpen_ = app_->backend().openWindow(request);
  if (!windowOpen_) return false;
  if (!active_) {
    auto list = tabOrderList();
    if (!list.empty()) focusControl(list.front(), false);
  }
  invalidateClientRect({0, 0, client.w, client.h});
  paintInvalid();
  app_->backend().waitUntilShown();
  afterFirstFrame();
  return true;
}

void TForm::decideScaleAgain() {
  if (!app_ || !windowOpen_) return;
  platform::Backend& be = app_->backend();
  const Size client = compositor_.client();
  const double s = fittingScale(client, be.frameExtents(), be.workArea(), be.displayScale());
  if (s == compositor_.scale()) return;
  compositor_.setScale(s);
  // Every pixel kept was composed for the old scale.
  compositor_.dropKept();
  be.resizeClient(deviceClient());
  scaleChanged(s);
  invalidateClientRect({0, 0, client.w, client.h});
}

void TForm::hide() {
  if (app_) app_->backend().hideWindow();
}

namespace {

// Walks depth first: a container comes before its children, and siblings go by TabOrder, equal
// ones in the order of controls(). A hidden or disabled container is skipped with everything in
// it, while one that is merely no tab stop is still searched.
void collectTabStops(const TWinControl* w, std::vector<TWinControl*>& out) {
  std::vector<TWinControl*> kids;
  for (TControl* c : w->controls())
    if (c->isWindowed()) kids.push_back(static_cast<TWinControl*>(c));
  std::stable_sort(kids.begin(), kids.end(),
                   [](const TWinControl* a, const TWinControl* b) { return a->TabOrder() < b->TabOrder(); });
  for (TWinControl* k : kids) {
    if (!k->Visible() || !k->Enabled()) continue;
    if (k->TabStop() && k->canFocus()) out.push_back(k);
    collectTabStops(k, out);
  }
}

}  // namespace

std::vector<TWinControl*> TForm::tabOrderList() const {
  std::vector<TWinControl*> out;
  collectTabStops(this, out);
  return out;
}

void TForm::focusControl(TWinControl* c, bool byTab) {
  if (c == active_ || (c && !c->canFocus())) return;
  TWinControl* old = active_;
  active_ = c;
  if (old) old->focusChanged(false, false);
  if (c) c->focusChanged(true, byTab);
  AccessibleModel::focusMoved(old, c);
}

void TForm::selectNext(bool forward) {
  auto list = tabOrderList();
  if (list.empty()) return;
  auto it = std::find(list.begin(), list.end(), active_);
  int n = static_cast<int>(list.size());
  // Stepping back adds n - 1 to avoid a negative remainder: from index 0 of 3, (0 + 2) % 3 is 2,
  // the last. If the focused control is not in the list, the walk starts at its first or last
  // entry.
  int i;
  if (it == list.end())
    i = forward ? 0 : n - 1;
  else
    i = (static_cast<int>(it - list.begin()) + (forward ? 1 : n - 1)) % n;
  focusControl(list[i], true);
}

void TForm::invalidateClientRect(const Rect& r) {
  compositor_.invalidate(r);
  wakeSleepers();
}

void TForm::invalidateAnimationFrame(TControl* c, int frame) {
  const Rect r = c->visibleClientRect();
  if (r.empty()) return;
  if (!windowOpen_ || !compositor_.invalidateAnimationFrame(c, r, frame)) invalidateClientRect(r);
}

void TForm::paint(Painter& p) { p.fillRect(0, 0, ClientWidth(), ClientHeight(), Color()); }

// A client of 1000 by 800 with a frame of 10 by 40 in a work area of 1920 by 1040 fits 1.91 times
// across and 1.25 times down, so a density of 2 yields 1.25. A density below 1 counts as 1, and an
// empty client gives 1.
double TForm::fittingScale(Size client, platform::Size frame, platform::Rect workArea, double density) {
  if (client.w <= 0 || client.h <= 0) return 1.0;
  double s = std::max(density, 1.0);
  // As large as the density asks, as long as the whole window fits; smaller only where even
  // the layout's own size does not fit.
  const double fitW = double(workArea.w - frame.w) / client.w, fitH = double(workArea.h - frame.h) / client.h;
  const double fit = std::min(fitW, fitH);
  // A frame as large as the work area leaves no positive fit; the density then stands.
  if (fit > 0 && fit < s) s = fit;
  // Kept to a hundredth, so that sizes and positions come out the same however it was reached.
  s = std::floor(s * 100 + 1e-9) / 100;
  return std::max(s, 0.1);
}

void TForm::composeInto(Painter& p, const std::vector<Rect>& rects, const Rect& bounds) {
  // The shown page covers most of the window: no need to paint the window's ground under it.
  const bool covered = std::all_of(rects.begin(), rects.end(), [&](const Rect& r) {
    return std::any_of(controls().begin(), controls().end(), [&](const TControl* c) {
      return c->isWindowed() && c->paintsOpaque() && c->Visible() &&
             c->visibleClientRect().intersected(r) == r;
    });
  });
  if (!covered) paint(p);
  paintTree(p, PaintArea{bounds, rects});
}

void TForm::composeAll() { compositor_.composeAll(windowOpen_ ? &app_->backend() : nullptr); }

void TForm::paintInvalid() { compositor_.present(windowOpen_ ? &app_->backend() : nullptr); }

// Asking twice has no further effect. The entry goes when the control is seen or forgotten.
void TForm::sleepUntilSeen(TControl* c) {
  if (std::find(sleepers_.begin(), sleepers_.end(), c) == sleepers_.end()) sleepers_.push_back(c);
}

// Whatever brings a sleeper into view invalidates its area, so a look at each invalidation is
// enough to wake it.
void TForm::wakeSleepers() {
  if (sleepers_.empty()) return;
  // Collected first and called afterwards: seenAgain may invalidate or go back to sleep, which
  // would change sleepers_ during the walk.
  std::vector<TControl*> seen;
  std::erase_if(sleepers_, [&](TControl* c) {
    if (c->visibleClientRect().empty()) return false;
    seen.push_back(c);
    return true;
  });
  for (TControl* c : seen) c->seenAgain();
}

void TForm::forgetControl(TControl* c) {
  if (hover_ == c) hover_ = nullptr;
  if (capture_ == c) {
    capture_ = nullptr;
    captureButton_ = 0;
  }
  if (active_ == c) active_ = nullptr;
  std::erase(sleepers_, c);
  compositor_.forget(c);
}

void TForm::handleEvent(const platform::Event& e) {
  using T = platform::Event::Type;
  switch (e.type) {
    case T::MouseMove:
    case T::MouseDown:
    case T::MouseUp:
    case T::MouseLeave:
      mouseEvent(e);
      break;
    case T::KeyDown:
      keyDownEvent(e);
      break;
    case T::Text:
      for (char32_t c : toUtf32(e.text))
        if (!platform::isControlChar(c)) typeChar(c);
      break;
    case T::Close:
      Close();
      break;
    case T::PresentAgain:
      invalidateClientRect({0, 0, ClientWidth(), ClientHeight()});
      break;
    case T::Rescale:
      decideScaleAgain();
      break;
    default:
      break;
  }
}

void TForm::updateHover(Point pos) {
  TControl* target = controlAt(pos);
  if (target != hover_) {
    // During mouseLeave hoverControl() is still the old control; during mouseEnter it is the new
    // one.
    if (hover_) hover_->mouseLeave();
    hover_ = target;
    if (hover_) hover_->mouseEnter();
  }
  if (app_) {
    // While a button is held, the cursor stays that of the control that took the mouse, whatever
    // lies under it.
    TControl* c = capture_ ? capture_ : hover_;
    app_->backend().setCursor(c ? c->cursor() : platform::Cursor::Arrow);
  }
}

void TForm::mouseEvent(const platform::Event& e) {
  using T = platform::Event::Type;
  // Device pixels to layout pixels.
  const double scale = Scale();
  Point pos = scale == 1.0 ? Point{e.x, e.y}
                           : Point{static_cast<int>(std::floor(e.x / scale)),
                                   static_cast<int>(std::floor(e.y / scale))};
  auto local = [&](TControl* c) {
    Point o = c->clientOrigin();
    return MouseEvent{{pos.x - o.x, pos.y - o.y}, e.button, e.clicks, e.mods};
  };
  switch (e.type) {
    case T::MouseLeave:
      if (hover_ && !capture_) {
        hover_->mouseLeave();
        hover_ = nullptr;
      }
      break;
    case T::MouseMove: {
      updateHover(pos);
      TControl* c = capture_ ? capture_ : hover_;
      if (c) c->mouseMove(local(c));
      break;
    }
    case T::MouseDown: {
      updateHover(pos);
      // Another button pressed during a press goes where the first one went. A second press
      // of the same button means its release was lost (the window lost the mouse): start anew.
      if (!capture_ || e.button == captureButton_) {
        capture_ = controlAt(pos);
        captureButton_ = e.button;
      }
      if (capture_) capture_->mouseDown(local(capture_));
      break;
    }
    case T::MouseUp: {
      TControl* c = capture_ ? capture_ : controlAt(pos);
      // Released before the control acts: a click may run a long handler that pumps input.
      // Only the button that took the mouse gives it back.
      if (e.button == captureButton_) capture_ = nullptr;
      updateHover(pos);
      if (c) c->mouseUp(local(c));
      break;
    }
    default:
      break;
  }
}

void TForm::keyDownEvent(const platform::Event& e) {
  using platform::Key;
  const bool ctrl = e.mods & platform::ModCtrl, alt = e.mods & platform::ModAlt,
             shift = e.mods & platform::ModShift;
  if (e.key == Key::Tab && !ctrl && !alt) {
    selectNext(!shift);
    return;
  }
  if (e.key == Key::F4 && alt) {
    Close();
    return;
  }
  if (e.key == Key::Letter && alt && !ctrl) {
    if (TControl* c = accessKeyTarget(e.letter)) {
      c->Click();
      return;
    }
  }
  if (active_) active_->keyDown(e);
  // Keys that arrive as characters as well, as on the system the program was made for.
  char32_t ch = 0;
  if (e.key == Key::Backspace)
    ch = platform::kBackspaceChar;
  else if (e.key == Key::Escape)
    ch = platform::kEscapeChar;
  else if (e.key == Key::Enter)
    ch = platform::kReturnChar;
  else if (e.key == Key::Letter && ctrl && !alt && e.letter >= 'A' && e.letter <= 'Z')
    ch = platform::ctrlChar(e.letter);
  if (ch) typeChar(ch);
}

void TForm::startAccessibility() {
  if (accessibility_ || !app_) return;
  accessibility_ = std::make_unique<AccessibleModel>(*this);
  accessibility_->start(app_->backend());
}

namespace {

TControl* findAccessKey(const TWinControl* w, char key) {
  for (TControl* c : w->controls()) {
    if (c->AccessKey == key && c->isEffectivelyEnabled() && !c->visibleClientRect().empty()) return c;
    if (c->isWindowed())
      if (TControl* d = findAccessKey(static_cast<const TWinControl*>(c), key)) return d;
  }
  return nullptr;
}

}  // namespace

TControl* TForm::accessKeyTarget(char key) const { return key ? findAccessKey(this, key) : nullptr; }

// Each handler may change the character for those after it, or set it to 0 to swallow it. The
// form's preview comes first, then the control's own handler, then keyChar.
void TForm::typeChar(char32_t c) {
  if (KeyPreview && OnKeyPress) {
    OnKeyPress(this, c);
    if (!c) return;
  }
  // Read after the preview, which may have moved the focus.
  TWinControl* target = active_;
  if (!target) return;
  if (target->OnKeyPress) {
    target->OnKeyPress(target, c);
    if (!c) return;
  }
  target->keyChar(c);
}

}  // namespace ui
