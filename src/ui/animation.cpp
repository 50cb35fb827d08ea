// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/animation.h"

#include <algorithm>
#include <cstdint>

namespace ui {

namespace {

// A canvas of premultiplied ARGB pixels; 0 is the ground.
struct Canvas {
  int w = 0;
  int h = 0;
  std::vector<std::uint32_t> px;

  // The pixel count is computed from the member w, which is declared before px and so already set.
  // The cast widens the product before it is taken.
  Canvas(int width, int height) : w(width), h(height), px(static_cast<std::size_t>(w) * h, 0u) {}
  std::uint32_t& at(int x, int y) { return px[static_cast<std::size_t>(y) * w + x]; }
};

// Source over destination for premultiplied pixels, one byte at a time, the alpha byte included.
// Half-opaque red 0x80800000 over opaque blue 0xFF0000FF has ia = 127: blue becomes (255 * 127 +
// 127) / 255 = 127 and alpha 128 + 127 = 255, giving 0xFF80007F.
std::uint32_t over(std::uint32_t src, std::uint32_t dst) {
  const std::uint32_t a = src >> 24;
  if (a == 0xFF) return src;
  if (a == 0) return dst;
  const std::uint32_t ia = 255 - a;
  std::uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    std::uint32_t s = (src >> shift) & 0xFF, d = (dst >> shift) & 0xFF;
    // The cap keeps a sum above 255 from carrying into the next channel's bits.
    out |= std::min<std::uint32_t>(255, s + (d * ia + 127) / 255) << shift;
  }
  return out;
}

// The part of a frame that lies on the canvas, in canvas coordinates.
Rect frameArea(const AnimationFrame& f, const Canvas& c) {
  return Rect{f.left, f.top, f.image.width(), f.image.height()}.intersected({0, 0, c.w, c.h});
}

void layFrame(Canvas& c, const AnimationFrame& f, std::optional<Color> key) {
  if (f.image.isNull()) return;
  const auto* data = reinterpret_cast<const unsigned char*>(f.image.data());
  const int stride = f.image.stride();
  // The key is compared in its opaque form, so a translucent pixel of the same colour is blended,
  // not skipped.
  const std::uint32_t keyPixel = key ? 0xFF000000u | *key : 0u;
  const Rect r = frameArea(f, c);
  for (int y = r.y; y < r.bottom(); ++y) {
    // The stride counts bytes, hence the byte pointer. The clipped area starts inside the image:
    // with f.left = -3, canvas column 0 reads row[3].
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + (y - f.top) * stride);
    for (int x = r.x; x < r.right(); ++x) {
      const std::uint32_t p = row[x - f.left];
      if (key && p == keyPixel) continue;
      c.at(x, y) = over(p, c.at(x, y));
    }
  }
}

// Copies the area from a canvas of the same size, or clears it to the ground when there is none.
// The area must already be clipped, as frameArea does.
void fillArea(Canvas& c, const Rect& r, const Canvas* from) {
  for (int y = r.y; y < r.bottom(); ++y)
    for (int x = r.x; x < r.right(); ++x)
      c.at(x, y) = from ? from->px[static_cast<std::size_t>(y) * c.w + x] : 0u;
}

Picture toPicture(const Canvas& c, std::optional<Color> key) {
  PictureScale one(1.0);  // the canvas is in the frames' own pixels
  return Picture(c.w, c.h)
      .withPixels([&](PixelEditor& e) {
        for (int y = 0; y < c.h; ++y)
          for (int x = 0; x < c.w; ++x) e.setPixel(x, y, c.px[static_cast<std::size_t>(y) * c.w + x]);
      })
      .withTransparentColor(key);
}

}  // namespace

int Animation::delayToIntervalMs(int delayCs) {
  // Hundredths become milliseconds, then are clamped: 3 gives 30 and is raised to 50, 12 gives
  // 120, 2000 gives 20000 and is cut to 10000.
  const long long ms = static_cast<long long>(delayCs) * 10;
  return static_cast<int>(std::clamp<long long>(ms, kMinIntervalMs, kMaxIntervalMs));
}

std::optional<int> Animation::intervalMs(int index) const {
  if (frameCount() < 2 || index < 0 || index >= frameCount()) return std::nullopt;
  return delayToIntervalMs(frames[static_cast<std::size_t>(index)].delayCs);
}

std::vector<Picture> Animation::composeFrames() const {
  std::vector<Picture> out;
  // A screen without area yields no pictures, even if there are frames; otherwise there is one per
  // frame.
  if (width <= 0 || height <= 0) return out;
  out.reserve(frames.size());
  Canvas canvas(width, height);
  Canvas before(width, height);
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const AnimationFrame& f = frames[i];
    if (i > 0) {
      // The previous frame's disposal, then this frame on what it leaves.
      const AnimationFrame& prev = frames[i - 1];
      if (prev.disposal == Disposal::RestoreBackground)
        fillArea(canvas, frameArea(prev, canvas), nullptr);
      else if (prev.disposal == Disposal::RestorePrevious)
        fillArea(canvas, frameArea(prev, canvas), &before);
    }
    // Saved after the previous disposal and before this frame is drawn, so the next round can put
    // back what lay beneath it.
    if (f.disposal == Disposal::RestorePrevious) before.px = canvas.px;
    layFrame(canvas, f, transparentColor);
    out.push_back(toPicture(canvas, transparentColor));
  }
  return out;
}

}  // namespace ui
