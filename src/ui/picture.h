// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "ui/geometry.h"

typedef struct _cairo_surface cairo_surface_t;

namespace ui {

class Painter;

// The pixels of a picture, or of the window's frame, could not be had: no memory for them, or a
// size beyond what can be drawn. Thrown where the surface is made, so that nothing is drawn into
// a surface that is not there.
class PictureFailure : public std::runtime_error {
 public:
  PictureFailure(int devicePixelsWide, int devicePixelsHigh);
};

// How a picture is shown: keyed, its transparent colour and any alpha ground let what lies
// below show through; opaque, the whole rectangle is painted.
enum class Transparency { Opaque, Keyed };

// The pixels of a picture being made, read and changed one by one (premultiplied 0xAARRGGBB).
// Only Picture::withPixels hands one out, for as long as its function runs. Positions are layout
// pixels, each the device pixel at its top left corner, as Picture::pixel reads them.
class PixelEditor {
 public:
  int width() const { return w_; }
  int height() const { return h_; }
  // Outside the picture: 0, and nothing is written.
  std::uint32_t pixel(int x, int y) const;
  void setPixel(int x, int y, std::uint32_t argb);
  // Colour (0xRRGGBB) of a pixel composed over white, as a viewer would see it.
  Color colorOverWhite(int x, int y) const;

 private:
  friend class Picture;
  PixelEditor(cairo_surface_t* s, int width, int height, double scale);
  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w_ && y < h_; }
  std::uint32_t* at(int x, int y) const;

  cairo_surface_t* surface_;
  int w_, h_;
  double scale_;
};

// Pictures made on this thread while it lives are drawn at `scale` device pixels per layout
// pixel, so that a window shown larger or smaller than its layout shows them sharp. Their
// layout size, and everything drawn on them in layout units, stays the same.
class PictureScale {
 public:
  explicit PictureScale(double scale);
  ~PictureScale();
  PictureScale(const PictureScale&) = delete;
  PictureScale& operator=(const PictureScale&) = delete;
  static double current();

 private:
  double previous_;
};

// A still picture of premultiplied ARGB pixels: a value that never changes once made. Copies
// share the pixels and the surfaces they are drawn from; the with... functions make new pictures.
// It may carry a transparent colour (pixels of exactly that colour are left unpainted when the
// picture is shown keyed) and/or an alpha ground (anti-aliased edges). Shown opaque, pixels with
// alpha are flattened over the ground colour: the transparent colour, or black.
class Picture {
 public:
  Picture() = default;
  Picture(int width, int height);  // all pixels transparent black

  // Draws a picture of the given size with `paint`; the ground starts as `ground` when given,
  // otherwise fully transparent.
  static Picture draw(int width, int height, const std::function<void(Painter&)>& paint,
                      std::optional<Color> ground = std::nullopt);
  static std::optional<Picture> readPng(const std::string& path);

  // The same pixels with this transparent colour (or none).
  Picture withTransparentColor(std::optional<Color> c) const;
  // A copy of the pixels as `change` leaves them, with the same transparent colour and scale.
  Picture withPixels(const std::function<void(PixelEditor&)>& change) const;

  bool isNull() const { return !data_; }
  // The size in layout pixels, whatever the scale it was drawn at.
  int width() const;
  int height() const;
  Size size() const { return {width(), height()}; }
  // Device pixels per layout pixel (see PictureScale), and the size in device pixels: those
  // its layout size covers whole (a partly covered last column or row is left off).
  double scale() const;
  int pixelWidth() const;
  int pixelHeight() const;

  // Premultiplied 0xAARRGGBB, of the device pixel at a layout pixel's top left corner.
  std::uint32_t pixel(int x, int y) const;
  // The device pixels, pixelWidth() x pixelHeight().
  const std::uint32_t* data() const;
  int stride() const;  // bytes
  // Colour (0xRRGGBB) of a pixel composed over white, as a viewer would see it.
  Color colorOverWhite(int x, int y) const;

  std::optional<Color> transparentColor() const;
  // True when some pixel is not fully opaque.
  bool hasAlpha() const;

  bool writePng(const std::string& path) const;

  // Surfaces for drawing: the picture as shown keyed or opaque (cached).
  cairo_surface_t* surfaceFor(Transparency shown) const;
  // The same, scaled to w x h (the last sizes asked for are cached).
  cairo_surface_t* scaledSurfaceFor(Transparency shown, int w, int h) const;

 private:
  struct Data;
  std::shared_ptr<Data> data_;
};

}  // namespace ui
