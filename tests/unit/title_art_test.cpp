// SPDX-License-Identifier: GPL-3.0-or-later
// The stand-alone pictures, read back pixel by pixel against the geometry the pages rely on:
// the bench lays its edit cells on the table's value row, the title page frames the
// illustration, the procedure page sets the formula beside its sentence.
#include "art/title_art.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "art/formula.h"
#include "art/program_icon.h"
#include "art/results_table.h"
#include "support/pixels.h"

namespace {

using ui::Color;
using ui::Picture;

using namespace pixels;

// Ink bounding box of the pixels that pass `is` inside a region (edges inclusive).
Box inkBox(const Picture& p, int x0, int y0, int x1, int y1, const std::function<bool(Color)>& is) {
  return boxWhere({x0, y0, x1 - x0 + 1, y1 - y0 + 1},
                  [&](int x, int y) { return is(p.colorOverWhite(x, y)); });
}

// ---------------------------------------------------------------------------------------------

struct SizeCase {
  const char* name;
  std::function<Picture()> make;
  int width, height;
};

TEST(TitleArtSizes, EachPictureHasItsOwnSize) {
  const SizeCase cases[] = {
      {"illustration", art::illustration, 276, 176},
      {"title lettering", art::titleLettering, 430, 94},
      {"formula", art::formula, 238, 86},
      {"results table", art::resultsTable, 1222, 93},
  };
  for (const SizeCase& c : cases) {
    const Picture p = c.make();
    EXPECT_EQ(p.width(), c.width) << c.name;
    EXPECT_EQ(p.height(), c.height) << c.name;
  }
}

// ---------------------------------------------------------------------------------------------
// Image5, the results table.

const Picture& table() { return drawnOnce<art::resultsTable>(); }

struct Column {
  int left, right;  // inner x range
  bool secondLine;
};

constexpr Column kColumns[] = {
    {2, 117, true},   {120, 225, true},  {228, 432, true},    {435, 540, true},
    {543, 806, true}, {809, 1062, true}, {1065, 1220, false},
};

TEST(TitleArtTable, IsOpaque) { EXPECT_FALSE(table().hasAlpha()); }

TEST(TitleArtTable, HorizontalRulesRunTheFullWidth) {
  for (int y : {0, 1, 58, 59, 91})
    for (int x = 0; x < 1222; ++x)
      ASSERT_TRUE(isSteelBlue(table().colorOverWhite(x, y))) << "x " << x << " row " << y;
}

TEST(TitleArtTable, VerticalRulesRunTheFullHeight) {
  const int rules[] = {0, 1, 118, 119, 226, 227, 433, 434, 541, 542, 807, 808, 1063, 1064, 1221};
  for (int x : rules)
    for (int y = 0; y <= 91; ++y)
      ASSERT_TRUE(isSteelBlue(table().colorOverWhite(x, y))) << "x " << x << " row " << y;
}

TEST(TitleArtTable, PaleRowUnderTheBottomBorder) {
  for (int x = 0; x < 1222; ++x) {
    const Color c = table().colorOverWhite(x, 92);
    ASSERT_FALSE(isSteelBlue(c)) << x;
    ASSERT_GT(ui::blueOf(c), ui::redOf(c)) << x;  // pale blue, not grey or white
    ASSERT_NE(c, 0xF9FAFEu) << x;
  }
}

TEST(TitleArtTable, NoRuleInsideAColumn) {
  // One rule too many or one pixel off would put a steel pixel inside a column.
  for (const Column& col : kColumns)
    for (int x = col.left; x <= col.right; ++x)
      for (int y : {2, 30, 57, 60, 75, 90})
        ASSERT_FALSE(isSteelBlue(table().colorOverWhite(x, y))) << x << "," << y;
}

TEST(TitleArtTable, ValueRowIsPlainWhiteInEveryColumn) {
  for (const Column& col : kColumns)
    for (int y = 60; y <= 90; ++y)
      for (int x = col.left; x <= col.right; ++x)
        ASSERT_EQ(table().colorOverWhite(x, y), 0xF9FAFEu) << x << "," << y;
}

TEST(TitleArtTable, HeadingFillAroundTheLines) {
  // Above the first line, between the lines and below the second the fill is untouched.
  const std::pair<int, int> bands[] = {{2, 8}, {28, 32}, {53, 57}};
  for (const Column& col : kColumns)
    for (auto [y0, y1] : bands)
      for (int y = y0; y <= y1; ++y)
        for (int x = col.left; x <= col.right; ++x)
          ASSERT_EQ(table().colorOverWhite(x, y), 0xE9EDF6u) << x << "," << y;
}

TEST(TitleArtTable, HeadingsStandCentredInTheirColumnsOnTheirRows) {
  struct LineRows {
    int from, to;     // the part of the heading row searched
    int top, bottom;  // where the line's ink has to stay
  };
  const LineRows lines[] = {{2, 30, 9, 27}, {31, 57, 33, 52}};
  for (const Column& col : kColumns) {
    for (int i = 0; i < 2; ++i) {
      // Ink leaking into a rule is caught by the rule tests; here the column's own pixels.
      const Box b = inkBox(table(), col.left, lines[i].from, col.right, lines[i].to, isDarkInk);
      const std::string where = "column at " + std::to_string(col.left) + " line " + std::to_string(i + 1);
      if (i == 1 && !col.secondLine) {
        EXPECT_TRUE(b.empty()) << where;
        continue;
      }
      ASSERT_FALSE(b.empty()) << where;
      EXPECT_GE(b.top, lines[i].top) << where;
      EXPECT_LE(b.top, lines[i].top + 1) << where;  // capitals (or "б", "h") start the line
      EXPECT_LE(b.bottom, lines[i].bottom) << where;
      const int leftMargin = b.left - col.left, rightMargin = col.right - b.right;
      EXPECT_GE(leftMargin, 4) << where;
      EXPECT_LE(std::abs(leftMargin - rightMargin), 2) << where;
    }
  }
}

TEST(TitleArtTable, CapitalsAreAboutFourteenPixelsHigh) {
  // "Сила" starts with a capital and has no descender: its ink is the capital height.
  const Box b = inkBox(table(), 435, 2, 540, 30, isDarkInk);
  EXPECT_GE(b.bottom - b.top + 1, 13);
  EXPECT_LE(b.bottom - b.top + 1, 15);
}

// ---------------------------------------------------------------------------------------------
// Image3, the formula.

const Picture& formula() { return drawnOnce<art::formula>(); }

struct FormulaPart {
  const char* name;
  int left, right, top, bottom;
  bool fillsColumns;  // its ink reaches the first and last column (the numerator and
                      // denominator stand centred over a longer fraction line)
  bool fillsRows;     // its ink reaches the first and last row
};

constexpr FormulaPart kParts[] = {
    {"eta", 20, 33, 33, 52, true, true},
    {"equals sign", 45, 61, 33, 52, true, false},
    {"numerator", 75, 116, 10, 28, false, true},
    {"fraction line", 75, 116, 39, 39, true, true},
    {"denominator", 75, 116, 50, 75, false, false},
    {"dot", 129, 132, 33, 52, true, false},
    {"100", 144, 188, 33, 52, true, false},
    {"percent", 199, 219, 33, 52, true, false},
    {"full stop", 230, 232, 33, 52, true, false},
};

TEST(TitleArtFormula, IsOpaqueOnWhite) {
  EXPECT_FALSE(formula().hasAlpha());
  for (auto [x, y] : {std::pair{0, 0}, {237, 0}, {0, 85}, {237, 85}, {100, 5}, {100, 80}})
    EXPECT_EQ(formula().colorOverWhite(x, y), ui::clWhite);
}

TEST(TitleArtFormula, EveryInkPixelBelongsToAPart) {
  for (int y = 0; y < 86; ++y)
    for (int x = 0; x < 238; ++x) {
      if (!isDarkInk(formula().colorOverWhite(x, y))) continue;
      const bool inPart = std::any_of(std::begin(kParts), std::end(kParts), [&](const FormulaPart& part) {
        return x >= part.left && x <= part.right && y >= part.top && y <= part.bottom;
      });
      ASSERT_TRUE(inPart) << "stray ink at " << x << "," << y;
    }
}

TEST(TitleArtFormula, EachPartSpansItsColumns) {
  for (const FormulaPart& part : kParts) {
    if (!part.fillsColumns) continue;
    const Box b = inkBox(formula(), part.left, part.top, part.right, part.bottom, isDarkInk);
    ASSERT_FALSE(b.empty()) << part.name;
    // Whole pixels of a glyph may leave the last column a little pale.
    EXPECT_LE(b.left, part.left + 1) << part.name;
    EXPECT_GE(b.right, part.right - 1) << part.name;
    if (part.fillsRows) {
      EXPECT_EQ(b.top, part.top) << part.name;
      EXPECT_EQ(b.bottom, part.bottom) << part.name;
    }
  }
}

TEST(TitleArtFormula, FractionLineIsOneRowAcrossTheFraction) {
  for (int x = 75; x <= 116; ++x) {
    EXPECT_TRUE(isDarkInk(formula().colorOverWhite(x, 39))) << x;
    EXPECT_FALSE(isDarkInk(formula().colorOverWhite(x, 38))) << x;
    EXPECT_FALSE(isDarkInk(formula().colorOverWhite(x, 40))) << x;
  }
  EXPECT_FALSE(isDarkInk(formula().colorOverWhite(74, 39)));
  EXPECT_FALSE(isDarkInk(formula().colorOverWhite(117, 39)));
}

TEST(TitleArtFormula, NumeratorAndDenominatorAreAlikeAndCentred) {
  const Box num = inkBox(formula(), 75, 10, 116, 28, isDarkInk);
  const Box den = inkBox(formula(), 75, 50, 116, 75, isDarkInk);
  ASSERT_FALSE(num.empty());
  ASSERT_FALSE(den.empty());
  EXPECT_EQ(num.top, 10);
  EXPECT_EQ(num.bottom, 28);
  EXPECT_EQ(den.top, 50);
  EXPECT_NEAR(den.bottom - den.top, num.bottom - num.top, 1);
  for (const Box& b : {num, den}) EXPECT_LE(std::abs((b.left - 75) - (116 - b.right)), 2);
}

// ---------------------------------------------------------------------------------------------
// Image2, the title lettering.

const Picture& lettering() { return drawnOnce<art::titleLettering>(); }

struct LetteringLine {
  const char* text;
  int top, bodyBottom, bottom, right;
};

constexpr LetteringLine kLines[] = {
    {"Определение коэффициента", 3, 29, 29, 422},
    {"полезного действия", 39, 58, 67, 294},
    {"наклонной плоскости", 70, 84, 84, 315},
};

// The rows that belong to a line: from the gap above it to the gap below it.
std::pair<int, int> bandOf(std::size_t i) {
  const int from = i == 0 ? 0 : (kLines[i - 1].bottom + kLines[i].top) / 2 + 1;
  const int to = i + 1 == std::size(kLines) ? 93 : (kLines[i].bottom + kLines[i + 1].top) / 2;
  return {from, to};
}

TEST(TitleArtLettering, GroundIsTransparentWithBlackAsItsColour) {
  const Picture& p = lettering();
  EXPECT_EQ(p.transparentColor(), std::optional<Color>(ui::clBlack));
  for (auto [x, y] : {std::pair{0, 0}, {429, 0}, {0, 93}, {429, 93}, {2, 45}, {420, 60}})
    EXPECT_EQ(alphaOf(p, x, y), 0) << x << "," << y;
  // Black is keyed out when shown, so the lettering must not use it.
  for (int y = 0; y < 94; ++y)
    for (int x = 0; x < 430; ++x) ASSERT_NE(p.pixel(x, y), 0xFF000000u) << x << "," << y;
}

TEST(TitleArtLettering, LinesFillTheirRowsFromTheLeftMargin) {
  for (std::size_t i = 0; i < std::size(kLines); ++i) {
    const LetteringLine& line = kLines[i];
    const auto [from, to] = bandOf(i);
    const Box b = inkBox(lettering(), 0, from, 429, to, isBlueInk);
    ASSERT_FALSE(b.empty()) << line.text;
    EXPECT_EQ(b.top, line.top) << line.text;
    EXPECT_EQ(b.bottom, line.bottom) << line.text;
    EXPECT_EQ(b.right, line.right) << line.text;
    EXPECT_NEAR(b.left, 6, 1) << line.text;
  }
}

TEST(TitleArtLettering, OnlyDescendersGoBelowTheSecondLinesBaseline) {
  const LetteringLine& line = kLines[1];
  auto inkColumns = [&](int y0, int y1) {
    std::set<int> xs;
    for (int y = y0; y <= y1; ++y)
      for (int x = 0; x < 430; ++x)
        if (isBlueInk(lettering().colorOverWhite(x, y))) xs.insert(x);
    return xs.size();
  };
  const std::size_t body = inkColumns(line.bodyBottom - 2, line.bodyBottom);
  const std::size_t below = inkColumns(line.bodyBottom + 3, line.bottom);
  EXPECT_GT(body, 150u);  // the letters stand on the baseline all along the line
  EXPECT_GT(below, 0u);   // "д" hangs below it
  EXPECT_LT(below, 30u);
}

TEST(TitleArtLettering, LettersAreMidBlue) {
  // Inside the letters, where a pixel is like its four neighbours (no smoothed edge, no
  // outline mixed in), the blue is within its range, at every height of every line.
  const Picture& p = lettering();
  auto close = [](Color a, Color b) {
    return std::abs(ui::redOf(a) - ui::redOf(b)) <= 8 && std::abs(ui::greenOf(a) - ui::greenOf(b)) <= 8 &&
           std::abs(ui::blueOf(a) - ui::blueOf(b)) <= 8;
  };
  std::set<int> rows;
  for (int y = 1; y < 93; ++y)
    for (int x = 1; x < 429; ++x) {
      const Color c = p.colorOverWhite(x, y);
      if (!isBlueInk(c)) continue;
      const bool inside = close(c, p.colorOverWhite(x - 1, y)) && close(c, p.colorOverWhite(x + 1, y)) &&
                          close(c, p.colorOverWhite(x, y - 1)) && close(c, p.colorOverWhite(x, y + 1));
      if (!inside) continue;
      rows.insert(y);
      ASSERT_TRUE(within(c, 0x3E6AA0, 0x4D80BE)) << x << "," << y << " " << std::hex << c;
    }
  // Rows of every line where letters are solid: below the breves, above the baseline.
  const std::pair<int, int> solid[] = {{5, 27}, {46, 57}, {76, 83}};
  for (auto [from, to] : solid)
    for (int y = from; y <= to; ++y) EXPECT_TRUE(rows.count(y)) << "row " << y;
}

bool isShadowGrey(Color c) {
  const int r = ui::redOf(c), g = ui::greenOf(c), b = ui::blueOf(c);
  return std::abs(r - b) < 24 && std::abs(r - g) < 24 && r < 235;
}

TEST(TitleArtLettering, ShadowFallsToTheLowerRight) {
  // The grey lies where the letters would be if moved down and to the right: of all small
  // shifts, one of that kind lays the letters best over the grey.
  const Picture& p = lettering();
  std::vector<char> blue(430 * 94), grey(430 * 94);
  for (int y = 0; y < 94; ++y)
    for (int x = 0; x < 430; ++x) {
      const Color c = p.colorOverWhite(x, y);
      blue[y * 430 + x] = isBlueInk(c);
      grey[y * 430 + x] = isShadowGrey(c);
    }
  int bestDx = 0, bestDy = 0, best = -1;
  for (int dy = -3; dy <= 3; ++dy)
    for (int dx = -3; dx <= 3; ++dx) {
      int score = 0;
      for (int y = 3; y < 91; ++y)
        for (int x = 3; x < 427; ++x) score += blue[y * 430 + x] && grey[(y + dy) * 430 + x + dx];
      if (score > best) best = score, bestDx = dx, bestDy = dy;
    }
  EXPECT_GE(bestDx, 1);
  EXPECT_GE(bestDy, 1);
  EXPECT_GT(best, 1000);
}

TEST(TitleArtLettering, WhiteEdgeRoundTheLetters) {
  // Just outside the letters on the upper left, where the shadow does not reach, the ground
  // is opaque white: the edge that parts the letters from what lies under the picture.
  int edge = 0, letters = 0;
  const Picture& p = lettering();
  for (int y = 1; y < 94; ++y)
    for (int x = 1; x < 430; ++x) {
      if (!isBlueInk(p.colorOverWhite(x, y)) || isBlueInk(p.colorOverWhite(x - 1, y - 1))) continue;
      ++letters;
      // Opaque and light: the white, perhaps with a trace of the blue's smoothed edge.
      const Color c = p.colorOverWhite(x - 1, y - 1);
      edge +=
          alphaOf(p, x - 1, y - 1) >= 128 && std::min({ui::redOf(c), ui::greenOf(c), ui::blueOf(c)}) >= 200;
    }
  ASSERT_GT(letters, 300);
  EXPECT_GT(edge, letters * 6 / 10);
}

// ---------------------------------------------------------------------------------------------
// Image1, the illustration.

const Picture& illustration() { return drawnOnce<art::illustration>(); }

TEST(TitleArtIllustration, EveryPixelIsOpaque) {
  // Shown inside its frame with nothing behind it: a see-through pixel would show the page.
  for (int y = 0; y < 176; ++y)
    for (int x = 0; x < 276; ++x) ASSERT_EQ(alphaOf(illustration(), x, y), 255) << x << "," << y;
}

struct SceneRegion {
  const char* what;
  int x0, y0, x1, y1;
  std::function<bool(Color)> is;
  double share;  // of the region's pixels, at least
};

TEST(TitleArtIllustration, SceneStandsWhereItBelongs) {
  auto r = [](Color c) { return ui::redOf(c); };
  auto g = [](Color c) { return ui::greenOf(c); };
  auto b = [](Color c) { return ui::blueOf(c); };
  const SceneRegion regions[] = {
      {"white sky, top left", 0, 0, 30, 12, [](Color c) { return c == ui::clWhite; }, 1.0},
      {"brown hull along the right edge", 268, 40, 275, 130,
       [&](Color c) { return r(c) > g(c) && g(c) > b(c) && r(c) - b(c) > 50; }, 0.85},
      {"pale blue sea to the right of the plank", 150, 96, 195, 132,
       [&](Color c) { return b(c) > r(c) + 30 && b(c) > 200; }, 0.6},
      {"grey-green hills on the left", 0, 92, 50, 104,
       [&](Color c) { return g(c) > r(c) && g(c) > b(c) && g(c) < 220; }, 0.6},
      {"pale grey-brown pier along the bottom", 150, 165, 275, 175,
       [&](Color c) { return r(c) >= g(c) && g(c) >= b(c) && b(c) > 120 && r(c) - b(c) < 70; }, 0.85},
  };
  for (const SceneRegion& reg : regions) {
    int hits = 0, all = 0;
    for (int y = reg.y0; y <= reg.y1; ++y)
      for (int x = reg.x0; x <= reg.x1; ++x, ++all)
        if (reg.is(illustration().colorOverWhite(x, y))) ++hits;
    EXPECT_GE(hits, reg.share * all) << reg.what << ": " << hits << " of " << all;
  }
}

TEST(TitleArtIllustration, IsAPictureNotAFlatFill) {
  std::set<Color> colours;
  for (int y = 0; y < 176; ++y)
    for (int x = 0; x < 276; ++x) colours.insert(illustration().colorOverWhite(x, y));
  EXPECT_GT(colours.size(), 500u);
}

// ---------------------------------------------------------------------------------------------
// The program icon.

constexpr int kIconSizes[] = {16, 32, 48, 64, 128, 256};

TEST(TitleArtIcon, EverySizeIsSquareWithClearCorners) {
  for (int size : kIconSizes) {
    const Picture p = art::programIcon(size);
    ASSERT_EQ(p.width(), size);
    ASSERT_EQ(p.height(), size);
    for (auto [x, y] : {std::pair{0, 0}, {size - 1, 0}, {0, size - 1}, {size - 1, size - 1}})
      EXPECT_EQ(alphaOf(p, x, y), 0) << size << ": " << x << "," << y;
    int clear = 0, solid = 0;
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        clear += alphaOf(p, x, y) == 0;
        solid += alphaOf(p, x, y) >= 192;
      }
    EXPECT_GT(clear, size * size / 8) << size;
    EXPECT_GT(solid, size * size / 3) << size;
  }
}

TEST(TitleArtIcon, SameDrawingAtEverySize) {
  // Each size is the one design: averaged down to 32 pixels, its coverage matches the 32-pixel icon.
  const Picture small = art::programIcon(32);
  for (int size : {64, 128, 256}) {
    const Picture big = art::programIcon(size);
    const int k = size / 32;
    double diff = 0;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        double sum = 0;
        for (int j = 0; j < k; ++j)
          for (int i = 0; i < k; ++i) sum += alphaOf(big, x * k + i, y * k + j);
        diff += std::abs(sum / (k * k) - alphaOf(small, x, y));
      }
    EXPECT_LT(diff / (32 * 32), 16) << size;
  }
}

TEST(TitleArtIcon, NumeralLeftGlobeLowerRightBoltFromTheTopRight) {
  const int n = 256;
  const Picture p = art::programIcon(n);
  double yellowLeft = 0, yellowTopRight = 0, globeX = 0, globeY = 0, globe = 0, green = 0;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      if (alphaOf(p, x, y) < 255) continue;
      const Color c = p.colorOverWhite(x, y);
      const int r = ui::redOf(c), g = ui::greenOf(c), b = ui::blueOf(c);
      const bool yellow = r > 200 && g > 200 && b < 120;
      if (yellow && x < n * 2 / 3) ++yellowLeft;
      if (yellow && x > n * 3 / 4 && y < n / 3) ++yellowTopRight;
      if (b > 90 && r < 50 && g < 50) {  // the navy rim
        globeX += x, globeY += y, ++globe;
      }
      if (g > 100 && r < 60 && b < 60 && x > n / 2 && y > n / 2) ++green;
    }
  EXPECT_GT(yellowLeft, n * n / 10);  // the 7's face
  EXPECT_GT(yellowTopRight, 300);     // the bolt's upper end
  ASSERT_GT(globe, 500);
  EXPECT_GT(globeX / globe, n * 0.6);
  EXPECT_GT(globeY / globe, n * 0.6);
  EXPECT_GT(green, 1000);  // land on the globe
}

}  // namespace
