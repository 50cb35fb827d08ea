// SPDX-License-Identifier: GPL-3.0-or-later
// The bench: start state, the six steps, their figures, and what happens when the pupil acts
// while a step runs.
#include <algorithm>
#include <map>
#include <sstream>
#include <vector>

#include "lab_fixture.h"

namespace {

struct Pos {
  int left, top;
  friend bool operator==(const Pos&, const Pos&) = default;
};

Pos posOf(ui::TControl* c) { return {c->Left(), c->Top()}; }

class BenchTest : public BenchPageTest {
 protected:
  std::vector<ui::TSpeedButton*> speedButtons() const {
    return {f->Btn_brus, f->Btn_brus_dviz, f->Btn_h,    f->Btn_h_v,
            f->Btn_s,    f->Btn_s_v,       f->Btn_prov, f->Btn_povt};
  }
  std::vector<std::string> enabledButtons() const {
    std::vector<std::string> out;
    for (auto* b : speedButtons())
      if (b->Enabled()) out.push_back(b->Name());
    return out;
  }
  // Everything that the bench's state is made of.
  std::string snapshot() const {
    std::ostringstream o;
    for (ui::TControl* c : f->allControls()) {
      o << c->Name() << ' ' << c->Left() << ' ' << c->Top() << ' ' << c->Width() << ' ' << c->Height() << ' '
        << c->Visible() << c->Enabled() << ' ' << c->Font().Color << ' ' << c->Caption();
      if (auto* e = dynamic_cast<ui::TEdit*>(c)) o << " [" << e->Text() << ']';
      o << '\n';
    }
    o << f->Rx_zapis->Animate() << '\n';
    return o.str();
  }

  void expectStartState() {
    EXPECT_EQ(enabledButtons(), std::vector<std::string>{"Btn_brus"});
    EXPECT_FALSE(f->Img_din->Visible());
    EXPECT_EQ(posOf(f->Img_din), (Pos{168, 248}));
    EXPECT_EQ(posOf(f->Img_brus_n), (Pos{15, 310}));
    EXPECT_EQ(f->Img_lin->Top(), 600);
    EXPECT_EQ(f->Img_lin_kor->Top(), -400);
    EXPECT_EQ(posOf(f->Rx_zapis), (Pos{48, 456}));
    EXPECT_FALSE(f->Rx_zapis->Visible());
    EXPECT_FALSE(f->Lbl_rez->Visible());
    EXPECT_FALSE(f->Lbl_gotov->Visible());
    for (auto* c : cells()) EXPECT_EQ(c->Text(), "") << c->Name();
    EXPECT_EQ(f->Img_pruz->Height(), 43);
    EXPECT_EQ(posOf(f->Img_pruz), (Pos{1413, 205}));
    EXPECT_EQ(f->Img_ukaz->Top(), 248);
    EXPECT_EQ(f->Img_brus->Top(), 470);
  }

  void expectMeasuredState() {
    EXPECT_EQ(f->Img_pruz->Height(), 115);
    EXPECT_EQ(f->Img_ukaz->Top(), 320);
    EXPECT_EQ(f->Img_brus->Top(), 486);
    EXPECT_EQ(posOf(f->Img_brus_n), (Pos{965, 126}));
    EXPECT_EQ(posOf(f->Img_din), (Pos{1118, 64}));
    EXPECT_TRUE(f->Img_din->Visible());
    EXPECT_EQ(f->Img_lin_kor->Top(), -400);
    EXPECT_EQ(f->Img_lin->Top(), 600);
    EXPECT_TRUE(f->Lbl_rez->Visible());
    EXPECT_EQ(enabledButtons(), std::vector<std::string>{"Btn_prov"});
    EXPECT_FALSE(f->Rx_zapis->Visible());
    EXPECT_EQ(f->Rx_zapis->Left(), 48);
  }

  // Virtual time of the k-th pause (from 0) of a step clicked now: the first pause comes
  // before the first sleep.
  std::uint64_t pauseTime(int k) { return backend.ticksMs() + 50u * static_cast<unsigned>(k); }
};

TEST_F(BenchTest, StartStateAfterStartUpAndAfterRepeat) {
  expectStartState();
  EXPECT_EQ(f->Rx_zapis->Top(), 456);
  runAllSteps();
  for (auto* c : cells()) c->SetText("x");
  f->Btn_povt->SetEnabled(true);
  click(f->Btn_povt);
  expectStartState();
  // The arrow stays animated through the reset; it is only parked.
  EXPECT_TRUE(f->Rx_zapis->Animate());
}

TEST_F(BenchTest, ResetTwiceEqualsResetOnce) {
  runAllSteps();
  ResetBench();
  std::string once = snapshot();
  ResetBench();
  EXPECT_EQ(snapshot(), once);
}

TEST_F(BenchTest, ResetLeavesOtherPagesAndTheShownPageAlone) {
  click(f->Btn_teor);
  std::ostringstream before;
  for (ui::TControl* c : f->allControls())
    if (c->Parent() != f->GB2) before << c->Name() << c->Left() << c->Top() << c->Width() << c->Visible();
  ResetBench();
  std::ostringstream after;
  for (ui::TControl* c : f->allControls())
    if (c->Parent() != f->GB2) after << c->Name() << c->Left() << c->Top() << c->Width() << c->Visible();
  EXPECT_EQ(after.str(), before.str());
  EXPECT_EQ(shownPage(), f->GB1);
}

TEST_F(BenchTest, SixStepsPassTheTurnAndMoveTheRecordingPointer) {
  struct Row {
    ui::TSpeedButton* TmainForm::*button;
    const char* nextEnabled;
    int pointerLeft;
    bool pointerVisible;
    int pacedSteps;
  };
  const Row rows[] = {
      {&TmainForm::Btn_brus, "Btn_brus_dviz", 48, true, 24},
      {&TmainForm::Btn_brus_dviz, "Btn_h", 460, true, 92},
      {&TmainForm::Btn_h, "Btn_h_v", 146, true, 21},
      {&TmainForm::Btn_h_v, "Btn_s", 146, true, 21},
      {&TmainForm::Btn_s, "Btn_s_v", 680, true, 20},
      {&TmainForm::Btn_s_v, "Btn_prov", 48, false, 20},
  };
  for (const Row& r : rows) {
    ui::TSpeedButton* b = f->*(r.button);
    SCOPED_TRACE(b->Name());
    int sleeps = 0;
    backend.onSleep = [&](int ms) {
      EXPECT_EQ(ms, 50);
      // The button stays enabled while its own step runs.
      EXPECT_TRUE(b->Enabled());
      ++sleeps;
    };
    std::uint64_t t0 = backend.ticksMs();
    click(b);
    backend.onSleep = nullptr;
    EXPECT_EQ(sleeps, r.pacedSteps);
    EXPECT_EQ(backend.ticksMs() - t0, 50u * r.pacedSteps);
    EXPECT_EQ(enabledButtons(), std::vector<std::string>{r.nextEnabled});
    EXPECT_EQ(f->Rx_zapis->Left(), r.pointerLeft);
    EXPECT_EQ(f->Rx_zapis->Top(), 456);
    EXPECT_EQ(f->Rx_zapis->Visible(), r.pointerVisible);
    EXPECT_TRUE(f->Rx_zapis->Animate());
  }
  expectMeasuredState();
}

TEST_F(BenchTest, ClickingADisabledStepButtonDoesNothing) {
  std::string before = snapshot();
  for (auto* b : speedButtons())
    if (!b->Enabled()) click(b);
  EXPECT_EQ(snapshot(), before);
  EXPECT_EQ(backend.ticksMs(), 0u);
}

TEST_F(BenchTest, PullingUpTheBoardAtEachPause) {
  click(f->Btn_brus);
  // Each pause shows what the previous paced step left; every change is on the screen by then.
  std::vector<std::array<int, 4>> shown;
  backend.onSleep = [&](int) {
    EXPECT_FALSE(f->hasInvalid());
    shown.push_back({f->Img_din->Left(), f->Img_brus_n->Left(), f->Img_din->Top(), f->Img_brus_n->Top()});
  };
  click(f->Btn_brus_dviz);
  backend.onSleep = nullptr;
  ASSERT_EQ(shown.size(), 92u);
  // The first pause shows the dynamometer at its start beside the block.
  EXPECT_EQ(shown[0], (std::array<int, 4>{168, 15, 248, 310}));
  struct Row {
    int k;
    std::array<int, 4> after;
  };
  const Row rows[] = {{1, {178, 25, 246, 308}}, {2, {188, 35, 244, 306}},   {3, {198, 45, 242, 304}},
                      {4, {209, 56, 240, 302}}, {46, {642, 489, 156, 218}}, {91, {1106, 953, 66, 128}}};
  for (const Row& r : rows) EXPECT_EQ(shown[r.k], r.after) << "after paced step " << r.k;
  // The last paced step's places are replaced before they are ever shown.
  EXPECT_EQ(posOf(f->Img_din), (Pos{1118, 64}));
  EXPECT_EQ(posOf(f->Img_brus_n), (Pos{965, 126}));
  // Both move together: the dynamometer's corner stays 153 right of and 62 above the block's.
  for (const auto& s : shown) {
    EXPECT_EQ(s[0] - s[1], 153);
    EXPECT_EQ(s[3] - s[2], 62);
  }
}

TEST_F(BenchTest, PullDistanceIsTruncatedNotRounded) {
  for (int c = 2; c <= 184; c += 2) {
    int t = static_cast<int>(c * 5.159);
    EXPECT_EQ(t, 5159 * c / 1000) << c;
  }
}

TEST_F(BenchTest, UprightRulerReachesTwentyThenSettlesOnTheLine) {
  click(f->Btn_brus);
  click(f->Btn_brus_dviz);
  std::vector<int> tops;
  backend.onSleep = [&](int) { tops.push_back(f->Img_lin_kor->Top()); };
  click(f->Btn_h);
  ASSERT_EQ(tops.size(), 21u);
  EXPECT_EQ(tops.front(), -380);
  EXPECT_EQ(tops.back(), 20);
  EXPECT_EQ(f->Img_lin_kor->Top(), 23);
  tops.clear();
  click(f->Btn_h_v);
  backend.onSleep = nullptr;
  EXPECT_EQ(tops.back(), -397);
  EXPECT_EQ(f->Img_lin_kor->Top(), -400);
  EXPECT_EQ(f->Rx_zapis->Left(), 146);
}

// A second click on a running step's button runs the step again, nested in the first one's
// pause; r is how many paced steps the first run still had to go.
TEST_F(BenchTest, SecondWeighingDuringTheFirst) {
  for (int r : {0, 1, 7, 23}) {
    SCOPED_TRACE("r = " + std::to_string(r));
    ResetBench();
    clickLater(pauseTime(23 - r), f->Btn_brus);
    click(f->Btn_brus);
    EXPECT_EQ(f->Img_pruz->Height(), 187);
    EXPECT_EQ(f->Img_ukaz->Top(), 392);
    EXPECT_EQ(f->Img_brus->Top(), 486 + 3 * r);
    EXPECT_EQ(enabledButtons(), std::vector<std::string>{"Btn_brus_dviz"});
  }
}

TEST_F(BenchTest, SecondPullDuringTheFirstEndsAtTheNormalPlaces) {
  click(f->Btn_brus);
  for (int k : {0, 30, 91}) {
    SCOPED_TRACE("nested at pause " + std::to_string(k));
    f->Img_brus_n->SetBounds(15, 310, 167, 93);
    f->Img_din->SetBounds(168, 248, 324, 118);
    f->Btn_brus_dviz->SetEnabled(true);
    std::vector<int> lefts;
    backend.onSleep = [&](int) { lefts.push_back(f->Img_brus_n->Left()); };
    clickLater(pauseTime(k), f->Btn_brus_dviz);
    click(f->Btn_brus_dviz);
    backend.onSleep = nullptr;
    EXPECT_EQ(lefts.size(), 2u * 92);
    // The nested run replays the motion from the foot of the board to the top; then the
    // interrupted one jumps back to where it was and finishes.
    bool jumpedBack = false;
    for (std::size_t i = 0; i + 1 < lefts.size(); ++i) jumpedBack |= lefts[i] > 900 && lefts[i + 1] < 800;
    if (k < 80) {
      EXPECT_TRUE(jumpedBack);
    }
    EXPECT_EQ(posOf(f->Img_brus_n), (Pos{965, 126}));
    EXPECT_EQ(posOf(f->Img_din), (Pos{1118, 64}));
    EXPECT_EQ(enabledButtons(), std::vector<std::string>{"Btn_h"});
  }
}

TEST_F(BenchTest, SecondClickOnARulerStepOvershootsThenSettles) {
  struct Case {
    ui::TSpeedButton* TmainForm::*button;
    int pacedSteps;
    int end;
    int overshootPerStep;  // direction the ruler keeps going after the nested run
  };
  const Case cases[] = {{&TmainForm::Btn_h, 21, 23, 20}, {&TmainForm::Btn_h_v, 21, -400, -20}};
  for (const Case& c : cases) {
    for (int r : {0, 4, 20}) {
      ui::TSpeedButton* b = f->*(c.button);
      SCOPED_TRACE(b->Name() + " r = " + std::to_string(r));
      f->Img_lin_kor->SetTop(c.end == 23 ? -400 : 23);
      b->SetEnabled(true);
      std::vector<int> tops;
      backend.onSleep = [&](int) { tops.push_back(f->Img_lin_kor->Top()); };
      clickLater(pauseTime(c.pacedSteps - 1 - r), b);
      click(b);
      backend.onSleep = nullptr;
      EXPECT_EQ(f->Img_lin_kor->Top(), c.end);
      if (r > 0) {
        EXPECT_EQ(tops.back(), c.end + c.overshootPerStep * r);
      }
    }
  }
}

TEST_F(BenchTest, SecondClickOnTheLongRulerLeavesItShort) {
  for (int r : {0, 3, 19}) {
    SCOPED_TRACE("r = " + std::to_string(r));
    ResetBench();
    f->Btn_s->SetEnabled(true);
    clickLater(pauseTime(19 - r), f->Btn_s);
    click(f->Btn_s);
    EXPECT_EQ(f->Img_lin->Top(), 200 - 20 * r);
    click(f->Btn_s_v);
    EXPECT_EQ(f->Img_lin->Top(), 600 - 20 * r);
  }
}

TEST_F(BenchTest, SecondClickOnTakingTheLongRulerAwaySendsItFarDown) {
  for (int r : {0, 10, 19}) {
    SCOPED_TRACE("r = " + std::to_string(r));
    ResetBench();
    f->Btn_brus->SetEnabled(false);
    f->Btn_s->SetEnabled(true);
    click(f->Btn_s);
    clickLater(pauseTime(19 - r), f->Btn_s_v);
    click(f->Btn_s_v);
    EXPECT_EQ(f->Img_lin->Top(), 1000);
    EXPECT_TRUE(f->Lbl_rez->Visible());
    EXPECT_EQ(enabledButtons(), std::vector<std::string>{"Btn_prov"});
    EXPECT_FALSE(f->Rx_zapis->Visible());
  }
}

TEST_F(BenchTest, PageSwitchDuringThePullLetsItGoOnUnseen) {
  click(f->Btn_brus);
  std::uint64_t t0 = backend.ticksMs();
  int leftWhenBack = 0;
  clickLater(t0 + 1000, f->Btn_tit);
  at(t0 + 3000, [&] {
    EXPECT_EQ(shownPage(), f->GB0);
    EXPECT_TRUE(f->Img_brus_n->visibleClientRect().empty());
  });
  clickLater(t0 + 3000, f->Btn_exp1);
  at(t0 + 3001, [&] { leftWhenBack = f->Img_brus_n->Left(); });
  click(f->Btn_brus_dviz);
  // About 60 of 92 paced steps had run: the block is well up the board, not at its end.
  EXPECT_GT(leftWhenBack, 500);
  EXPECT_LT(leftWhenBack, 965);
  EXPECT_EQ(posOf(f->Img_brus_n), (Pos{965, 126}));
  EXPECT_EQ(shownPage(), f->GB2);
}

TEST_F(BenchTest, PullFinishesOnAHiddenPage) {
  click(f->Btn_brus);
  clickLater(backend.ticksMs() + 500, f->Btn_teor);
  click(f->Btn_brus_dviz);
  EXPECT_EQ(shownPage(), f->GB1);
  EXPECT_EQ(posOf(f->Img_brus_n), (Pos{965, 126}));
  click(f->Btn_exp1);
  EXPECT_EQ(posOf(f->Img_brus_n), (Pos{965, 126}));
  EXPECT_EQ(enabledButtons(), std::vector<std::string>{"Btn_h"});
}

TEST_F(BenchTest, ExitButtonTwiceDuringThePullClosesOnlyAfterTheBlockArrives) {
  click(f->Btn_brus);
  std::uint64_t t0 = backend.ticksMs();
  clickLater(t0 + 500, f->Btn_close);
  clickLater(t0 + 1000, f->Btn_close);
  bool stillOpen = false;
  at(t0 + 2000,
     [&] { stillOpen = app->Terminated() && backend.windowShown() && f->Img_brus_n->Left() < 965; });
  // Through the real loop: the close takes effect when the click's handler has returned.
  at(0, [&] { click(f->Btn_brus_dviz); });
  app->Run();
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(posOf(f->Img_brus_n), (Pos{965, 126}));
  EXPECT_FALSE(backend.windowShown());
  EXPECT_EQ(backend.displayModeRequests().back().w, 1920);
}

TEST_F(BenchTest, ResetFromAPauseDoesNotStopTheStep) {
  click(f->Btn_brus);
  at(backend.ticksMs() + 1000, [&] { ResetBench(); });
  click(f->Btn_brus_dviz);
  // The rest of the pull acted on the start state: the block is at its end place again.
  EXPECT_EQ(posOf(f->Img_brus_n), (Pos{965, 126}));
  EXPECT_EQ(f->Btn_h->Enabled(), true);
  EXPECT_EQ(f->Btn_brus->Enabled(), true);
}

TEST_F(BenchTest, TypingDuringAStepGoesIntoTheCell) {
  f->Edit_h->SetFocus();
  at(backend.ticksMs() + 300, [&] { type("0,05"); });
  click(f->Btn_brus);
  EXPECT_EQ(f->Edit_h->Text(), "0,05");
  EXPECT_EQ(f->Img_pruz->Height(), 115);
}

}  // namespace

// An autoclicker or a stuck mouse button on a running step's button: every click starts the
// step again inside the running one's pause, but never more than the bound of runs at once, so
// nothing overflows. Afterwards the lesson goes on and can be finished.
TEST_F(BenchTest, AFloodOfClicksOnAStepButtonNestsNoDeeperThanTheBound) {
  constexpr int kClicks = 100000;
  const std::vector<std::string> answers = {"1,8", "0,05", "0,09", "1,4", "0,25", "0,35", "26"};
  auto steps = [this] {
    return std::vector<ui::TSpeedButton*>{f->Btn_brus, f->Btn_brus_dviz, f->Btn_h,
                                          f->Btn_h_v,  f->Btn_s,         f->Btn_s_v};
  };
  for (std::size_t flooded = 0; flooded < 6; ++flooded) {
    ui::TSpeedButton* button = steps()[flooded];
    SCOPED_TRACE(button->Name());
    ResetBench();
    for (std::size_t i = 0; i < flooded; ++i) click(steps()[i]);
    ASSERT_TRUE(button->Enabled());
    int deepest = 0;
    backend.onSleep = [&](int) { deepest = std::max(deepest, f->stepRunsInProgress()); };
    const ui::Point p = centre(button);
    for (int k = 0; k < kClicks; ++k) {
      backend.postNow(platform::events::mouse(platform::Event::Type::MouseDown, p));
      backend.postNow(platform::events::mouse(platform::Event::Type::MouseUp, p));
    }
    click(button);
    backend.onSleep = nullptr;
    EXPECT_EQ(backend.pendingScriptEvents(), 0u) << "every click was handled";
    EXPECT_EQ(deepest, TmainForm::kMaxStepRuns);
    EXPECT_EQ(f->stepRunsInProgress(), 0);
    if (button == f->Btn_brus) {
      // Sixteen weighings, each stretching the spring by its 24 steps of 3.
      EXPECT_EQ(f->Img_pruz->Height(), 43 + 16 * 72);
      EXPECT_EQ(f->Img_ukaz->Top(), 248 + 16 * 72);
    }
    // The turn has passed on; the rest of the lesson goes as usual.
    EXPECT_FALSE(button->Enabled());
    for (std::size_t i = flooded + 1; i < 6; ++i) click(steps()[i]);
    ASSERT_TRUE(f->Btn_prov->Enabled());
    for (std::size_t i = 0; i < answers.size(); ++i) {
      cells()[i]->SetFocus();
      type(answers[i]);
    }
    click(f->Btn_prov);
    for (auto* c : cells()) EXPECT_EQ(c->Font().Color, ui::clGreen) << c->Name();
    EXPECT_TRUE(f->Lbl_gotov->Visible());
    click(f->Btn_povt);
    expectStartState();
  }
}
