// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/picture.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "ui/painter.h"
#include "ui/surface_ptr.h"

namespace ui {

namespace {

// Holds ARGB32 images and derives from their raw pixels the surfaces that get shown: keyed,
// flattened or resized ones are made on first request and kept in Data. Callers count in layout
// pixels, while a surface holds that size times the scale, which a new picture takes from this
// per-thread value. withPixels and withTransparentColor leave their picture as it is and return
// one with its own Data, so surfaces derived for the old key or pixels are not reused.
thread_local double drawingScale = 1.0;

// A surface of w x h device pixels that is drawn on in units of 1 / scale of them.
SurfacePtr makeSurface(int w, int h, double scale) {
  SurfacePtr s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
  if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS) throw PictureFailure(w, h);
  if (scale != 1.0) cairo_surface_set_device_scale(s.get(), scale, scale);
  return s;
}

// The stride is in bytes, so it is added before the cast to 32-bit pixels.
std::uint32_t* rowOf(cairo_surface_t* s, int y) {
  return reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(s) +
                                          y * cairo_image_surface_get_stride(s));
}

// The device pixel under a layout pixel's top left corner (the last one for the last layout
// pixels, which a picture smaller than its layout size may share).
int devicePixel(int v, double scale, int pixels) {
  return scale == 1.0 ? v : std::min(static_cast<int>(std::floor(v * scale + 1e-7)), pixels - 1);
}

// Device pixels of `layout` layout pixels: those the picture covers whole. A partly covered
// last column or row would be left partly empty, and show as a seam wherever it is drawn.
int devicePixels(int layout, double scale) {
  if (scale == 1.0 || layout <= 0) return layout;
  return std::max(static_cast<int>(std::floor(layout * scale + 1e-7)), 1);
}

// Channels are premultiplied by alpha, so white adds just 255 - a to each: 0x80000000 gives 127
// per channel, 0x7F7F7F. A channel larger than its alpha would overflow into the next one.
Color overWhite(std::uint32_t p) {
  const std::uint32_t a = p >> 24;
  auto ch = [&](int shift) { return ((p >> shift) & 0xFF) + (255 - a); };
  return static_cast<Color>((ch(16) << 16) | (ch(8) << 8) | ch(0));
}

}  // namespace

PictureFailure::PictureFailure(int devicePixelsWide, int devicePixelsHigh)
    : std::runtime_error("no memory for a picture of " + std::to_string(devicePixelsWide) + " x " +
                         std::to_string(devicePixelsHigh) + " pixels") {}

PixelEditor::PixelEditor(cairo_surface_t* s, int width, int height, double scale)
    : surface_(s), w_(width), h_(height), scale_(scale) {}

std::uint32_t PixelEditor::pixel(int x, int y) const { return inside(x, y) ? *at(x, y) : 0; }

void PixelEditor::setPixel(int x, int y, std::uint32_t argb) {
  if (inside(x, y)) *at(x, y) = argb;
}

std::uint32_t* PixelEditor::at(int x, int y) const {
  return rowOf(surface_, devicePixel(y, scale_, cairo_image_surface_get_height(surface_))) +
         devicePixel(x, scale_, cairo_image_surface_get_width(surface_));
}

Color PixelEditor::colorOverWhite(int x, int y) const { return overWhite(pixel(x, y)); }

struct Picture::Data {
  int width = 0;  // in layout pixels; the surfaces hold width * scale device pixels
  int height = 0;
  double scale = 1.0;
  SurfacePtr raw;
  std::optional<Color> key;
  SurfacePtr keyed;      // shown keyed
  SurfacePtr flattened;  // shown opaque
  std::map<std::tuple<Transparency, int, int>, SurfacePtr> scaled;

  // Both flags remember the result of a full pixel scan, so that it is not repeated at each paint.
  // They hold only while raw and key stay the same.
  bool keyAbsent = false;
  bool noAlpha = false;

  // The same size and scale, the surfaces to be made.
  std::shared_ptr<Data> sameShape() const {
    // The flags start out false again, because the new picture may differ in key or pixels.
    auto d = std::make_shared<Data>();
    d->width = width;
    d->height = height;
    d->scale = scale;
    d->key = key;
    return d;
  }
};

// Sets the scale for pictures made during this object's lifetime; the destructor puts the former
// one back, so nested scopes must end in reverse order. Zero or negative scales count as 1.
PictureScale::PictureScale(double scale) : previous_(drawingScale) { drawingScale = scale > 0 ? scale : 1.0; }
PictureScale::~PictureScale() { drawingScale = previous_; }
double PictureScale::current() { return drawingScale; }

Picture::Picture(int width, int height) : data_(std::make_shared<Data>()) {
  Data& d = *data_;
  d.width = std::max(width, 0);
  d.height = std::max(height, 0);
  d.scale = drawingScale;
  d.raw = makeSurface(devicePixels(d.width, d.scale), devicePixels(d.height, d.scale), d.scale);
}

Picture Picture::draw(int width, int height, const std::function<void(Painter&)>& paint,
                      std::optional<Color> ground) {
  Picture pic(width, height);
  cairo_t* cr = cairo_create(pic.data_->raw.get());
  if (ground) {
    cairo_set_source_rgb(cr, redOf(*ground) / 255.0, greenOf(*ground) / 255.0, blueOf(*ground) / 255.0);
    cairo_paint(cr);
  }
  {
    Painter p(cr, {pic.pixelWidth(), pic.pixelHeight()});
    paint(p);
  }
  cairo_destroy(cr);
  cairo_surface_flush(pic.data_->raw.get());
  return pic;
}

std::optional<Picture> Picture::readPng(const std::string& path) {
  SurfacePtr s(cairo_image_surface_create_from_png(path.c_str()));
  if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS) return std::nullopt;
  PictureScale one(1.0);  // a file's pixels are its pixels
  Picture pic(cairo_image_surface_get_width(s.get()), cairo_image_surface_get_height(s.get()));
  cairo_t* cr = cairo_create(pic.data_->raw.get());
  // Painting into a new picture turns whatever format the PNG was loaded in into ARGB32, which the
  // pixel readers rely on.
  cairo_set_source_surface(cr, s.get(), 0, 0);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_flush(pic.data_->raw.get());
  return pic;
}

Picture Picture::withTransparentColor(std::optional<Color> c) const {
  if (!data_) return {};
  Picture pic;
  pic.data_ = data_->sameShape();
  // Both pictures hold a reference to one surface, and each releases its own.
  pic.data_->raw = SurfacePtr(cairo_surface_reference(data_->raw.get()));  // the pixels never change
  pic.data_->key = c;
  return pic;
}

Picture Picture::withPixels(const std::function<void(PixelEditor&)>& change) const {
  if (!data_) return {};
  Picture copy;
  copy.data_ = data_->sameShape();
  copy.data_->raw = makeSurface(pixelWidth(), pixelHeight(), data_->scale);
  cairo_surface_t* s = copy.data_->raw.get();
  cairo_surface_flush(s);
  // Format and pixel width are the same, so the strides match and the block can be copied whole.
  std::copy_n(cairo_image_surface_get_data(data_->raw.get()),
              static_cast<std::size_t>(stride()) * pixelHeight(), cairo_image_surface_get_data(s));
  PixelEditor editor(s, width(), height(), data_->scale);
  change(editor);
  // The pixels were written behind cairo's back, so it must be told before it draws from them.
  cairo_surface_mark_dirty(s);
  return copy;
}

int Picture::width() const { return data_ ? data_->width : 0; }
int Picture::height() const { return data_ ? data_->height : 0; }
double Picture::scale() const { return data_ ? data_->scale : 1.0; }
int Picture::pixelWidth() const { return data_ ? cairo_image_surface_get_width(data_->raw.get()) : 0; }
int Picture::pixelHeight() const { return data_ ? cairo_image_surface_get_height(data_->raw.get()) : 0; }

std::uint32_t Picture::pixel(int x, int y) const {
  if (!data_ || x < 0 || y < 0 || x >= width() || y >= height()) return 0;
  return rowOf(data_->raw.get(),
               devicePixel(y, data_->scale, pixelHeight()))[devicePixel(x, data_->scale, pixelWidth())];
}

const std::uint32_t* Picture::data() const {
  return data_ ? reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(data_->raw.get()))
               : nullptr;
}

int Picture::stride() const { return data_ ? cairo_image_surface_get_stride(data_->raw.get()) : 0; }

Color Picture::colorOverWhite(int x, int y) const { return overWhite(pixel(x, y)); }

std::optional<Color> Picture::transparentColor() const { return data_ ? data_->key : std::nullopt; }

// Scans device pixels and stops at the first one that is not fully opaque.
bool Picture::hasAlpha() const {
  if (!data_) return false;
  for (int y = 0; y < pixelHeight(); ++y) {
    const std::uint32_t* row = rowOf(data_->raw.get(), y);
    for (int x = 0; x < pixelWidth(); ++x)
      if ((row[x] >> 24) != 0xFF) return true;
  }
  return false;
}

bool Picture::writePng(const std::string& path) const {
  if (!data_) return false;
  return cairo_surface_write_to_png(data_->raw.get(), path.c_str()) == CAIRO_STATUS_SUCCESS;
}

// The surface returned stays owned by this picture's Data: callers must not destroy it, and need a
// reference of their own to outlast the picture. A null picture gives nullptr.
cairo_surface_t* Picture::surfaceFor(Transparency shown) const {
  if (!data_) return nullptr;
  Data& d = *data_;
  const int w = pixelWidth(), h = pixelHeight();
  if (shown == Transparency::Keyed) {
    // Without a transparent colour the alpha ground (if any) is the picture's own transparency.
    if (!d.key || d.keyAbsent) return d.raw.get();
    if (!d.keyed) {
      // Only fully opaque pixels of exactly the key colour match: key 0xFF00FF is sought as
      // 0xFFFF00FF. Blended edge pixels stay as they are.
      const std::uint32_t key = 0xFF000000u | *d.key;
      bool found = false;
      for (int y = 0; y < h && !found; ++y) {
        const std::uint32_t* src = rowOf(d.raw.get(), y);
        found = std::find(src, src + w, key) != src + w;
      }
      // Pictures drawn on an alpha ground seldom hold their key colour: then no copy is needed.
      if (!found) {
        d.keyAbsent = true;
        return d.raw.get();
      }
      d.keyed = makeSurface(w, h, d.scale);
      for (int y = 0; y < h; ++y) {
        const std::uint32_t* src = rowOf(d.raw.get(), y);
        std::uint32_t* dst = rowOf(d.keyed.get(), y);
        for (int x = 0; x < w; ++x) dst[x] = src[x] == key ? 0u : src[x];
      }
      cairo_surface_mark_dirty(d.keyed.get());
    }
    return d.keyed.get();
  }
  // hasAlpha() scans at most once here: an opaque picture sets noAlpha, and any other gets its
  // flattened surface just below.
  if (d.noAlpha || (!d.flattened && !hasAlpha())) {
    d.noAlpha = true;  // already opaque: shown as it is
    return d.raw.get();
  }
  if (!d.flattened) {
    d.flattened = makeSurface(w, h, d.scale);
    // Transparent parts are filled with the key colour, or black without one.
    const Color g = d.key.value_or(clBlack);
    for (int y = 0; y < h; ++y) {
      const std::uint32_t* src = rowOf(d.raw.get(), y);
      std::uint32_t* dst = rowOf(d.flattened.get(), y);
      for (int x = 0; x < w; ++x) {
        std::uint32_t p = src[x];
        std::uint32_t ia = 255 - (p >> 24);
        // The source is premultiplied, so only the ground is weighted, and adding 127 rounds the
        // division. For 0x80800000 over red 0xFF0000, ia is 127 and red is 128 + (127 * 255 + 127)
        // / 255 = 255.
        auto ch = [&](int shift, int gv) {
          return std::min<std::uint32_t>(255, ((p >> shift) & 0xFF) + (ia * gv + 127) / 255);
        };
        dst[x] = 0xFF000000u | (ch(16, redOf(g)) << 16) | (ch(8, greenOf(g)) << 8) | ch(0, blueOf(g));
      }
    }
    cairo_surface_mark_dirty(d.flattened.get());
  }
  return d.flattened.get();
}

cairo_surface_t* Picture::scaledSurfaceFor(Transparency shown, int w, int h) const {
  if (!data_) return nullptr;
  auto k = std::make_tuple(shown, w, h);
  auto it = data_->scaled.find(k);
  if (it != data_->scaled.end()) return it->second.get();
  if (data_->scaled.size() >= 64) data_->scaled.clear();
  const double sc = data_->scale;
  SurfacePtr s = makeSurface(devicePixels(w, sc), devicePixels(h, sc), sc);
  cairo_t* cr = cairo_create(s.get());
  cairo_scale(cr, double(w) / width(), double(h) / height());
  cairo_set_source_surface(cr, surfaceFor(shown), 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_flush(s.get());
  cairo_surface_t* out = s.get();
  data_->scaled.emplace(k, std::move(s));
  return out;
}

}  // namespace ui
