// SPDX-License-Identifier: GPL-3.0-or-later
// The program icon: a bevelled yellow 7 with a globe at its foot and a lightning bolt striking
// the globe. Drawn in a 32 x 32 design space in the colours of the classic 16-colour palette,
// scaled to whatever size the desktop asks for.
#include "art/program_icon.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "ui/painter.h"

namespace art {

namespace {

using std::numbers::pi;

constexpr ui::Color kBlack = 0x000000;
constexpr ui::Color kDarkRed = 0x800000;
constexpr ui::Color kGreen = 0x008000;
constexpr ui::Color kOlive = 0x808000;
constexpr ui::Color kNavy = 0x000080;
constexpr ui::Color kTeal = 0x008080;
constexpr ui::Color kGrey = 0x808080;
constexpr ui::Color kSilver = 0xC0C0C0;
constexpr ui::Color kLime = 0x00FF00;
constexpr ui::Color kYellow = 0xFFFF00;
constexpr ui::Color kWhite = 0xFFFFFF;
constexpr ui::Color kHighlight = 0xE4E4E4;  // the top bevel, lighter than the left one

using ui::PointF;

// The polygon moved inwards by d along every edge (corners where the moved edges meet).
std::vector<PointF> inset(const std::vector<PointF>& pts, double d) {
  const std::size_t n = pts.size();
  double area = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const PointF& a = pts[i];
    const PointF& b = pts[(i + 1) % n];
    area += a.x * b.y - b.x * a.y;
  }
  const double side = area > 0 ? 1 : -1;  // which hand is inside
  struct Edge {
    PointF p, dir;
  };
  std::vector<Edge> edges;
  for (std::size_t i = 0; i < n; ++i) {
    const PointF& a = pts[i];
    const PointF& b = pts[(i + 1) % n];
    const double len = std::hypot(b.x - a.x, b.y - a.y);
    const PointF dir{(b.x - a.x) / len, (b.y - a.y) / len};
    const PointF in{-dir.y * side, dir.x * side};
    edges.push_back({{a.x + in.x * d, a.y + in.y * d}, dir});
  }
  std::vector<PointF> out;
  for (std::size_t i = 0; i < n; ++i) {
    const Edge& e0 = edges[(i + n - 1) % n];
    const Edge& e1 = edges[i];
    const double den = e0.dir.x * e1.dir.y - e0.dir.y * e1.dir.x;
    const double t = ((e1.p.x - e0.p.x) * e1.dir.y - (e1.p.y - e0.p.y) * e1.dir.x) / den;
    out.push_back({e0.p.x + e0.dir.x * t, e0.p.y + e0.dir.y * t});
  }
  return out;
}

// The 7, a facet per edge lit from the upper left.
void numeral(ui::Painter& p, double line) {
  // The top left corner is chamfered: a bevel of its own, and at 16 pixels it keeps the
  // corner pixel clear.
  const std::vector<PointF> outer = {{1.5, 4.2}, {3.7, 2},  {21.5, 2},   {21.5, 8},
                                     {12.8, 30}, {5.2, 30}, {13.2, 9.2}, {1.5, 9.2}};
  const std::vector<PointF> face = inset(outer, 1.9);
  const std::size_t n = outer.size();
  for (std::size_t i = 0; i < n; ++i) {
    const PointF& a = outer[i];
    const PointF& b = outer[(i + 1) % n];
    // Outward normal of a clockwise (on screen) outline.
    const double nx = b.y - a.y, ny = -(b.x - a.x);
    ui::Color c;
    if (std::abs(ny) >= std::abs(nx))
      c = ny < 0 ? kHighlight : kOlive;  // upper bevels catch the light, lower ones are in shade
    else
      c = nx < 0 ? kSilver : kDarkRed;
    p.newPath();
    p.moveTo(a.x, a.y);
    p.lineTo(b.x, b.y);
    p.lineTo(face[(i + 1) % n].x, face[(i + 1) % n].y);
    p.lineTo(face[i].x, face[i].y);
    p.closePath();
    p.setColor(c);
    p.fillPreserve();
    p.setLineWidth(0.15);  // closes the hairline seams between facets
    p.stroke();
  }
  // A silver sheen along the top of the face, yellow below.
  p.polygon(face);
  p.setLinearGradient(0, 3, 0, 12, {{0, 0xFFFFC0}, {0.45, kYellow}, {1, kYellow}});
  p.fill();
  p.polygon(outer);
  p.setColor(kBlack);
  p.setLineWidth(line);
  p.setLineJoin(ui::LineJoin::Miter);
  p.stroke();
}

void globe(ui::Painter& p, double line) {
  constexpr double cx = 23.2, cy = 23.2, r = 8.2;
  p.save();
  p.newPath();
  p.arc(cx, cy, r, 0, 2 * pi);
  p.clip();
  // Sea: grey where the light falls, teal towards the far side.
  p.setRadialGradient(cx - 3, cy - 3, 0.5, cx, cy, r, {{0, 0xA8B8B8}, {0.45, kGrey}, {1, kTeal}});
  p.paint();
  // Land: two stylised continents, lit like the sea.
  p.setRadialGradient(cx - 3, cy - 3, 0.5, cx, cy, r, {{0, kLime}, {0.55, kGreen}, {1, kGreen}});
  p.closedSpline({{17.5, 17},
                  {20.5, 15.6},
                  {23.5, 16.6},
                  {22.6, 19.2},
                  {24.2, 21.4},
                  {22.2, 24.8},
                  {20.4, 29.4},
                  {18.8, 28.6},
                  {19.2, 24.6},
                  {16.4, 22.2},
                  {16, 19}});
  p.fill();
  p.closedSpline({{25.8, 19.4},
                  {29.6, 18.6},
                  {31.6, 22.4},
                  {30.2, 26.4},
                  {27.4, 29.6},
                  {26.2, 26.2},
                  {27.2, 23.6},
                  {25.6, 22}});
  p.fill();
  // The shine of a ball.
  p.setRadialGradient(cx - 3.4, cy - 3.8, 0, cx - 3.4, cy - 3.8, 3.2,
                      {{0, kWhite, 0.95}, {0.5, kWhite, 0.55}, {1, kWhite, 0}});
  p.ellipse(cx - 3.4, cy - 3.8, 3.2, 2.4);
  p.fill();
  p.restore();
  p.newPath();
  p.arc(cx, cy, r, 0, 2 * pi);
  p.setColor(kNavy);
  p.setLineWidth(line * 1.4);
  p.stroke();
}

void lightning(ui::Painter& p, double line) {
  // Its top end keeps clear of the corner pixel, so the icon's corners stay transparent.
  const std::vector<PointF> bolt = {{29, 2.2},    {25.2, 7.4},  {28.6, 8},  {21.2, 18},
                                    {23.4, 11.2}, {20.4, 10.6}, {23.6, 2.2}};
  p.polygon(bolt);
  p.setColor(kYellow);
  p.fillPreserve();
  p.setColor(kBlack);
  p.setLineWidth(line);
  p.setLineJoin(ui::LineJoin::Round);  // a mitre at the top end would reach the corner
  p.stroke();
}

}  // namespace

ui::Picture programIcon(int size) {
  return ui::Picture::draw(size, size, [size](ui::Painter& p) {
    const double k = size / 32.0;
    p.scale(k, k);
    // Outlines stay about one device pixel at small sizes and grow slowly at large ones.
    const double line = std::max(0.75, 0.8 / k);
    numeral(p, line);
    globe(p, line);
    lightning(p, line);
  });
}

}  // namespace art
