// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "ui/font.h"
#include "ui/geometry.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace ui {

class Picture;
enum class Transparency;  // ui/picture.h

struct GradientStop {
  double offset;
  Color color;
  double alpha = 1.0;
};

struct PointF {
  double x;
  double y;
};

struct TextExtents {
  double width = 0;     // advance
  double xBearing = 0;  // ink box, relative to the origin on the baseline
  double yBearing = 0;
  double inkWidth = 0;
  double inkHeight = 0;
};

struct FontMetrics {
  double ascent = 0;
  double descent = 0;
  double height = 0;
};

enum class LineCap { Butt, Round, Square };
enum class LineJoin { Miter, Round, Bevel };
enum class FontStyle { Regular = 0, Bold = 1, Italic = 2, BoldItalic = Bold | Italic };

// Vector drawing on a surface: what controls paint with and what the artwork is drawn with.
// A thin layer over cairo with a state stack (save/restore), translation and clipping.
class Painter {
 public:
  explicit Painter(cairo_t* cr) : cr_(cr) {}
  // Drawing on a picture of w x h device pixels: a line kept to one pixel stays on it.
  Painter(cairo_t* cr, Size devicePixels) : cr_(cr), pixels_(devicePixels) {}
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  void save();
  void restore();
  void translate(double dx, double dy);
  void rotate(double radians);
  void scale(double sx, double sy);
  void clipRect(double x, double y, double w, double h);
  void clip();  // to the current path
  // Clips to every device pixel the rectangle touches, each whole: a control owns its edge
  // pixels at any scale. As clipRect where the drawing is turned.
  void clipToPixels(double x, double y, double w, double h);
  // What may still be painted, as a rectangle in the current coordinates (rounded outward).
  Rect clipBounds();

  void setColor(Color c, double alpha = 1.0);
  void setLinearGradient(double x0, double y0, double x1, double y1,
                         std::initializer_list<GradientStop> stops);
  void setRadialGradient(double cx0, double cy0, double r0, double cx1, double cy1, double r1,
                         std::initializer_list<GradientStop> stops);
  void setAntialias(bool on);
  // Replace instead of blend: used to punch transparent pixels.
  void setOperatorSource(bool on);

  void newPath();
  void moveTo(double x, double y);
  void lineTo(double x, double y);
  void relLineTo(double dx, double dy);
  void curveTo(double x1, double y1, double x2, double y2, double x3, double y3);
  void arc(double cx, double cy, double r, double a0, double a1);
  void arcNegative(double cx, double cy, double r, double a0, double a1);
  void closePath();
  void rectangle(double x, double y, double w, double h);
  void roundedRect(double x, double y, double w, double h, double r);
  void ellipse(double cx, double cy, double rx, double ry);
  // A closed polygon through the points, as a new path.
  void polygon(std::initializer_list<PointF> pts);
  // A smooth closed curve through the points (Catmull-Rom as Bezier segments), as a new path.
  void closedSpline(const std::vector<PointF>& pts, double tension = 1.0);

  void fill();
  void fillPreserve();
  void stroke();
  void strokePreserve();
  void paint(double alpha = 1.0);
  void setLineWidth(double w);
  void setLineCap(LineCap c);
  void setLineJoin(LineJoin j);
  void setDash(std::initializer_list<double> dashes, double offset = 0);

  // Without antialiasing (setAntialias(false)) a rectangle's edges go to the nearest device
  // pixel edges and it keeps at least one device pixel each way, so a one-pixel line of the
  // layout is never lost at a scale below 1; at whole scales and positions nothing moves.
  void fillRect(double x, double y, double w, double h, Color c, double alpha = 1.0);
  void strokeRect(double x, double y, double w, double h, Color c, double width = 1.0);
  void line(double x0, double y0, double x1, double y1, Color c, double width = 1.0);

  // Text. Sizes are character heights in pixels. Positions are on the baseline.
  void setFont(std::string_view family, double pixelHeight, FontStyle style = FontStyle::Regular);
  void setFont(const TFont& f);
  TextExtents textExtents(std::string_view utf8);
  FontMetrics fontMetrics();
  void showText(double x, double baseline, std::string_view utf8);
  void textPath(double x, double baseline, std::string_view utf8);

  // Pictures at their own size, or scaled to a rectangle, shown keyed or opaque (see Picture).
  // Unless the drawing is turned, a picture lands on whole device pixels (its rectangle's edges
  // at the nearest ones, its pixels one to one), so its marks stay sharp at any scale.
  void drawPicture(const Picture& pic, double x, double y, Transparency shown);
  void drawPictureScaled(const Picture& pic, const Rect& dst, Transparency shown);

  cairo_t* native() const { return cr_; }

  // Paths through points worked out at run time, each as a new path.
  void polygon(const std::vector<PointF>& pts);
  // A smooth open curve through the points, ends included: closedSpline's curve at tension 1.
  void openSpline(const std::vector<PointF>& pts);

 private:
  // The rectangle in device pixels, edges at the nearest ones, or false where the drawing is
  // turned. `keepOne`: at least one pixel each way, the one under the rectangle's middle.
  bool devicePixels(double x, double y, double w, double h, bool keepOne, double out[4]) const;
  // The same, back in user space.
  bool snapped(double& x, double& y, double& w, double& h, bool keepOne) const;
  void fillSnapped(double x, double y, double w, double h);
  void drawSurface(cairo_surface_t* s, double x, double y, double w, double h);

  cairo_t* cr_;
  Size pixels_{};  // the picture's device pixels, when drawing on one
};

}  // namespace ui
