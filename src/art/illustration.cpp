// SPDX-License-Identifier: GPL-3.0-or-later
// Image1: the title page's cartoon. Two pirates roll barrels up a plank from the pier onto
// their ship: the inclined plane of the work, as a twelve-year-old would like to meet it.
// Flat bright colours with dark outlines; everything is drawn back to front.
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <tuple>
#include <utility>
#include <vector>

#include "art/title_art.h"
#include "ui/painter.h"

namespace art {

namespace {

using std::numbers::pi;

using ui::Color;
using ui::Painter;
using ui::PointF;

constexpr int kWidth = 276;
constexpr int kHeight = 176;

constexpr Color kInk = 0x2A1C14;  // outlines: a warm near-black
constexpr double kLine = 1.1;

constexpr Color kSky = 0xFFFFFF;
constexpr Color kHillFar = 0xB4C6AE;
constexpr Color kHillNear = 0x8FAA88;
constexpr Color kHillLine = 0x5F7A58;
constexpr Color kSea = 0xAEDCF2;
constexpr Color kSeaDeep = 0x8CCBEA;
constexpr Color kPlank = 0xD3C4AC;
constexpr Color kPlankAlt = 0xC8B79D;
constexpr Color kPlankSeam = 0x8E7C64;
constexpr Color kRampTop = 0x5D6068;
constexpr Color kRampSide = 0x3E4047;
constexpr Color kRampLight = 0x7D818A;
constexpr Color kHull = 0x9A5A2C;
constexpr Color kHullDark = 0x6E3B1A;
constexpr Color kHullLight = 0xB8703C;
constexpr Color kRail = 0x7A4422;
constexpr Color kAnchor = 0x9EA4AA;
constexpr Color kPost = 0x8A5A32;
constexpr Color kPostTop = 0xB07A4A;
constexpr Color kChain = 0x8C9298;
constexpr Color kStave = 0xF2B632;
constexpr Color kStaveShade = 0xD8951C;
constexpr Color kStaveLight = 0xFFD66A;
constexpr Color kHoop = 0x7A4A22;
constexpr Color kSkin = 0xF7C49C;
constexpr Color kSkinShade = 0xE3A47A;
constexpr Color kCheek = 0xF2A08A;
constexpr Color kPinkScarf = 0xFF6FAE;
constexpr Color kPinkScarfDark = 0xD94A8A;
constexpr Color kJerkin = 0x3DB54A;
constexpr Color kJerkinDark = 0x24863A;
constexpr Color kSash = 0x8E3FB8;
constexpr Color kSashDark = 0x6A2A8E;
constexpr Color kTrousers = 0x2F6FD8;
constexpr Color kTrousersDark = 0x2355A8;
constexpr Color kBoot = 0x1E1E22;
constexpr Color kBlade = 0xDCE2E8;
constexpr Color kGold = 0xF4C020;
constexpr Color kPipe = 0x6B3B1E;
constexpr Color kSmoke = 0xDADADA;
constexpr Color kBeard = 0x3A2618;
constexpr Color kBlueScarf = 0x2F7FEA;
constexpr Color kBlueScarfDark = 0x1E5CB4;
constexpr Color kStripeBlue = 0x2F6FD8;
constexpr Color kStripeRed = 0xE8393A;
constexpr Color kMagenta = 0xD62A9C;
constexpr Color kMagentaDark = 0xA61E78;
constexpr Color kShoe = 0x5A3420;
constexpr Color kFlag = 0x202024;
constexpr Color kWhite = 0xFFFFFF;

// --- small drawing helpers ------------------------------------------------------------------

void outlined(Painter& p, Color fill, double line = kLine) {
  p.setColor(fill);
  p.fillPreserve();
  p.setColor(kInk);
  p.setLineWidth(line);
  p.stroke();
}

// A smooth closed shape through the points, filled and outlined.
void outlinedSpline(Painter& p, const std::vector<PointF>& pts, double tension, Color fill,
                    double line = kLine) {
  p.closedSpline(pts, tension);
  outlined(p, fill, line);
}

void rotatedEllipse(Painter& p, double cx, double cy, double rx, double ry, double angle) {
  p.save();
  p.translate(cx, cy);
  p.rotate(angle);
  p.ellipse(0, 0, rx, ry);
  p.restore();
}

// A limb: a thick round-capped stroke with an outline, like a sausage of colour.
void limb(Painter& p, const std::vector<PointF>& pts, double width, Color fill) {
  p.setLineCap(ui::LineCap::Round);
  p.setLineJoin(ui::LineJoin::Round);
  p.openSpline(pts);
  p.setColor(kInk);
  p.setLineWidth(width + 2 * kLine);
  p.strokePreserve();
  p.setColor(fill);
  p.setLineWidth(width);
  p.stroke();
}

void dot(Painter& p, double x, double y, double r, Color c) {
  p.newPath();
  p.ellipse(x, y, r, r);
  p.setColor(c);
  p.fill();
}

// A round piece with a rim of ink: a hand, an ear, a button.
void rimmedDot(Painter& p, double x, double y, double r, double inner, Color fill) {
  dot(p, x, y, r, kInk);
  dot(p, x, y, inner, fill);
}

// An arm ending in a round hand at `hand`: r its radius, inner that of the skin inside the rim.
void arm(Painter& p, const std::vector<PointF>& pts, double width, PointF hand, double r, double inner,
         Color skin) {
  limb(p, pts, width, skin);
  rimmedDot(p, hand.x, hand.y, r, inner, skin);
}

// A leg and the boot at its foot (its sole drawn at tension 0.9, like all the boots).
void leg(Painter& p, const std::vector<PointF>& pts, double width, Color trousers,
         const std::vector<PointF>& boot, Color bootColor) {
  limb(p, pts, width, trousers);
  outlinedSpline(p, boot, 0.9, bootColor);
}

// Straight strokes as one path, so that where they cross the ink is laid once.
void strokes(Painter& p, std::initializer_list<std::pair<PointF, PointF>> segments, Color c, double width) {
  p.setColor(c);
  p.setLineWidth(width);
  p.newPath();
  for (const auto& [from, to] : segments) {
    p.moveTo(from.x, from.y);
    p.lineTo(to.x, to.y);
  }
  p.stroke();
}

// --- the scene ------------------------------------------------------------------------------

void background(Painter& p) {
  p.fillRect(0, 0, kWidth, kHeight, kSky);

  // The sea, a little deeper in colour towards the pier.
  p.setLinearGradient(0, 92, 0, 142, {{0, kSea}, {1, kSeaDeep}});
  p.rectangle(0, 92, kWidth, 52);
  p.fill();
  p.setColor(kWhite);
  p.setLineWidth(1);
  p.setLineCap(ui::LineCap::Round);
  for (auto [x, y] : {std::pair{150.0, 100.0},
                      {172.0, 108.0},
                      {130.0, 114.0},
                      {160.0, 122.0},
                      {186.0, 97.0},
                      {118.0, 128.0},
                      {178.0, 131.0}}) {
    p.newPath();
    p.moveTo(x, y);
    p.curveTo(x + 2, y - 1.5, x + 4, y - 1.5, x + 6, y);
    p.moveTo(x + 6, y);
    p.curveTo(x + 8, y - 1.5, x + 10, y - 1.5, x + 12, y);
    p.stroke();
  }
  p.line(0, 92, kWidth, 92, 0x7FB8D8, 1);  // the horizon

  // Hills along the left, the far range paler.
  outlinedSpline(p, {{-20, 130}, {-8, 72}, {22, 58}, {52, 64}, {80, 80}, {110, 90}, {140, 98}, {150, 130}},
                 1.0, kHillFar, 0.9);
  outlinedSpline(p, {{-20, 140}, {-6, 96}, {28, 84}, {62, 90}, {96, 104}, {124, 112}, {130, 140}}, 1.0,
                 kHillNear, 0.9);
  // A few tufts of grass on the near hill.
  p.setColor(kHillLine);
  p.setLineWidth(0.8);
  for (auto [x, y] : {std::pair{20.0, 98.0}, {44.0, 95.0}, {70.0, 103.0}, {10.0, 112.0}, {90.0, 112.0}}) {
    p.newPath();
    p.moveTo(x - 2, y + 1);
    p.lineTo(x, y - 2);
    p.lineTo(x + 2, y + 1);
    p.stroke();
  }

  // Two fair-weather clouds, white on the white sky, told only by their edges.
  for (auto [x, y, k] : {std::tuple{62.0, 40.0, 1.0}, {178.0, 16.0, 0.8}}) {
    p.closedSpline({{x - 16 * k, y + 4 * k},
                    {x - 12 * k, y - 3 * k},
                    {x - 4 * k, y - 6 * k},
                    {x + 4 * k, y - 8 * k},
                    {x + 12 * k, y - 4 * k},
                    {x + 18 * k, y + 1 * k},
                    {x + 14 * k, y + 5 * k},
                    {x, y + 6 * k}},
                   1.0);
    p.setColor(kWhite);
    p.fillPreserve();
    p.setColor(0xB8D2E6);
    p.setLineWidth(1);
    p.stroke();
  }

  // Gulls.
  p.setColor(0x5A5A60);
  p.setLineWidth(1);
  for (auto [x, y, s] : {std::tuple{40.0, 22.0, 1.0}, {58.0, 30.0, 0.8}, {86.0, 16.0, 0.9}}) {
    p.newPath();
    p.moveTo(x - 4 * s, y);
    p.curveTo(x - 3 * s, y - 2.5 * s, x - 1 * s, y - 2.5 * s, x, y);
    p.curveTo(x + 1 * s, y - 2.5 * s, x + 3 * s, y - 2.5 * s, x + 4 * s, y);
    p.stroke();
  }
}

// The bow's outline, from the rail down to the water.
constexpr PointF kBow[4] = {{200, 36}, {194, 62}, {196, 100}, {208, 150}};

// Where the bow's outline crosses row y.
double bowEdgeX(double y) {
  double lo = 0, hi = 1;
  auto at = [](double t, int c) {
    const double u = 1 - t;
    const auto v = [&](const PointF& q) { return c == 0 ? q.x : q.y; };
    return u * u * u * v(kBow[0]) + 3 * u * u * t * v(kBow[1]) + 3 * u * t * t * v(kBow[2]) +
           t * t * t * v(kBow[3]);
  };
  for (int i = 0; i < 24; ++i) {
    const double mid = (lo + hi) / 2;
    (at(mid, 1) < y ? lo : hi) = mid;
  }
  return at(lo, 0);
}

void ship(Painter& p) {
  // Mast, yard and a furled sail above the deck, and the flag every pirate ship needs.
  p.newPath();
  p.rectangle(255, -2, 6, 40);
  outlined(p, kHullDark);
  p.newPath();
  p.rectangle(236, 8, 40, 4);
  outlined(p, kHullDark);
  outlinedSpline(p, {{236, 12}, {256, 15}, {276, 12}, {276, 18}, {256, 21}, {238, 17}}, 0.8, 0xF2EAD6);
  // Rigging down to the rail.
  strokes(p, {{{256, 2}, {214, 34}}, {{256, 14}, {228, 33}}}, kInk, 0.7);
  // Jolly Roger, flying from the mast top.
  outlinedSpline(p, {{255, 0.5}, {244, -0.5}, {232, 1.5}, {233, 12}, {244, 10}, {255, 12}}, 0.6, kFlag, 0.8);
  p.newPath();
  p.ellipse(243.5, 5, 3.2, 2.8);
  p.setColor(kWhite);
  p.fill();
  dot(p, 242.3, 4.8, 0.8, kFlag);
  dot(p, 244.8, 4.8, 0.8, kFlag);
  strokes(p, {{{239.5, 7.5}, {247.5, 10}}, {{247.5, 7.5}, {239.5, 10}}}, kWhite, 1);

  // Hull, bow towards the pier, running off the right edge.
  p.newPath();
  p.moveTo(kBow[0].x, kBow[0].y);
  p.curveTo(kBow[1].x, kBow[1].y, kBow[2].x, kBow[2].y, kBow[3].x, kBow[3].y);
  p.lineTo(280, 150);
  p.lineTo(280, 28);
  p.closePath();
  p.setLinearGradient(196, 0, 276, 0, {{0, kHullLight}, {0.25, kHull}, {1, kHull}});
  p.fillPreserve();
  p.setColor(kInk);
  p.setLineWidth(kLine);
  p.stroke();

  // Planking: strakes following the sheer, from the bow's edge to the picture's, and butt
  // joints staggered from strake to strake. One path, one stroke.
  p.newPath();
  for (int i = 1; i < 13; ++i) {
    const double y = 36 + i * 9.0;
    const double x0 = bowEdgeX(y + 1.6) + 0.4;
    p.moveTo(x0, y + 2 - (x0 - 190) * 0.067);
    p.curveTo(220, y, 250, y - 3, 280, y - 7);
  }
  for (int i = 1; i < 12; ++i) {
    const double y = 36 + i * 9.0;
    for (double x = 206 + (i * 29) % 44; x < 276; x += 44) {
      const double sheer = (x - 206) * 0.1;
      p.moveTo(x, y - 0.8 - sheer);
      p.lineTo(x, y + 8.2 - sheer);
    }
  }
  p.setColor(kHullDark);
  p.setLineWidth(0.9);
  p.stroke();

  // Rail: a heavy wale along the top with a cap rail.
  p.newPath();
  p.moveTo(199, 33);
  p.curveTo(230, 31, 255, 28, 280, 25);
  p.lineTo(280, 32);
  p.curveTo(255, 35, 230, 38, 200.5, 40);
  p.closePath();
  outlined(p, kRail);
  p.line(200, 34.5, 280, 27, kHullLight, 0.8);

  // Anchor emblem near the top of the hull.
  p.save();
  p.translate(243, 58);
  p.setLineCap(ui::LineCap::Round);
  auto anchorPath = [&] {
    p.newPath();
    p.moveTo(0, -9);
    p.lineTo(0, 8);
    p.moveTo(-5, -5);
    p.lineTo(5, -5);
    p.moveTo(-8, 2);
    p.curveTo(-7, 8, -3, 10, 0, 10);
    p.curveTo(3, 10, 7, 8, 8, 2);
  };
  anchorPath();
  p.setColor(kInk);
  p.setLineWidth(4.2);
  p.stroke();
  p.newPath();
  p.ellipse(0, -11, 3, 3);
  p.setLineWidth(4.2);
  p.stroke();
  anchorPath();
  p.setColor(kAnchor);
  p.setLineWidth(2.2);
  p.stroke();
  p.newPath();
  p.ellipse(0, -11, 3, 3);
  p.stroke();
  p.polygon({{-10, 0}, {-6.5, 3.5}, {-9, 4.5}});
  outlined(p, kAnchor, 0.8);
  p.polygon({{10, 0}, {6.5, 3.5}, {9, 4.5}});
  outlined(p, kAnchor, 0.8);
  p.restore();

  // Portholes with brass rims.
  for (auto [x, y] : {std::pair{236.0, 94.0}, {262.0, 90.0}}) {
    p.newPath();
    p.ellipse(x, y, 5.2, 5.2);
    outlined(p, kGold);
    p.newPath();
    p.ellipse(x, y, 3.4, 3.4);
    p.setLinearGradient(x - 3, y - 3, x + 3, y + 3, {{0, 0x9FD4F0}, {1, 0x2E5A8A}});
    p.fillPreserve();
    p.setColor(kInk);
    p.setLineWidth(0.8);
    p.stroke();
    dot(p, x - 1.2, y - 1.2, 0.9, kWhite);
  }

  // Hawse hole the chain comes out of.
  p.newPath();
  p.ellipse(212, 104, 3.4, 3);
  outlined(p, 0x3A2010);
}

void pier(Painter& p) {
  // The deck, boards across, closer together towards the far edge.
  const double rows[] = {140, 144.2, 149, 154.6, 161, 168.4, 177};
  for (int i = 0; i + 1 < 7; ++i) {
    p.fillRect(0, rows[i], kWidth, rows[i + 1] - rows[i], i % 2 ? kPlankAlt : kPlank);
  }
  p.setColor(kPlankSeam);
  for (int i = 1; i + 1 < 7; ++i) {
    p.line(0, rows[i], kWidth, rows[i], kPlankSeam, 0.6 + i * 0.12);
  }
  // Board ends, staggered from row to row and wider apart nearer the viewer.
  for (int i = 0; i + 1 < 7; ++i) {
    const double spacing = 40 + i * 14;
    const double offset = (i % 2) * spacing / 2 + i * 7;
    for (double x = offset; x < kWidth; x += spacing) p.line(x, rows[i], x, rows[i + 1], kPlankSeam, 0.8);
  }
  // The far edge: a beam with the tops of its piles.
  p.fillRect(0, 138.5, kWidth, 2.4, 0x9C8A70);
  p.line(0, 138.5, kWidth, 138.5, kInk, 1);
  for (double x = 6; x < kWidth; x += 34) {
    p.newPath();
    p.rectangle(x, 133.5, 6, 6);
    outlined(p, 0xA89478, 0.9);
    p.newPath();
    p.ellipse(x + 3, 133.5, 3, 1.2);
    outlined(p, 0xC4B294, 0.8);
  }
}

// The mooring post on the pier and the chain that ties the ship to it.
void mooring(Painter& p) {
  // Post.
  p.newPath();
  p.moveTo(180, 134);
  p.lineTo(180, 156);
  p.curveTo(180, 159, 194, 159, 194, 156);
  p.lineTo(194, 134);
  p.closePath();
  p.setLinearGradient(180, 0, 194, 0, {{0, kPostTop}, {0.35, kPost}, {1, 0x6A4022}});
  p.fillPreserve();
  p.setColor(kInk);
  p.setLineWidth(kLine);
  p.stroke();
  p.newPath();
  p.ellipse(187, 134, 7, 2.6);
  outlined(p, kPostTop);
  p.line(183, 140, 183, 152, 0x6A4022, 0.7);

  // Chain: links along a sagging curve from the hawse hole to the post.
  const PointF a{212, 105}, b{188, 138};
  const int links = 9;
  for (int i = 0; i <= links; ++i) {
    const double t = double(i) / links;
    const double x = a.x + (b.x - a.x) * t;
    const double y = a.y + (b.y - a.y) * t + std::sin(t * pi) * 6;
    const double ang = std::atan2(b.y - a.y + std::cos(t * pi) * 6 * pi, b.x - a.x);
    p.newPath();
    if (i % 2 == 0)
      rotatedEllipse(p, x, y, 2.6, 1.5, ang);
    else
      rotatedEllipse(p, x, y, 2.6, 0.7, ang);
    p.setColor(kInk);
    p.setLineWidth(2.1);
    p.strokePreserve();
    p.setColor(kChain);
    p.setLineWidth(1.0);
    p.stroke();
  }
  // The chain's loop round the post.
  p.newPath();
  p.ellipse(187, 137.5, 7.6, 2.4);
  p.setColor(kInk);
  p.setLineWidth(2.2);
  p.stroke();
  p.newPath();
  p.ellipse(187, 137.5, 7.6, 2.4);
  p.setColor(kChain);
  p.setLineWidth(1.0);
  p.stroke();
}

// A crab on the pier, out to watch the work.
void crab(Painter& p, double x, double y) {
  p.setLineCap(ui::LineCap::Round);
  // Legs.
  p.setColor(kInk);
  p.setLineWidth(1.0);
  p.newPath();
  for (int side : {-1, 1})
    for (int i = 0; i < 3; ++i) {
      p.moveTo(x + side * 3, y + 0.5 + i * 0.9);
      p.lineTo(x + side * (6.5 + i * 0.6), y + 2.5 + i * 1.1);
    }
  p.stroke();
  // Claws raised.
  for (int side : {-1, 1}) {
    limb(p, {{x + side * 3.5, y - 0.5}, {x + side * 6.5, y - 3.5}}, 1.1, 0xE8503A);
    p.newPath();
    p.ellipse(x + side * 7.2, y - 5, 2.1, 1.7);
    outlined(p, 0xE8503A, 0.8);
    p.line(x + side * 7.2, y - 5, x + side * 9.4, y - 5.6, kInk, 0.7);
  }
  p.newPath();
  p.ellipse(x, y, 4.6, 3.2);
  outlined(p, 0xE8503A, 0.9);
  // Eyes on stalks.
  p.line(x - 1.4, y - 2.5, x - 1.8, y - 5, kInk, 0.7);
  p.line(x + 1.4, y - 2.5, x + 1.8, y - 5, kInk, 0.7);
  dot(p, x - 1.8, y - 5.4, 1.1, kWhite);
  dot(p, x + 1.8, y - 5.4, 1.1, kWhite);
  dot(p, x - 1.6, y - 5.4, 0.55, kInk);
  dot(p, x + 2.0, y - 5.4, 0.55, kInk);
  p.newPath();
  p.moveTo(x - 1.5, y + 0.6);
  p.curveTo(x - 0.5, y + 1.6, x + 0.5, y + 1.6, x + 1.5, y + 0.6);
  p.setColor(kInk);
  p.setLineWidth(0.6);
  p.stroke();
}

// The plank from the pier up to the ship's rail.
constexpr PointF kRampFoot{10, 162};
constexpr PointF kRampHead{226, 37};
constexpr double kRampThickness = 6;

PointF alongRamp(double s, double lift = 0) {
  const double dx = kRampHead.x - kRampFoot.x, dy = kRampHead.y - kRampFoot.y;
  const double len = std::hypot(dx, dy);
  const double ux = dx / len, uy = dy / len;
  // Normal pointing up, away from the plank.
  return {kRampFoot.x + ux * s + uy * lift, kRampFoot.y + uy * s - ux * lift};
}

// How far back the plank's top runs, on screen: it is about as wide as a barrel is long.
constexpr PointF kRampDepth{-11, -7.5};

void ramp(Painter& p) {
  const PointF a = kRampFoot, b = kRampHead;
  const double len = std::hypot(b.x - a.x, b.y - a.y);
  const PointF aw{a.x + kRampDepth.x, a.y + kRampDepth.y}, bw{b.x + kRampDepth.x, b.y + kRampDepth.y};
  const PointF a2 = alongRamp(0, -kRampThickness), b2 = alongRamp(len, -kRampThickness);
  // Top, lit from above, with its boards.
  p.polygon({a, b, bw, aw});
  p.setLinearGradient(a.x, a.y, aw.x, aw.y, {{0, kRampLight}, {1, kRampTop}});
  p.fillPreserve();
  p.setColor(kInk);
  p.setLineWidth(kLine);
  p.stroke();
  p.setColor(0x4A4D54);
  p.setLineWidth(0.6);
  for (double f : {0.34, 0.67}) {
    p.newPath();
    p.moveTo(a.x + kRampDepth.x * f, a.y + kRampDepth.y * f);
    p.lineTo(b.x + kRampDepth.x * f, b.y + kRampDepth.y * f);
    p.stroke();
  }
  // Cleats across the top, so boots do not slip.
  for (double s = 22; s < len - 10; s += 30) {
    const PointF c = alongRamp(s);
    p.newPath();
    p.moveTo(c.x, c.y);
    p.lineTo(c.x + kRampDepth.x, c.y + kRampDepth.y);
    p.setColor(kInk);
    p.setLineWidth(2.4);
    p.strokePreserve();
    p.setColor(0x8A8E96);
    p.setLineWidth(1.0);
    p.stroke();
  }
  // The front edge, in shade.
  p.polygon({a, b, b2, a2});
  outlined(p, kRampSide);
  for (double s = 14; s < len - 6; s += 26) {
    const PointF n = alongRamp(s, -kRampThickness / 2);
    dot(p, n.x, n.y, 0.7, 0x9AA0A8);
  }
}

// A barrel lying on its side, its lid towards the viewer and its body running back along
// `depth`. `at` is the lid's centre, r its radius.
void barrel(Painter& p, PointF at, double r, PointF depth, double spin) {
  const double lidRx = r * 0.46;  // the lid seen at a slant
  const double axis = std::atan2(depth.y, depth.x);
  const PointF back{at.x + depth.x, at.y + depth.y};
  const double bulge = 1.1;
  // Perpendicular to the axis, on screen.
  const double px = -std::sin(axis), py = std::cos(axis);
  const double mx = (at.x + back.x) / 2, my = (at.y + back.y) / 2;

  // Body: the two tangents between the lids, bulging, and the far lid's back half.
  auto bodyPath = [&] {
    p.newPath();
    p.moveTo(at.x + px * r, at.y + py * r);
    p.curveTo(mx + px * r * bulge - depth.x * 0.2, my + py * r * bulge - depth.y * 0.2,
              mx + px * r * bulge + depth.x * 0.2, my + py * r * bulge + depth.y * 0.2, back.x + px * r,
              back.y + py * r);
    p.save();
    p.translate(back.x, back.y);
    p.rotate(axis);
    p.scale(lidRx, r);
    p.arcNegative(0, 0, 1, pi / 2, -pi / 2);
    p.restore();
    p.curveTo(mx - px * r * bulge + depth.x * 0.2, my - py * r * bulge + depth.y * 0.2,
              mx - px * r * bulge - depth.x * 0.2, my - py * r * bulge - depth.y * 0.2, at.x - px * r,
              at.y - py * r);
    p.closePath();
  };
  bodyPath();
  p.setLinearGradient(at.x - px * r, at.y - py * r, at.x + px * r, at.y + py * r,
                      {{0, kStaveLight}, {0.35, kStave}, {1, kStaveShade}});
  p.fillPreserve();
  p.setColor(kInk);
  p.setLineWidth(kLine);
  p.stroke();

  // Staves along the body.
  p.newPath();
  for (double f : {-0.62, -0.2, 0.22, 0.64}) {
    p.moveTo(at.x + px * r * f, at.y + py * r * f);
    p.curveTo(mx + px * r * f * bulge - depth.x * 0.2, my + py * r * f * bulge - depth.y * 0.2,
              mx + px * r * f * bulge + depth.x * 0.2, my + py * r * f * bulge + depth.y * 0.2,
              back.x + px * r * f, back.y + py * r * f);
  }
  p.setColor(0xB9781A);
  p.setLineWidth(0.7);
  p.stroke();
  // Hoops: the near halves of rings round the body, standing a little proud of the staves.
  p.newPath();
  for (double t : {0.2, 0.8}) {
    const double s = 1 + (bulge - 1) * 1.6 * t * (1 - t) * 2;
    p.save();
    p.translate(at.x + depth.x * t, at.y + depth.y * t);
    p.rotate(axis);
    p.scale(lidRx * s, r * s);
    p.moveTo(0, 1);
    p.arcNegative(0, 0, 1, pi / 2, -pi / 2);
    p.restore();
  }
  p.setLineCap(ui::LineCap::Butt);
  p.setColor(kInk);
  p.setLineWidth(3.2);
  p.strokePreserve();
  p.setColor(kHoop);
  p.setLineWidth(1.8);
  p.stroke();

  // The lid: boards, a chime hoop round it and a bung.
  p.newPath();
  rotatedEllipse(p, at.x, at.y, lidRx, r, axis);
  outlined(p, kStave);
  // Boards across the lid, each chord ending on the rim.
  p.save();
  p.translate(at.x, at.y);
  p.rotate(axis);
  p.scale(lidRx / r, 1);
  p.rotate(spin);
  p.newPath();
  for (double f : {-0.5, 0.0, 0.5}) {
    const double half = r * std::sqrt(1 - f * f) - 0.6;
    p.moveTo(-half, r * f);
    p.lineTo(half, r * f);
  }
  p.restore();
  p.setColor(0xC98A1E);
  p.setLineWidth(0.8);
  p.stroke();
  p.newPath();
  rotatedEllipse(p, at.x, at.y, lidRx * 0.8, r * 0.8, axis);
  p.setColor(kHoop);
  p.setLineWidth(1.6);
  p.stroke();
  p.newPath();
  rotatedEllipse(p, at.x, at.y, lidRx, r, axis);
  p.setColor(kInk);
  p.setLineWidth(kLine);
  p.stroke();
}

// The big bald pirate: pink scarf, pipe, green jerkin, purple sash with a sabre, blue trousers
// and black boots, leaning into the big barrel near the top of the plank.
void bigPirate(Painter& p) {
  // Laid out a step lower down the plank, then moved up to meet his barrel.
  p.save();
  p.translate(7, -6);
  // Far arm, behind the body, reaching the barrel.
  arm(p, {{122, 56}, {134, 54.5}, {146, 52}}, 6.4, {148.2, 51.4}, 4.4, 3.3, kSkinShade);

  // Far leg: straight back, pushing off the plank.
  leg(p, {{104, 84}, {98, 96}, {93, 107}}, 8.5, kTrousersDark,
      {{86, 108}, {94, 104.5}, {99, 108}, {97, 113.5}, {88, 114.5}}, kBoot);

  // Near leg: bent at the knee, foot up the plank.
  leg(p, {{108, 80}, {118, 84}, {121, 95}}, 9.5, kTrousers,
      {{115, 96}, {122, 92.5}, {128, 95}, {127, 100.5}, {117, 101.5}}, kBoot);
  // Boot cuffs.
  rotatedEllipse(p, 121, 93.5, 5.5, 2.2, -0.3);
  outlined(p, 0x34343A, 0.9);
  rotatedEllipse(p, 94, 105, 5.2, 2.1, -0.55);
  outlined(p, 0x34343A, 0.9);

  // Body: a big round jerkin, tipped forward.
  outlinedSpline(p, {{98, 74}, {104, 56}, {118, 46}, {130, 49}, {133, 60}, {126, 76}, {112, 86}, {100, 84}},
                 1.0, kJerkin);
  // Bare chest showing at the open front, and the jerkin's edge.
  outlinedSpline(p, {{122, 50}, {129, 50}, {131, 58}, {127, 68}, {123, 62}}, 1.0, kSkin, 0.9);
  p.setColor(kJerkinDark);
  p.setLineWidth(0.9);
  p.openSpline({{104, 60}, {108, 70}, {106, 80}});
  p.stroke();
  dot(p, 121, 66, 0.9, kGold);
  dot(p, 118, 72, 0.9, kGold);

  // Sash round the middle, knotted at the back, with the sabre through it.
  outlinedSpline(p, {{97, 78}, {110, 72}, {126, 70}, {127, 76}, {112, 83}, {99, 85}}, 0.8, kSash);
  outlinedSpline(p, {{99, 80}, {92, 86}, {90, 93}, {94, 92}, {97, 87}}, 0.9, kSash, 0.9);
  outlinedSpline(p, {{101, 81}, {98, 90}, {101, 96}, {103, 92}, {103, 85}}, 0.9, kSashDark, 0.9);
  // Sabre: a cutlass through the sash, its broad curved blade hanging down the thigh.
  p.newPath();
  p.moveTo(108.6, 80.5);
  p.curveTo(106, 88, 101, 95, 92, 100.5);
  p.curveTo(97, 101.5, 103.5, 99, 107.5, 93.5);
  p.curveTo(110.5, 89, 112, 85, 112.6, 82);
  p.closePath();
  outlined(p, kBlade, 0.9);
  p.setColor(kWhite);
  p.setLineWidth(0.7);
  p.openSpline({{110.4, 83}, {107, 90.5}, {99, 98.6}});
  p.stroke();
  // Guard and grip.
  rotatedEllipse(p, 111, 80.5, 4.2, 1.5, -0.35);
  outlined(p, kGold, 0.8);
  limb(p, {{112, 79}, {114.5, 75}}, 2, 0x5A3018);
  rimmedDot(p, 115, 74.2, 1.8, 1.1, kGold);

  // Head, held up to see where the barrel goes: bald dome, pink scarf, big nose, black beard,
  // pipe.
  p.save();
  p.translate(-3, -2.5);
  // Ear with a gold ring.
  rimmedDot(p, 126, 43, 3.2, 2.3, kSkinShade);
  p.newPath();
  p.ellipse(125.5, 47.5, 1.8, 2.2);
  p.setColor(kGold);
  p.setLineWidth(1);
  p.stroke();
  // Face.
  outlinedSpline(p, {{124, 38}, {129, 30}, {138, 28}, {144, 33}, {145, 41}, {142, 48}, {134, 51}, {126, 48}},
                 1.0, kSkin);
  rimmedDot(p, 127.3, 43.2, 2.4, 1.5, kSkinShade);
  // Beard along the jaw.
  outlinedSpline(p, {{128, 45}, {134, 46}, {140, 46}, {145, 43}, {144, 49}, {138, 54}, {131, 53}, {127, 50}},
                 1.0, kBeard, 0.9);
  // A shiny bald dome above a pink scarf tied round the brow, knot and tails at the back.
  p.newPath();
  rotatedEllipse(p, 133, 30.5, 3.2, 1.4, -0.25);
  p.setColor(kWhite, 0.85);
  p.fill();
  outlinedSpline(
      p, {{123.5, 37}, {126, 32.5}, {135, 30.4}, {144, 31.6}, {145.6, 35.4}, {135, 34.6}, {127, 38.4}}, 1.0,
      kPinkScarf);
  outlinedSpline(p, {{124.5, 34.5}, {118.5, 31.5}, {113.5, 34.5}, {116.5, 36.5}, {121.5, 36.5}}, 0.9,
                 kPinkScarf, 0.9);
  outlinedSpline(p, {{123.5, 35.5}, {117.5, 39.5}, {114.5, 43.5}, {118.5, 42.5}, {123.5, 38.5}}, 0.9,
                 kPinkScarfDark, 0.9);
  dot(p, 131, 33.2, 0.8, kWhite);
  dot(p, 137.5, 32.4, 0.8, kWhite);
  dot(p, 142.5, 33.4, 0.7, kWhite);
  // Eye under a bushy brow, looking up the plank.
  p.newPath();
  p.ellipse(139.2, 37.3, 2.1, 2.4);
  outlined(p, kWhite, 0.8);
  dot(p, 140.1, 37.0, 1.1, kInk);
  limb(p, {{136.3, 33.8}, {139.5, 33.2}, {142.5, 34.3}}, 1.1, kBeard);
  // Nose.
  outlinedSpline(p, {{143, 37.5}, {147, 38.5}, {147.5, 42}, {144, 43}}, 1.0, kCheek, 0.9);
  // Pipe: stem from the mouth, bowl ahead of the nose, smoke drifting up and back.
  limb(p, {{143.5, 46}, {146.5, 45.6}, {149.5, 44.2}}, 1.4, kPipe);
  p.newPath();
  p.moveTo(147.6, 45.2);
  p.lineTo(147.4, 40.2);
  p.lineTo(152, 40.2);
  p.lineTo(151.6, 44.2);
  p.curveTo(151, 45.8, 148.4, 46, 147.6, 45.2);
  p.closePath();
  outlined(p, kPipe, 0.9);
  p.newPath();
  p.ellipse(149.7, 40.2, 2.3, 0.8);
  outlined(p, 0x3A1E0E, 0.7);
  for (auto [x, y, r] : {std::tuple{149.4, 35.4, 1.5}, {147.4, 30.2, 2.0}, {149.4, 24.0, 2.5}}) {
    p.newPath();
    p.ellipse(x, y, r, r * 0.85);
    p.setColor(kSmoke, 0.9);
    p.fillPreserve();
    p.setColor(0xA8A8A8);
    p.setLineWidth(0.6);
    p.stroke();
  }
  p.restore();

  // Near arm, bare and strong, hand flat on the barrel.
  arm(p, {{118, 58}, {132, 62}, {146, 59}}, 7.2, {149, 58.5}, 4.8, 3.7, kSkin);
  p.line(150.1, 56.6, 151.9, 57.6, kSkinShade, 0.6);
  p.line(150.3, 59.0, 152.1, 59.8, kSkinShade, 0.6);
  p.restore();
}

// The smaller pirate: blue scarf, red-and-blue striped shirt, magenta trousers, pushing the
// small barrel at the foot of the plank.
void smallPirate(Painter& p) {
  // Drawn a size smaller than he stands, then grown about his front foot.
  p.save();
  p.translate(24, 157);
  p.scale(1.1, 1.1);
  p.translate(-24, -157);
  // Far arm.
  arm(p, {{23, 124}, {29, 122}, {34, 121}}, 4.4, {35, 121}, 3.0, 2.2, kSkinShade);

  // Legs: back leg stretched to the pier, front leg bent on the plank's foot.
  leg(p, {{16, 140}, {10, 151}, {5, 160}}, 6, kMagentaDark,
      {{0, 160}, {6, 157.5}, {10, 160}, {9, 164}, {1, 164.5}}, kShoe);
  leg(p, {{19, 139}, {26, 145}, {25, 153}}, 6.5, kMagenta,
      {{20, 153.5}, {26, 151}, {31, 153}, {30, 157}, {21, 157.5}}, kShoe);

  // Striped shirt.
  auto torso = [&] {
    p.closedSpline({{11, 134}, {14, 122}, {22, 116}, {29, 120}, {28, 132}, {21, 142}, {13, 142}}, 1.0);
  };
  torso();
  outlined(p, kStripeBlue);
  p.save();
  torso();
  p.clip();
  p.setColor(kStripeRed);
  for (int i = 0; i < 6; ++i) {
    p.newPath();
    p.save();
    p.translate(20, 130);
    p.rotate(-0.5);
    p.rectangle(-20, -16 + i * 6, 40, 3);
    p.restore();
    p.fill();
  }
  p.restore();
  torso();
  p.setColor(kInk);
  p.setLineWidth(kLine);
  p.stroke();
  // Belt.
  limb(p, {{12.5, 138}, {18, 137.5}, {24.5, 135}}, 2.2, 0x4A2A16);
  dot(p, 20, 137, 1.2, kGold);

  // Head.
  outlinedSpline(p,
                 {{20, 112}, {23, 105}, {30, 103}, {35, 107}, {35.5, 113}, {32, 118}, {25, 119}, {20.5, 116}},
                 1.0, kSkin);
  // Ear.
  rimmedDot(p, 22.5, 112, 2.1, 1.4, kSkinShade);
  // Blue scarf with its knot at the back.
  outlinedSpline(p, {{19.5, 110}, {22, 104}, {29, 101}, {35, 104}, {36.5, 108}, {29, 106.5}, {22, 109.5}},
                 1.0, kBlueScarf);
  outlinedSpline(p, {{20.5, 107}, {15, 104.5}, {12, 108}, {15.5, 109.5}, {19.5, 109.5}}, 0.9, kBlueScarf,
                 0.9);
  outlinedSpline(p, {{20, 108.5}, {14.5, 112}, {13, 115.5}, {16.5, 114.5}, {20.5, 111}}, 0.9, kBlueScarfDark,
                 0.9);
  dot(p, 27, 103.4, 0.7, kWhite);
  dot(p, 32, 104.3, 0.7, kWhite);
  // Brow, bright eye, button nose, rosy cheek and a cheeky grin.
  limb(p, {{29.6, 107.4}, {31.6, 107}, {33.4, 107.6}}, 0.7, 0x4A2A16);
  p.newPath();
  p.ellipse(31.6, 110.4, 1.5, 1.9);
  outlined(p, kWhite, 0.6);
  dot(p, 32.2, 110.6, 0.95, kInk);
  dot(p, 32.5, 110.1, 0.35, kWhite);
  dot(p, 28.6, 114, 1.6, kCheek);
  p.newPath();
  p.moveTo(30.8, 115.2);
  p.curveTo(31.6, 117.8, 34.4, 118, 35.6, 115.6);
  p.closePath();
  outlined(p, 0x8A2A2A, 0.7);
  p.newPath();
  p.ellipse(36, 112.4, 1.7, 1.5);
  outlined(p, kSkinShade, 0.7);

  // Near arm.
  arm(p, {{19, 126}, {27, 130}, {33.5, 129}}, 4.8, {35, 129}, 3.2, 2.4, kSkin);
  p.restore();
}

}  // namespace

ui::Picture illustration() {
  return ui::Picture::draw(
      kWidth, kHeight,
      [](Painter& p) {
        p.setLineJoin(ui::LineJoin::Round);
        background(p);
        ship(p);
        pier(p);
        mooring(p);
        crab(p, 128, 163);
        ramp(p);
        // Both barrels rest on the plank: their lowest point touches its top edge.
        barrel(p, alongRamp(203, 10.5), 16, {-13, -8.5}, 0.4);
        bigPirate(p);
        barrel(p, alongRamp(46, 7), 10.5, {-8.5, -5.5}, -0.3);
        smallPirate(p);
      },
      kSky);
}

}  // namespace art
