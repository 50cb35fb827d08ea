// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cairo.h>

namespace perf {

// The program's first frame as its window shows it: the picture of its client area (a `shot`
// of the scripted runner) at the top left of a white window of `width` x `height`. nullptr when
// the PNG cannot be read.
inline cairo_surface_t* frameOnWhite(const char* png, int width, int height) {
  cairo_surface_t* pic = cairo_image_surface_create_from_png(png);
  if (cairo_surface_status(pic) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(pic);
    return nullptr;
  }
  if (width <= 0 || height <= 0) {
    width = cairo_image_surface_get_width(pic);
    height = cairo_image_surface_get_height(pic);
  }
  cairo_surface_t* frame = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_t* cr = cairo_create(frame);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_set_source_surface(cr, pic, 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_destroy(pic);
  cairo_surface_flush(frame);
  return frame;
}

}  // namespace perf
