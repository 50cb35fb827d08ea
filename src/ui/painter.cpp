// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/painter.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "ui/font_registry.h"
#include "ui/picture.h"

namespace ui {

namespace {

// Text looks the same on every system, whatever its font configuration would say: grey
// antialiasing and slight hinting, as fontconfig sets them up for these faces on Debian.
// Options the caller has set (unhinted metrics, for one) are kept.
void useOneTextRendering(cairo_t* cr) {
  // Works on a copy of the context's options. cairo copies them again when they are set, so this
  // object is destroyed here.
  cairo_font_options_t* o = cairo_font_options_create();
  cairo_get_font_options(cr, o);
  if (cairo_font_options_get_antialias(o) == CAIRO_ANTIALIAS_DEFAULT)
    cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
  if (cairo_font_options_get_hint_style(o) == CAIRO_HINT_STYLE_DEFAULT)
    cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_SLIGHT);
  cairo_set_font_options(cr, o);
  cairo_font_options_destroy(o);
}

// Turns 0 to 255 channels into cairo's 0 to 1 range; alpha and offset are passed on as given.
void addStops(cairo_pattern_t* p, std::initializer_list<GradientStop> stops) {
  for (const auto& s : stops)
    cairo_pattern_add_color_stop_rgba(p, s.offset, redOf(s.color) / 255.0, greenOf(s.color) / 255.0,
                                      blueOf(s.color) / 255.0, s.alpha);
}

// Replaces the current path. With no points the path stays empty, since closing without a current
// point does nothing.
void polygonPath(cairo_t* cr, const PointF* pts, std::size_t n) {
  cairo_new_path(cr);
  for (std::size_t i = 0; i < n; ++i) cairo_line_to(cr, pts[i].x, pts[i].y);  // the first starts it
  cairo_close_path(cr);
}

// A registered face is preferred. Otherwise the font configuration is loaded first and cairo looks
// the family up by name. Size and rendering options are set after either branch, so both kinds of
// face are drawn alike.
void selectFont(cairo_t* cr, std::string_view family, double pixelHeight, bool bold, bool italic) {
  if (cairo_font_face_t* face = registeredFontFace(family, bold, italic)) {
    cairo_set_font_face(cr, face);
  } else {
    loadFontConfiguration();
    // cairo needs a terminated string, which a string_view does not promise.
    std::string fam(family);
    cairo_select_font_face(cr, fam.c_str(), italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  }
  cairo_set_font_size(cr, pixelHeight);
  useOneTextRendering(cr);
}

}  // namespace

// Calls must be paired with restore(). The saved state covers source, clip, transformation, font
// and line settings, but not the current path.
void Painter::save() { cairo_save(cr_); }
void Painter::restore() { cairo_restore(cr_); }
void Painter::translate(double dx, double dy) { cairo_translate(cr_, dx, dy); }
void Painter::rotate(double radians) { cairo_rotate(cr_, radians); }
void Painter::scale(double sx, double sy) { cairo_scale(cr_, sx, sy); }

// Intersects with the clip already in force, so a clip can only shrink until restore() brings back
// the earlier one. Any path under construction is lost, and the path is empty afterwards.
void Painter::clipRect(double x, double y, double w, double h) {
  cairo_new_path(cr_);
  cairo_rectangle(cr_, x, y, w, h);
  cairo_clip(cr_);
}

void Painter::clip() { cairo_clip(cr_); }

namespace {

// A hair of slack, so that an edge worked out along two paths (a control's origin and its own
// offset, or a page's corner) lands on the same device pixel.
constexpr double kSlack = 1e-7;

// From user space to the surface's own pixels and back: the transformation, then the scale
// and offset the surface adds (cairo's "device" space is before them).
struct PixelSpace {
  cairo_t* cr;
  double sx = 1, sy = 1, ox = 0, oy = 0;
  explicit PixelSpace(cairo_t* c) : cr(c) {
    cairo_surface_t* t = cairo_get_target(cr);
    cairo_surface_get_device_scale(t, &sx, &sy);
    cairo_surface_get_device_offset(t, &ox, &oy);
  }
  void toPixels(double& x, double& y) const {
    cairo_user_to_device(cr, &x, &y);
    x = x * sx + ox;
    y = y * sy + oy;
  }
  void toUser(double& x, double& y) const {
    x = (x - ox) / sx;
    y = (y - oy) / sy;
    cairo_device_to_user(cr, &x, &y);
  }
};

}  // namespace

bool Painter::devicePixels(double x, double y, double w, double h, bool keepOne, double out[4]) const {
  cairo_matrix_t m;
  cairo_get_matrix(cr_, &m);
  if (m.xy != 0 || m.yx != 0) return false;
  const PixelSpace px(cr_);
  double x0 = x, y0 = y, x1 = x + w, y1 = y + h;
  px.toPixels(x0, y0);
  px.toPixels(x1, y1);
  auto span = [&](double a, double b, int pixels, double& lo, double& len) {
    if (a > b) std::swap(a, b);
    lo = std::floor(a + 0.5 + kSlack);
    double hi = std::floor(b + 0.5 + kSlack);
    if (keepOne && hi <= lo && b > a) {
      lo = std::floor((a + b) / 2 + kSlack);
      hi = lo + 1;
    }
    if (keepOne && pixels > 0 && b > a) {
      // On a picture, the line stays on it: its last, partly covered pixel is not kept.
      lo = std::clamp(lo, 0.0, pixels - 1.0);
      hi = std::clamp(hi, lo + 1, static_cast<double>(pixels));
    }
    len = std::max(hi - lo, 0.0);
  };
  span(x0, x1, pixels_.w, out[0], out[2]);
  span(y0, y1, pixels_.h, out[1], out[3]);
  return true;
}

bool Painter::snapped(double& x, double& y, double& w, double& h, bool keepOne) const {
  double d[4];
  if (!devicePixels(x, y, w, h, keepOne, d)) return false;
  const PixelSpace px(cr_);
  double x0 = d[0], y0 = d[1], x1 = d[0] + d[2], y1 = d[1] + d[3];
  px.toUser(x0, y0);
  px.toUser(x1, y1);
  x = std::min(x0, x1);
  y = std::min(y0, y1);
  w = std::abs(x1 - x0);
  h = std::abs(y1 - y0);
  return true;
}

void Painter::fillSnapped(double x, double y, double w, double h) {
  cairo_new_path(cr_);
  if (cairo_get_antialias(cr_) == CAIRO_ANTIALIAS_NONE) snapped(x, y, w, h, true);
  cairo_rectangle(cr_, x, y, w, h);
  cairo_fill(cr_);
}

void Painter::clipToPixels(double x, double y, double w, double h) {
  cairo_matrix_t m;
  cairo_get_matrix(cr_, &m);
  double x0 = x, y0 = y, x1 = x + w, y1 = y + h;
  if (m.xy == 0 && m.yx == 0 && w > 0 && h > 0) {
    const PixelSpace px(cr_);
    px.toPixels(x0, y0);
    px.toPixels(x1, y1);
    double l = std::floor(std::min(x0, x1) + kSlack), t = std::floor(std::min(y0, y1) + kSlack);
    double r = std::ceil(std::max(x0, x1) - kSlack), b = std::ceil(std::max(y0, y1) - kSlack);
    px.toUser(l, t);
    px.toUser(r, b);
    x0 = l, y0 = t, x1 = r, y1 = b;
  }
  clipRect(std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0));
}

Rect Painter::clipBounds() {
  double x0, y0, x1, y1;
  cairo_clip_extents(cr_, &x0, &y0, &x1, &y1);
  // Edges are rounded outward so that partly covered pixels count: a clip from 10.3 to 20.2 gives
  // left 10 and width 21 - 10 = 11.
  int l = static_cast<int>(std::floor(x0)), t = static_cast<int>(std::floor(y0));
  return {l, t, static_cast<int>(std::ceil(x1)) - l, static_cast<int>(std::ceil(y1)) - t};
}

void Painter::setColor(Color c, double alpha) {
  cairo_set_source_rgba(cr_, redOf(c) / 255.0, greenOf(c) / 255.0, blueOf(c) / 255.0, alpha);
}

// The coordinates are taken in the user space in force at this call; later translations or
// scalings do not move the gradient.
void Painter::setLinearGradient(double x0, double y0, double x1, double y1,
                                std::initializer_list<GradientStop> stops) {
  cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
  addStops(p, stops);
  cairo_set_source(cr_, p);
  // The context holds its own reference to the pattern, so ours is released at once.
  cairo_pattern_destroy(p);
}

void Painter::setRadialGradient(double cx0, double cy0, double r0, double cx1, double cy1, double r1,
                                std::initializer_list<GradientStop> stops) {
  cairo_pattern_t* p = cairo_pattern_create_radial(cx0, cy0, r0, cx1, cy1, r1);
  addStops(p, stops);
  cairo_set_source(cr_, p);
  cairo_pattern_destroy(p);
}

// Affects fills and strokes only; text antialiasing comes from the font options.
void Painter::setAntialias(bool on) {
  cairo_set_antialias(cr_, on ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
}

// The operator stays in force for later drawing, so switch it off again or wrap the use in save()
// and restore().
void Painter::setOperatorSource(bool on) {
  cairo_set_operator(cr_, on ? CAIRO_OPERATOR_SOURCE : CAIRO_OPERATOR_OVER);
}

void Painter::newPath() { cairo_new_path(cr_); }
void Painter::moveTo(double x, double y) { cairo_move_to(cr_, x, y); }
void Painter::lineTo(double x, double y) { cairo_line_to(cr_, x, y); }
void Painter::relLineTo(double dx, double dy) { cairo_rel_line_to(cr_, dx, dy); }
void Painter::curveTo(double x1, double y1, double x2, double y2, double x3, double y3) {
  cairo_curve_to(cr_, x1, y1, x2, y2, x3, y3);
}
void Painter::arc(double cx, double cy, double r, double a0, double a1) { cairo_arc(cr_, cx, cy, r, a0, a1); }
void Painter::arcNegative(double cx, double cy, double r, double a0, double a1) {
  cairo_arc_negative(cr_, cx, cy, r, a0, a1);
}
void Painter::closePath() { cairo_close_path(cr_); }
void Painter::rectangle(double x, double y, double w, double h) { cairo_rectangle(cr_, x, y, w, h); }

void Painter::roundedRect(double x, double y, double w, double h, double r) {
  // The radius is held to half the shorter side, or the corner arcs would overlap: a 40 x 10 box
  // with r 8 is drawn with r 5.
  r = std::min({r, w / 2, h / 2});
  // A new sub-path keeps cairo from joining an earlier current point to the first arc. The arcs
  // then run clockwise from the top right corner, and cairo adds the straight sides between them.
  // Unlike polygon(), the shape is added to the current path.
  cairo_new_sub_path(cr_);
  cairo_arc(cr_, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr_, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr_, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr_, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr_);
}

void Painter::ellipse(double cx, double cy, double rx, double ry) {
  // A zero scale cannot be inverted and would put the context into an error state, so empty
  // ellipses add nothing.
  if (rx <= 0 || ry <= 0) return;
  cairo_save(cr_);
  cairo_translate(cr_, cx, cy);
  cairo_scale(cr_, rx, ry);
  cairo_new_sub_path(cr_);
  cairo_arc(cr_, 0, 0, 1, 0, 2 * M_PI);
  cairo_close_path(cr_);
  // Points are transformed when they are added, so the ellipse keeps its shape while the pen
  // returns to normal; a later stroke then has even width instead of being stretched by rx and ry.
  cairo_restore(cr_);
}

void Painter::polygon(std::initializer_list<PointF> pts) { polygonPath(cr_, pts.begin(), pts.size()); }

void Painter::closedSpline(const std::vector<PointF>& pts, double tension) {
  const std::size_t n = pts.size();
  cairo_new_path(cr_);
  if (n == 0) return;
  cairo_move_to(cr_, pts[0].x, pts[0].y);
  // Each segment runs from p1 to p2, with control points set off along the chord between the
  // neighbours. For the square (0,0), (6,0), (6,6), (0,6) at tension 1, k is 1/6 and the first
  // segment has control points (1,-1) and (5,-1). Tension 0 puts them on the end points, which
  // gives straight sides.
  const double k = tension / 6;
  for (std::size_t i = 0; i < n; ++i) {
    // n is added before 1 is taken away so that the unsigned index cannot wrap below zero: with 4
    // points, the one before index 0 is (0 + 4 - 1) % 4 = 3.
    const PointF& p0 = pts[(i + n - 1) % n];
    const PointF& p1 = pts[i];
    const PointF& p2 = pts[(i + 1) % n];
    const PointF& p3 = pts[(i + 2) % n];
    cairo_curve_to(cr_, p1.x + (p2.x - p0.x) * k, p1.y + (p2.y - p0.y) * k, p2.x - (p3.x - p1.x) * k,
                   p2.y - (p3.y - p1.y) * k, p2.x, p2.y);
  }
  cairo_close_path(cr_);
}

void Painter::fill() { cairo_fill(cr_); }
void Painter::fillPreserve() { cairo_fill_preserve(cr_); }
void Painter::stroke() { cairo_stroke(cr_); }
void Painter::strokePreserve() { cairo_stroke_preserve(cr_); }
void Painter::paint(double alpha) { cairo_paint_with_alpha(cr_, alpha); }
void Painter::setLineWidth(double w) { cairo_set_line_width(cr_, w); }

void Painter::setLineCap(LineCap c) {
  cairo_set_line_cap(cr_, c == LineCap::Butt    ? CAIRO_LINE_CAP_BUTT
                          : c == LineCap::Round ? CAIRO_LINE_CAP_ROUND
                                                : CAIRO_LINE_CAP_SQUARE);
}

void Painter::setLineJoin(LineJoin j) {
  cairo_set_line_join(cr_, j == LineJoin::Miter   ? CAIRO_LINE_JOIN_MITER
                           : j == LineJoin::Round ? CAIRO_LINE_JOIN_ROUND
                                                  : CAIRO_LINE_JOIN_BEVEL);
}

// An empty list turns dashing off and gives solid lines again.
void Painter::setDash(std::initializer_list<double> dashes, double offset) {
  cairo_set_dash(cr_, dashes.begin(), static_cast<int>(dashes.size()), offset);
}

void Painter::fillRect(double x, double y, double w, double h, Color c, double alpha) {
  setColor(c, alpha);
  fillSnapped(x, y, w, h);
}

void Painter::strokeRect(double x, double y, double w, double h, Color c, double width) {
  if (cairo_get_antialias(cr_) == CAIRO_ANTIALIAS_NONE) {
    // Four sides, each kept to a device pixel.
    setColor(c);
    fillSnapped(x, y, w, width);
    fillSnapped(x, y + h - width, w, width);
    fillSnapped(x, y, width, h);
    fillSnapped(x + w - width, y, width, h);
    return;
  }
  cairo_new_path(cr_);
  cairo_rectangle(cr_, x + width / 2, y + width / 2, w - width, h - width);
  setColor(c);
  cairo_set_line_width(cr_, width);
  cairo_stroke(cr_);
}

// Unlike strokeRect, the line is centred on the given coordinates: a horizontal line of width 1
// fills one pixel row when y ends in .5.
void Painter::line(double x0, double y0, double x1, double y1, Color c, double width) {
  cairo_new_path(cr_);
  cairo_move_to(cr_, x0, y0);
  cairo_line_to(cr_, x1, y1);
  setColor(c);
  cairo_set_line_width(cr_, width);
  cairo_stroke(cr_);
}

void Painter::setFont(std::string_view family, double pixelHeight, FontStyle style) {
  const int bits = static_cast<int>(style);
  // The styles are bit flags: BoldItalic is 1 | 2 = 3, so both tests hold for it.
  selectFont(cr_, family, pixelHeight, bits & static_cast<int>(FontStyle::Bold),
             bits & static_cast<int>(FontStyle::Italic));
}

void Painter::setFont(const TFont& f) { selectFont(cr_, f.Name, f.Height, f.Bold, f.Italic); }

namespace {

// Device pixels per user unit that the surface adds (a picture or a window shown at another
// scale than its layout's).
double surfaceScale(cairo_t* cr) {
  double sx = 1, sy = 1;
  cairo_surface_get_device_scale(cairo_get_target(cr), &sx, &sy);
  return sx;
}

// The current font as it would be at scale 1. Text shown at another scale is laid out with it
// (glyph advances and hinted metrics of scale 1) and drawn at the device's resolution, so that
// it takes the same room and breaks in the same places as at scale 1.
struct LayoutFont {
  cairo_scaled_font_t* font = nullptr;
  explicit LayoutFont(cairo_t* cr) {
    // The transformation as it would be on a surface without a scale of its own.
    cairo_matrix_t fm, ctm;
    cairo_get_font_matrix(cr, &fm);
    cairo_get_matrix(cr, &ctm);
    // The offset has no bearing on glyph shapes or metrics, so it is cleared.
    ctm.x0 = ctm.y0 = 0;
    cairo_font_options_t* o = cairo_font_options_create();
    cairo_surface_get_font_options(cairo_get_target(cr), o);
    cairo_font_options_t* own = cairo_font_options_create();
    cairo_get_font_options(cr, own);
    // The context's own settings are merged last, so where they are not default they win over the
    // surface's.
    cairo_font_options_merge(o, own);
    font = cairo_scaled_font_create(cairo_get_font_face(cr), &fm, &ctm, o);
    cairo_font_options_destroy(own);
    cairo_font_options_destroy(o);
  }
  // The scaled font is owned here, so it must not be used after the LayoutFont is gone.
  ~LayoutFont() { cairo_scaled_font_destroy(font); }
  LayoutFont(const LayoutFont&) = delete;
  LayoutFont& operator=(const LayoutFont&) = delete;
};

// Glyphs of `utf8` at (x, baseline), placed as at scale 1, or false where that is not needed.
template <class Use>
bool withLayoutGlyphs(cairo_t* cr, double x, double baseline, const std::string& utf8, Use use) {
  // On false `use` has not run, and the caller must do the work with the plain cairo text calls.
  // That happens at scale 1 and when the text cannot be turned into glyphs.
  if (surfaceScale(cr) == 1.0) return false;
  LayoutFont lf(cr);
  cairo_glyph_t* glyphs = nullptr;
  int n = 0;
  if (cairo_scaled_font_text_to_glyphs(lf.font, x, baseline, utf8.c_str(), static_cast<int>(utf8.size()),
                                       &glyphs, &n, nullptr, nullptr, nullptr) != CAIRO_STATUS_SUCCESS)
    return false;
  // The font and glyphs are only lent to `use`; both are released before the caller goes on.
  use(lf.font, glyphs, n);
  cairo_glyph_free(glyphs);
  return true;
}

}  // namespace

TextExtents Painter::textExtents(std::string_view utf8) {
  std::string s(utf8);
  cairo_text_extents_t e;
  // Either the lambda or the fallback below fills e, so it is set on both routes. The origin (0,
  // 0) makes the bearings relative to the start of the baseline.
  if (!withLayoutGlyphs(cr_, 0, 0, s, [&](cairo_scaled_font_t* f, cairo_glyph_t* g, int n) {
        cairo_scaled_font_glyph_extents(f, g, n, &e);
        // The advance of the whole run, as cairo_text_extents gives it.
        cairo_text_extents_t whole;
        cairo_scaled_font_text_extents(f, s.c_str(), &whole);
        e.x_advance = whole.x_advance;
        e.y_advance = whole.y_advance;
      }))
    cairo_text_extents(cr_, s.c_str(), &e);
  // The struct's width is the advance, for placing what follows; the ink box may be narrower or
  // stick out of it.
  return {e.x_advance, e.x_bearing, e.y_bearing, e.width, e.height};
}

FontMetrics Painter::fontMetrics() {
  cairo_font_extents_t e;
  if (surfaceScale(cr_) == 1.0) {
    cairo_font_extents(cr_, &e);
  } else {
    // Metrics come from the same scale 1 font as the glyph positions, so line spacing and text
    // width agree at every surface scale.
    LayoutFont lf(cr_);
    cairo_scaled_font_extents(lf.font, &e);
  }
  return {e.ascent, e.descent, e.height};
}

void Painter::showText(double x, double baseline, std::string_view utf8) {
  std::string s(utf8);
  // Positions come from the layout font, but the glyphs are drawn with the context's own font,
  // hence at the device's full resolution.
  if (withLayoutGlyphs(cr_, x, baseline, s,
                       [&](cairo_scaled_font_t*, cairo_glyph_t* g, int n) { cairo_show_glyphs(cr_, g, n); }))
    return;
  cairo_move_to(cr_, x, baseline);
  cairo_show_text(cr_, s.c_str());
}

// Adds the outlines to the current path instead of painting them, so that the caller can fill,
// stroke or clip with them. Call newPath() first if an older path must not be included.
void Painter::textPath(double x, double baseline, std::string_view utf8) {
  std::string s(utf8);
  if (withLayoutGlyphs(cr_, x, baseline, s,
                       [&](cairo_scaled_font_t*, cairo_glyph_t* g, int n) { cairo_glyph_path(cr_, g, n); }))
    return;
  cairo_move_to(cr_, x, baseline);
  cairo_text_path(cr_, s.c_str());
}

void Painter::drawSurface(cairo_surface_t* s, double x, double y, double w, double h) {
  double sx = x, sy = y, sw = w, sh = h;
  if (snapped(sx, sy, sw, sh, false)) {
    // On whole device pixels. A picture holds the pixels it covers whole, so its rectangle
    // may reach one pixel further: that one repeats the picture's edge, and nothing shows
    // through a seam.
    cairo_set_source_surface(cr_, s, sx, sy);
    if (surfaceScale(cr_) != 1.0) cairo_pattern_set_extend(cairo_get_source(cr_), CAIRO_EXTEND_PAD);
    x = sx, y = sy, w = sw, h = sh;
  } else {
    cairo_set_source_surface(cr_, s, x, y);
  }
  cairo_new_path(cr_);
  cairo_rectangle(cr_, x, y, w, h);
  cairo_fill(cr_);
}

void Painter::drawPicture(const Picture& pic, double x, double y, Transparency shown) {
  if (pic.isNull()) return;
  drawSurface(pic.surfaceFor(shown), x, y, pic.width(), pic.height());
}

void Painter::drawPictureScaled(const Picture& pic, const Rect& dst, Transparency shown) {
  if (pic.isNull() || dst.empty()) return;
  if (dst.w == pic.width() && dst.h == pic.height()) {
    drawPicture(pic, dst.x, dst.y, shown);
    return;
  }
  drawSurface(pic.scaledSurfaceFor(shown, dst.w, dst.h), dst.x, dst.y, dst.w, dst.h);
}

void Painter::polygon(const std::vector<PointF>& pts) { polygonPath(cr_, pts.data(), pts.size()); }

void Painter::openSpline(const std::vector<PointF>& pts) {
  const std::size_t n = pts.size();
  cairo_new_path(cr_);
  if (n == 0) return;
  cairo_move_to(cr_, pts[0].x, pts[0].y);
  // Writing i + 1 < n rather than i < n - 1 avoids unsigned wrap. A single point leaves only a
  // start point and no segment.
  for (std::size_t i = 0; i + 1 < n; ++i) {
    // At the ends the missing neighbour is replaced by the end point itself. For (0,0), (6,6),
    // (12,0) the first segment has p0 = p1 = (0,0), so its control points are (1,1) and (4,6).
    const PointF& p0 = pts[i == 0 ? 0 : i - 1];
    const PointF& p1 = pts[i];
    const PointF& p2 = pts[i + 1];
    const PointF& p3 = pts[i + 2 < n ? i + 2 : n - 1];
    cairo_curve_to(cr_, p1.x + (p2.x - p0.x) / 6, p1.y + (p2.y - p0.y) / 6, p2.x - (p3.x - p1.x) / 6,
                   p2.y - (p3.y - p1.y) / 6, p2.x, p2.y);
  }
}

}  // namespace ui
