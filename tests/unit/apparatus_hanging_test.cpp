// SPDX-License-Identifier: GPL-3.0-or-later
// The hanging dynamometer (body, spring, pointer), the block weighed on it and the pulling
// dynamometer, checked from their pixels: sizes, grounds, the scale's marks and digits, the joins
// on the page and the readings the answer key expects.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>
#include <vector>

#include "art/apparatus.h"
#include "support/cases.h"
#include "support/pixels.h"
#include "ui/painter.h"
#include "ui/picture.h"

namespace {

using ui::Color;
using ui::Picture;
using namespace pixels;

// Page places of the hanging dynamometer's layers and of the block.
constexpr int kBodyLeft = 1384, kBodyTop = 152;
constexpr int kSpringLeft = 1413, kSpringTop = 205;
constexpr int kPointerLeft = 1386;
constexpr int kBlockLeft = 1337;
// Step 1: 24 paced steps of 3 pixels.
constexpr int kStretch = 24 * 3;

const Picture& body() { return drawnOnce<art::dynamometerBody>(); }
const Picture& springPic() { return drawnOnce<art::spring>(); }
const Picture& pointer() { return drawnOnce<art::pointerWithHook>(); }
const Picture& block() { return drawnOnce<art::hangingBlock>(); }
const Picture& puller() { return drawnOnce<art::pullingDynamometer>(); }

// Scale ink: the near-black of marks and lettering, as seen on the page.
bool isInk(const Picture& p, int x, int y) { return pixels::isInk(p.colorOverWhite(x, y)); }
// Any noticeable lettering over the pale plate, anti-aliased edges included.
bool hasInk(const Picture& p, int x, int y) { return maxChannel(p.colorOverWhite(x, y)) < 200; }

bool hasOpaqueBlack(const Picture& p) {
  for (int y = 0; y < p.height(); ++y)
    for (int x = 0; x < p.width(); ++x)
      if (p.pixel(x, y) == 0xFF000000u) return true;
  return false;
}

// Its own size, and black as its transparent colour, which no pixel of the subject has.
void expectSizeOnBlackKey(const Picture& p, int width, int height) {
  EXPECT_EQ(p.width(), width);
  EXPECT_EQ(p.height(), height);
  ASSERT_TRUE(p.transparentColor().has_value());
  EXPECT_EQ(*p.transparentColor(), ui::clBlack);
  EXPECT_FALSE(hasOpaqueBlack(p));
}

// Rows where column x of the body carries scale ink, as runs [first, last].
std::vector<Span> inkRuns(const Picture& p, int x, int from, int to) {
  return runs(from, to, [&](int y) { return isInk(p, x, y); });
}

// A plain row of the body's plate, clear of marks, digits, screws and the ring.
constexpr int kPlainRow = 228;

// ---------------------------------------------------------------------------------------------
// The body, Image4.

TEST(HangingBody, SizeAndTransparentBlackGround) {
  const Picture& b = body();
  expectSizeOnBlackKey(b, 75, 262);
  for (auto [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {74, 0}, {3, 45}, {70, 40}, {10, 35}, {20, 20}})
    EXPECT_EQ(alphaOf(b, x, y), 0) << x << "," << y;
}

TEST(HangingBody, PlateOutline) {
  const Picture& b = body();
  // The top edge runs along row 35 from x 19 to x 60; the cut corners end on row 53.
  for (int x = 20; x <= 59; ++x) EXPECT_EQ(alphaOf(b, x, 35), 255) << x;
  EXPECT_EQ(alphaOf(b, 17, 35), 0);
  EXPECT_EQ(alphaOf(b, 62, 35), 0);
  for (int y = 53; y < 262; ++y) {
    EXPECT_EQ(alphaOf(b, 0, y), 255) << y;
    EXPECT_EQ(alphaOf(b, 74, y), 255) << y;
  }
  // Shaded right band and darker bottom rim.
  for (int x = 71; x <= 73; ++x)
    EXPECT_LE(luminance(b.colorOverWhite(x, 150)) + 20, luminance(b.colorOverWhite(60, 150))) << x;
  for (int y = 256; y <= 261; ++y)
    EXPECT_LE(luminance(b.colorOverWhite(40, y)) + 15, luminance(b.colorOverWhite(40, 250))) << y;
  // Pale blue-grey.
  const Color plate = b.colorOverWhite(50, kPlainRow);
  EXPECT_TRUE(near(plate, 0xD0E5EC, 12)) << std::hex << plate;
}

TEST(HangingBody, HookAboveThePlateAndEyeRing) {
  const Picture& b = body();
  const Box hook = coveredBox(b, {0, 0, 75, 35});
  ASSERT_FALSE(hook.empty());
  EXPECT_EQ(hook.left, 25);
  EXPECT_EQ(hook.right, 50);
  EXPECT_EQ(hook.top, 1);
  EXPECT_EQ(hook.bottom, 34);
  // The ring: metal in rows 42-58, x 29-46, and plain plate around it below the shank.
  const Box ring = boxWhere({22, 45, 33, 20}, [&](int x, int y) {
    return b.pixel(x, y) != b.pixel(x, kPlainRow) && !hasInk(b, x, y);
  });
  ASSERT_FALSE(ring.empty());
  EXPECT_EQ(ring.left, 29);
  EXPECT_EQ(ring.right, 46);
  EXPECT_EQ(ring.bottom, 58);
}

TEST(HangingBody, SpringColumnIsPlain) {
  // Where the spring and the rod hang the plate is plain: each column one colour all the way down.
  const Picture& b = body();
  for (int x = 29; x <= 46; ++x)
    for (int y = 60; y <= 250; ++y) ASSERT_EQ(b.pixel(x, y), b.pixel(x, kPlainRow)) << x << "," << y;
}

struct MarkCase {
  int fifths;  // fifths of a newton
  int upperRow;
};

class HangingBodyMarks : public ::testing::TestWithParam<MarkCase> {};

TEST_P(HangingBodyMarks, TwoRowsThickFromColumnOne) {
  const Picture& b = body();
  const MarkCase c = GetParam();
  const int length = c.fifths % 5 == 0 ? 26 : 18;
  for (int y : {c.upperRow, c.upperRow + 1}) {
    for (int x = 1; x <= length; ++x) EXPECT_TRUE(isInk(b, x, y)) << x << "," << y;
    EXPECT_FALSE(hasInk(b, length + 1, y)) << "mark ends at x " << length;
    EXPECT_FALSE(isInk(b, 0, y));
  }
  EXPECT_FALSE(hasInk(b, 5, c.upperRow - 1));
  EXPECT_FALSE(hasInk(b, 5, c.upperRow + 2));
}

INSTANTIATE_TEST_SUITE_P(HangingScale, HangingBodyMarks,
                         ::testing::Values(MarkCase{0, 98}, MarkCase{1, 106}, MarkCase{2, 114},
                                           MarkCase{3, 122}, MarkCase{4, 129}, MarkCase{5, 137},
                                           MarkCase{6, 145}, MarkCase{7, 153}, MarkCase{8, 161},
                                           MarkCase{9, 168}, MarkCase{10, 176}, MarkCase{11, 184},
                                           MarkCase{12, 192}, MarkCase{13, 200}, MarkCase{14, 207},
                                           MarkCase{15, 215}, MarkCase{16, 223}, MarkCase{17, 231},
                                           MarkCase{18, 239}, MarkCase{19, 246}, MarkCase{20, 254}));

TEST(HangingBody, ExactlyTwentyOneMarks) {
  // Below the unit letter, column 10 crosses every mark and nothing else of the scale.
  const auto runs = inkRuns(body(), 10, 70, 261);
  ASSERT_EQ(runs.size(), 21u);
  for (const auto& r : runs) EXPECT_EQ(r.last - r.first, 1) << r.first;
  // Only the newton marks reach column 20, between the minor marks' ends and the digits.
  const auto newton = inkRuns(body(), 20, 70, 261);
  ASSERT_EQ(newton.size(), 5u);
  for (int n = 0; n < 5; ++n) EXPECT_EQ(newton[n].first, 98 + 39 * n);
}

struct InkCase {
  const char* name;
  int left, right, top, bottom;  // expected ink box
  int marginX, marginY;          // clean plate around it
};

class HangingBodyLettering : public ::testing::TestWithParam<InkCase> {};

TEST_P(HangingBodyLettering, InkFillsItsBoxExactly) {
  const Picture& b = body();
  const InkCase c = GetParam();
  const Box ink = boxWhere({c.left - c.marginX, c.top - c.marginY, c.right - c.left + 1 + 2 * c.marginX,
                            c.bottom - c.top + 1 + 2 * c.marginY},
                           [&](int x, int y) { return hasInk(b, x, y); });
  ASSERT_FALSE(ink.empty());
  EXPECT_EQ(ink.left, c.left);
  EXPECT_EQ(ink.right, c.right);
  EXPECT_EQ(ink.top, c.top);
  EXPECT_EQ(ink.bottom, c.bottom);
  // Lettering is drawn in near-black, never in the key colour.
  int solid = 0;
  for (int y = c.top; y <= c.bottom; ++y)
    for (int x = c.left; x <= c.right; ++x) solid += isInk(b, x, y);
  EXPECT_GE(solid, 12);
}

INSTANTIATE_TEST_SUITE_P(
    HangingScale, HangingBodyLettering,
    ::testing::Values(InkCase{"Digit0", 21, 28, 82, 94, 2, 3}, InkCase{"Digit1", 21, 28, 122, 133, 2, 3},
                      InkCase{"Digit2", 21, 28, 161, 172, 2, 3}, InkCase{"Digit3", 21, 28, 200, 211, 2, 3},
                      InkCase{"Digit4", 21, 28, 241, 250, 2, 3}, InkCase{"UnitLetter", 9, 20, 54, 65, 3, 3}),
    CaseName());

// ---------------------------------------------------------------------------------------------
// The spring, Img_pruz.

Picture scaled(const Picture& pic, int w, int h) {
  return Picture::draw(
      w, h,
      [&](ui::Painter& p) {
        p.drawPictureScaled(pic, ui::Rect{0, 0, w, h}, ui::Transparency::Keyed);
      },
      ui::clWhite);
}

Color columnGround(const Picture& p, int x) {
  std::vector<Color> column;
  for (int y = 0; y < p.height(); ++y) column.push_back(p.colorOverWhite(x, y));
  return mostFrequent(column);
}

TEST(HangingSpring, OpaqueOnThePlatesOwnColours) {
  const Picture& s = springPic();
  EXPECT_EQ(s.width(), 17);
  EXPECT_EQ(s.height(), 79);
  EXPECT_FALSE(s.transparentColor().has_value());
  EXPECT_FALSE(s.hasAlpha());
  // Where the plate shows between and beside the turns (the rectangle's sides and the right half,
  // where the turns stand apart), it is the body's colour of the same column, exactly.
  for (int x : {0, 9, 10, 11, 12, 13, 14, 15, 16}) {
    const Color g = columnGround(s, x);
    EXPECT_EQ(g, body().colorOverWhite(29 + x, kPlainRow)) << "column " << x;
  }
  for (int x = 10; x < 17; ++x) {
    EXPECT_EQ(s.pixel(x, 0), body().pixel(29 + x, kPlainRow)) << x;
    EXPECT_EQ(s.pixel(x, 78), body().pixel(29 + x, kPlainRow)) << x;
  }
  // That ground is the pale plate colour the spring is drawn for.
  for (int x = 0; x < 17; ++x) {
    const Color g = body().colorOverWhite(29 + x, kPlainRow);
    EXPECT_TRUE(ui::redOf(g) >= 0xD0 && ui::redOf(g) <= 0xD7 && ui::greenOf(g) >= 0xE4 &&
                ui::greenOf(g) <= 0xEA && ui::blueOf(g) >= 0xEB && ui::blueOf(g) <= 0xF1)
        << std::hex << g;
  }
}

class HangingSpringTurns : public ::testing::TestWithParam<int> {};

TEST_P(HangingSpringTurns, EightWholeTurnsAtEveryHeight) {
  const int h = GetParam();
  const Picture s = scaled(springPic(), 17, h);
  // Right of the middle every turn crosses a column once, with the plate showing between turns.
  for (int x = 11; x <= 15; ++x) {
    const Color g = columnGround(s, x);
    int bands = 0;
    bool in = false;
    for (int y = 0; y < h; ++y) {
      const bool wire = !near(s.colorOverWhite(x, y), g, 6);
      bands += wire && !in;
      in = wire;
    }
    EXPECT_EQ(bands, 8) << "column " << x << " at height " << h;
  }
  // The wire's ends reach the top and bottom rows in the middle: nothing is cut off.
  for (int y : {0, h - 1}) EXPECT_FALSE(near(s.colorOverWhite(8, y), columnGround(s, 8), 12)) << y;
  // Steel, darker than the plate.
  double darkest = 255;
  for (int y = 0; y < h; ++y) darkest = std::min(darkest, luminance(s.colorOverWhite(6, y)));
  EXPECT_LT(darkest, 170);
}

INSTANTIATE_TEST_SUITE_P(HangingStretch, HangingSpringTurns, ::testing::Values(43, 60, 79, 115, 187));

// ---------------------------------------------------------------------------------------------
// The pointer with its hook, Img_ukaz.

TEST(HangingPointer, BarRowsAndTip) {
  const Picture& p = pointer();
  expectSizeOnBlackKey(p, 48, 177);
  auto expectRed = [&](int x, int y) {
    const Color c = p.colorOverWhite(x, y);
    EXPECT_EQ(alphaOf(p, x, y), 255) << x << "," << y;
    EXPECT_GE(ui::redOf(c), 0xFD);
    EXPECT_GE(ui::greenOf(c), 0x61);
    EXPECT_LE(ui::greenOf(c), 0x87);
    EXPECT_GE(ui::blueOf(c), 0x4A);
    EXPECT_LE(ui::blueOf(c), 0x4B);
  };
  // The whole bar lies beyond the digits (x 28-39, the body's 30-41).
  for (int x = 28; x <= 39; ++x) {
    SCOPED_TRACE(x);
    // Rows 0 and 4: the plate's own colour, where it lies on the body (the rod meets row 4).
    EXPECT_EQ(p.pixel(x, 0), body().pixel(x + 2, kPlainRow));
    if (x < 34 || x > 37) {
      EXPECT_EQ(p.pixel(x, 4), body().pixel(x + 2, kPlainRow));
    }
    for (int y = 1; y <= 3; ++y) expectRed(x, y);
  }
  // Over the marks (the body's x 2-18) only the read row, black at the tip, so the mark read
  // shows just above it; over the digits (the body's 19-29) nothing, so the digit stays whole.
  for (int x = 0; x <= 27; ++x) {
    SCOPED_TRACE(x);
    for (int y : {0, 1, 3, 4}) EXPECT_EQ(alphaOf(p, x, y), 0) << y;
    if (x > 16) {
      EXPECT_EQ(alphaOf(p, x, 2), 0);
    } else if (x > 3) {
      expectRed(x, 2);
    }
  }
  for (int x = 0; x <= 3; ++x) {
    EXPECT_EQ(alphaOf(p, x, 2), 255);
    EXPECT_LE(maxChannel(p.colorOverWhite(x, 2)), 0x20) << x;
  }
  for (int y = 0; y <= 4; ++y)
    for (int x = 40; x < 48; ++x) EXPECT_EQ(alphaOf(p, x, y), 0) << x << "," << y;
}

TEST(HangingPointer, RodAndUpturnedHook) {
  const Picture& p = pointer();
  for (int y = 5; y <= 154; ++y) {
    for (int x = 34; x <= 37; ++x) {
      const Color c = p.colorOverWhite(x, y);
      ASSERT_EQ(alphaOf(p, x, y), 255) << x << "," << y;
      EXPECT_TRUE(ui::redOf(c) >= 0x70 && ui::redOf(c) <= 0xAC && ui::greenOf(c) >= 0x8E &&
                  ui::greenOf(c) <= 0xC8 && ui::greenOf(c) > ui::redOf(c))
          << std::hex << c;
    }
    EXPECT_EQ(alphaOf(p, 33, y), 0) << y;
    EXPECT_EQ(alphaOf(p, 38, y), 0) << y;
  }
  const Box hook = coveredBox(p, {0, 155, 48, 22});
  EXPECT_EQ(hook.left, 28);
  EXPECT_EQ(hook.right, 47);
  EXPECT_EQ(hook.top, 155);
  EXPECT_EQ(hook.bottom, 175);
  // It opens upward: nothing above the point on the right, wire under the middle.
  for (int y = 155; y <= 161; ++y)
    for (int x = 40; x <= 47; ++x) EXPECT_EQ(alphaOf(p, x, y), 0) << x << "," << y;
  int pointTop = 177;
  for (int y = 155; y < 177; ++y)
    if (alphaOf(p, 46, y) > 128) pointTop = std::min(pointTop, y);
  EXPECT_NEAR(pointTop, 163, 1);
  for (int y = 173; y <= 174; ++y) EXPECT_EQ(alphaOf(p, 38, y), 255);
  EXPECT_EQ(alphaOf(p, 38, 168), 0) << "the curl is open inside";
}

// ---------------------------------------------------------------------------------------------
// The block, Img_brus.

TEST(HangingBlock, FacesEdgesAndPin) {
  const Picture& b = block();
  expectSizeOnBlackKey(b, 171, 74);
  struct At {
    int x, y;
  };
  // Thin blue-grey edges: the front rectangle, the top face's back edge and slants, the end face.
  for (At a : {At{3, 40}, At{80, 25}, At{80, 71}, At{155, 50}, At{100, 10}, At{170, 30}, At{10, 18},
               At{162, 18}, At{162, 64}, At{18, 10}, At{169, 10}})
    EXPECT_EQ(b.colorOverWhite(a.x, a.y), 0x6A8095u) << a.x << "," << a.y;
  for (At a : {At{1, 5}, At{2, 73}, At{168, 72}, At{0, 30}, At{160, 5}, At{172 - 2, 5}, At{2, 24}, At{17, 9}})
    EXPECT_EQ(alphaOf(b, a.x, a.y), 0) << a.x << "," << a.y;
  // Light wood, warm and grained, the end face darker than the front.
  auto warm = [](Color c) {
    return ui::redOf(c) > ui::greenOf(c) + 30 && ui::greenOf(c) > ui::blueOf(c) + 15;
  };
  double lo = 255, hi = 0;
  double front = 0, end = 0;
  for (int y = 27; y <= 69; ++y) {
    const Color c = b.colorOverWhite(60, y);
    EXPECT_TRUE(warm(c)) << y << " " << std::hex << c;
    lo = std::min(lo, luminance(c)), hi = std::max(hi, luminance(c));
    front += luminance(c);
    end += luminance(b.colorOverWhite(163, y - 8));
  }
  EXPECT_GT(hi - lo, 12) << "grain shows";
  EXPECT_GT(front, end);
  EXPECT_TRUE(warm(b.colorOverWhite(120, 18)));
  EXPECT_TRUE(warm(b.colorOverWhite(163, 40)));
  // The pin, x 84-87, from row 1 down to the washer at rows 16-18.
  auto metal = [](Color c) {
    return std::abs(ui::redOf(c) - ui::greenOf(c)) < 24 && std::abs(ui::greenOf(c) - ui::blueOf(c)) < 24;
  };
  for (int x = 80; x <= 92; ++x) EXPECT_EQ(alphaOf(b, x, 0), 0);
  int head = 0;
  for (int x = 84; x <= 87; ++x) head = std::max(head, alphaOf(b, x, 1));
  EXPECT_GT(head, 100);
  for (int y = 3; y <= 15; ++y)
    for (int x = 84; x <= 87; ++x) {
      EXPECT_EQ(alphaOf(b, x, y), 255);
      EXPECT_TRUE(metal(b.colorOverWhite(x, y))) << x << "," << y;
    }
  for (int y = 3; y <= 9; ++y) {
    EXPECT_EQ(alphaOf(b, 83, y), 0);
    EXPECT_EQ(alphaOf(b, 88, y), 0);
  }
  for (int y = 16; y <= 18; ++y) EXPECT_TRUE(metal(b.colorOverWhite(81, y))) << y;
  EXPECT_TRUE(warm(b.colorOverWhite(81, 21)));
}

// ---------------------------------------------------------------------------------------------
// The hanging dynamometer put together on the page.

struct HangingState {
  int springHeight;
  int pointerTop;
  int blockTop;
};

Picture composePage(const HangingState& s) {
  return Picture::draw(
      1580, 600,
      [&](ui::Painter& p) {
        p.drawPicture(body(), kBodyLeft, kBodyTop, ui::Transparency::Keyed);
        p.drawPictureScaled(springPic(), ui::Rect{kSpringLeft, kSpringTop, 17, s.springHeight},
                            ui::Transparency::Keyed);
        p.drawPicture(pointer(), kPointerLeft, s.pointerTop, ui::Transparency::Keyed);
        p.drawPicture(block(), kBlockLeft, s.blockTop, ui::Transparency::Keyed);
      },
      ui::clWhite);
}

int pointerReadingRow() {
  // The row of the bar that is read against the scale: the one with the black tip.
  for (int y = 0; y < 5; ++y)
    if (isInk(pointer(), 0, y)) return y;
  return -1;
}

TEST(HangingJoins, ReadsZeroAtStartAndOnePointEightAfterWeighing) {
  const auto marks = inkRuns(body(), 10, 70, 261);
  ASSERT_EQ(marks.size(), 21u);
  const int reading = pointerReadingRow();
  ASSERT_EQ(reading, 2);
  // Start: the read row on the 0 mark's upper row, page y 250.
  EXPECT_EQ(248 + reading, 250);
  EXPECT_EQ(kBodyTop + marks[0].first, 248 + reading);
  // After step 1: page y 322, one pixel under the 1.8 mark (its ninth minor mark).
  const auto& mark18 = marks[9];
  EXPECT_EQ(mark18.first, 168);
  EXPECT_EQ(mark18.last, 169);
  EXPECT_EQ(248 + kStretch + reading, 322);
  EXPECT_EQ(kBodyTop + mark18.last + 1, 248 + kStretch + reading);
}

TEST(HangingJoins, SpringMeetsBarAndPlateWithoutSeams) {
  for (HangingState s : {HangingState{43, 248, 470}, HangingState{115, 320, 486}}) {
    SCOPED_TRACE(s.springHeight);
    ASSERT_EQ(kSpringTop + s.springHeight, s.pointerTop);
    const Picture page = composePage(s);
    const Picture bare = Picture::draw(
        1580, 600,
        [&](ui::Painter& p) { p.drawPicture(body(), kBodyLeft, kBodyTop, ui::Transparency::Keyed); },
        ui::clWhite);
    // The spring's rectangle can't be told from the plate: along its sides and where the plate
    // shows between the turns, the page has the plate's exact colour.
    for (int x : {kSpringLeft, kSpringLeft + 12, kSpringLeft + 14, kSpringLeft + 16}) {
      int same = 0;
      for (int y = kSpringTop; y < s.pointerTop; ++y) same += page.pixel(x, y) == bare.pixel(x, y);
      EXPECT_GT(same, s.springHeight / 4) << x;
    }
    for (int x = kSpringLeft + 12; x < kSpringLeft + 17; ++x)
      EXPECT_EQ(page.pixel(x, kSpringTop), body().pixel(x - kBodyLeft, kPlainRow)) << x;
    // The wire runs down to the bar: the spring's last row and the bar's red rows below it.
    EXPECT_NE(page.pixel(kSpringLeft + 8, s.pointerTop - 1), bare.pixel(kSpringLeft + 8, s.pointerTop - 1));
    EXPECT_TRUE(isRed(page.colorOverWhite(kSpringLeft + 4, s.pointerTop + 1)));
  }
}

TEST(HangingJoins, PinSitsInTheHooksCurl) {
  // Pin's upper end: first row of the block with metal in its columns.
  int pinTop = -1;
  for (int y = 0; y < 74 && pinTop < 0; ++y)
    for (int x = 84; x <= 87; ++x)
      if (alphaOf(block(), x, y) > 100) pinTop = y;
  ASSERT_EQ(pinTop, 1);
  const int pagePin = 414 + pinTop;
  EXPECT_EQ(pagePin, 415);
  // The hook's extent on the page and its curl at the pin's row.
  int hookTop = 1000, hookBottom = -1;
  for (int y = 155; y < 177; ++y)
    for (int x = 0; x < 48; ++x)
      if (alphaOf(pointer(), x, y) > 0) hookTop = std::min(hookTop, y), hookBottom = std::max(hookBottom, y);
  EXPECT_EQ(248 + hookTop, 403);
  EXPECT_EQ(248 + hookBottom, 423);
  const int row = pagePin - 248;
  const int pinLeft = kBlockLeft + 84 - kPointerLeft, pinRight = kBlockLeft + 87 - kPointerLeft;
  bool leftArm = false, rightArm = false, under = false;
  for (int x = 0; x < pinLeft; ++x) leftArm |= alphaOf(pointer(), x, row) == 255;
  for (int x = pinRight + 1; x < 48; ++x) rightArm |= alphaOf(pointer(), x, row) == 255;
  for (int y = row + 1; y < 177; ++y) under |= alphaOf(pointer(), pinLeft + 1, y) == 255;
  EXPECT_TRUE(leftArm && rightArm && under) << "the pin's end lies between the arms, above the bend";
  for (int x = pinLeft; x <= pinRight; ++x) EXPECT_EQ(alphaOf(pointer(), x, row), 0) << "inside the curl";
  // On the page the block, drawn later, covers the hook where the pin is.
  const Picture page = composePage({43, 248, 414});
  for (int y = pagePin + 2; y <= 423; ++y)
    for (int x = kBlockLeft + 84; x <= kBlockLeft + 87; ++x)
      EXPECT_EQ(page.pixel(x, y), block().pixel(x - kBlockLeft, y - 414)) << x << "," << y;
}

// ---------------------------------------------------------------------------------------------
// The pulling dynamometer, Img_din.

TEST(PullingDynamometer, SizeGroundHandleAndHook) {
  const Picture& d = puller();
  expectSizeOnBlackKey(d, 324, 118);
  for (auto [x, y] :
       std::vector<std::pair<int, int>>{{0, 0}, {323, 0}, {0, 117}, {323, 117}, {160, 2}, {100, 115}})
    EXPECT_EQ(alphaOf(d, x, y), 0) << x << "," << y;
  // The handle reaches to x 320 in rows 15-40 or so.
  const Box handle = coveredBox(d, {296, 0, 28, 118});
  EXPECT_EQ(handle.right, 320);
  EXPECT_GE(handle.top, 14);
  EXPECT_LE(handle.bottom, 43);
  // The S hook at the left edge, rows 80-100, its point at x 4-6, y 95-100.
  const Box hook = coveredBox(d, {0, 0, 9, 118});
  EXPECT_GE(hook.top, 80);
  EXPECT_LE(hook.bottom, 100);
  EXPECT_EQ(hook.left, 1);
  int point = 0;
  for (int y = 95; y <= 100; ++y)
    for (int x = 4; x <= 6; ++x) point = std::max(point, alphaOf(d, x, y));
  EXPECT_EQ(point, 255);
}

// How dark the picture looks over white at a point between pixel centres (0 white, 255 black).
double darknessAt(const Picture& p, double x, double y) {
  return bilinear(x, y, [&](int xx, int yy) { return 255.0 - maxChannel(p.colorOverWhite(xx, yy)); });
}

// The instrument's frame as the pointer shows it: the red line's direction and centre.
std::optional<PointerLine> pointerFrame(const Picture& d) {
  std::vector<std::pair<double, double>> red;
  for (int y = 0; y < d.height(); ++y)
    for (int x = 0; x < d.width(); ++x)
      if (alphaOf(d, x, y) == 255 && isRed(d.colorOverWhite(x, y))) red.push_back({x + 0.5, y + 0.5});
  return fitPointerLine(red);
}

// Centres (along u) of the thin dark marks crossed by the line at distance t along v, from the
// foot of the plate up to short of the unit letter, which stands well above the 0 mark.
std::vector<double> marksAlong(const Picture& d, const PointerLine& f, double t) {
  return darkRunCentres(-260, 75, 0.25, 4.5, [&](double s) {
    const double x = f.cx + s * f.ux + t * f.vx, y = f.cy + s * f.uy + t * f.vy;
    return x >= 1 && y >= 1 && x < d.width() - 1 && y < d.height() - 1 && darknessAt(d, x, y) > 150;
  });
}

TEST(PullingDynamometer, PointerOnTheOnePointFourMark) {
  const auto f = pointerFrame(puller());
  ASSERT_TRUE(f.has_value());
  // Long edges rising at about 12 degrees: the red line across them leans the same from upright.
  EXPECT_NEAR(std::atan2(f->vx, f->vy) * 180 / std::numbers::pi, 12, 1.5);
  EXPECT_GT(f->ux, 0.9);
  // Along a line through the minor marks, clear of the digits (the bar's red starts a few pixels
  // in from the plate's edge, past the black tip).
  const auto marks = marksAlong(puller(), *f, f->tipT + 5);
  std::vector<double> above, below;  // toward the top end (the 0) and toward the foot (the 4)
  for (double s : marks) (s > 0 ? above : below).push_back(s);
  std::sort(above.begin(), above.end());
  std::sort(below.begin(), below.end(), std::greater<>());
  // 0, 0.2, ... 1.2 lie between the pointer and the top end; 1.6 ... 4.0 beyond it.
  ASSERT_EQ(above.size(), 7u);
  ASSERT_EQ(below.size(), 13u);
  // The line lies on the mark that is hidden under it: 8 px from each neighbour.
  EXPECT_NEAR(above.front(), 8, 0.4);
  EXPECT_NEAR(below.front(), -8, 0.4);
  // 0 nearest the upper end at 1.4 N from the pointer, 39 px per newton; 4 at the lower end.
  EXPECT_NEAR(above.back(), 55, 0.5);
  EXPECT_NEAR(below.back(), -(2.6 * 39), 1.0);
  // The marks run parallel to the red line: the same centres further in.
  const auto inner = marksAlong(puller(), *f, f->tipT + 11);
  ASSERT_EQ(inner.size(), marks.size());
  for (size_t i = 0; i < marks.size(); ++i) EXPECT_NEAR(inner[i], marks[i], 0.35);
}

}  // namespace
