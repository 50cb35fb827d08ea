// SPDX-License-Identifier: GPL-3.0-or-later
// The window on the screens pupils' computers have, scaled to fit or to the density asked: no
// line of the layout lost at any of them, no seam round the spring, the weight read without
// doubt, and the window centred where panels leave room.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "lab_fixture.h"
#include "support/pixels.h"

namespace {

using pixels::distance;
using pixels::hex;
using pixels::isInk;
using pixels::isRed;
using ui::Color;

struct Screen {
  const char* name;
  platform::Size size;
  double density = 1.0;
  platform::Size frame{16, 38};
};

// From the smallest screens in classrooms to dense ones: scales 0.63 to 2.
const Screen kScreens[] = {
    {"1024x768", {1024, 768}},
    {"1152x864", {1152, 864}},
    {"1280x1024", {1280, 1024}},
    {"1366x768", {1366, 768}},
    {"1400x1050", {1400, 1050}},
    {"1440x900, thin frame", {1440, 900}, 1.0, {2, 21}},
    {"1920x1080 at 1", {1920, 1080}},
    {"1920x1080 at 1.5", {1920, 1080}, 1.5},
    {"2560x1440 at 1.5", {2560, 1440}, 1.5},
    {"3840x2160 at 2", {3840, 2160}, 2.0},
};

// A rectangle of layout pixels in the client area, [x0, x1) x [y0, y1).
struct Area {
  double x0, y0, x1, y1;
};

class ScaledLinesTest : public LabTest {
 protected:
  void SetUp() override {}  // each case starts its own window

  void startOn(const Screen& s, std::optional<platform::Rect> workArea = std::nullopt) {
    stop();
    backend = platform::HeadlessBackend();
    backend.setAcceptsDisplayModes(false);
    backend.setPrimaryScreenSize(s.size);
    backend.setDesktopRect({0, 0, s.size.w, s.size.h});
    if (workArea) backend.setWorkArea(*workArea);
    backend.setFrameExtents(s.frame);
    backend.setDisplayScale(s.density);
    start();
    scale = f->Scale();
  }
  void show(ui::TControl* nav) {
    const ui::Point p = centre(nav);
    clickAt({static_cast<int>(p.x * scale), static_cast<int>(p.y * scale)});
    pump();
    shot = backend.frame();
  }
  void runStep(ui::TControl* b) {
    const ui::Point p = centre(b);
    clickAt({static_cast<int>(p.x * scale), static_cast<int>(p.y * scale)});
    pump();
    shot = backend.frame();
  }

  Color at(int x, int y) const {
    const int w = backend.frameWidth(), h = backend.frameHeight();
    if (x < 0 || y < 0 || x >= w || y >= h) return 0xFF00FF;
    return shot[static_cast<std::size_t>(y) * w + x] & 0xFFFFFFu;
  }
  // Device pixels whose centres lie in [a, b) layout pixels.
  int first(double a) const { return static_cast<int>(std::ceil(a * scale - 0.5)); }
  int last(double b) const { return static_cast<int>(std::ceil(b * scale - 0.5)) - 1; }
  // The device pixels a layout line [a, a + 1) may take, rounded to the nearest pixel edges and
  // kept to one: those it touches, and one more outward (`outward` -1 before it, +1 after).
  std::pair<int, int> lineBand(double a, int outward) const {
    const int lo = static_cast<int>(std::floor(a * scale)),
              hi = static_cast<int>(std::ceil((a + 1) * scale)) - 1;
    return {lo + std::min(outward, 0), hi + std::max(outward, 0)};
  }

  // Runs of device rows, down column x from y0 to y1, where `is` holds.
  template <class Is>
  std::vector<std::pair<int, int>> runsDown(int x, int y0, int y1, Is is) const {
    std::vector<std::pair<int, int>> runs;
    for (int y = y0; y <= y1; ++y) {
      if (!is(at(x, y))) continue;
      if (!runs.empty() && runs.back().second == y - 1)
        runs.back().second = y;
      else
        runs.push_back({y, y});
    }
    return runs;
  }

  // Every side of a frame drawn one pixel wide along its control's bounds shows in its pen
  // colour, at every device pixel along it (the corners left out).
  void expectFrame(ui::TShape* s) {
    SCOPED_TRACE(s->Name());
    const ui::Point o = s->clientOrigin();
    const double l = o.x, t = o.y, r = o.x + s->Width() - 1, b = o.y + s->Height() - 1;
    auto pen = [&](int x, int y) { return distance(at(x, y), s->PenColor) <= 24; };
    struct Side {
      const char* name;
      bool across;  // runs along x
      double at;    // its layout row or column
      int outward;
      double from, to;
    };
    const Side sides[] = {{"top", true, t, -1, l + 2, r - 1},
                          {"bottom", true, b, +1, l + 2, r - 1},
                          {"left", false, l, -1, t + 2, b - 1},
                          {"right", false, r, +1, t + 2, b - 1}};
    for (const Side& side : sides) {
      const auto [lo, hi] = lineBand(side.at, side.outward);
      int missing = 0, firstMissing = -1;
      for (int v = first(side.from); v <= last(side.to); ++v) {
        bool found = false;
        for (int u = lo; u <= hi && !found; ++u) found = side.across ? pen(v, u) : pen(u, v);
        if (!found && missing++ == 0) firstMissing = v;
      }
      EXPECT_EQ(missing, 0) << side.name << " side, first missing at device " << firstMissing;
    }
  }

  // Dark runs down each device column of the area: their number, the same in every column.
  void expectDarkRuns(const char* what, const Area& a, std::size_t expected) {
    SCOPED_TRACE(what);
    for (int x = first(a.x0); x <= last(a.x1); ++x) {
      const auto runs = runsDown(x, first(a.y0), last(a.y1), pixels::isDarkInk);
      EXPECT_EQ(runs.size(), expected) << "device column " << x;
      // In its own black, not a grey spread over two rows.
      for (const auto& [y0, y1] : runs) {
        int darkest = 255;
        for (int y = y0; y <= y1; ++y) darkest = std::min(darkest, pixels::maxChannel(at(x, y)));
        EXPECT_LE(darkest, 0x40) << "device column " << x << " rows " << y0 << "-" << y1;
      }
    }
  }

  double scale = 1.0;
  std::vector<std::uint32_t> shot;
};

TEST_F(ScaledLinesTest, EveryFrameShowsAllFourSides) {
  for (const Screen& s : kScreens) {
    SCOPED_TRACE(s.name);
    startOn(s);
    show(f->Btn_tit);
    expectFrame(f->Shape1);
    show(f->Btn_teor);
    expectFrame(f->Shape2);
    expectFrame(f->Shape3);
    show(f->Btn_vopr);
    expectFrame(f->Shape10);
  }
}

// The results table's right border, a single column (x 1221 of the picture, stretched to 99
// rows), in its steel blue down the whole table: it faded to the heading's pale blue at 0.79.
TEST_F(ScaledLinesTest, TheResultsTableKeepsItsRightBorder) {
  for (const Screen& s : kScreens) {
    SCOPED_TRACE(s.name);
    startOn(s);
    show(f->Btn_exp1);
    const ui::Point o = f->Image5->clientOrigin();
    const auto [lo, hi] = lineBand(o.x + 1221.0, +1);
    int missing = 0;
    for (int y = first(o.y + 3.0); y <= last(o.y + 95.0); ++y) {
      bool found = false;
      for (int x = lo; x <= hi; ++x) found = found || pixels::isSteelBlue(at(x, y));
      missing += !found;
    }
    EXPECT_EQ(missing, 0) << "device rows without the border";
  }
}

// The formula's "=" as two bars and its fraction line, each one run of black down every column
// (picture rows 36 and 42 in x 45-61, row 39 in x 75-116).
TEST_F(ScaledLinesTest, TheFormulaKeepsItsBarsAndFractionLine) {
  for (const Screen& s : kScreens) {
    SCOPED_TRACE(s.name);
    startOn(s);
    show(f->Btn_teor);
    const ui::Point o = f->Image3->clientOrigin();
    expectDarkRuns("equals sign", {o.x + 46.0, o.y + 32.0, o.x + 61.0, o.y + 47.0}, 2);
    expectDarkRuns("fraction line", {o.x + 77.0, o.y + 33.0, o.x + 115.0, o.y + 46.0}, 1);
  }
}

// Where it measures, the upright ruler shows its ten centimetre marks, the only marks 32 pixels
// long: down the columns at x 26-30 of the ruler, ten dark runs at their rows, each in the
// marks' dark grey, not spread into two paler rows.
TEST_F(ScaledLinesTest, TheUprightRulerShowsEveryCentimetre) {
  constexpr int kCentimetreRows[] = {356, 319, 281, 244, 206, 169, 131, 94, 56, 19};  // 1 to 10
  for (const Screen& s : kScreens) {
    SCOPED_TRACE(s.name);
    startOn(s);
    show(f->Btn_exp1);
    for (ui::TControl* b :
         {static_cast<ui::TControl*>(f->Btn_brus), static_cast<ui::TControl*>(f->Btn_brus_dviz),
          static_cast<ui::TControl*>(f->Btn_h)})
      runStep(b);
    ASSERT_EQ(f->Img_lin_kor->Top(), 23);
    const ui::Point o = f->Img_lin_kor->clientOrigin();
    for (int x = first(o.x + 26.0); x <= last(o.x + 31.0); ++x) {
      const auto runs = runsDown(x, first(o.y + 10.0), last(o.y + 380.0), isInk);
      ASSERT_EQ(runs.size(), 10u) << "device column " << x;
      for (std::size_t i = 0; i < runs.size(); ++i) {
        const double centre = (runs[i].first + runs[i].second + 1) / 2.0;
        EXPECT_NEAR(centre, (o.y + kCentimetreRows[9 - i] + 0.5) * scale, 1.5)
            << (10 - i) << " cm, device column " << x;
      }
    }
  }
}

// The spring's ground is the plate's own colours: at every scale its right edge meets the
// plate without a seam. The plate is read below the pointer (the body's row 228, plain at these
// columns). The coil fills the spring's width, so its last column may show steel in many rows,
// but not in all of them, as a seam would; the columns beyond it are the plate's.
TEST_F(ScaledLinesTest, NoSeamRoundTheSpring) {
  for (const Screen& s : kScreens) {
    SCOPED_TRACE(s.name);
    startOn(s);
    show(f->Btn_exp1);
    for (int weighed = 0; weighed <= 1; ++weighed) {
      SCOPED_TRACE(weighed ? "weighed" : "start");
      if (weighed) runStep(f->Btn_brus);
      const ui::Point body = f->Image4->clientOrigin();
      const ui::Point spring = f->Img_pruz->clientOrigin();
      ASSERT_EQ(spring.x - body.x, 29);
      const int plateRow = first(body.y + 228.0);
      const int edge = last(spring.x + 17.0);  // the spring's last device column
      for (int x = edge; x <= last(body.x + 48.0); ++x) {
        const Color plate = at(x, plateRow);
        int onPlate = 0, rows = 0;
        for (int y = first(spring.y + 1.0); y <= last(spring.y + f->Img_pruz->Height() - 1.0); ++y, ++rows)
          onPlate += distance(at(x, y), plate) <= 20;
        if (x == edge)
          EXPECT_GE(onPlate * 4, rows)
              << "the spring's last device column " << x << " against " << hex(plate);
        else
          EXPECT_EQ(onPlate, rows) << "device column " << x << " against " << hex(plate);
      }
    }
  }
}

// After weighing the pointer's red row lies one row under the 1.8 mark: that mark shows just
// above it over the marks' columns (the body's x 6-17), and the digit "2" beside the pointer
// (x 21-28, rows 161-172) is as whole as before the pointer came down.
TEST_F(ScaledLinesTest, TheWeightReadsWithoutDoubt) {
  for (const Screen& s : kScreens) {
    SCOPED_TRACE(s.name);
    startOn(s);
    show(f->Btn_exp1);
    const std::vector<std::uint32_t> before = shot;
    runStep(f->Btn_brus);
    ASSERT_EQ(f->Img_ukaz->Top(), 320);
    const ui::Point body = f->Image4->clientOrigin();
    // A device pixel clear of the tip and the arm's end, which each picture's own rounding to
    // whole device pixels may move by one.
    for (int x = first(body.x + 6.0) + 1; x <= last(body.x + 18.0) - 1; ++x) {
      const auto red = runsDown(x, first(body.y + 160.0), last(body.y + 176.0), isRed);
      ASSERT_EQ(red.size(), 1u) << "device column " << x;
      const int top = red.front().first;
      EXPECT_TRUE(isInk(at(x, top - 1)) || isInk(at(x, top - 2)))
          << "device column " << x << ": above the red row " << hex(at(x, top - 1)) << ", "
          << hex(at(x, top - 2));
    }
    int changed = 0;
    for (int y = first(body.y + 161.0) + 1; y <= last(body.y + 173.0) - 1; ++y)
      for (int x = first(body.x + 21.0) + 1; x <= last(body.x + 29.0) - 1; ++x)
        changed += at(x, y) != (before[static_cast<std::size_t>(y) * backend.frameWidth() + x] & 0xFFFFFFu);
    EXPECT_EQ(changed, 0) << "pixels of the digit changed by the pointer";
  }
}

// Along the pulling dynamometer's red pointer, turned with the instrument, no pixel is darker
// than its reddest rows: the 1.4 mark it lies on shows through no seam between them (it did as
// a dotted line at 2). Rows 30-57 of the picture, clear of the black tip at the scale's end.
TEST_F(ScaledLinesTest, ThePullingPointerHidesTheMarkItLiesOn) {
  auto luminance = [](Color c) { return pixels::luminance(c); };
  for (const Screen& s : kScreens) {
    SCOPED_TRACE(s.name);
    startOn(s);
    show(f->Btn_exp1);
    for (ui::TControl* b :
         {static_cast<ui::TControl*>(f->Btn_brus), static_cast<ui::TControl*>(f->Btn_brus_dviz)})
      runStep(b);
    ASSERT_EQ(f->Img_din->Left(), 1118);
    const ui::Point o = f->Img_din->clientOrigin();
    int rows = 0;
    for (int y = first(o.y + 30.0); y <= last(o.y + 58.0); ++y) {
      std::vector<int> red;
      for (int x = first(o.x + 156.0); x <= last(o.x + 178.0); ++x)
        if (isRed(at(x, y))) red.push_back(x);
      if (red.size() < 2) continue;
      ++rows;
      for (int x = red.front(); x <= red.back(); ++x)
        EXPECT_GE(luminance(at(x, y)), 130) << "device " << x << "," << y << ": " << hex(at(x, y));
    }
    EXPECT_GT(rows, 0);
  }
}

// The focus ring of a button whose caption is as tall as the button ("титульный лист": the
// breve of "й", the descender of "у") keeps a pixel clear of its letters: no pixel that the
// ring darkens touches one of the caption's dark pixels.
TEST_F(ScaledLinesTest, TheFocusRingKeepsClearOfTheCaption) {
  for (const Screen& s : kScreens) {
    SCOPED_TRACE(s.name);
    startOn(s);
    ASSERT_EQ(f->ActiveControl(), f->Btn_tit);
    pump();
    const std::vector<std::uint32_t> focused = backend.frame();
    key(platform::Key::Tab);
    pump();
    shot = backend.frame();
    ASSERT_NE(f->ActiveControl(), f->Btn_tit);
    const ui::Point o = f->Btn_tit->clientOrigin();
    const int x0 = first(o.x + 2.0), x1 = last(o.x + f->Btn_tit->Width() - 2.0);
    const int y0 = first(o.y + 2.0), y1 = last(o.y + f->Btn_tit->Height() - 2.0);
    const int w = backend.frameWidth();
    int ring = 0, touching = 0;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        // The ring's own dark grey, not the faint trace its anti-aliased edge leaves.
        if (distance(focused[static_cast<std::size_t>(y) * w + x] & 0xFFFFFFu, at(x, y)) <= 40) continue;
        ++ring;
        bool nearInk = false;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) nearInk = nearInk || pixels::isDarkInk(at(x + dx, y + dy));
        touching += nearInk;
      }
    EXPECT_GT(ring, 0);
    EXPECT_EQ(touching, 0) << "of " << ring << " pixels of the ring";
  }
}

// Panels and docks take a strip of the screen: the window is fitted to what is left and
// centred there.
TEST_F(ScaledLinesTest, TheWindowIsCentredInTheWorkArea) {
  struct Case {
    Screen screen;
    platform::Rect workArea;
  };
  const Case cases[] = {
      {{"a 70-pixel panel at the left of 1366x768", {1366, 768}}, {70, 0, 1296, 768}},
      {{"a panel above and a dock below on 1920x1080 at 1.5", {1920, 1080}, 1.5}, {0, 32, 1920, 980}},
      {{"a dock at the right of 1600x900", {1600, 900}}, {0, 0, 1520, 900}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen.name);
    startOn(c.screen, c.workArea);
    const platform::Rect& a = c.workArea;
    const int w = backend.frameWidth() + c.screen.frame.w, h = backend.frameHeight() + c.screen.frame.h;
    const int left = backend.windowLeft() - a.x, top = backend.windowTop() - a.y;
    const int right = a.w - left - w, bottom = a.h - top - h;
    EXPECT_GE(left, 0);
    EXPECT_GE(top, 0);
    EXPECT_GE(right, 0);
    EXPECT_GE(bottom, 0);
    EXPECT_LE(std::abs(left - right), 1);
    EXPECT_LE(std::abs(top - bottom), 1);
  }
}

}  // namespace
