// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ui/geometry.h"

typedef struct _cairo_surface cairo_surface_t;

namespace ui {

class Painter;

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

// A still picture of premultiplied ARGB pixels, built once and never changed afterwards.
// It may carry a transparent colour (pixels of exactly that colour are left unpainted when
// the picture is shown transparent) and/or an alpha ground (anti-aliased edges). Shown opaque,
// pixels with alpha are flattened over the ground colour: the transparent colour, or black.
class Picture {
 public:
  Picture() = default;
  Picture(int width, int height);  // all pixels transparent black

  // Draws a picture of the given size with `paint`; the ground starts as `ground` when given,
  // otherwise fully transparent.
  static Picture draw(int width, int height, const std::function<void(Painter&)>& paint,
                      std::optional<Color> ground = std::nullopt);
  static std::optional<Picture> readPng(const std::string& path);

  bool isNull() const { return !data_; }
  // The size in layout pixels, whatever the scale it was drawn at.
  int width() const;
  int height() const;
  Size size() const { return {width(), height()}; }
  // Device pixels per layout pixel (see PictureScale), and the size in device pixels.
  double scale() const;
  int pixelWidth() const;
  int pixelHeight() const;

  // Premultiplied 0xAARRGGBB, of the device pixel at a layout pixel's top left corner.
  std::uint32_t pixel(int x, int y) const;
  // The device pixels, pixelWidth() x pixelHeight().
  const std::uint32_t* data() const;
  int stride() const;  // bytes
  void setPixel(int x, int y, std::uint32_t argb);
  // Colour (0xRRGGBB) of a pixel composed over white, as a viewer would see it.
  Color colorOverWhite(int x, int y) const;

  void setTransparentColor(std::optional<Color> c);
  std::optional<Color> transparentColor() const;
  // True when some pixel is not fully opaque.
  bool hasAlpha() const;

  bool writePng(const std::string& path) const;

  // Surfaces for drawing: the picture as shown transparent or opaque (cached).
  cairo_surface_t* surfaceFor(bool transparent) const;
  // The same, scaled to w x h (the last size asked for is cached).
  cairo_surface_t* scaledSurfaceFor(bool transparent, int w, int h) const;
  cairo_surface_t* rawSurface() const;

 private:
  struct Data;
  std::shared_ptr<Data> data_;
};

}  // namespace ui
