// SPDX-License-Identifier: GPL-3.0-or-later
// The bench's stand, board, block, start line and rulers, checked from their pixels: sizes and
// grounds, the edges and marks where the layout needs them, and the readings they give when
// placed on the experiment page.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "art/apparatus.h"
#include "support/cases.h"
#include "support/pixels.h"
#include "ui/picture.h"

namespace {

using ui::Picture;
using namespace pixels;

// The accessors return references, so the tests below read one shared picture and must not expect
// a fresh drawing from them. The draw pointer in PictureCase makes a fresh one.
const Picture& standPic() { return drawnOnce<art::stand>(); }
const Picture& boardPic() { return drawnOnce<art::board>(); }
const Picture& blockPic() { return drawnOnce<art::boardBlock>(); }
const Picture& startPic() { return drawnOnce<art::startLine>(); }
const Picture& uprightPic() { return drawnOnce<art::uprightRuler>(); }
const Picture& longPic() { return drawnOnce<art::longRuler>(); }

// Alpha runs from 0 to 255, so 128 is the first value that counts as half covered. The edge tests
// build on this cut-off, so changing it moves the edges they measure.
bool solid(const Picture& p, int x, int y) { return alphaOf(p, x, y) >= 128; }

// First and last rows of a column with at least half coverage.
std::optional<std::pair<int, int>> solidRows(const Picture& p, int x) {
  // The value -1 means no solid row has been found yet. Gaps inside the column are not noticed:
  // the result is the outermost pair of rows, both inclusive, so a thickness is last - first + 1.
  int first = -1, last = -1;
  for (int y = 0; y < p.height(); ++y)
    if (solid(p, x, y)) {
      if (first < 0) first = y;
      last = y;
    }
  if (first < 0) return std::nullopt;
  return std::pair{first, last};
}

// Where the pictures stand on the experiment page.
constexpr int kStandLeft = 816, kStandTop = 8;
// A page position is the picture's left or top plus the pixel inside it. For example, the board's
// lowest solid row, 263, lands on page row 152 + 263 = 415.
constexpr int kBoardLeft = 15, kBoardTop = 152;
constexpr int kBlockStartLeft = 15, kBlockStartTop = 310;
// From start to end the block moves 950 px right and 184 px up, a slope of about 0.194, which
// matches the board's edge.
constexpr int kBlockEndLeft = 965, kBlockEndTop = 126;
constexpr int kStartLineLeft = 14, kStartLineTop = 367;
constexpr int kUprightLeft = 978, kUprightTop = 23;
constexpr int kLongLeft = 16, kLongTop = 200;
constexpr int kTableTopRow = 415;  // Shape4's top row

// ---------------------------------------------------------------------------------------------
// Sizes and grounds.

struct PictureCase {
  const char* name;
  // This gives the shared picture, while draw below makes a new one. IsTheSameEveryTime needs both
  // in order to compare two separate drawings.
  const Picture& (*picture)();
  Picture (*draw)();
  int width, height;
  bool transparent;
  // GoogleTest finds this by argument-dependent lookup and prints the case's name in failure
  // messages instead of the struct's raw bytes.
  friend void PrintTo(const PictureCase& c, std::ostream* os) { *os << c.name; }
};

// The values follow the field order: name, shared accessor, drawing function, width, height,
// transparent. A new picture added here is picked up by the whole EveryPicture suite.
const PictureCase kPictures[] = {
    {"stand", standPic, art::stand, 275, 407, true},
    {"board", boardPic, art::board, 1194, 266, true},
    {"boardBlock", blockPic, art::boardBlock, 167, 93, true},
    {"startLine", startPic, art::startLine, 13, 48, true},
    {"uprightRuler", uprightPic, art::uprightRuler, 76, 395, false},
    {"longRuler", longPic, art::longRuler, 995, 271, true},
};

class EveryPicture : public ::testing::TestWithParam<PictureCase> {};

TEST_P(EveryPicture, HasItsOwnSize) {
  const PictureCase& c = GetParam();
  EXPECT_EQ(c.picture().size(), (ui::Size{c.width, c.height}));
}

TEST_P(EveryPicture, GroundIsTransparentExactlyWhenDeclared) {
  const PictureCase& c = GetParam();
  const Picture& p = c.picture();
  if (c.transparent) {
    EXPECT_EQ(p.transparentColor(), std::optional<ui::Color>(0x000000));
    int clear = 0;
    for (int y = 0; y < p.height(); ++y)
      for (int x = 0; x < p.width(); ++x) clear += alphaOf(p, x, y) == 0;
    // More than a tenth of the pixels must have zero alpha. For the 13 by 48 start line that is
    // more than 62 of 624, the division rounding down.
    EXPECT_GT(clear, p.width() * p.height() / 10) << "the ground shows through";
  } else {
    EXPECT_EQ(p.transparentColor(), std::nullopt);
    EXPECT_FALSE(p.hasAlpha());
  }
}

TEST_P(EveryPicture, NoSubjectPixelIsOpaqueBlack) {
  // Opaque black would be keyed out as the transparent colour and leave a hole.
  const Picture& p = GetParam().picture();
  // The comparison takes in the alpha byte, so fully transparent pixels with zero colour are not
  // counted. Near-black ink such as 0x120B16 also passes.
  int black = 0;
  for (int y = 0; y < p.height(); ++y)
    for (int x = 0; x < p.width(); ++x)
      if (p.pixel(x, y) == 0xFF000000u) ++black;
  EXPECT_EQ(black, 0);
}

// Compares a fresh drawing with the shared one pixel by pixel, so any random grain or speckle has
// to come out the same on each run. Differences are counted and reported once, not pixel by pixel.
TEST_P(EveryPicture, IsTheSameEveryTime) {
  const PictureCase& c = GetParam();
  const Picture again = c.draw();
  const Picture& first = c.picture();
  int differ = 0;
  for (int y = 0; y < first.height(); ++y)
    for (int x = 0; x < first.width(); ++x)
      if (first.pixel(x, y) != again.pixel(x, y)) ++differ;
  EXPECT_EQ(differ, 0);
}

INSTANTIATE_TEST_SUITE_P(Bench, EveryPicture, ::testing::ValuesIn(kPictures), CaseName());

// ---------------------------------------------------------------------------------------------
// The stand.

struct Sample {
  int x, y;
  bool subject;
  const char* what;
};

// Neighbouring samples with opposite answers pin an edge to one pixel. At x 140, row 355 is empty
// and row 356 solid, so the back edge starts at 356. Columns 240 and 250 bracket the rod in the
// same way.
TEST(BenchStand, BaseRodAndFeetWhereTheyBelong) {
  const Sample samples[] = {
      {140, 355, false, "above the back edge"},
      {30, 356, true, "back edge, left end"},
      {140, 356, true, "back edge, middle"},
      {24, 356, false, "left of the back edge"},
      {2, 393, true, "front edge, left end"},
      {272, 393, true, "front edge, right end"},
      {0, 393, false, "left of the front edge"},
      {137, 397, true, "front face"},
      {137, 401, true, "front face, lowest row"},
      {137, 402, false, "gap between the feet"},
      {137, 406, false, "gap between the feet, lowest row"},
      {20, 406, true, "left foot"},
      {255, 406, true, "right foot"},
      {241, 0, true, "rod at the top edge, left"},
      {249, 0, true, "rod at the top edge, right"},
      {240, 200, false, "left of the rod"},
      {250, 200, false, "right of the rod"},
      {245, 340, true, "rod above the collar"},
      {100, 200, false, "nothing but the rod up there"},
  };
  const Picture& p = standPic();
  for (const Sample& s : samples) {
    SCOPED_TRACE(s.what);
    EXPECT_EQ(solid(p, s.x, s.y), s.subject) << "at " << s.x << "," << s.y;
  }
}

// Rows are scanned downward, so the last assignment leaves the lowest solid row. With the stand's
// top at 8 that must be row 406, because 8 + 406 = 414 is the row just above the table top.
TEST(BenchStand, FeetStandOnTheTableTop) {
  const Picture& p = standPic();
  int lowest = -1;
  for (int y = 0; y < p.height(); ++y)
    for (int x = 0; x < p.width(); ++x)
      if (solid(p, x, y)) lowest = y;
  EXPECT_EQ(kStandTop + lowest, kTableTopRow - 1);
}

TEST(BenchStand, RodIsPolishedSteelNineColumnsWide) {
  const Picture& p = standPic();
  for (int y : {0, 120, 250, 330}) {
    SCOPED_TRACE(y);
    int white = 0, first = -1, last = -1;
    // The window is wider than the rod on both sides, so a rod that is too wide or shifted shows
    // up in first and last. Page columns 1057 to 1065 are picture columns 241 to 249, which makes
    // nine.
    for (int x = 230; x < 260; ++x) {
      if (!solid(p, x, y)) continue;
      if (first < 0) first = x;
      last = x;
      const ui::Color c = p.colorOverWhite(x, y);
      if (ui::redOf(c) > 240 && ui::greenOf(c) > 240 && ui::blueOf(c) > 240) ++white;
      EXPECT_LE(std::abs(ui::redOf(c) - ui::blueOf(c)), 16) << "grey, not tinted: " << hex(c);
    }
    EXPECT_EQ(kStandLeft + first, 1057);
    EXPECT_EQ(kStandLeft + last, 1065);
    EXPECT_GE(white, 1) << "a white highlight";
    EXPECT_LE(luminance(p.colorOverWhite(241, y)), 150) << "dark rim";
  }
}

TEST(BenchStand, CastIronIsSpeckledDarkGreyGreen) {
  const Picture& p = standPic();
  double sum = 0, sum2 = 0;
  int n = 0, greenish = 0;
  for (int y = 362; y < 390; ++y)
    for (int x = 60; x < 200; ++x) {
      const ui::Color c = p.colorOverWhite(x, y);
      const double l = luminance(c);
      sum += l;
      sum2 += l * l;
      ++n;
      if (ui::greenOf(c) >= ui::blueOf(c)) ++greenish;
    }
  // The spread comes from the mean of the squares minus the square of the mean, so one pass over
  // the 3920 pixels is enough. A flat fill would give a deviation near 0 and fail the speckle
  // check.
  const double mean = sum / n, sd = std::sqrt(sum2 / n - mean * mean);
  EXPECT_GT(mean, 95);
  EXPECT_LT(mean, 140);
  EXPECT_GT(sd, 4) << "speckled, not flat";
  EXPECT_GT(greenish, n * 9 / 10);
}

// ---------------------------------------------------------------------------------------------
// The board.

class BoardEdges : public ::testing::TestWithParam<int> {};

TEST_P(BoardEdges, FollowTheSlope) {
  const int x = GetParam();
  const auto rows = solidRows(boardPic(), x);
  // An empty column gives nullopt, so the test must stop here before rows is dereferenced.
  ASSERT_TRUE(rows);
  EXPECT_NEAR(rows->first, 231.1 - 0.1944 * x, 1.0);
  EXPECT_NEAR(rows->second, 264.5 - 0.1944 * x, 1.0);
  EXPECT_NEAR(rows->second - rows->first + 1, 34, 1);
}

// These columns stay between the two square-cut ends, where both long edges are present. Columns
// 1042 and 1050 are the ones that cross the stand's rod, at page x 1057 and 1065.
INSTANTIATE_TEST_SUITE_P(Bench, BoardEdges, ::testing::Values(12, 40, 200, 477, 600, 888, 1042, 1050, 1170));

TEST(BenchBoard, EndsAreCutSquare) {
  const Picture& p = boardPic();
  // Nothing left of x 2 or right of x 1191.
  for (int y = 0; y < p.height(); ++y) {
    // The alpha limits here are below the half used by solid, so only faint anti-aliasing may
    // spill into these columns.
    EXPECT_LT(alphaOf(p, 1, y), 64) << y;
    EXPECT_LT(alphaOf(p, 1192, y), 32) << y;
  }
  // Lower end: the cut runs from the upper edge at x 2 down and to the right, square to the
  // plank, so the lowest pixels of the column lie further down as x grows from 2 to 8.
  int previous = 0;
  // The upper edge already follows the slope in these columns, while the lowest row is set by the
  // cut and must grow strictly from one column to the next.
  for (int x = 3; x <= 8; ++x) {
    const auto rows = solidRows(p, x);
    ASSERT_TRUE(rows) << x;
    EXPECT_NEAR(rows->first, 231.1 - 0.1944 * x, 1.0) << x;
    EXPECT_GT(rows->second, previous) << x;
    previous = rows->second;
  }
  // A vertical end would put the lowest row at x 3 near 264. A value under 240 shows that the cut
  // slants.
  EXPECT_LT(solidRows(p, 3)->second, 240);
  // Upper end: square cut from x 1185 at the top to x 1191 at the bottom.
  for (int x = 1186; x <= 1190; ++x) {
    const auto rows = solidRows(p, x);
    ASSERT_TRUE(rows) << x;
    EXPECT_NEAR(rows->second, 264.5 - 0.1944 * x, 1.0) << x;
  }
  // Without the cut, the upper edge at x 1189 would be at about row 0, since 0.1944 * 1189 is
  // 231.1. Starting below row 8 shows that the corner is cut away.
  EXPECT_GT(solidRows(p, 1189)->first, 8);
}

TEST(BenchBoard, RestsOnTheTableAndReachesTheStand) {
  const Picture& p = boardPic();
  int lowest = -1, lowestX = -1, top = p.height(), right = -1;
  for (int y = 0; y < p.height(); ++y)
    for (int x = 0; x < p.width(); ++x) {
      // The strict comparison keeps the first pixel met in the lowest row, so lowestX is its
      // leftmost one. It must fall between picture columns 2 and 10, at the lower end of the
      // plank.
      if (solid(p, x, y) && y > lowest) lowest = y, lowestX = x;
      if (solid(p, x, y) && y < top) top = y;
      // The right end uses a lower alpha limit than solid, in step with EndsAreCutSquare, which
      // holds column 1192 under 32. The last column is therefore 1191, and 15 + 1191 = 1206.
      if (alphaOf(p, x, y) > 32 && x > right) right = x;
    }
  EXPECT_EQ(kBoardTop + lowest, kTableTopRow);
  EXPECT_GE(kBoardLeft + lowestX, 17);
  EXPECT_LE(kBoardLeft + lowestX, 25);
  EXPECT_EQ(kBoardLeft + right, 1206);
  EXPECT_EQ(kBoardTop + top, 153);
}

TEST(BenchBoard, PassesInFrontOfTheRod) {
  // Page x 1057-1065, y 181-214: the board covers the stand's rod there.
  const Picture& p = boardPic();
  // Full alpha is required here, as half coverage would let the rod show through. At page x 1057
  // the board spans about y 180.5 to 214, so the three sampled rows lie well inside it.
  for (int px : {1057, 1061, 1065})
    for (int py : {184, 198, 210})
      EXPECT_EQ(alphaOf(p, px - kBoardLeft, py - kBoardTop), 255) << px << "," << py;
}

TEST(BenchBoard, IsReddishBrownWood) {
  const Picture& p = boardPic();
  int n = 0, grain = 0;
  double previous = -1;
  for (int x = 100; x < 1100; x += 3) {
    // Samples run parallel to the plank, 10 rows below its upper edge. At x 100 the edge is at
    // 211.66, cut to 211, so y is 221. Tone changes then come from along the plank and not from
    // crossing it.
    const int y = static_cast<int>(231.1 - 0.1944 * x) + 10;
    const ui::Color c = p.colorOverWhite(x, y);
    EXPECT_GT(ui::redOf(c), ui::greenOf(c) + 40) << hex(c);
    EXPECT_GT(ui::greenOf(c), ui::blueOf(c)) << hex(c);
    EXPECT_GT(ui::redOf(c), 110) << hex(c);
    const double l = luminance(c);
    // A negative previous marks the first sample, which has nothing to be compared with. Of the
    // 334 samples, more than 33 must differ from their neighbour by over 3 in luminance.
    if (previous >= 0 && std::abs(l - previous) > 3) ++grain;
    previous = l;
    ++n;
  }
  EXPECT_GT(grain, n / 10) << "grain varies the tone along the plank";
}

// ---------------------------------------------------------------------------------------------
// The block on the board.

TEST(BenchBoardBlock, CornersWhereTheBoardNeedsThem) {
  const Picture& p = blockPic();
  int lowest = -1, lowestX = -1, left = p.width(), leftY = -1, right = -1, top = p.height();
  for (int y = 0; y < p.height(); ++y)
    for (int x = 0; x < p.width(); ++x) {
      if (!solid(p, x, y)) continue;
      // Both comparisons are strict, so ties go to the pixel met first: lowestX is the leftmost
      // pixel of the lowest row, and leftY the topmost pixel of the leftmost column.
      if (y > lowest) lowest = y, lowestX = x;
      if (x < left) left = x, leftY = y;
      right = std::max(right, x);
      top = std::min(top, y);
    }
  EXPECT_EQ(lowest, 91);
  EXPECT_NEAR(lowestX, 9, 1);
  EXPECT_EQ(left, 1);
  EXPECT_NEAR(leftY, 46, 2);
  EXPECT_NEAR(right, 166, 1);
  EXPECT_GE(top, 0);
  EXPECT_LE(top, 2);
}

TEST(BenchBoardBlock, FacesFollowTheSlope) {
  const Picture& p = blockPic();
  // Lower edge of the front face from (9, 91) to about (155, 62); rear face up to (1, 46).
  for (int x : {20, 60, 100, 140, 150}) {
    const auto rows = solidRows(p, x);
    ASSERT_TRUE(rows) << x;
    // The expected row lies on the straight line between the two corners. At x 60 it is 91 - 29 *
    // 51 / 146, about 80.9.
    EXPECT_NEAR(rows->second, 91 - (91 - 62) * (x - 9) / 146.0, 1.5) << x;
  }
  for (int y : {50, 60, 70, 80, 88}) {
    // The inner loop stops at the first solid pixel from the left. If the row is empty, left stays
    // -1, which is outside the tolerance, so the check still fails. At y 70 the face is expected
    // near x 5.3.
    int left = -1;
    for (int x = 0; x < p.width() && left < 0; ++x)
      if (solid(p, x, y)) left = x;
    EXPECT_NEAR(left, 1 + 8.0 * (y - 46) / 45, 1.2) << y;
  }
  // The upper end face is visible to the right of the front face, up to x 166.
  EXPECT_TRUE(solid(p, 160, 50));
  EXPECT_TRUE(solid(p, 164, 46));
}

TEST(BenchBoardBlock, IsLightOakWithGreyEdges) {
  const Picture& p = blockPic();
  struct {
    int x, y;
    ui::Color expected;
    const char* face;
  } faces[] = {{80, 60, 0xD6A67C, "front"}, {60, 34, 0xDBAA82, "top"}, {158, 40, 0xD3A27A, "end"}};
  for (const auto& f : faces) {
    // Average a small patch: grain lines darken single pixels.
    int r = 0, g = 0, b = 0, n = 0;
    // The patch is 5 by 5, so 25 pixels share the weight and one dark grain line cannot decide the
    // result.
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx) {
        const ui::Color c = p.colorOverWhite(f.x + dx, f.y + dy);
        r += ui::redOf(c), g += ui::greenOf(c), b += ui::blueOf(c), ++n;
      }
    // Each channel's mean is at most 255, so the shifted values fit side by side as 0xRRGGBB
    // without spilling into one another.
    const ui::Color mean = ui::Color((r / n) << 16 | (g / n) << 8 | (b / n));
    EXPECT_TRUE(near(mean, f.expected, 22)) << f.face << ": " << hex(mean);
  }
  // The lower edge is a thin grey line, not a brown one.
  const auto rows = solidRows(p, 80);
  const ui::Color edge = p.colorOverWhite(80, rows->second);
  // On the front face, 0xD6A67C, red exceeds blue by 90, so a limit of 40 tells a grey edge from
  // oak.
  EXPECT_LE(std::abs(ui::redOf(edge) - ui::blueOf(edge)), 40) << hex(edge);
  EXPECT_LT(luminance(edge), 190) << hex(edge);
}

TEST(BenchBoardBlock, StandsOnTheBandOfTheBoard) {
  // At the start the lower rear corner is at page (24, 401), about 20 px below the board's
  // upper edge, and the whole lower edge lies on the board.
  const Picture& block = blockPic();
  const Picture& board = boardPic();
  // The lower rear corner: the lowest solid pixel, and the leftmost of that row.
  int cornerX = -1, cornerY = -1;
  // The columns run from right to left, so the last write in a row is its leftmost solid pixel,
  // and the last row written is the lowest. The expected corner is (9, 91), which gives page (24,
  // 401) at the start and (974, 217) at the end.
  for (int y = 0; y < block.height(); ++y)
    for (int x = block.width() - 1; x >= 0; --x)
      if (solid(block, x, y)) cornerX = x, cornerY = y;
  EXPECT_NEAR(kBlockStartLeft + cornerX, 24, 1);
  EXPECT_EQ(kBlockStartTop + cornerY, 401);
  EXPECT_NEAR(kBlockEndLeft + cornerX, 974, 1);
  EXPECT_EQ(kBlockEndTop + cornerY, 217);
  for (int left : {kBlockStartLeft, kBlockEndLeft}) {
    const int top = left == kBlockStartLeft ? kBlockStartTop : kBlockEndTop;
    // The steps run from 12 to 144, inside the front face's lower edge, which spans about x 9 to
    // 155. Beyond it the lowest solid row would belong to the end face.
    for (int x = 12; x < 156; x += 12) {
      const int py = top + solidRows(block, x)->second;
      const int bx = left + x - kBoardLeft, by = py - kBoardTop;
      SCOPED_TRACE(testing::Message() << "page " << left + x << "," << py);
      EXPECT_EQ(alphaOf(board, bx, by), 255) << "the block rests on the board";
      // Measures how far the block's lower edge lies below the board's upper edge in the same
      // column. At the start with x 12, the edge is near page row 400 and the board's edge near
      // 380.8, so the depth is about 19.
      const double below = py - (kBoardTop + 231.1 - 0.1944 * bx);
      EXPECT_GT(below, 16);
      EXPECT_LT(below, 24);
    }
  }
}

// ---------------------------------------------------------------------------------------------
// The start line.

std::vector<int> solidColumns(const Picture& p, int y) {
  // The columns come out in ascending order, so front() is the leftmost and back() the rightmost.
  // The list is empty when the row has no solid pixel, and callers must check that before using
  // either end.
  std::vector<int> xs;
  for (int x = 0; x < p.width(); ++x)
    if (solid(p, x, y)) xs.push_back(x);
  return xs;
}

TEST(BenchStartLine, RunsFromTopLeftToBottomRight) {
  const Picture& p = startPic();
  const std::vector<int> top = solidColumns(p, 0), bottom = solidColumns(p, 47);
  ASSERT_FALSE(top.empty());
  ASSERT_FALSE(bottom.empty());
  EXPECT_GE(top.front(), 0);
  EXPECT_LE(top.back(), 3);
  EXPECT_GE(top.size(), 3u);
  EXPECT_GE(bottom.front(), 10);
  EXPECT_LE(bottom.back(), 12);
  EXPECT_GE(bottom.size(), 3u);
  // On the page: from (15, 367) to (25, 414).
  EXPECT_NEAR(kStartLineLeft + (top.front() + top.back()) / 2.0, 15, 1);
  EXPECT_NEAR(kStartLineLeft + (bottom.front() + bottom.back()) / 2.0, 25, 1);
  EXPECT_EQ(kStartLineTop + 47, 414);
}

TEST(BenchStartLine, IsAThreePixelSteelBlueStroke) {
  const Picture& p = startPic();
  for (int y = 0; y < 48; ++y) {
    int cover = 0, darkest = 0;
    for (int x = 0; x < 13; ++x) {
      // Summed alpha divided by 255 is the stroke's horizontal width, partial pixels included. A 3
      // px stroke that moves 10 columns over 47 rows measures about 3.07 across, hence 3.1.
      cover += alphaOf(p, x, y);
      if (alphaOf(p, x, y) > alphaOf(p, darkest, y)) darkest = x;
    }
    EXPECT_NEAR(cover / 255.0, 3.1, 0.35) << y;
    // Colour is judged at the most opaque pixel of the row, because the rims blend with the white
    // behind them and look paler than the ink.
    EXPECT_TRUE(near(p.colorOverWhite(darkest, y), 0x3A5E8A, 24))
        << y << ": " << hex(p.colorOverWhite(darkest, y));
  }
}

TEST(BenchStartLine, LiesJustBehindTheBlocksRearFace) {
  const Picture& line = startPic();
  const Picture& block = blockPic();
  // These page rows fall inside both pictures: rows 5 to 33 of the line and 62 to 90 of the block,
  // where the block's left outline is its rear face.
  for (int py = 372; py <= 400; py += 4) {
    const std::vector<int> l = solidColumns(line, py - kStartLineTop);
    const std::vector<int> b = solidColumns(block, py - kBlockStartTop);
    ASSERT_FALSE(l.empty());
    ASSERT_FALSE(b.empty());
    // A gap of 0 means that the line's last column and the block's first are the same, and 1 means
    // they touch. The upper limit of 3 leaves at most two empty columns between them.
    const int gap = (kBlockStartLeft + b.front()) - (kStartLineLeft + l.back());
    EXPECT_GE(gap, 0) << py;
    EXPECT_LE(gap, 3) << py;
  }
}

// ---------------------------------------------------------------------------------------------
// The upright ruler.

constexpr ui::Color kMarkInk = 0x363433;
// Entry i is the mark for i + 1 cm, counted up from the 0 at row 394. At 37.5 rows per centimetre
// the values are rounded down: 5 cm is 394 - 187.5 = 206.5, so row 206.
// NumbersBesideTheirMarksReadingUpward relies on this order.
constexpr int kCentimetreRows[] = {356, 319, 281, 244, 206, 169, 131, 94, 56, 19};
// The rows run from 0.5 cm at 375 up to 10.5 cm at the picture's top row.
constexpr int kHalfRows[] = {375, 337, 300, 262, 225, 187, 150, 113, 75, 38, 0};

// Counts the unbroken run of exact, opaque ink from the left edge. A row without a mark gives 0,
// and a pixel even slightly off the ink colour ends the run, so marks must be drawn without
// anti-aliasing.
int markLength(const Picture& p, int row) {
  int n = 0;
  while (n < p.width() && p.pixel(n, row) == (0xFF000000u | kMarkInk)) ++n;
  return n;
}

TEST(BenchUprightRuler, MarksAtTheirRowsAndLengths) {
  const Picture& p = uprightPic();
  std::vector<int> expected(394, 0);
  for (int r : kCentimetreRows) expected[r] = 32;
  for (int r : kHalfRows) expected[r] = 24;
  // Between two neighbouring half-centimetre rows lie four millimetre marks 3 or 4 rows apart.
  std::vector<int> major;
  for (int r = 0; r < 394; ++r)
    if (expected[r]) major.push_back(r);
  // Row 394, the 0 line, closes the last interval, so the marks between 0 and 0.5 cm are checked
  // too. It is not looked up in expected, which ends at row 393.
  major.push_back(394);
  for (std::size_t i = 0; i + 1 < major.size(); ++i) {
    std::vector<int> minor;
    for (int r = major[i] + 1; r < major[i + 1]; ++r)
      if (markLength(p, r) > 0) minor.push_back(r);
    // Four marks leave five gaps of 3 or 4 rows in each half centimetre. From row 356 to 375 that
    // is 19 rows, such as four gaps of 4 and one of 3.
    ASSERT_EQ(minor.size(), 4u) << "between rows " << major[i] << " and " << major[i + 1];
    int previous = major[i];
    for (int r : minor) {
      EXPECT_TRUE(r - previous == 3 || r - previous == 4) << r;
      EXPECT_EQ(markLength(p, r), 16) << r;
      previous = r;
    }
    EXPECT_TRUE(major[i + 1] - previous == 3 || major[i + 1] - previous == 4) << major[i + 1];
  }
  for (int r : kCentimetreRows) EXPECT_EQ(markLength(p, r), 32) << r;
  for (int r : kHalfRows) EXPECT_EQ(markLength(p, r), 24) << r;
}

TEST(BenchUprightRuler, StripBorderAndBottomEdge) {
  const Picture& p = uprightPic();
  for (int y = 0; y < 394; ++y) {
    EXPECT_EQ(p.colorOverWhite(75, y), 0xAFAD8Du) << y;
    EXPECT_GT(luminance(p.colorOverWhite(74, y)), luminance(0xEDE1AD))
        << "pale line inside the border, " << y;
  }
  // The bottom line runs the full width and replaces the border colour in column 75, which is why
  // the loop above stops at row 393.
  for (int x = 0; x < 76; ++x) EXPECT_EQ(p.colorOverWhite(x, 394), 0x120B16u) << x;
  // The pale strip along the left edge, 17 px wide, on the cream body.
  for (int y : {5, 100, 203, 390}) {
    for (int x : {16, 20, 28}) {
      // Skips points hidden by a mark. A 16 px millimetre mark ends at column 15, so x 16 is still
      // checked there, while a 24 px mark hides 16 and 20 but not 28.
      if (markLength(p, y) > x) continue;
      const ui::Color c = p.colorOverWhite(x, y);
      if (x < 17)
        EXPECT_EQ(c, 0xFAF8E1u) << x << "," << y;
      else
        EXPECT_TRUE(near(c, 0xEDE1AD, 14)) << x << "," << y << ": " << hex(c);
    }
  }
}

// Rows and columns of the number beside a centimetre mark.
struct Ink {
  // The starting values lie outside the scanned window, so the first ink pixel replaces them. If
  // right is still -1 afterwards, no ink was found.
  int left = 99, right = -1, top = 999, bottom = -1;
  std::vector<bool> rows;
};

Ink numberInk(const Picture& p, int markRow) {
  Ink ink;
  ink.rows.assign(p.height(), false);
  // Eighteen rows either way stay within half the spacing of 37 or 38 rows, so neighbouring
  // numbers' windows do not overlap. Starting at column 33 leaves out the centimetre marks, which
  // end at column 31.
  for (int y = std::max(0, markRow - 18); y <= std::min(393, markRow + 18); ++y)
    for (int x = 33; x < 70; ++x) {
      const ui::Color c = p.colorOverWhite(x, y);
      if (luminance(c) > 150) continue;
      // The cores of the strokes; their anti-aliased rims take the cream's warmth.
      if (luminance(c) < 60) {
        EXPECT_GT(ui::blueOf(c), ui::redOf(c)) << "dark with a blue tint: " << hex(c);
      }
      ink.left = std::min(ink.left, x), ink.right = std::max(ink.right, x);
      ink.top = std::min(ink.top, y), ink.bottom = std::max(ink.bottom, y);
      ink.rows[y] = true;
    }
  return ink;
}

TEST(BenchUprightRuler, NumbersBesideTheirMarksReadingUpward) {
  const Picture& p = uprightPic();
  for (int cm = 1; cm <= 10; ++cm) {
    SCOPED_TRACE(cm);
    const int row = kCentimetreRows[cm - 1];
    const Ink ink = numberInk(p, row);
    ASSERT_GE(ink.right, 0);
    EXPECT_NEAR(ink.left, 37, 1);
    EXPECT_NEAR(ink.right, 52, 1);
    EXPECT_NEAR((ink.top + ink.bottom) / 2.0, row, 1.5);
    // Turned a quarter anticlockwise: the glyphs stand across the ruler (16 px) and a
    // two-digit number runs up it, its first digit lowest.
    if (cm == 10) {
      int gapRow = -1;
      // The last empty row found is the one just above the lower digit. Any further empty rows
      // count towards the upper digit's height, so the comparison below needs the 1 to be clearly
      // narrower than the 0.
      for (int y = ink.top; y <= ink.bottom; ++y)
        if (!ink.rows[y]) gapRow = y;
      ASSERT_GT(gapRow, 0) << "two digits";
      const int upper = gapRow - ink.top, lower = ink.bottom - gapRow;
      EXPECT_LT(lower, upper) << "the narrow 1 below the 0";
    }
  }
}

TEST(BenchUprightRuler, MeasuresFromTheTableTop) {
  // In its measuring place (top 23) its 0 is the table-top line's lowest row, its 5 and 6 cm
  // marks at page y 229 and 192.
  const Picture& p = uprightPic();
  int zero = -1;
  // Column 38 lies beyond the longest mark, so the dark bottom line can be found there. Scanning
  // downward keeps the last match, row 394, and 23 + 394 = 417 is two rows below the table top's
  // first.
  for (int y = 0; y < p.height(); ++y)
    if (p.colorOverWhite(38, y) == 0x120B16u) zero = y;
  EXPECT_EQ(kUprightTop + zero, kTableTopRow + 2);
  std::vector<int> cm;
  // Scanning upward from the bottom puts 1 cm at index 0, so cm[4] is the 5 cm mark at 23 + 206 =
  // 229 and cm[5] the 6 cm mark at 23 + 169 = 192.
  for (int y = p.height() - 1; y >= 0; --y)
    if (markLength(p, y) == 32) cm.push_back(y);
  ASSERT_EQ(cm.size(), 10u);
  EXPECT_EQ(kUprightTop + cm[4], 229);
  EXPECT_EQ(kUprightTop + cm[5], 192);
}

// ---------------------------------------------------------------------------------------------
// The long ruler.

// The long ruler's scale axes in its picture: the 0 on the upper edge, u along it, v down across.
struct LongRulerFrame : SlopeAxes {
  // The first two numbers describe the same edge line that UpperEdgeAlongTheSlope checks, y =
  // 191.4 - 0.1939 * x, so both places must change together.
  LongRulerFrame() : SlopeAxes{0.1939, 191.4, 4.5} {}
};

double luminanceAt(const Picture& p, double x, double y) {
  // Bilinear, so that a scan does not jump between pixels.
  return bilinear(x, y, [&](int xx, int yy) { return luminance(p.colorOverWhite(xx, yy)); });
}

// Centres (along the edge) of the dark marks crossed by a line at depth v below the upper edge.
std::vector<double> marksAtDepth(double v) {
  const LongRulerFrame f;
  // The scan starts a little past u 0 so that the dark left end is not taken for a mark, and it
  // ends beyond the 25 cm mark at u 970.
  return darkRunCentres(1.5, 985, 0.1, 1e9, [&](double u) {
    const auto [x, y] = f.at(u, v);
    return luminanceAt(longPic(), x, y) < 185;
  });
}

struct DepthCase {
  double depth;
  int count;
  double spacing;
  const char* marks;
  friend void PrintTo(const DepthCase& c, std::ostream* os) { *os << c.marks << " at depth " << c.depth; }
};

class LongRulerScale : public ::testing::TestWithParam<DepthCase> {};

TEST_P(LongRulerScale, MarksEveryStepAlongTheEdge) {
  const DepthCase& c = GetParam();
  const std::vector<double> centres = marksAtDepth(c.depth);
  // The count must match before centres is indexed below.
  ASSERT_EQ(static_cast<int>(centres.size()), c.count) << c.marks;
  // Positions are measured from the 0 and not from the previous mark, so a small error in the
  // spacing adds up and shows at the far end. The third centimetre mark is expected at 116.4.
  for (int i = 0; i < c.count; ++i)
    EXPECT_NEAR(centres[i], (i + 1) * c.spacing, 0.6) << c.marks << " " << i + 1;
}

INSTANTIATE_TEST_SUITE_P(Bench, LongRulerScale,
                         ::testing::Values(DepthCase{4, 250, 3.88, "millimetres"},
                                           DepthCase{11, 50, 19.4, "half centimetres"},
                                           DepthCase{16.5, 25, 38.8, "centimetres"},
                                           DepthCase{20.5, 0, 0, "below the longest mark"}),
                         [](const auto& param) { return std::to_string(param.index); });

class LongRulerEdge : public ::testing::TestWithParam<int> {};

TEST_P(LongRulerEdge, UpperEdgeAlongTheSlope) {
  const int x = GetParam();
  const auto rows = solidRows(longPic(), x);
  ASSERT_TRUE(rows);
  EXPECT_NEAR(rows->first, 191.4 - 0.1939 * x, 1.0);
}

INSTANTIATE_TEST_SUITE_P(Bench, LongRulerEdge, ::testing::Values(8, 30, 150, 400, 700, 900, 960));

TEST(BenchLongRuler, StrawWithNumbersBelowTheCentimetres) {
  const Picture& p = longPic();
  const LongRulerFrame f;
  for (int cm = 1; cm <= 25; ++cm) {
    SCOPED_TRACE(cm);
    // Dark navy ink right under the mark, none half a centimetre to either side.
    int ink = 0;
    for (double u = cm * 38.8 - 9; u <= cm * 38.8 + 9; u += 0.5)
      for (double v = 23; v <= 36; v += 0.5) {
        const auto [x, y] = f.at(u, v);
        const ui::Color c = p.colorOverWhite(int(x), int(y));
        // The window is sampled every half pixel, 37 by 27 points, so one pixel can be counted
        // several times. The limit of 30 is a number of samples, not of pixels.
        if (luminance(c) < 110) ++ink;
        if (luminance(c) < 70) {
          EXPECT_GT(ui::blueOf(c), ui::redOf(c) + 20) << "dark navy: " << hex(c);
        }
      }
    EXPECT_GT(ink, 30);
    const auto [x, y] = f.at(cm * 38.8 - 19.4, 30);
    EXPECT_GT(luminance(p.colorOverWhite(int(x), int(y))), 150) << "between the numbers";
    const auto [sx, sy] = f.at(cm * 38.8 - 19.4, 55);
    EXPECT_TRUE(near(p.colorOverWhite(int(sx), int(sy)), 0xE9DEAD, 24))
        << hex(p.colorOverWhite(int(sx), int(sy)));
  }
}

TEST(BenchLongRuler, LeftEndIsTheDarkZero) {
  const Picture& p = longPic();
  const LongRulerFrame f;
  for (double v : {3.0, 20.0, 40.0, 70.0}) {
    const auto [x, y] = f.at(0, v);
    EXPECT_LT(luminanceAt(p, x, y), 120) << v;
    const auto [ox, oy] = f.at(-3, v);
    EXPECT_LT(alphaOf(p, int(ox), int(oy)), 64) << "nothing beyond the end, " << v;
  }
  // The 0 on the page: the end meets the upper edge at (20, 391).
  const auto rows = solidRows(p, 4);
  ASSERT_TRUE(rows);
  EXPECT_NEAR(kLongTop + rows->first, 391, 1);
  EXPECT_EQ(kLongLeft + 4, 20);
}

// ---------------------------------------------------------------------------------------------
// Readings on the page after step 2.

TEST(BenchReadings, LongRulerReadsTwentyFiveAtTheBlocksRearFace) {
  const LongRulerFrame f;
  const std::vector<double> cm = marksAtDepth(16.5);
  ASSERT_EQ(cm.size(), 25u);
  // Index 24 is the 25 cm mark. Its position along the edge was measured at depth 16.5 and is
  // carried up to depth 0, where the ruler's edge meets the block.
  const auto [mx, my] = f.at(cm[24], 0);
  const double pageX = kLongLeft + mx, pageY = kLongTop + my;
  EXPECT_NEAR(pageX, 972.5, 1.0);
  EXPECT_NEAR(pageY, 206.5, 1.0);
  // The block's rear face after step 2: from its lower rear corner up to (1, 46), as drawn.
  const Picture& block = blockPic();
  const double rearLeftAt = [&] {
    // Turns the mark's page height into a row of the block's picture, so the rear face is measured
    // level with the reading. Row 80, for example, has the face near x 7, which gives 965 + 7 +
    // 0.5 = 972.5. An empty row returns -1 and fails the check.
    const int y = static_cast<int>(pageY) - kBlockEndTop;
    for (int x = 0; x < block.width(); ++x)
      if (solid(block, x, y)) return kBlockEndLeft + x + 0.5;
    return -1.0;
  }();
  EXPECT_NEAR(pageX, rearLeftAt, 1.5);
  // And the 0 lies on the start line.
  const Picture& line = startPic();
  const std::vector<int> l = solidColumns(line, 391 - kStartLineTop);
  ASSERT_FALSE(l.empty());
  // Adding 1 treats pixels as one unit wide: columns 4 to 6 span 4 to 7, and their centre is 5.5.
  const double lineX = kStartLineLeft + (l.front() + l.back() + 1) / 2.0;
  const auto [zx, zy] = f.at(0, 0);
  EXPECT_NEAR(kLongLeft + zx, lineX, 1.5);
  EXPECT_NEAR(kLongTop + zy, 391, 1);
}

TEST(BenchReadings, UprightRulerReadsJustOverFiveCentimetres) {
  const Picture& ruler = uprightPic();
  std::vector<int> cm;
  for (int y = ruler.height() - 1; y >= 0; --y)
    if (markLength(ruler, y) == 32) cm.push_back(kUprightTop + y);
  ASSERT_EQ(cm.size(), 10u);
  const int five = cm[4], six = cm[5];
  // The block's lowest row after step 2, at its rear corner, just left of the ruler.
  const Picture& block = blockPic();
  int corner = -1, cornerX = -1;
  for (int y = 0; y < block.height(); ++y)
    for (int x = 0; x < 30; ++x)
      if (solid(block, x, y)) corner = y, cornerX = x;
  const int pageY = kBlockEndTop + corner;
  EXPECT_LT(kBlockEndLeft + cornerX, kUprightLeft);
  EXPECT_GT(pageY, six);
  EXPECT_LT(pageY, five);
  EXPECT_LT(five - pageY, pageY - six) << "nearer the 5";
  // Rows from the 0 line up to the block's lowest row, at 37.5 rows per centimetre. With the
  // corner at page row 217 this is (417 - 217) / 37.5, about 5.33, which is cut to 5.
  const double height = (kUprightTop + 394 - pageY) / 37.5;
  EXPECT_EQ(static_cast<int>(height), 5);
}

}  // namespace
