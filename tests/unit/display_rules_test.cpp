// SPDX-License-Identifier: GPL-3.0-or-later
// How a picture control shows its picture, read back from the composed frame: opaque and
// transparent grounds, stretching, auto size and clipping at the page's edge; and how a
// wrapped label breaks its text into lines.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/headless/headless_backend.h"
#include "support/cases.h"
#include "support/pixels.h"
#include "ui/application.h"
#include "ui/group_box.h"
#include "ui/image.h"
#include "ui/label.h"
#include "ui/painter.h"
#include "ui/shape.h"
#include "ui/text_layout.h"

namespace {

using ui::Color;
using ui::Picture;

constexpr Color kRed = 0xFF0000;
constexpr Color kBlue = 0x0000FF;
constexpr Color kYellow = 0xFFFF00;
constexpr Color kBlack = 0x000000;
constexpr Color kNearBlack = 0x010101;
constexpr Color kGround = 0x00FF00;  // what lies under the picture on the page
constexpr Color kWindow = 0xFFFFFF;  // the window's own ground, outside the page

constexpr std::uint32_t opaque(Color c) { return 0xFF000000u | c; }

// A picture given pixel by pixel (premultiplied ARGB, row by row).
Picture pixels(int w, int h, std::initializer_list<std::uint32_t> argb,
               std::optional<Color> key = std::nullopt) {
  return Picture(w, h)
      .withPixels([&](ui::PixelEditor& p) {
        int i = 0;
        for (std::uint32_t v : argb) {
          p.setPixel(i % w, i / w, v);
          ++i;
        }
      })
      .withTransparentColor(key);
}

Picture filled(int w, int h, Color c) {
  return Picture(w, h).withPixels([&](ui::PixelEditor& p) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) p.setPixel(x, y, opaque(c));
  });
}

// The window holds one page; on the page a green ground fills it wholly, and one picture
// control lies over the ground.
class RulesForm : public ui::TForm {
 public:
  static constexpr int kPageLeft = 10;
  static constexpr int kPageTop = 10;
  static constexpr int kPageWidth = 120;
  static constexpr int kPageHeight = 80;

  RulesForm() : TForm("RulesForm") {
    SetClientSize(200, 120);
    page.SetBounds(kPageLeft, kPageTop, kPageWidth, kPageHeight);
    ground.SetBounds(0, 0, kPageWidth, kPageHeight);
    ground.BrushColor = kGround;
    ground.PenColor = kGround;
  }

  ui::TGroupBox page{this, "Page"};
  ui::TShape ground{&page, "Ground"};
  ui::TImage image{&page, "Image"};
  ui::TLabel label{&page, "Label"};
};

class Rules : public ::testing::Test {
 protected:
  Rules() { app.CreateForm(form); }

  // The colour shown at a point given in page coordinates.
  Color at(int x, int y) {
    form->composeAll();
    const ui::Point o = form->page.clientOrigin();
    return form->framePixel(o.x + x, o.y + y) & 0xFFFFFF;
  }

  platform::HeadlessBackend backend;
  ui::TApplication app{backend};
  RulesForm* form = nullptr;
};

// ======================= Display rules =======================

struct Probe {
  int x, y;  // page coordinates
  Color color;
  int tolerance = 0;  // per channel, for pixels that a smooth scale or a blend computes
};

struct RuleCase {
  const char* name;
  std::function<Picture()> picture;
  ui::Rect bounds;  // as declared
  bool autoSize = false;
  bool stretch = false;
  bool transparent = false;
  int pageWidth = RulesForm::kPageWidth;
  ui::Size shown;  // the control's size once built
  std::vector<Probe> probes;
};

void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }

using pixels::hex;
using pixels::near;

class DisplayRules : public Rules, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(DisplayRules, FrameShowsThePicture) {
  const RuleCase& c = GetParam();
  ui::TImage& im = form->image;
  // In the order the window's declaration sets them.
  im.SetTransparent(c.transparent);
  im.SetStretch(c.stretch);
  im.SetPicture(c.picture());
  im.SetAutoSize(c.autoSize);
  im.SetBounds(c.bounds.x, c.bounds.y, c.bounds.w, c.bounds.h);
  form->page.SetWidth(c.pageWidth);

  EXPECT_EQ(im.Left(), c.bounds.x);
  EXPECT_EQ(im.Top(), c.bounds.y);
  EXPECT_EQ(im.Width(), c.shown.w);
  EXPECT_EQ(im.Height(), c.shown.h);
  for (const Probe& p : c.probes) {
    const Color got = at(p.x, p.y);
    EXPECT_TRUE(near(got, p.color, p.tolerance))
        << "at page " << p.x << "," << p.y << ": " << hex(got) << ", expected " << hex(p.color);
  }
}

constexpr std::uint32_t R = opaque(kRed), B = opaque(kBlue), Y = opaque(kYellow), K = opaque(kBlack),
                        N = opaque(kNearBlack);
constexpr std::uint32_t kClear = 0x00000000;
constexpr std::uint32_t kHalfRed = 0x80800000;  // red at half cover, premultiplied

// clang-format off
const RuleCase kRules[] = {
    {.name = "OpaqueShowsEveryPixelTheKeyColourToo",
     .picture = [] { return pixels(2, 2, {K, R, B, K}, kBlack); },
     .bounds = {20, 20, 2, 2}, .shown = {2, 2},
     .probes = {{20, 20, kBlack}, {21, 20, kRed}, {20, 21, kBlue}, {21, 21, kBlack},
                {19, 20, kGround}, {22, 20, kGround}, {20, 22, kGround}}},
    // Our pictures hold colours, not palette indices: a second palette entry of the key colour
    // arrives as the very same value, and is left out with the first.
    {.name = "TransparentLeavesOutEveryPixelOfTheKeyColour",
     .picture = [] { return pixels(3, 2, {K, R, K, N, B, K}, kBlack); },
     .bounds = {20, 20, 3, 2}, .transparent = true, .shown = {3, 2},
     .probes = {{20, 20, kGround}, {21, 20, kRed}, {22, 20, kGround},
                {20, 21, kNearBlack}, {21, 21, kBlue}, {22, 21, kGround}}},
    {.name = "TransparentKeyOfAnotherColourKeepsBlack",
     .picture = [] { return pixels(3, 1, {K, Y, R}, kYellow); },
     .bounds = {20, 20, 3, 1}, .transparent = true, .shown = {3, 1},
     .probes = {{20, 20, kBlack}, {21, 20, kGround}, {22, 20, kRed}}},
    {.name = "NoTransparentColourIsOpaqueWithTransparentOn",
     .picture = [] { return pixels(2, 1, {K, R}); },
     .bounds = {20, 20, 2, 1}, .transparent = true, .shown = {2, 1},
     .probes = {{20, 20, kBlack}, {21, 20, kRed}, {22, 20, kGround}}},
    // Alpha without a key is no transparent colour either: the picture is painted opaque, its
    // uncovered pixels flattened over black, as a GIF without transparency would show them.
    {.name = "AlphaWithoutAKeyIsFlattenedOverBlackWithTransparentOn",
     .picture = [] { return pixels(3, 1, {kClear, kHalfRed, R}); },
     .bounds = {20, 20, 3, 1}, .transparent = true, .shown = {3, 1},
     .probes = {{20, 20, kBlack}, {21, 20, 0x800000}, {22, 20, kRed}}},
    // With a key, alpha is how the edges are drawn: shown transparent they blend over the page.
    {.name = "AlphaWithAKeyBlendsOverTheGroundShownTransparent",
     .picture = [] { return pixels(4, 1, {kClear, kHalfRed, R, K}, kBlack); },
     .bounds = {20, 20, 4, 1}, .transparent = true, .shown = {4, 1},
     .probes = {{20, 20, kGround}, {21, 20, 0x807F00, 1}, {22, 20, kRed}, {23, 20, kGround}}},
    // ... and shown opaque they are flattened over the key colour, the picture's ground.
    {.name = "AlphaWithAKeyIsFlattenedOverTheKeyShownOpaque",
     .picture = [] { return pixels(3, 1, {kClear, kHalfRed, R}, kBlue); },
     .bounds = {20, 20, 3, 1}, .shown = {3, 1},
     .probes = {{20, 20, kBlue}, {21, 20, 0x80007F, 1}, {22, 20, kRed}}},
    {.name = "OwnSizeFromTheCornerOfALargerControl",
     .picture = [] { return pixels(2, 2, {R, B, Y, K}); },
     .bounds = {20, 20, 6, 5}, .shown = {6, 5},
     .probes = {{20, 20, kRed}, {21, 20, kBlue}, {20, 21, kYellow}, {21, 21, kBlack},
                {22, 20, kGround}, {25, 24, kGround}, {20, 22, kGround}}},
    {.name = "ASmallerControlShowsThePicturesTopLeft",
     .picture = [] { return pixels(4, 2, {R, B, Y, R, B, B, B, B}); },
     .bounds = {20, 20, 2, 1}, .shown = {2, 1},
     .probes = {{20, 20, kRed}, {21, 20, kBlue}, {22, 20, kGround}, {20, 21, kGround}}},
    // 2 x 2 to 8 x 4: four times as wide, twice as high.
    {.name = "StretchToAWiderShape",
     .picture = [] { return pixels(2, 2, {R, B, Y, K}); },
     .bounds = {20, 20, 8, 4}, .stretch = true, .shown = {8, 4},
     .probes = {{20, 20, kRed}, {21, 20, kRed}, {26, 20, kBlue}, {27, 20, kBlue},
                {20, 23, kYellow}, {21, 23, kYellow}, {26, 23, kBlack}, {27, 23, kBlack},
                {28, 20, kGround}, {20, 24, kGround}, {19, 20, kGround}, {20, 19, kGround}}},
    // 4 x 2 to 2 x 8: half as wide, four times as high.
    {.name = "StretchToANarrowerTallerShape",
     .picture = [] { return pixels(4, 2, {R, R, B, B, Y, Y, K, K}); },
     .bounds = {20, 20, 2, 8}, .stretch = true, .shown = {2, 8},
     .probes = {{20, 20, kRed}, {21, 20, kBlue}, {20, 21, kRed}, {21, 21, kBlue},
                {20, 26, kYellow}, {21, 26, kBlack}, {20, 27, kYellow}, {21, 27, kBlack},
                {22, 20, kGround}, {20, 28, kGround}}},
    {.name = "StretchedTransparentLeavesOutTheKey",
     .picture = [] { return pixels(2, 1, {K, R}, kBlack); },
     .bounds = {20, 20, 8, 2}, .stretch = true, .transparent = true, .shown = {8, 2},
     .probes = {{20, 20, kGround}, {21, 21, kGround}, {26, 20, kRed}, {27, 21, kRed}, {28, 20, kGround}}},
    {.name = "StretchToTheSameSizeIsThePictureAsItIs",
     .picture = [] { return pixels(3, 1, {R, B, Y}); },
     .bounds = {20, 20, 3, 1}, .stretch = true, .shown = {3, 1},
     .probes = {{20, 20, kRed}, {21, 20, kBlue}, {22, 20, kYellow}}},
    {.name = "AutoSizeTakesThePicturesSize",
     .picture = [] { return pixels(3, 2, {R, B, Y, K, R, B}); },
     .bounds = {20, 20, 40, 30}, .autoSize = true, .shown = {3, 2},
     .probes = {{20, 20, kRed}, {22, 21, kBlue}, {23, 20, kGround}, {20, 22, kGround}}},
    // Stretch on an auto-sized control has nothing to scale: the control is the picture's size.
    {.name = "AutoSizeWinsOverStretch",
     .picture = [] { return pixels(2, 1, {R, B}); },
     .bounds = {20, 20, 40, 30}, .autoSize = true, .stretch = true, .shown = {2, 1},
     .probes = {{20, 20, kRed}, {21, 20, kBlue}, {22, 20, kGround}, {20, 21, kGround}}},
    {.name = "ClippedAtThePagesRightAndBottomEdges",
     .picture = [] { return filled(4, 4, kRed); },
     .bounds = {RulesForm::kPageWidth - 2, RulesForm::kPageHeight - 2, 4, 4}, .shown = {4, 4},
     .probes = {{118, 78, kRed}, {119, 79, kRed}, {120, 78, kWindow}, {121, 79, kWindow},
                {118, 80, kWindow}, {119, 81, kWindow}}},
    {.name = "ClippedAtThePagesLeftAndTopEdges",
     .picture = [] { return filled(4, 4, kRed); },
     .bounds = {-2, -2, 4, 4}, .shown = {4, 4},
     .probes = {{0, 0, kRed}, {1, 1, kRed}, {-1, 0, kWindow}, {0, -1, kWindow}, {2, 2, kGround}}},
    {.name = "ClippedWhereAStretchedPictureLeavesThePage",
     .picture = [] { return pixels(2, 1, {B, R}); },
     .bounds = {RulesForm::kPageWidth - 4, 20, 8, 2}, .stretch = true, .shown = {8, 2},
     .probes = {{116, 20, kBlue}, {117, 21, kBlue}, {118, 20, 0x2000DF, 0x30}, {119, 20, 0x60009F, 0x30}, {120, 20, kWindow},
                {123, 20, kWindow}}},
    // The way pages are hidden: width 0, nothing of them or on them is drawn.
    {.name = "APageOfWidthZeroShowsNothing",
     .picture = [] { return filled(4, 4, kRed); },
     .bounds = {0, 0, 4, 4}, .pageWidth = 0, .shown = {4, 4},
     .probes = {{0, 0, kWindow}, {3, 3, kWindow}, {20, 20, kWindow}, {-1, -1, kWindow}}},
    {.name = "ANarrowPageShowsTheStripItCovers",
     .picture = [] { return filled(4, 4, kRed); },
     .bounds = {0, 10, 4, 4}, .pageWidth = 2, .shown = {4, 4},
     .probes = {{0, 10, kRed}, {1, 13, kRed}, {2, 10, kWindow}, {3, 13, kWindow}, {1, 20, kGround}}},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(, DisplayRules, ::testing::ValuesIn(kRules), CaseName());

class DisplayRulesAutoSize : public Rules {};

TEST_F(DisplayRulesAutoSize, FollowsThePictureWhateverTheOrderAndLaterBounds) {
  struct Step {
    const char* what;
    std::function<void(ui::TImage&)> apply;
    ui::Rect bounds;
  };
  const Step steps[] = {
      {"a picture before auto size keeps the declared size",
       [](ui::TImage& im) {
         im.SetBounds(20, 20, 40, 30);
         im.SetPicture(pixels(3, 2, {R, B, Y, K, R, B}));
       },
       {20, 20, 40, 30}},
      {"auto size on takes the picture's size", [](ui::TImage& im) { im.SetAutoSize(true); }, {20, 20, 3, 2}},
      {"later bounds move it but keep the picture's size",
       [](ui::TImage& im) { im.SetBounds(30, 25, 50, 50); },
       {30, 25, 3, 2}},
      {"a width or height alone is refused too",
       [](ui::TImage& im) {
         im.SetWidth(9);
         im.SetHeight(9);
       },
       {30, 25, 3, 2}},
      {"a new picture brings its size",
       [](ui::TImage& im) { im.SetPicture(filled(5, 4, kBlue)); },
       {30, 25, 5, 4}},
      {"auto size off keeps the size until bounds are set",
       [](ui::TImage& im) { im.SetAutoSize(false); },
       {30, 25, 5, 4}},
      {"then the bounds are the control's own",
       [](ui::TImage& im) { im.SetBounds(30, 25, 7, 6); },
       {30, 25, 7, 6}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.apply(form->image);
    EXPECT_EQ(form->image.BoundsRect(), s.bounds);
  }
  // Where the auto-sized control lay, the ground shows again once it has moved.
  EXPECT_EQ(at(20, 20), kGround);
  EXPECT_EQ(at(30, 25), kBlue);
  EXPECT_EQ(at(34, 28), kBlue);
  EXPECT_EQ(at(35, 25), kGround);
}

// A picture drawn with the painter, as the artwork is: the key colour of the ground and the
// same colour painted later over the subject are both left out.
TEST_F(DisplayRulesAutoSize, KeyColourLeftOutHoweverItWasPainted) {
  const Picture p = Picture::draw(
                        6, 4,
                        [](ui::Painter& pt) {
                          pt.setAntialias(false);
                          pt.fillRect(1, 1, 3, 2, kRed);
                          pt.fillRect(2, 1, 1, 2, kBlack);
                        },
                        kBlack)
                        .withTransparentColor(kBlack);
  form->image.SetTransparent(true);
  form->image.SetPicture(p);
  form->image.SetAutoSize(true);
  form->image.SetBounds(20, 20, 0, 0);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) {
      const bool red = (x == 1 || x == 3) && y >= 1 && y <= 2;
      EXPECT_EQ(at(20 + x, 20 + y), red ? kRed : kGround) << x << "," << y;
    }
}

// ======================= Word wrap =======================

const ui::TFont kArial24{"Arial", 24, ui::clBlack};

// A picture never changes once made: the with... functions make new ones, and each keeps its own
// shown surfaces, so showing one first cannot decide how another shows.
TEST(PictureValue, ChangesMakeNewPicturesAndLeaveTheOldOnesAsTheyWere) {
  const Picture red = filled(3, 2, kRed);
  const Picture dotted = red.withPixels([](ui::PixelEditor& p) {
    EXPECT_EQ(p.pixel(1, 1), opaque(kRed));
    p.setPixel(1, 1, opaque(kBlue));
    p.setPixel(3, 0, opaque(kBlue));  // outside: nothing happens
  });
  const Picture keyed = dotted.withTransparentColor(kBlue);
  EXPECT_EQ(red.pixel(1, 1), opaque(kRed));
  EXPECT_EQ(dotted.pixel(1, 1), opaque(kBlue));
  EXPECT_EQ(dotted.pixel(0, 1), opaque(kRed));
  EXPECT_EQ(keyed.pixel(1, 1), opaque(kBlue));
  EXPECT_EQ(dotted.transparentColor(), std::nullopt);
  EXPECT_EQ(keyed.transparentColor(), std::optional<Color>(kBlue));
  EXPECT_EQ(keyed.withPixels([](ui::PixelEditor&) {}).transparentColor(), std::optional<Color>(kBlue));

  auto shownKeyedOnGreen = [](const Picture& pic) {
    return Picture::draw(
        3, 2, [&](ui::Painter& p) { p.drawPicture(pic, 0, 0, ui::Transparency::Keyed); }, kGround);
  };
  EXPECT_EQ(shownKeyedOnGreen(dotted).pixel(1, 1), opaque(kBlue));
  EXPECT_EQ(shownKeyedOnGreen(keyed).pixel(1, 1), opaque(kGround));
  EXPECT_EQ(shownKeyedOnGreen(keyed).pixel(0, 1), opaque(kRed));
  EXPECT_EQ(shownKeyedOnGreen(dotted).pixel(1, 1), opaque(kBlue));
}

struct WrapCase {
  const char* name;
  std::string caption;
  std::string widthOf;  // the label is as wide as this text, plus `extra`
  int extra;
  std::vector<std::string> lines;
};

void PrintTo(const WrapCase& c, std::ostream* os) { *os << c.name; }

class WordWrap : public Rules, public ::testing::WithParamInterface<WrapCase> {};

TEST(WordWrapFont, ArialAt24PixelsTakes27ALine) { EXPECT_EQ(ui::lineHeight(kArial24), 27); }

TEST_P(WordWrap, BreaksAndHeight) {
  const WrapCase& c = GetParam();
  ui::TLabel& l = form->label;
  const int width = static_cast<int>(std::ceil(ui::textWidth(kArial24, c.widthOf))) + c.extra;
  l.SetFont(kArial24);
  l.SetWordWrap(true);
  l.SetBounds(4, 4, width, 27);
  l.SetCaption(c.caption);
  form->ground.SetVisible(false);

  EXPECT_EQ(l.lines(), c.lines);
  EXPECT_EQ(l.Width(), width);
  EXPECT_EQ(l.Height(), 27 * static_cast<int>(c.lines.size()));
  // Each line is drawn in its own 27-pixel band; an empty one stays blank.
  form->SetClientSize(240, 200);
  form->page.SetBounds(0, 0, 240, 200);
  for (std::size_t i = 0; i < c.lines.size(); ++i) {
    bool ink = false;
    for (int y = 27 * static_cast<int>(i); y < 27 * static_cast<int>(i + 1) && !ink; ++y)
      for (int x = 0; x < std::min(width, 230) && !ink; ++x) ink = at(4 + x, 4 + y) != ui::clWhite;
    EXPECT_EQ(ink, !c.lines[i].empty()) << "line " << i;
  }
}

// clang-format off
const WrapCase kWraps[] = {
    {"FitsOnOneLine", "aa bb", "aa bb", 0, {"aa bb"}},
    {"BreaksAtTheLastSpaceThatFits", "aa bb cc", "aa bb", 1, {"aa bb", "cc"}},
    {"OnePixelTooNarrowMovesTheWordDown", "aa bb", "aa bb", -1, {"aa", "bb"}},
    {"EveryWordOnItsOwnLine", "aa bb cc", "aa", 2, {"aa", "bb", "cc"}},
    {"NoBreakAtAHyphen", "aa-bb cc", "aa-b", 0, {"aa-bb", "cc"}},
    {"NoBreakAtACommaOrPoint", "aa,bb.cc dd", "aa,b", 0, {"aa,bb.cc", "dd"}},
    {"ALongWordStaysWhole", "abcdefghij", "abc", 0, {"abcdefghij"}},
    {"ALongWordBetweenShortOnes", "a abcdefghij b", "a b", 0, {"a", "abcdefghij", "b"}},
    {"CrLfStartsALineThoughTheTextFits", "aa\r\nbb", "aa bb cc dd", 0, {"aa", "bb"}},
    {"CrLfAndWrapTogether", "aa bb\r\ncc", "aa", 2, {"aa", "bb", "cc"}},
    {"AnEmptyLineStaysBlank", "aa\r\n\r\nbb", "aa bb", 0, {"aa", "", "bb"}},
    {"TwoEmptyLinesBetweenWrappedOnes", "aa bb\r\n\r\ncc\r\n\r\ndd", "aa", 2,
     {"aa", "bb", "", "cc", "", "dd"}},
    {"TwoSpacesAfterANumberAreKept", "1.  aa", "1.  aa", 0, {"1.  aa"}},
    {"CyrillicBreaksAtSpaces", "Ход работы", "Ход", 2, {"Ход", "работы"}},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(, WordWrap, ::testing::ValuesIn(kWraps), CaseName());

class WordWrapResize : public Rules {};

TEST_F(WordWrapResize, ANewWidthBreaksTheTextAgainAndTheHeightFollows) {
  ui::TLabel& l = form->label;
  l.SetFont(kArial24);
  l.SetWordWrap(true);
  l.SetBounds(4, 4, 1000, 27);
  l.SetCaption("aa bb cc");
  ASSERT_EQ(l.lines().size(), 1u);
  EXPECT_EQ(l.Height(), 27);
  const int narrow = static_cast<int>(std::ceil(ui::textWidth(kArial24, "aa"))) + 2;
  l.SetWidth(narrow);
  EXPECT_EQ(l.lines(), (std::vector<std::string>{"aa", "bb", "cc"}));
  EXPECT_EQ(l.Width(), narrow);
  EXPECT_EQ(l.Height(), 81);
  // A declared height is replaced by the lines' height.
  l.SetBounds(4, 4, narrow, 300);
  EXPECT_EQ(l.Height(), 81);
}

}  // namespace
