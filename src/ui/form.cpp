// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/form.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "platform/control_chars.h"
#include "ui/accessibility.h"
#include "ui/application.h"
#include "ui/painter.h"
#include "ui/picture.h"
#include "ui/text_layout.h"

namespace ui {

TForm::TForm(std::string name) : TWinControl(nullptr, std::move(name)) {}

TForm::~TForm() = default;

void TForm::attach(TApplication& app) {
  app_ = &app;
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
  if (client_ == Size{width, height}) return;
  client_ = {width, height};
  dirty_.clear();
  invalidateClientRect({0, 0, width, height});
}

void TForm::SetBounds(int left, int top, int width, int height) {
  platform::Size fr = app_ ? app_->backend().frameExtents() : platform::Size{};
  TControl::SetBounds(left, top, width, height);
  Size c{std::max(width - fr.w, 0), std::max(height - fr.h, 0)};
  if (c == client_) return;
  client_ = c;
  dirty_.clear();
  invalidateClientRect({0, 0, c.w, c.h});
}

namespace {

// A surface on the frame's pixels, drawn in layout units at the device's resolution.
SurfacePtr surfaceOn(const platform::Frame& fb, double scale) {
  SurfacePtr s(cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(fb.pixels),
                                                   CAIRO_FORMAT_RGB24, fb.size.w, fb.size.h, fb.stride));
  if (scale != 1.0) cairo_surface_set_device_scale(s.get(), scale, scale);
  return s;
}

}  // namespace

bool TForm::adoptFrame(const platform::Frame& fb) {
  cairo_surface_t* s = surface_.get();
  if (s && fb.pixels == surfaceData_ && cairo_image_surface_get_width(s) == fb.size.w &&
      cairo_image_surface_get_height(s) == fb.size.h && cairo_image_surface_get_stride(s) == fb.stride)
    return false;
  surfaceData_ = fb.pixels;
  surface_ = surfaceOn(fb, scale_);
  // Whatever these pixels held is not ours.
  dirty_.clear();
  dirty_.add({0, 0, client_.w, client_.h}, {0, 0, client_.w, client_.h});
  return true;
}

void TForm::ensureOwnSurface() {
  const Size dev = deviceClient();
  const int w = std::max(dev.w, 1), h = std::max(dev.h, 1);
  cairo_surface_t* s = surface_.get();
  if (s && !surfaceData_ && cairo_image_surface_get_width(s) == w && cairo_image_surface_get_height(s) == h)
    return;
  surfaceData_ = nullptr;
  surface_.reset(cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h));
  if (cairo_surface_status(surface_.get()) != CAIRO_STATUS_SUCCESS) throw PictureFailure(w, h);
  // Drawn in layout units, at the device's resolution.
  if (scale_ != 1.0) cairo_surface_set_device_scale(surface_.get(), scale_, scale_);
  dirty_.clear();
  dirty_.add({0, 0, client_.w, client_.h}, {0, 0, client_.w, client_.h});
}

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
  scale_ = fittingScale(client_, be.frameExtents(), workArea, be.displayScale());
  if (scale_ != 1.0) scaleDecided(scale_);
  const Size dev = deviceClient();
  const platform::Size frame = be.frameExtents();
  const Size outer = scale_ == 1.0 ? Size{Width(), Height()} : Size{dev.w + frame.w, dev.h + frame.h};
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
  request.wholeFrame = scale_ != 1.0;
  windowOpen_ = app_->backend().openWindow(request);
  if (!windowOpen_) return false;
  if (!active_) {
    auto list = tabOrderList();
    if (!list.empty()) focusControl(list.front(), false);
  }
  invalidateClientRect({0, 0, client_.w, client_.h});
  paintInvalid();
  app_->backend().waitUntilShown();
  afterFirstFrame();
  return true;
}

void TForm::decideScaleAgain() {
  if (!app_ || !windowOpen_) return;
  platform::Backend& be = app_->backend();
  const double s = fittingScale(client_, be.frameExtents(), be.workArea(), be.displayScale());
  if (s == scale_) return;
  scale_ = s;
  // Every pixel kept was composed for the old scale.
  surface_.reset();
  surfaceData_ = nullptr;
  shots_.clear();
  frameRequests_.clear();
  be.resizeClient(deviceClient());
  scaleChanged(s);
  invalidateClientRect({0, 0, client_.w, client_.h});
}

void TForm::hide() {
  if (app_) app_->backend().hideWindow();
}

namespace {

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
  int i;
  if (it == list.end())
    i = forward ? 0 : n - 1;
  else
    i = (static_cast<int>(it - list.begin()) + (forward ? 1 : n - 1)) % n;
  focusControl(list[i], true);
}

void TForm::invalidateClientRect(const Rect& r) {
  dirty_.add(r, {0, 0, client_.w, client_.h});
  if (!shots_.empty()) {
    // What lies there changes: the frames kept of it are no longer what would be composed.
    const Rect d = toDevice(r);
    std::erase_if(shots_, [&](const FrameShot& s) { return !s.what.device.intersected(d).empty(); });
  }
  wakeSleepers();
}

namespace {

// Frames of animations larger than this are composed anew each time.
constexpr long kShotPixels = 64 * 64;
constexpr std::size_t kMaxShots = 64;

}  // namespace

void TForm::invalidateAnimationFrame(TControl* c, int frame) {
  const Rect r = c->visibleClientRect();
  if (r.empty()) return;
  const Rect d = toDevice(r);
  if (!windowOpen_ || static_cast<long>(d.w) * d.h > kShotPixels) {
    invalidateClientRect(r);
    return;
  }
  std::erase_if(frameRequests_, [&](const FrameRequest& q) { return q.owner == c; });
  frameRequests_.push_back({c, frame, d});
}

std::vector<Rect> TForm::invalidRects() const {
  std::vector<Rect> all = dirty_.rects();
  for (const FrameRequest& q : frameRequests_) all.push_back(fromDevice(q.device));
  return all;
}

void TForm::paint(Painter& p) { p.fillRect(0, 0, client_.w, client_.h, Color()); }

Rect TForm::toDevice(const Rect& r) const {
  if (scale_ == 1.0) return r;
  const int x0 = static_cast<int>(std::floor(r.x * scale_)), y0 = static_cast<int>(std::floor(r.y * scale_));
  const int x1 = static_cast<int>(std::ceil(r.right() * scale_)),
            y1 = static_cast<int>(std::ceil(r.bottom() * scale_));
  const Size dev = deviceClient();
  return Rect{x0, y0, x1 - x0, y1 - y0}.intersected({0, 0, dev.w, dev.h});
}

Rect TForm::fromDevice(const Rect& r) const {
  if (scale_ == 1.0) return r;
  const int x0 = static_cast<int>(std::floor(r.x / scale_)), y0 = static_cast<int>(std::floor(r.y / scale_));
  const int x1 = static_cast<int>(std::ceil(r.right() / scale_)),
            y1 = static_cast<int>(std::ceil(r.bottom() / scale_));
  return Rect{x0, y0, x1 - x0, y1 - y0}.intersected({0, 0, client_.w, client_.h});
}

Size TForm::deviceClient() const {
  if (scale_ == 1.0) return client_;
  return {static_cast<int>(std::floor(client_.w * scale_)), static_cast<int>(std::floor(client_.h * scale_))};
}

double TForm::fittingScale(Size client, platform::Size frame, platform::Rect workArea, double density) {
  if (client.w <= 0 || client.h <= 0) return 1.0;
  double s = std::max(density, 1.0);
  // As large as the density asks, as long as the whole window fits; smaller only where even
  // the layout's own size does not fit.
  const double fitW = double(workArea.w - frame.w) / client.w, fitH = double(workArea.h - frame.h) / client.h;
  const double fit = std::min(fitW, fitH);
  if (fit > 0 && fit < s) s = fit;
  // Kept to a hundredth, so that sizes and positions come out the same however it was reached.
  s = std::floor(s * 100 + 1e-9) / 100;
  return std::max(s, 0.1);
}

void TForm::composeRects(cairo_surface_t* target, const Rect* deviceRects, int count, Point origin) {
  if (count <= 0) return;
  if (origin.x || origin.y) cairo_surface_set_device_offset(target, -origin.x, -origin.y);
  cairo_t* cr = cairo_create(target);
  {
    Painter p(cr);
    // One walk of the controls for all the rectangles, clipped to them: whole device pixels,
    // drawn in layout units.
    std::vector<Rect> rects(static_cast<std::size_t>(count));
    Rect bounds;
    p.newPath();
    for (int i = 0; i < count; ++i) {
      const Rect& d = deviceRects[i];
      rects[static_cast<std::size_t>(i)] = fromDevice(d);
      bounds = bounds.united(rects[static_cast<std::size_t>(i)]);
      p.rectangle(d.x / scale_, d.y / scale_, d.w / scale_, d.h / scale_);
    }
    p.clip();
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
  cairo_destroy(cr);
  cairo_surface_flush(target);
}

void TForm::composeAll() {
  const Rect all = toDevice({0, 0, client_.w, client_.h});
  if (!windowOpen_) {
    ensureOwnSurface();
  } else {
    // Into the window's frame, where the back end keeps one.
    platform::Frame fb = app_->backend().acquireFrame(all);
    if (!fb || fb.rect() != all) return;
    adoptFrame(fb);
  }
  composeRects(surface_.get(), &all, 1);
}

void TForm::paintInvalid() {
  if (!windowOpen_) {
    ensureOwnSurface();
    if (dirty_.empty()) return;
    std::vector<Rect> rects = dirty_.take();
    for (Rect& r : rects) r = toDevice(r);
    composeRects(surface_.get(), rects.data(), static_cast<int>(rects.size()));
    return;
  }
  platform::Backend& be = app_->backend();
  std::vector<Rect> rects = dirty_.take();
  for (Rect& r : rects) r = toDevice(r);
  // A frame whose ground changes too is composed with the rest.
  std::vector<FrameRequest> frames = std::move(frameRequests_);
  frameRequests_.clear();
  std::erase_if(frames, [&](const FrameRequest& q) {
    const bool touched = std::any_of(rects.begin(), rects.end(),
                                     [&](const Rect& r) { return !r.intersected(q.device).empty(); });
    if (touched) rects.push_back(q.device);
    return touched;
  });
  if (!rects.empty()) composeAndPresent(be, std::move(rects));
  for (const FrameRequest& q : frames)
    if (!showAnimationFrame(be, q)) composeAndPresent(be, {q.device});
}

bool TForm::showAnimationFrame(platform::Backend& be, const FrameRequest& q) {
  platform::Frame fb = be.acquireFrame(q.device);
  if (!fb || fb.rect().intersected(q.device) != q.device) return false;
  const Rect client = toDevice({0, 0, client_.w, client_.h});
  if (fb.rect() == client && adoptFrame(fb)) {
    // Pixels that were not ours: everything is composed.
    dirty_.clear();
    composeAndPresent(be, {client});
    return true;
  }
  auto row = [&](int y) {
    return fb.pixels + static_cast<std::ptrdiff_t>(y - fb.origin.y) * (fb.stride / 4) +
           (q.device.x - fb.origin.x);
  };
  const Rect& d = q.device;
  auto shot = std::find_if(shots_.begin(), shots_.end(), [&](const FrameShot& s) {
    return s.what.owner == q.owner && s.what.frame == q.frame && s.what.device == d;
  });
  if (shot != shots_.end()) {
    for (int y = 0; y < d.h; ++y)
      std::copy_n(shot->pixels.data() + static_cast<std::size_t>(y) * d.w, d.w, row(d.y + y));
  } else {
    if (fb.rect() == client) {
      composeRects(surface_.get(), &d, 1);
    } else {
      SurfacePtr s = surfaceOn(fb, scale_);
      composeRects(s.get(), &d, 1, fb.origin);
    }
    if (shots_.size() >= kMaxShots) shots_.clear();
    FrameShot kept{q, std::vector<std::uint32_t>(static_cast<std::size_t>(d.w) * d.h)};
    for (int y = 0; y < d.h; ++y)
      std::copy_n(row(d.y + y), d.w, kept.pixels.data() + static_cast<std::size_t>(y) * d.w);
    shots_.push_back(std::move(kept));
  }
  be.presentFrame(&d, 1);
  return true;
}

void TForm::composeAndPresent(platform::Backend& be, std::vector<Rect> rects) {
  const Rect client = toDevice({0, 0, client_.w, client_.h});
  while (!rects.empty()) {
    Rect all;
    for (const Rect& r : rects) all = all.united(r);
    platform::Frame fb = be.acquireFrame(all);
    if (!fb) return;
    if (fb.rect() == client) {
      // The window's frame, kept between frames: all that is left at once.
      if (adoptFrame(fb)) {
        rects = {client};
        dirty_.clear();
      }
      composeRects(surface_.get(), rects.data(), static_cast<int>(rects.size()));
      be.presentFrame(rects.data(), static_cast<int>(rects.size()));
      return;
    }
    // A buffer for the top rows of what is left: what lies in them is composed, shown and gone.
    const Rect part = fb.rect().intersected(all);
    if (part.empty() || part.y != all.y || part.w != all.w) return;
    std::vector<Rect> in, below;
    for (const Rect& r : rects) {
      const Rect a = r.intersected(part);
      if (!a.empty()) in.push_back(a);
      const int top = std::max(r.y, part.bottom());
      if (r.bottom() > top) below.push_back({r.x, top, r.w, r.bottom() - top});
    }
    SurfacePtr s = surfaceOn(fb, scale_);
    composeRects(s.get(), in.data(), static_cast<int>(in.size()), fb.origin);
    be.presentFrame(in.data(), static_cast<int>(in.size()));
    rects = std::move(below);
  }
}

void TForm::sleepUntilSeen(TControl* c) {
  if (std::find(sleepers_.begin(), sleepers_.end(), c) == sleepers_.end()) sleepers_.push_back(c);
}

// Whatever brings a sleeper into view invalidates its area, so a look at each invalidation is
// enough to wake it.
void TForm::wakeSleepers() {
  if (sleepers_.empty()) return;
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
  std::erase_if(frameRequests_, [&](const FrameRequest& q) { return q.owner == c; });
  std::erase_if(shots_, [&](const FrameShot& s) { return s.what.owner == c; });
}

const std::uint32_t* TForm::framePixels() const {
  if (!surface_) return nullptr;
  return reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(surface_.get()));
}

int TForm::frameStride() const { return surface_ ? cairo_image_surface_get_stride(surface_.get()) : 0; }

std::uint32_t TForm::framePixel(int x, int y) const {
  const Size dev = deviceClient();
  if (x < 0 || y < 0 || x >= dev.w || y >= dev.h || !framePixels()) return 0;
  return framePixels()[y * (frameStride() / 4) + x] | 0xFF000000u;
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
    case T::Expose:
      invalidateClientRect({0, 0, client_.w, client_.h});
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
    if (hover_) hover_->mouseLeave();
    hover_ = target;
    if (hover_) hover_->mouseEnter();
  }
  if (app_) {
    TControl* c = capture_ ? capture_ : hover_;
    app_->backend().setCursor(c ? c->cursor() : platform::Cursor::Arrow);
  }
}

void TForm::mouseEvent(const platform::Event& e) {
  using T = platform::Event::Type;
  // Device pixels to layout pixels.
  Point pos = scale_ == 1.0 ? Point{e.x, e.y}
                            : Point{static_cast<int>(std::floor(e.x / scale_)),
                                    static_cast<int>(std::floor(e.y / scale_))};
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

void TForm::typeChar(char32_t c) {
  if (KeyPreview && OnKeyPress) {
    OnKeyPress(this, c);
    if (!c) return;
  }
  TWinControl* target = active_;
  if (!target) return;
  if (target->OnKeyPress) {
    target->OnKeyPress(target, c);
    if (!c) return;
  }
  target->keyChar(c);
}

}  // namespace ui
