// SPDX-License-Identifier: GPL-3.0-or-later
// Image2: the title of the work in three lines of heavy blue lettering with a white edge and a
// soft shadow, on a transparent ground (the title page's white shows through).
//
// Each line has its own box on the title page, so each is scaled into it: the height from its
// rows, the width first by stretching the letters a little and then by spacing them out. The
// second line's descenders reach further below the baseline than any face draws them, so the
// part of that line below the baseline is drawn with its own, taller scale.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "art/title_art.h"
#include "ui/painter.h"

namespace art {

namespace {

constexpr int kWidth = 430;
constexpr int kHeight = 94;
constexpr int kLeft = 6;
constexpr std::string_view kFace = "DejaVu Sans";
constexpr double kRef = 1000;  // measured this large, rounding of the extents does not matter

constexpr ui::Color kBlueTop = 0x4B7EBC;
constexpr ui::Color kBlueBottom = 0x406CA2;
constexpr ui::Color kEdge = 0xFFFFFF;
constexpr ui::Color kShadow = 0x6E7680;

// Glyph images land on whole pixels: the letters are set this much larger than their box
// on every side and the blue is clipped to the box.
constexpr double kOvershoot = 0.6;
constexpr double kMaxStretch = 1.12;  // wider than this, the letters are spaced out instead

struct Line {
  std::string_view text;
  int top;       // first row of ink
  int baseline;  // last row of the letters without descenders; 0: fit the whole ink instead
  int bottom;    // last row of ink
  int right;     // last column of ink
};

constexpr Line kLines[] = {
    {"Определение коэффициента", 3, 0, 29, 422},
    {"полезного действия", 39, 58, 67, 294},
    {"наклонной плоскости", 70, 0, 84, 315},
};

}  // namespace

std::string titleLetteringText() {
  std::string s;
  for (const Line& l : kLines) {
    if (!s.empty()) s += ' ';
    s += l.text;
  }
  return s;
}

namespace {

struct Glyph {
  std::string text;
  double pen;  // reference units, tracking included
};

// A horizontal band of a line drawn with one vertical scale: rows [clipTop, clipBottom).
struct Band {
  double clipTop, clipBottom;
  double originY;  // device row of the baseline
  double sy;
};

struct Layout {
  std::vector<Glyph> glyphs;
  double originX = 0;
  double sx = 1;
  std::vector<Band> bands;
};

std::vector<std::string> characters(std::string_view s) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    const std::size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    out.emplace_back(s.substr(i, n));
    i += n;
  }
  return out;
}

Layout layOut(ui::Painter& p, const Line& line) {
  p.setFont(kFace, kRef, ui::FontStyle::Bold);
  Layout lay;
  struct Ink {
    double left, right;
  };
  std::vector<Ink> inks;
  std::vector<double> advances;
  double top = 1e9, bottom = -1e9;  // ink of the whole line, above and below the baseline
  for (std::string& ch : characters(line.text)) {
    const ui::TextExtents e = p.textExtents(ch);
    advances.push_back(e.width);
    inks.push_back({e.xBearing, e.xBearing + e.inkWidth});
    if (e.inkWidth > 0) {
      top = std::min(top, e.yBearing);
      bottom = std::max(bottom, e.yBearing + e.inkHeight);
    }
    lay.glyphs.push_back({std::move(ch), 0});
  }

  const double boxTop = line.top - kOvershoot, boxBottom = line.bottom + 1 + kOvershoot;
  if (line.baseline == 0) {
    const double sy = (boxBottom - boxTop) / (bottom - top);
    lay.bands.push_back({0, kHeight, boxTop - top * sy, sy});
  } else {
    const double base = line.baseline + 1;
    const double sy = (base - boxTop) / -top;
    lay.bands.push_back({0, base, base, sy});
    lay.bands.push_back({base, kHeight, base, (boxBottom - base) / bottom});
  }
  const double sy = lay.bands.front().sy;

  const double width = line.right + 1 - kLeft + 2 * kOvershoot;
  double natural = 0;
  for (std::size_t i = 0; i + 1 < advances.size(); ++i) natural += advances[i];
  const double inkLeft = inks.front().left;
  natural += inks.back().right - inkLeft;
  const double stretch = std::min(width / (natural * sy), kMaxStretch);
  lay.sx = sy * stretch;
  const double tracking =
      lay.glyphs.size() > 1 ? (width / lay.sx - natural) / static_cast<double>(lay.glyphs.size() - 1) : 0;
  double pen = 0;
  for (std::size_t i = 0; i < lay.glyphs.size(); ++i) {
    lay.glyphs[i].pen = pen;
    pen += advances[i] + tracking;
  }
  lay.originX = kLeft - kOvershoot - inkLeft * lay.sx;
  return lay;
}

// Sets the line's glyphs, shifted by whole pixels. Every layer is the same glyphs moved a
// little, and glyphs come from the font's cache of glyph images: far cheaper than widening
// outlines with strokes.
void stamp(ui::Painter& p, const Layout& lay, const Band& band, int dx, int dy) {
  p.save();
  p.translate(lay.originX + dx, band.originY + dy);
  p.scale(lay.sx, band.sy);
  p.setFont(kFace, kRef, ui::FontStyle::Bold);
  for (const Glyph& g : lay.glyphs) p.showText(g.pen, 0, g.text);
  p.restore();
}

struct Offset {
  int dx, dy;
  double alpha;
};

// The shadow: faint copies spreading down and to the right, darkest near the letters. The
// edge: a ring of white copies, solid one pixel out, fading at two.
constexpr Offset kShadowStamps[] = {{1, 1, 0.30}, {2, 2, 0.30}, {3, 3, 0.16}, {2, 1, 0.14},
                                    {1, 2, 0.14}, {3, 2, 0.10}, {2, 3, 0.10}};
constexpr Offset kEdgeStamps[] = {{-1, 0, 1},    {1, 0, 1},    {0, -1, 1},    {0, 1, 1},
                                  {-1, -1, 0.7}, {1, -1, 0.7}, {-1, 1, 0.7},  {1, 1, 0.7},
                                  {-2, 0, 0.35}, {2, 0, 0.35}, {0, -2, 0.35}, {0, 2, 0.35}};

void drawLine(ui::Painter& p, const Line& line) {
  const Layout lay = layOut(p, line);
  for (const Band& band : lay.bands) {
    p.save();
    p.clipRect(0, band.clipTop, kWidth, band.clipBottom - band.clipTop);
    for (const Offset& o : kShadowStamps) {
      p.setColor(kShadow, o.alpha);
      stamp(p, lay, band, o.dx, o.dy);
    }
    for (const Offset& o : kEdgeStamps) {
      p.setColor(kEdge, o.alpha);
      stamp(p, lay, band, o.dx, o.dy);
    }
    // The blue keeps to the line's rows and columns exactly; the letters are set a fraction
    // of a pixel larger than them, so whole-pixel placement cannot leave an edge short.
    p.clipRect(kLeft, line.top, line.right + 1 - kLeft, line.bottom + 1 - line.top);
    p.setLinearGradient(0, line.top, 0, line.bottom + 1, {{0, kBlueTop}, {1, kBlueBottom}});
    stamp(p, lay, band, 0, 0);
    p.restore();
  }
}

}  // namespace

ui::Picture titleLettering() {
  ui::Picture pic = ui::Picture::draw(kWidth, kHeight, [](ui::Painter& p) {
    for (const Line& line : kLines) drawLine(p, line);
  });
  return pic.withTransparentColor(ui::clBlack);
}

}  // namespace art
