// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/backend.h"
#include "ui/damage_list.h"
#include "ui/geometry.h"
#include "ui/surface_ptr.h"

namespace ui {

class Painter;
class TControl;

// Composes a window's client area off screen and presents what changed: the damage, the
// mapping of layout pixels to device pixels, the frame kept between frames or the parts a
// back end hands out, and the kept frames of small animations. What is drawn comes from the
// painter it is made with; a pump invalidates, then presents everything due at once.
class Compositor {
 public:
  // Paints the layout rectangles `rects` (their box `bounds`), the painter clipped to them.
  using PaintFn = std::function<void(Painter& p, const std::vector<Rect>& rects, const Rect& bounds)>;
  explicit Compositor(PaintFn paint);

  Size client() const { return client_; }
  // A new client size: everything is to be composed again. False where it is the same.
  bool resize(Size client);
  // Device pixels per layout pixel.
  double scale() const { return scale_; }
  void setScale(double s) { scale_ = s; }
  // Drops every pixel kept: they were composed for another scale.
  void dropKept();

  void invalidate(const Rect& r);
  // A frame of `owner`'s animation at `r`, to be shown where nothing else under it changes;
  // false where it is too large to be kept, and is to be invalidated as any other area.
  bool invalidateAnimationFrame(TControl* owner, const Rect& r, int frame);
  bool hasInvalid() const { return !dirty_.empty() || !frameRequests_.empty(); }
  std::vector<Rect> invalidRects() const;
  // Composes everything due and presents it through `be`, once where the back end keeps the
  // whole frame; without a back end (no window yet), composes into a surface of its own.
  void present(platform::Backend* be);
  // Composes the whole client area, without presenting it, into the frame kept between frames.
  void composeAll(platform::Backend* be);
  // `owner` goes away: its animation frames, asked for or kept, go with it.
  void forget(const TControl* owner);

  Size deviceClient() const;
  Rect toDevice(const Rect& r) const;
  Rect fromDevice(const Rect& r) const;
  const std::uint32_t* framePixels() const;
  int frameStride() const;
  std::uint32_t framePixel(int x, int y) const;

 private:
  struct FrameRequest {
    TControl* owner;
    int frame;
    Rect device;
  };
  struct FrameShot {
    FrameRequest what;
    std::vector<std::uint32_t> pixels;
  };
  // Composes these rectangles into `target`, whose first pixel is the client's device pixel
  // at `origin`.
  void composeRects(cairo_surface_t* target, const Rect* deviceRects, int count, Point origin = {});
  // The rectangles composed into the frame or parts `be` hands out (`fb` the first, where one
  // is acquired already), a band at a time where it hands out parts; what is composed is added
  // to `shown`, to be presented.
  void composeParts(platform::Backend& be, std::vector<Rect> deviceRects, platform::Frame fb,
                    std::vector<Rect>& shown);
  // Shows a kept frame of an animation into `fb`, composing and keeping it the first time.
  void showAnimationFrame(const platform::Frame& fb, const FrameRequest& r);
  // The same through a frame or part of its own, added to `shown` (composed in bands where the
  // part cannot hold it whole); false where the back end hands out nothing.
  bool showAnimationFrameAlone(platform::Backend& be, const FrameRequest& r, platform::Frame fb,
                               std::vector<Rect>& shown);
  // A frame or part for `area`; where the back end's buffer is full of parts not presented yet
  // (a null frame), `shown` is presented first.
  platform::Frame acquire(platform::Backend& be, const Rect& area, std::vector<Rect>& shown);
  void ensureOwnSurface();
  // Takes the back end's whole frame to compose into; true (and all of it invalid) when it is
  // not the one of before.
  bool adoptFrame(const platform::Frame& fb);
  Rect deviceAll() const { return toDevice({0, 0, client_.w, client_.h}); }

  PaintFn paint_;
  Size client_;
  double scale_ = 1.0;
  DamageList dirty_;
  SurfacePtr surface_;                    // the frame kept between frames
  std::uint32_t* surfaceData_ = nullptr;  // the back end's buffer when composing into it
  std::vector<FrameRequest> frameRequests_;
  std::vector<FrameShot> shots_;  // what was composed for frames of animations
};

}  // namespace ui
