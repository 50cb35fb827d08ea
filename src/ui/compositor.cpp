// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/compositor.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "ui/painter.h"
#include "ui/picture.h"

namespace ui {

namespace {

// A surface on the frame's pixels, drawn in layout units at the device's resolution.
SurfacePtr surfaceOn(const platform::Frame& fb, double scale) {
  SurfacePtr s(cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(fb.pixels),
                                                   CAIRO_FORMAT_RGB24, fb.size.w, fb.size.h, fb.stride));
  if (scale != 1.0) cairo_surface_set_device_scale(s.get(), scale, scale);
  return s;
}

// Frames of animations larger than this are composed anew each time.
constexpr long kShotPixels = 64 * 64;
constexpr std::size_t kMaxShots = 64;

}  // namespace

Compositor::Compositor(PaintFn paint) : paint_(std::move(paint)) {}

bool Compositor::resize(Size client) {
  if (client == client_) return false;
  client_ = client;
  dirty_.clear();
  return true;
}

void Compositor::dropKept() {
  surface_.reset();
  surfaceData_ = nullptr;
  shots_.clear();
  frameRequests_.clear();
}

bool Compositor::adoptFrame(const platform::Frame& fb) {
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

void Compositor::ensureOwnSurface() {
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

void Compositor::invalidate(const Rect& r) {
  dirty_.add(r, {0, 0, client_.w, client_.h});
  if (!shots_.empty()) {
    // What lies there changes: the frames kept of it are no longer what would be composed.
    const Rect d = toDevice(r);
    std::erase_if(shots_, [&](const FrameShot& s) { return !s.what.device.intersected(d).empty(); });
  }
}

bool Compositor::invalidateAnimationFrame(TControl* owner, const Rect& r, int frame) {
  const Rect d = toDevice(r);
  if (static_cast<long>(d.w) * d.h > kShotPixels) return false;
  std::erase_if(frameRequests_, [&](const FrameRequest& q) { return q.owner == owner; });
  frameRequests_.push_back({owner, frame, d});
  return true;
}

std::vector<Rect> Compositor::invalidRects() const {
  std::vector<Rect> all = dirty_.rects();
  for (const FrameRequest& q : frameRequests_) all.push_back(fromDevice(q.device));
  return all;
}

void Compositor::forget(const TControl* owner) {
  std::erase_if(frameRequests_, [&](const FrameRequest& q) { return q.owner == owner; });
  std::erase_if(shots_, [&](const FrameShot& s) { return s.what.owner == owner; });
}

Rect Compositor::toDevice(const Rect& r) const {
  if (scale_ == 1.0) return r;
  const int x0 = static_cast<int>(std::floor(r.x * scale_)), y0 = static_cast<int>(std::floor(r.y * scale_));
  const int x1 = static_cast<int>(std::ceil(r.right() * scale_)),
            y1 = static_cast<int>(std::ceil(r.bottom() * scale_));
  const Size dev = deviceClient();
  return Rect{x0, y0, x1 - x0, y1 - y0}.intersected({0, 0, dev.w, dev.h});
}

Rect Compositor::fromDevice(const Rect& r) const {
  if (scale_ == 1.0) return r;
  const int x0 = static_cast<int>(std::floor(r.x / scale_)), y0 = static_cast<int>(std::floor(r.y / scale_));
  const int x1 = static_cast<int>(std::ceil(r.right() / scale_)),
            y1 = static_cast<int>(std::ceil(r.bottom() / scale_));
  return Rect{x0, y0, x1 - x0, y1 - y0}.intersected({0, 0, client_.w, client_.h});
}

Size Compositor::deviceClient() const {
  if (scale_ == 1.0) return client_;
  return {static_cast<int>(std::floor(client_.w * scale_)), static_cast<int>(std::floor(client_.h * scale_))};
}

void Compositor::composeRects(cairo_surface_t* target, const Rect* deviceRects, int count, Point origin) {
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
    paint_(p, rects, bounds);
  }
  cairo_destroy(cr);
  cairo_surface_flush(target);
}

void Compositor::composeAll(platform::Backend* be) {
  const Rect all = deviceAll();
  if (!be) {
    ensureOwnSurface();
  } else {
    // Into the window's frame, where the back end keeps one.
    platform::Frame fb = be->acquireFrame(all);
    if (!fb || fb.rect() != all) return;
    adoptFrame(fb);
  }
  composeRects(surface_.get(), &all, 1);
}

void Compositor::present(platform::Backend* be) {
  if (!be) {
    ensureOwnSurface();
    if (dirty_.empty()) return;
    std::vector<Rect> rects = dirty_.take();
    for (Rect& r : rects) r = toDevice(r);
    composeRects(surface_.get(), rects.data(), static_cast<int>(rects.size()));
    return;
  }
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
  if (rects.empty() && frames.empty()) return;
  Rect first;
  for (const Rect& r : rects) first = first.united(r);
  if (rects.empty()) first = frames.front().device;
  platform::Frame fb = be->acquireFrame(first);
  if (!fb) return;
  if (fb.rect() == deviceAll()) {
    // The window's frame, kept between frames: everything composed into it, then shown at once.
    if (adoptFrame(fb)) {
      rects = {fb.rect()};
      dirty_.clear();
    }
    composeRects(surface_.get(), rects.data(), static_cast<int>(rects.size()));
    for (const FrameRequest& q : frames) {
      showAnimationFrame(fb, q);
      rects.push_back(q.device);
    }
    be->presentFrame(rects.data(), static_cast<int>(rects.size()));
    return;
  }
  // Parts: the bands and the animation frames each composed into one, and all presented at
  // once, unless the back end's buffer cannot hold them all.
  std::vector<Rect> shown;
  auto frame = frames.begin();
  if (!rects.empty()) {
    composeParts(*be, std::move(rects), fb, shown);
  } else if (!showAnimationFrameAlone(*be, *frame++, fb, shown)) {
    composeParts(*be, {frames.front().device}, {}, shown);
  }
  for (; frame != frames.end(); ++frame)
    if (!showAnimationFrameAlone(*be, *frame, {}, shown)) composeParts(*be, {frame->device}, {}, shown);
  if (!shown.empty()) be->presentFrame(shown.data(), static_cast<int>(shown.size()));
}

platform::Frame Compositor::acquire(platform::Backend& be, const Rect& area, std::vector<Rect>& shown) {
  platform::Frame fb = be.acquireFrame(area);
  if (!fb && !shown.empty()) {
    // The buffer is full of parts composed and not presented yet: they go first.
    be.presentFrame(shown.data(), static_cast<int>(shown.size()));
    shown.clear();
    fb = be.acquireFrame(area);
  }
  return fb;
}

void Compositor::showAnimationFrame(const platform::Frame& fb, const FrameRequest& q) {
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
    return;
  }
  if (fb.rect() == deviceAll()) {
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

bool Compositor::showAnimationFrameAlone(platform::Backend& be, const FrameRequest& q, platform::Frame fb,
                                         std::vector<Rect>& shown) {
  if (!fb) fb = acquire(be, q.device, shown);
  if (!fb) return false;
  if (fb.rect().intersected(q.device) != q.device) {
    // Too little room for it whole: composed in bands, as any damage.
    composeParts(be, {q.device}, fb, shown);
    return true;
  }
  const Rect client = deviceAll();
  if (fb.rect() == client && adoptFrame(fb)) {
    // Pixels that were not ours: everything is composed.
    dirty_.clear();
    composeParts(be, {client}, fb, shown);
    return true;
  }
  showAnimationFrame(fb, q);
  shown.push_back(q.device);
  return true;
}

void Compositor::composeParts(platform::Backend& be, std::vector<Rect> rects, platform::Frame fb,
                              std::vector<Rect>& shown) {
  const Rect client = deviceAll();
  while (!rects.empty()) {
    Rect all;
    for (const Rect& r : rects) all = all.united(r);
    if (!fb) fb = acquire(be, all, shown);
    if (!fb) return;
    if (fb.rect() == client) {
      // The window's frame, kept between frames: all that is left at once.
      if (adoptFrame(fb)) {
        rects = {client};
        dirty_.clear();
      }
      composeRects(surface_.get(), rects.data(), static_cast<int>(rects.size()));
      shown.insert(shown.end(), rects.begin(), rects.end());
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
    shown.insert(shown.end(), in.begin(), in.end());
    rects = std::move(below);
    fb = {};
  }
}

const std::uint32_t* Compositor::framePixels() const {
  if (!surface_) return nullptr;
  return reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(surface_.get()));
}

int Compositor::frameStride() const { return surface_ ? cairo_image_surface_get_stride(surface_.get()) : 0; }

std::uint32_t Compositor::framePixel(int x, int y) const {
  const Size dev = deviceClient();
  if (x < 0 || y < 0 || x >= dev.w || y >= dev.h || !framePixels()) return 0;
  return framePixels()[y * (frameStride() / 4) + x] | 0xFF000000u;
}

}  // namespace ui
