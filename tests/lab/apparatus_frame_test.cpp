// SPDX-License-Identifier: GPL-3.0-or-later
// The apparatus as the pupil sees it: the bench's pictures read back from the composed frame of
// the real window, at the places the measurement steps put them. The readings of the four
// instruments, the grounds that must let the board and the page show through, the rulers that
// must be drawn only where they lie on the page, and the spring that must not show its rectangle.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <numbers>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "lab_fixture.h"
#include "support/pixels.h"
#include "ui/image.h"
#include "ui/painter.h"
#include "ui/picture.h"

namespace {

using ui::Color;
using namespace pixels;

// What an unkeyed black ground, or an anti-aliased edge flattened over black, looks like. The
// darkest things drawn on purpose around the start line and the block (the board's grain, the
// block's edges) keep every channel above 80.
bool isNearBlack(Color c) { return maxChannel(c) <= 48; }

// A copy of a whole frame, read in page coordinates (or client ones).
class Shot {
 public:
  Shot() = default;
  Shot(const std::uint32_t* px, int stridePx, int w, int h, ui::Point origin)
      : w_(w), h_(h), origin_(origin), px_(static_cast<std::size_t>(w) * h) {
    for (int y = 0; y < h; ++y)
      std::copy(px + static_cast<std::size_t>(y) * stridePx, px + static_cast<std::size_t>(y) * stridePx + w,
                px_.begin() + static_cast<std::size_t>(y) * w);
  }
  int width() const { return w_; }
  int height() const { return h_; }
  // Off the client area reads as the page's white, so that scans may run over the edge.
  Color client(int x, int y) const {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return ui::clWhite;
    return px_[static_cast<std::size_t>(y) * w_ + x] & 0xFFFFFF;
  }
  Color at(int x, int y) const { return client(x + origin_.x, y + origin_.y); }
  // How dark the frame looks at a page point between pixel centres (0 white, 255 black).
  double darknessAt(double x, double y) const {
    return bilinear(x, y, [this](int xx, int yy) { return 255.0 - maxChannel(at(xx, yy)); });
  }
  double luminanceAt(double x, double y) const {
    return bilinear(x, y, [this](int xx, int yy) { return luminance(at(xx, yy)); });
  }

 private:
  int w_ = 0, h_ = 0;
  ui::Point origin_;
  std::vector<std::uint32_t> px_;
};

ui::Rect rectOf(const ui::TControl* c) { return {c->Left(), c->Top(), c->Width(), c->Height()}; }

// Straight line x = a + b y through points given as (y, x).
struct LineFit {
  double a = 0, b = 0;
  double at(double y) const { return a + b * y; }
};
LineFit fitX(const std::vector<std::pair<double, double>>& yx) {
  double sy = 0, sx = 0, syy = 0, syx = 0;
  for (auto [y, x] : yx) sy += y, sx += x, syy += y * y, syx += y * x;
  const double n = static_cast<double>(yx.size()), d = n * syy - sy * sy;
  LineFit f;
  f.b = d != 0 ? (n * syx - sy * sx) / d : 0;
  f.a = (sx - f.b * sy) / n;
  return f;
}

class ApparatusFrame : public BenchPageTest {
 protected:
  void SetUp() override {
    BenchPageTest::SetUp();
    pump();
    origin = f->GB2->clientOrigin();
  }

  std::array<ui::TSpeedButton*, 6> stepButtons() const {
    return {f->Btn_brus, f->Btn_brus_dviz, f->Btn_h, f->Btn_h_v, f->Btn_s, f->Btn_s_v};
  }
  // Runs step `i` (from 0); `atPause(k)` looks at the frame that pause k shows. Returns when the
  // step has finished and its end state is on the screen.
  void runStep(int i, const std::function<void(int)>& atPause = {}) {
    int k = 0;
    if (atPause) backend.onSleep = [&](int) { atPause(k++); };
    click(stepButtons()[i]);
    backend.onSleep = nullptr;
    pump();
    stepsRun = i + 1;
  }
  void runSteps(int from, int to) {
    for (int i = from; i < to; ++i) runStep(i);
  }
  // Runs the steps after the last one run, up to the first `count`.
  void runStepsUpTo(int count) { runSteps(stepsRun, count); }

  // What the screen shows now.
  Shot presented() const {
    return Shot(backend.frame().data(), backend.frameWidth(), backend.frameWidth(), backend.frameHeight(),
                origin);
  }
  // The whole window composed afresh, as it stands.
  Shot recomposed() {
    f->composeAll();
    return Shot(f->framePixels(), f->frameStride() / 4, f->ClientWidth(), f->ClientHeight(), origin);
  }
  // The window composed with one control hidden: what lies under it.
  Shot without(ui::TControl* c) {
    c->SetVisible(false);
    Shot s = recomposed();
    c->SetVisible(true);
    return s;
  }

  ui::Point origin;
  int stepsRun = 0;
};

// ---------------------------------------------------------------------------------------------
// The hanging dynamometer: the pointer's read row against the body's scale.

// Runs of scale ink down a column, as [first, last] rows.
std::vector<Span> inkRuns(const Shot& s, int x, int from, int to) {
  return runs(from, to, [&](int y) { return isInk(s.at(x, y)); });
}

TEST_F(ApparatusFrame, HangingDynamometerReadsZeroThenOnePointEight) {
  struct Case {
    const char* state;
    int steps;         // measurement steps run before looking
    int readRow;       // page row of the pointer bar's black-tipped middle row
    int mark;          // which mark it is read against, in fifths of a newton
    int belowMarkTop;  // read row minus the mark's upper row
  };
  // The 0 mark's upper row at the start; one pixel under the 1.8 mark's two rows after weighing.
  const Case cases[] = {{"start", 0, 250, 0, 0}, {"weighed", 1, 322, 9, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    runStepsUpTo(c.steps);
    const Shot s = presented();
    // The red line: over the marks the read row alone, over the digits nothing, on the plate
    // rows 1-3 of the bar.
    const std::pair<int, std::vector<int>> columns[] = {
        {1392, {c.readRow}}, {1405, {}}, {1420, {c.readRow - 1, c.readRow, c.readRow + 1}}};
    for (const auto& [x, rows] : columns) {
      std::vector<int> red;
      for (int y = 150; y < 440; ++y)
        if (isRed(s.at(x, y))) red.push_back(y);
      EXPECT_EQ(red, rows) << "column " << x;
    }
    // The black tip, four pixels over the left ends of the marks, on the read row; the mark read
    // against shows whole beside it and along the red row, which covers nothing else of it.
    const int markTop = c.readRow - c.belowMarkTop;
    for (int x = 1386; x <= 1389; ++x)
      EXPECT_TRUE(isInk(s.at(x, c.readRow))) << x << ": " << hex(s.at(x, c.readRow));
    for (int x = 1386; x <= 1402; ++x)
      for (int y : {markTop, markTop + 1})
        EXPECT_TRUE(y == c.readRow || isInk(s.at(x, y))) << x << "," << y << ": " << hex(s.at(x, y));
    EXPECT_TRUE(isRed(s.at(1390, c.readRow))) << hex(s.at(1390, c.readRow));
    // The marks' first column, just left of the tip, shows all 21 of them, two rows each, even
    // where the bar covers the rest of a mark.
    const auto marks = inkRuns(s, 1385, 240, 412);
    ASSERT_EQ(marks.size(), 21u);
    for (const auto& m : marks) EXPECT_EQ(m.last - m.first, 1) << "mark at " << m.first;
    EXPECT_EQ(c.readRow - marks[c.mark].first, c.belowMarkTop);
  }
}

// ---------------------------------------------------------------------------------------------
// The pulling dynamometer: its red line against its own scale, wherever step 2 puts it.

std::optional<PointerLine> pointerLine(const Shot& s, const ui::Rect& area) {
  std::vector<std::pair<double, double>> red;
  for (int y = area.y; y < area.bottom(); ++y)
    for (int x = area.x; x < area.right(); ++x)
      if (isRed(s.at(x, y))) red.push_back({x + 0.5, y + 0.5});
  return fitPointerLine(red);
}

// Centres (along u, from the red line) of the thin dark marks that a line parallel to the
// instrument crosses at distance t along v, over the plate from its foot to short of the letter.
std::vector<double> marksAlong(const Shot& s, const PointerLine& l, double t) {
  return darkRunCentres(-112, 70, 0.25, 4.5, [&](double u) {
    return s.darknessAt(l.cx + u * l.ux + t * l.vx, l.cy + u * l.uy + t * l.vy) > 150;
  });
}

TEST_F(ApparatusFrame, PullingDynamometerReadsOnePointFourAllTheWayUp) {
  runStep(0);
  struct Place {
    const char* when;
    int pause;  // -1: after the step
    ui::Rect rect;
    Shot shot;
  };
  // The first pause shows it at its start beside the block, pause 46 half-way, then its end place.
  std::vector<Place> places = {{"first pause", 0, {168, 248, 324, 118}, {}},
                               {"pause 46", 46, {642, 156, 324, 118}, {}},
                               {"end", -1, {1118, 64, 324, 118}, {}}};
  runStep(1, [&](int k) {
    for (Place& p : places)
      if (p.pause == k) {
        EXPECT_EQ(rectOf(f->Img_din), p.rect) << p.when;
        p.shot = presented();
      }
  });
  places.back().shot = presented();
  EXPECT_EQ(rectOf(f->Img_din), places.back().rect);

  std::vector<double> firstMarks;
  for (const Place& p : places) {
    SCOPED_TRACE(p.when);
    ASSERT_GT(p.shot.width(), 0);
    const auto l = pointerLine(p.shot, p.rect);
    ASSERT_TRUE(l.has_value()) << "no red pointer line in the frame";
    // Across the plate, which rises at about 12 degrees.
    EXPECT_NEAR(std::atan2(l->vx, l->vy) * 180 / std::numbers::pi, 12, 1.5);
    // A line through the minor marks, clear of the digits, a few pixels past the black tip.
    const std::vector<double> marks = marksAlong(p.shot, *l, l->tipT + 5);
    std::vector<double> above, below;  // toward the top end (the 0) and toward the foot (the 4)
    for (double u : marks) (u > 0 ? above : below).push_back(u);
    std::sort(below.begin(), below.end(), std::greater<>());
    // 0 to 1.2 between the line and the top end, 1.6 to 4.0 beyond it: the line covers 1.4.
    ASSERT_EQ(above.size(), 7u);
    ASSERT_EQ(below.size(), 13u);
    EXPECT_NEAR(above.front(), 7.8, 0.5);
    EXPECT_NEAR(below.front(), -7.8, 0.5);
    EXPECT_NEAR(above.back(), 1.4 * 39, 0.7) << "the 0 mark";
    EXPECT_NEAR(below.back(), -2.6 * 39, 1.0) << "the 4 mark";
    // The same offsets from the line at every place: nothing of the board, the block or the page
    // changes the reading.
    if (firstMarks.empty()) {
      firstMarks = marks;
    } else {
      ASSERT_EQ(marks.size(), firstMarks.size());
      for (std::size_t i = 0; i < marks.size(); ++i) EXPECT_NEAR(marks[i], firstMarks[i], 0.3) << i;
    }
  }
}

// ---------------------------------------------------------------------------------------------
// The long ruler in its measuring place: 0 on the start line, 25 on the block's rear face.

// The ruler's scale axes on the page when it lies at top 200: its 0 where the left end meets
// the upper edge, u along that edge to the right, v down across it.
struct LongRulerAxes : SlopeAxes {
  LongRulerAxes() : SlopeAxes{0.1939, 191.4, 4.5, 16, 200} {}
};

TEST_F(ApparatusFrame, LongRulerReadsTwentyFiveFromTheStartLineToTheBlock) {
  runSteps(0, 5);
  ASSERT_EQ(f->Img_lin->Top(), 200);
  const Shot s = presented();

  // The start line's centre in the rows just above the ruler's edge, where it shows on the
  // board; weighted by how blue each pixel is.
  std::vector<std::pair<double, double>> line;
  for (int y = 372; y <= 388; ++y) {
    double w = 0, wx = 0;
    for (int x = 8; x <= 30; ++x) {
      const Color c = s.at(x, y);
      const double b = std::max(0, ui::blueOf(c) - ui::redOf(c) - 20);
      w += b, wx += b * (x + 0.5);
    }
    ASSERT_GT(w, 0) << "the start line at row " << y;
    line.push_back({y + 0.5, wx / w});
  }
  // The ruler's left end, the dark edge that is its 0, in the rows below its upper edge: the
  // first few pixels of the ruler from the left, short of the millimetre marks.
  std::vector<std::pair<double, double>> end;
  for (int y = 393; y <= 412; ++y) {
    int first = 8;
    while (first < 40 && maxChannel(s.at(first, y)) >= 0xE0) ++first;
    ASSERT_LT(first, 40) << "the ruler's end at row " << y;
    double w = 0, wx = 0;
    for (int x = first - 1; x <= first + 3; ++x) {
      const double d = std::max(0, 180 - maxChannel(s.at(x, y)));
      w += d, wx += d * (x + 0.5);
    }
    end.push_back({y + 0.5, wx / w});
  }
  const LineFit lineFit = fitX(line), endFit = fitX(end);
  // Both lean the same way, square to the board, and meet where the ruler's edge crosses them.
  EXPECT_NEAR(lineFit.b, endFit.b, 0.08);
  EXPECT_NEAR(endFit.at(391), lineFit.at(391), 1.0);
  EXPECT_NEAR(endFit.at(391), 20.5, 1.0);

  // The centimetre marks, crossed by a line along the edge below the half-centimetre marks.
  const LongRulerAxes axes;
  const std::vector<double> cm = darkRunCentres(1.5, 985, 0.1, 1e9, [&](double u) {
    const auto [x, y] = axes.at(u, 16.5);
    return s.luminanceAt(x, y) < 185;
  });
  ASSERT_EQ(cm.size(), 25u);
  for (int i = 0; i < 25; ++i) EXPECT_NEAR(cm[i], (i + 1) * 38.8, 0.6) << i + 1 << " cm";
  const auto [x25, y25] = axes.at(cm[24], 0);
  EXPECT_NEAR(x25, 972.5, 1.0);
  EXPECT_NEAR(y25, 206.5, 1.0);

  // The block's rear face in the rows just above the 25 mark's end: its leftmost pixels, where
  // the frame differs from the frame without the block.
  const Shot bare = without(f->Img_brus_n);
  std::vector<std::pair<double, double>> rear;
  for (int y = static_cast<int>(y25) - 8; y <= static_cast<int>(y25); ++y)
    for (int x = 940; x < 1000; ++x)
      if (distance(s.at(x, y), bare.at(x, y)) > 40) {
        rear.push_back({y + 0.5, x + 0.5});
        break;
      }
  ASSERT_EQ(rear.size(), 9u);
  EXPECT_NEAR(fitX(rear).at(y25), x25, 1.5) << "the 25 mark on the block's rear face";
}

// ---------------------------------------------------------------------------------------------
// The upright ruler when it measures: 0 on the table-top line, the block between 5 and 6 cm.

TEST_F(ApparatusFrame, UprightRulerShowsTheBlockJustOverFiveCentimetresUp) {
  runSteps(0, 3);
  ASSERT_EQ(f->Img_lin_kor->Top(), 23);
  const Shot s = presented();
  // Column 28 of the ruler: only the centimetre marks, 32 pixels long, reach it.
  std::vector<int> cm;
  for (int y = 414; y >= 23; --y)
    if (isInk(s.at(978 + 28, y))) cm.push_back(y);
  ASSERT_EQ(cm.size(), 10u);
  EXPECT_EQ(cm[4], 229) << "5 cm";
  EXPECT_EQ(cm[5], 192) << "6 cm";
  // Counting down from the marks, 37.5 pixels a centimetre, the 0 comes on the table-top line's
  // lowest row.
  const double perCm = (cm[0] - cm[9]) / 9.0;
  EXPECT_NEAR(perCm, 37.5, 0.1);
  EXPECT_NEAR(cm[0] + perCm, 417, 1.0);
  // The line lies over the ruler's three lowest rows as it does elsewhere; under it the ruler's
  // dark bottom edge, its 0, is the line's lowest row, and nothing of the ruler shows below.
  const Shot noLine = without(f->Shape4), noRuler = without(f->Img_lin_kor);
  for (int x = 978; x <= 1053; ++x) {
    for (int y = 415; y <= 417; ++y) EXPECT_EQ(s.at(x, y), s.at(900, y)) << x << "," << y;
    EXPECT_TRUE(isInk(noLine.at(x, 417))) << x << ": " << hex(noLine.at(x, 417));
    EXPECT_EQ(s.at(x, 418), noRuler.at(x, 418)) << x;
  }
  for (int x = 978 + 33; x <= 1053; ++x) EXPECT_FALSE(isInk(noLine.at(x, 416))) << "only one dark row, " << x;

  // The block's lower rear corner, just left of the ruler: the lowest row the block changes.
  const Shot noBlock = without(f->Img_brus_n);
  int cornerY = -1, cornerX = -1;
  for (int y = 120; y < 240; ++y)
    for (int x = 955; x < 978; ++x)
      if (distance(s.at(x, y), noBlock.at(x, y)) > 40) {
        if (y > cornerY) cornerY = y, cornerX = x;
        break;
      }
  EXPECT_EQ(cornerY, 217);
  EXPECT_NEAR(cornerX, 974, 1);
  EXPECT_LT(cornerX, 978) << "beside the ruler, not under it";
  EXPECT_GT(cornerY, cm[5]);
  EXPECT_LT(cornerY, cm[4]);
  EXPECT_LT(cm[4] - cornerY, cornerY - cm[5]) << "nearer the 5";
  EXPECT_EQ(static_cast<int>((cm[0] + perCm - cornerY) / perCm), 5);
}

// ---------------------------------------------------------------------------------------------
// Grounds that must not show: the start line's and the block's, and the upright ruler's rectangle
// that must hide all behind it.

// Whether a picture pixel is left unpainted when the picture is shown transparent.
bool isGround(const ui::Picture& p, int x, int y) {
  const std::uint32_t px = p.pixel(x, y);
  return (px >> 24) == 0 || (p.transparentColor() && px == (0xFF000000u | *p.transparentColor()));
}

TEST_F(ApparatusFrame, StartLineAndBlockShowNoBlackGround) {
  struct Case {
    const char* state;
    int steps;
  };
  const Case cases[] = {{"start", 0}, {"pulled", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    runStepsUpTo(c.steps);
    const Shot s = presented();
    for (ui::TImage* img : {f->Image9, f->Img_brus_n}) {
      SCOPED_TRACE(img->Name());
      const ui::Rect r = rectOf(img);
      // Around the picture too: a fringe would lie on its edge.
      for (int y = r.y - 3; y < r.bottom() + 3; ++y)
        for (int x = r.x - 3; x < r.right() + 3; ++x)
          ASSERT_FALSE(isNearBlack(s.at(x, y))) << x << "," << y << ": " << hex(s.at(x, y));
      // Where the picture has its ground, what lies below shows unchanged.
      const Shot bare = without(img);
      const ui::Picture& pic = img->picture();
      int ground = 0;
      for (int y = 0; y < pic.height(); ++y)
        for (int x = 0; x < pic.width(); ++x) {
          if (!isGround(pic, x, y)) continue;
          ++ground;
          ASSERT_EQ(s.at(r.x + x, r.y + y), bare.at(r.x + x, r.y + y))
              << "page " << r.x + x << "," << r.y + y;
        }
      EXPECT_GT(ground, pic.width() * pic.height() / 4);
    }
  }
}

// The picture as an opaque picture control shows it.
ui::Picture drawnOpaque(const ui::Picture& pic) {
  return ui::Picture::draw(pic.width(), pic.height(),
                           [&](ui::Painter& p) { p.drawPicture(pic, 0, 0, ui::Transparency::Opaque); });
}

TEST_F(ApparatusFrame, UprightRulerHidesEverythingBehindIt) {
  runSteps(0, 3);
  const Shot s = presented();
  const ui::Picture ruler = drawnOpaque(f->Img_lin_kor->picture());
  // Its whole rectangle above the table-top line; in this state nothing drawn after it (the
  // pulling dynamometer, the long ruler, the buttons) reaches there.
  for (int y = 23; y <= 414; ++y)
    for (int x = 978; x <= 1053; ++x)
      ASSERT_EQ(s.at(x, y), ruler.pixel(x - 978, y - 23) & 0xFFFFFF) << "page " << x << "," << y;
  // It stands over the board, the block and the stand's base: they are there to be hidden.
  const Shot bare = without(f->Img_lin_kor);
  for (auto [x, y] : std::vector<std::pair<int, int>>{{1000, 200}, {1000, 215}, {1040, 195}, {1000, 395}})
    EXPECT_NE(bare.at(x, y), ui::clWhite) << x << "," << y;
}

// ---------------------------------------------------------------------------------------------
// Sliding rulers: only what lies on the page is drawn, and that part is the picture itself.

TEST_F(ApparatusFrame, SlidingRulersAreDrawnOnlyOnThePage) {
  struct Case {
    int step;  // from 0
    ui::TImage* TmainForm::*ruler;
  };
  const Case cases[] = {{2, &TmainForm::Img_lin_kor},
                        {3, &TmainForm::Img_lin_kor},
                        {4, &TmainForm::Img_lin},
                        {5, &TmainForm::Img_lin}};
  const ui::Rect page{0, 0, 1580, 600};
  for (const Case& c : cases) {
    ui::TImage* img = f->*(c.ruler);
    SCOPED_TRACE(stepButtons()[c.step]->Name());
    runStepsUpTo(c.step);
    const Shot before = presented();
    // Everything drawn after the ruler lies over it.
    std::vector<ui::Rect> over;
    const auto& kids = f->GB2->controls();
    for (auto it = std::find(kids.begin(), kids.end(), img) + 1; it < kids.end(); ++it)
      if ((*it)->Visible()) over.push_back(rectOf(*it));
    const ui::Picture& pic = img->picture();
    const bool transparent = img->drawsTransparent();
    int pausesOnPage = 0;
    runStep(c.step, [&](int k) {
      SCOPED_TRACE("pause " + std::to_string(k) + ", top " + std::to_string(img->Top()));
      const Shot s = presented();
      // Off the page, in client coordinates: the window's margins and the navigation bar.
      const ui::Rect pageOnClient = page.translated(origin.x, origin.y);
      for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
          if (!pageOnClient.contains({x, y})) {
            ASSERT_EQ(s.client(x, y), before.client(x, y)) << "client " << x << "," << y;
          }
      // On the page, the ruler's part there is its picture, pixel for pixel.
      const ui::Rect r = rectOf(img);
      const ui::Rect shown = r.intersected(page);
      if (!shown.empty()) ++pausesOnPage;
      for (int y = shown.y; y < shown.bottom(); ++y)
        for (int x = shown.x; x < shown.right(); ++x) {
          const std::uint32_t px = pic.pixel(x - r.x, y - r.y);
          if (transparent && (px >> 24) != 0xFF) continue;
          if (std::any_of(over.begin(), over.end(), [&](const ui::Rect& o) { return o.contains({x, y}); }))
            continue;
          ASSERT_EQ(s.at(x, y), px & 0xFFFFFF) << "page " << x << "," << y;
        }
    });
    EXPECT_GT(pausesOnPage, 15);
  }
}

// ---------------------------------------------------------------------------------------------
// The spring on the plate: its rectangle must not show, squeezed or stretched.

TEST_F(ApparatusFrame, SpringShowsNoEdgeAgainstThePlate) {
  struct Case {
    const char* state;
    int steps;
    int height;
  };
  const Case cases[] = {{"start", 0, 43}, {"weighed", 1, 115}};
  struct Edge {
    const char* side;
    int inside, outside;  // page columns
  };
  const Edge edges[] = {{"left", 1413, 1412}, {"right", 1429, 1430}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    runStepsUpTo(c.steps);
    ASSERT_EQ(f->Img_pruz->Height(), c.height);
    const Shot s = presented();
    for (const Edge& e : edges) {
      SCOPED_TRACE(e.side);
      std::vector<Color> in, out;
      for (int y = 205; y < 205 + c.height; ++y)
        in.push_back(s.at(e.inside, y)), out.push_back(s.at(e.outside, y));
      // The spring's ground is what its edge column shows between the turns; the plate is what
      // the column beside shows between the scale's digits.
      const Color ground = mostFrequent(in), plate = mostFrequent(out);
      int groundRows = 0;
      for (std::size_t i = 0; i < in.size(); ++i) {
        if (distance(in[i], ground) > 2 || distance(out[i], plate) > 2) continue;
        ++groundRows;
        EXPECT_LE(distance(in[i], out[i]), 6)
            << "row " << 205 + i << ": " << hex(in[i]) << " beside " << hex(out[i]);
      }
      EXPECT_GE(groundRows, c.height / 4);
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Every frame the steps show is whole: composing the window afresh at any pause gives the very
// same pixels, so no moving picture leaves a trail or a stale patch behind. With
// APPARATUS_FRAME_PNGS set to a directory, the frames worth looking at are written there.

TEST_F(ApparatusFrame, EveryPauseShowsAWholeFrame) {
  const char* dir = std::getenv("APPARATUS_FRAME_PNGS");
  auto save = [&](const std::string& name) {
    if (dir) {
      EXPECT_TRUE(backend.writeFramePng(std::string(dir) + "/" + name + ".png"));
    }
  };
  auto expectWhole = [&](const std::string& when) {
    const Shot s = presented(), fresh = recomposed();
    ASSERT_EQ(s.width(), fresh.width());
    for (int y = 0; y < s.height(); ++y)
      for (int x = 0; x < s.width(); ++x)
        ASSERT_EQ(s.client(x, y), fresh.client(x, y)) << when << ": client " << x << "," << y;
  };
  const char* ends[] = {"1-weighed",     "2-pulled",     "3-height-shown",
                        "4-height-done", "5-path-shown", "6-measured"};
  save("0-start");
  expectWhole("start");
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(ends[i]);
    runStep(i, [&](int k) {
      expectWhole("pause " + std::to_string(k));
      if (i == 1 && (k == 0 || k == 1 || k == 30 || k == 46 || k == 91)) save("2-pause-" + std::to_string(k));
    });
    expectWhole("end");
    save(ends[i]);
  }
}

}  // namespace
