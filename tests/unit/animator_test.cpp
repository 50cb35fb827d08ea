// SPDX-License-Identifier: GPL-3.0-or-later
// The animated-picture control and its frame clock on the virtual clock, and the recording
// pointer's arrow.

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "art/arrow.h"
#include "platform/headless/headless_backend.h"
#include "support/animator_form.h"
#include "support/cases.h"
#include "ui/animation.h"
#include "ui/application.h"
#include "ui/form.h"
#include "ui/group_box.h"
#include "ui/painter.h"
#include "ui/rx_gif_animator.h"
#include "ui/shape.h"

namespace {

using ui::Animation;
using ui::AnimationFrame;
using ui::Disposal;
using ui::Picture;

// Builds small animations of plain colours, loads them into an animator on a form and moves
// virtual time by sleeping, then checks the frame index, the state of the clock, the invalid
// rectangles and the pixels. Sleeping alone handles no tick; a tick that came due during a sleep
// runs at the message pump that follows, so the tests control both when time passes and when it is
// noticed. Composed pixels are read from the form and presented ones from the backend. The tests
// of disposal and of the arrow's frames need no form: they read the animation's pictures directly.
constexpr ui::Color kKey = 0x00FF00;
constexpr ui::Color kRed = 0xFF0000;
constexpr ui::Color kBlue = 0x0000FF;
constexpr ui::Color kYellow = 0xFFFF00;
constexpr ui::Color kMagenta = 0xFF00FF;
constexpr std::uint32_t kWhitePixel = 0xFFFFFFFFu;

// Pixels read back carry alpha in the top byte while the colour constants leave it at 0, so a
// direct comparison would fail: kBlue is 0x0000FF, its pixel 0xFF0000FF.
constexpr std::uint32_t opaque(ui::Color c) { return 0xFF000000u | c; }

// The callback draws nothing, so the whole picture keeps the ground colour given as the last
// argument.
Picture solid(int w, int h, ui::Color c) {
  return Picture::draw(
      w, h, [](ui::Painter&) {}, c);
}

// Frames of 4 x 4, one solid colour each, with the given delays.
Animation withDelays(const std::vector<int>& delaysCs) {
  // The key is green, which none of the three frame colours equals, so no pixel of these frames
  // drops out as transparent.
  Animation a{.width = 4, .height = 4, .transparentColor = kKey, .frames = {}};
  const std::array<ui::Color, 3> colours = {kBlue, kYellow, kMagenta};
  // Colours repeat every three frames: frame 3 is blue like frame 0. Tests that tell frames apart
  // by colour therefore compare with the index modulo 3. An empty list gives an animation without
  // frames.
  for (std::size_t i = 0; i < delaysCs.size(); ++i)
    a.frames.push_back({.image = solid(4, 4, colours[i % colours.size()]),
                        .left = 0,
                        .top = 0,
                        .delayCs = delaysCs[i],
                        .disposal = Disposal::RestoreBackground});
  return a;
}

// Delays count hundredths of a second, so 10 is 100 ms and a full round takes 600 ms.
Animation sixFramesOf100ms() { return withDelays({10, 10, 10, 10, 10, 10}); }

using AnimForm = AnimatorForm<AnimatorPlaces{{240, 160}, {8, 8, 220, 140}, {48, 60, 42, 38}}>;

class AnimatorTest : public ::testing::Test {
 protected:
  // CreateForm fills in the pointer, which is null until then, so rx() and pixelAt() may be used
  // only once this has run.
  void SetUp() override {
    app.CreateForm(form);
    form->showFirstTime();
  }

  ui::TRxGIFAnimator& rx() { return form->rx; }
  // Sleeping advances the clock without handling ticks, and the pump then handles what is due. One
  // call therefore moves the animation by one frame at most, however long the wait.
  void pumpAfter(int ms) {
    app.Sleep(ms);
    app.ProcessMessages();
  }
  // The frame shown after each wait in turn.
  struct Shown {
    // Counted from the previous entry, not from the start: {500, 1}, {99, 1}, {1, 2} looks at 500,
    // 599 and 600 ms.
    int afterMs;
    int frame;
  };
  void expectFrames(std::initializer_list<Shown> timeline) {
    int t = 0;
    for (const Shown& s : timeline) {
      pumpAfter(s.afterMs);
      t += s.afterMs;
      EXPECT_EQ(rx().FrameIndex(), s.frame) << "after " << t << " ms";
    }
  }
  // Loads an animation, shows the control and starts the clock now.
  void play(Animation a) {
    // Visibility is set before the animation is switched on, because a clock started out of sight
    // goes to sleep at once. If Animate is already on, the last call does not restart the clock,
    // so a test that plays repeatedly switches it off in between.
    rx().SetImage(std::move(a));
    rx().SetVisible(true);
    rx().SetAnimate(true);
  }
  void countFrameChanges() {
    // Takes the place of any handler set before, and counts from zero from here on.
    changes = 0;
    rx().OnFrameChanged = [this](ui::TObject*) { ++changes; };
  }
  std::uint32_t pixelAt(int localX, int localY) {
    // The form's frame is addressed in form coordinates, so the control's origin is added. This is
    // what the form composed, which may not have been presented yet.
    ui::Point o = rx().clientOrigin();
    return form->framePixel(o.x + localX, o.y + localY);
  }

  // The application is constructed on the backend, so the backend has to come first and be
  // destroyed last.
  platform::HeadlessBackend backend;
  ui::TApplication app{backend};
  AnimForm* form = nullptr;
  int changes = 0;
};

// --- The frame interval ---

struct IntervalCase {
  std::string name;
  std::vector<int> delaysCs;
  // Empty when the animation has no interval at all and its clock must never be armed.
  std::optional<int> intervalMs;
};

class AnimatorInterval : public AnimatorTest, public ::testing::WithParamInterface<IntervalCase> {};

// Checks the computed interval and the running clock against the same number, one millisecond to
// either side of the change. For Delay6 the rule gives 60 ms: frame 0 is still shown at 59 and
// frame 1 at 60.
TEST_P(AnimatorInterval, RuleAndClockAgree) {
  const IntervalCase& c = GetParam();
  const Animation a = withDelays(c.delaysCs);
  ASSERT_EQ(a.intervalMs(0), c.intervalMs);

  play(a);
  if (c.intervalMs) {
    pumpAfter(*c.intervalMs - 1);
    EXPECT_EQ(rx().FrameIndex(), 0) << "a frame went before its interval";
    pumpAfter(1);
    EXPECT_EQ(rx().FrameIndex(), 1);
  } else {
    // Thirty seconds is three times the longest interval, so a clock armed by mistake would have
    // ticked by now.
    for (int i = 0; i < 30; ++i) pumpAfter(1000);
    EXPECT_EQ(rx().FrameIndex(), 0);
    EXPECT_FALSE(rx().clockArmed());
  }
}

// Intervals are held between 50 and 10000 ms. Delays 0 and 4 are raised to 50, 5 gives exactly 50,
// and 6 is the first above the floor. At the other end 1000 gives exactly 10000, and 1001, which
// would be 10010, is cut back. With fewer than two frames there is nothing to change to, so there
// is no interval whatever the delay.
INSTANTIATE_TEST_SUITE_P(
    AnimatorDelays, AnimatorInterval,
    ::testing::Values(IntervalCase{"Delay0", {0, 0}, 50}, IntervalCase{"Delay4", {4, 4}, 50},
                      IntervalCase{"Delay5", {5, 5}, 50}, IntervalCase{"Delay6", {6, 6}, 60},
                      IntervalCase{"Delay10", {10, 10}, 100}, IntervalCase{"Delay1000", {1000, 10}, 10000},
                      IntervalCase{"Delay1001", {1001, 10}, 10000},
                      IntervalCase{"Delay2000", {2000, 10}, 10000},
                      IntervalCase{"Delay65535", {65535, 10}, 10000}, IntervalCase{"OneFrame", {10}, {}},
                      IntervalCase{"OneFrameDelay0", {0}, {}}, IntervalCase{"NoFrames", {}, {}}),
    CaseName());

// The limits apply to each frame separately, and an index outside the frames, whether -1 or the
// frame count 3, gives no interval instead of a neighbour's.
TEST(AnimatorIntervalOf, EveryFrameHasItsOwn) {
  const Animation a = withDelays({0, 10, 2000});
  EXPECT_EQ(a.intervalMs(0), 50);
  EXPECT_EQ(a.intervalMs(1), 100);
  EXPECT_EQ(a.intervalMs(2), 10000);
  EXPECT_EQ(a.intervalMs(3), std::nullopt);
  EXPECT_EQ(a.intervalMs(-1), std::nullopt);
}

// --- Ticks on the virtual clock ---

TEST_F(AnimatorTest, AfterLoadingShowsFrameZeroStill) {
  // Loading does not start the clock. The interval of the current frame can be asked for all the
  // same, since it comes from the image and not from a running timer.
  rx().SetImage(sixFramesOf100ms());
  rx().SetVisible(true);
  EXPECT_EQ(rx().FrameIndex(), 0);
  EXPECT_EQ(rx().currentIntervalMs(), 100);
  for (int i = 0; i < 10; ++i) pumpAfter(100);
  EXPECT_EQ(rx().FrameIndex(), 0) << "frames advanced with Animate off";
}

TEST_F(AnimatorTest, AdvancesEvery100MsWhilePumping) {
  play(sixFramesOf100ms());
  // Thirteen ticks are two full rounds and one more, so the step from frame 5 back to frame 0 is
  // crossed at ticks 6 and 12.
  for (int k = 1; k <= 13; ++k) {
    pumpAfter(99);
    EXPECT_EQ(rx().FrameIndex(), (k - 1) % 6) << "early at tick " << k;
    pumpAfter(1);
    EXPECT_EQ(rx().FrameIndex(), k % 6) << "tick " << k;
  }
}

TEST_F(AnimatorTest, PacedStepsAdvanceOneFramePerDueTick) {
  play(sixFramesOf100ms());
  countFrameChanges();
  // A paced step: every pending message, then a 50 ms sleep. The clock, armed at 0, comes
  // due at 100, 200, ... and each tick is handled at the pump that follows.
  int last = rx().FrameIndex();
  for (int step = 0; step < 24; ++step) {
    app.ProcessMessages();
    const int now = rx().FrameIndex();
    // The distance is taken round the loop: from frame 5 to frame 0 it is (0 - 5 + 6) % 6 = 1.
    // Without the added 6 the remainder would be negative and would pass the check for the wrong
    // reason.
    EXPECT_LE((now - last + 6) % 6, 1) << "step " << step;
    last = now;
    app.Sleep(50);
  }
  EXPECT_EQ(changes, 11);  // pumps at 0, 50, ..., 1150: ticks at 100, ..., 1100
}

struct SleepCase {
  int sleepMs;
  int frameChanges;
};

// Ticks missed during a sleep are not made up. A sleep of 10000 ms spans a hundred intervals and
// still gives one change, while 99 ms falls just short of the first.
TEST_F(AnimatorTest, ASleepGivesAtMostOneFrame) {
  const std::vector<SleepCase> cases = {{50, 0}, {99, 0}, {100, 1}, {150, 1}, {500, 1}, {10000, 1}};
  rx().SetImage(sixFramesOf100ms());
  rx().SetVisible(true);
  for (const SleepCase& c : cases) {
    SCOPED_TRACE("sleep " + std::to_string(c.sleepMs));
    // Switching off and on again arms the clock afresh at the current time. Without it the time
    // left over from the previous case would count towards this one.
    rx().SetAnimate(false);
    rx().SetFrameIndex(0);
    rx().SetAnimate(true);
    // Counting begins after the rewind to frame 0, so nothing the rewind itself reports is
    // included.
    countFrameChanges();
    pumpAfter(c.sleepMs);
    EXPECT_EQ(changes, c.frameChanges);
    // The count also serves as the expected index, because each case starts from frame 0 and
    // changes at most once.
    EXPECT_EQ(rx().FrameIndex(), c.frameChanges);
  }
}

// The tick due at 100 is handled at 500, and the next is due at 600. Counting from the missed due
// time would bring it earlier, which the check at 599 would catch.
TEST_F(AnimatorTest, AfterALateTickTheIntervalCountsFromTheTick) {
  play(sixFramesOf100ms());
  expectFrames({{500, 1}, {99, 1}, {1, 2}});
}

// The wait is taken from the frame being shown, not from the first one or the one to come: changes
// fall at 100, 600 and 700 ms.
TEST_F(AnimatorTest, EachFrameStaysItsOwnInterval) {
  play(withDelays({10, 50}));  // 100 ms, 500 ms
  expectFrames({{100, 1}, {499, 1}, {1, 0}, {100, 1}});
}

// The handler runs inside the tick, and its sleep stretches that tick from 100 to 400 ms. Since
// the clock is armed when the tick ends, the next change comes at 500: frame 1 still stands at
// 499.
TEST_F(AnimatorTest, ClockIsArmedAgainOnlyAfterTheTick) {
  play(sixFramesOf100ms());
  bool first = true;
  rx().OnFrameChanged = [&](ui::TObject*) {
    EXPECT_FALSE(rx().clockArmed()) << "armed again while the tick is still running";
    // Sleeps in the first tick only, so that the second change can be timed to the millisecond.
    if (first) app.Sleep(300);  // a tick that takes long
    first = false;
  };
  pumpAfter(100);  // the tick at 100 ends at 400
  ASSERT_EQ(rx().FrameIndex(), 1);
  EXPECT_TRUE(rx().clockArmed());
  pumpAfter(99);
  EXPECT_EQ(rx().FrameIndex(), 1) << "the interval was counted from before the tick";
  pumpAfter(1);
  EXPECT_EQ(rx().FrameIndex(), 2);
}

TEST_F(AnimatorTest, HiddenControlDoesNotAdvance) {
  rx().SetImage(sixFramesOf100ms());
  rx().SetVisible(false);
  rx().SetAnimate(true);
  countFrameChanges();
  for (int i = 0; i < 20; ++i) pumpAfter(100);
  EXPECT_EQ(rx().FrameIndex(), 0);
  EXPECT_EQ(changes, 0);
}

// Nothing wakes the thread for a pointer that cannot be seen: hidden itself, or on a page of
// width 0, as the bench is while another page is shown.
TEST_F(AnimatorTest, TheClockSleepsWhileTheControlCannotBeSeen) {
  // Three different ways to put the control out of sight, each undone by the same function with
  // true. In the third, a left of 400 lies beyond the page's width of 220.
  const std::vector<std::pair<std::string, std::function<void(bool)>>> ways = {
      {"hidden", [this](bool seen) { rx().SetVisible(seen); }},
      {"page of width 0", [this](bool seen) { form->page.SetWidth(seen ? 220 : 0); }},
      {"moved off its page", [this](bool seen) { rx().SetLeft(seen ? 48 : 400); }},
  };
  // With play at 0, frame 1 appears at 100 and would end at 200. The control goes out of sight at
  // 150, so the tick at 200 changes no frame and sets no new deadline. Seen again at 200, it has
  // its next change at 300: the part of frame 1 already shown before hiding is not deducted.
  for (const auto& [name, setSeen] : ways) {
    SCOPED_TRACE(name);
    play(sixFramesOf100ms());
    pumpAfter(100);
    ASSERT_EQ(rx().FrameIndex(), 1);
    pumpAfter(50);  // halfway through frame 1
    setSeen(false);
    pumpAfter(50);  // frame 1's tick: it finds the control out of sight and the clock sleeps
    EXPECT_EQ(rx().FrameIndex(), 1);
    EXPECT_TRUE(rx().clockAsleep());
    EXPECT_EQ(app.nextDeadline(), platform::kNoDeadline) << "a deadline would wake the thread";
    const std::uint64_t slept = backend.ticksMs();
    setSeen(true);
    EXPECT_FALSE(rx().clockAsleep());
    EXPECT_EQ(app.nextDeadline(), slept + 100) << "the woken frame stays its whole interval";
    pumpAfter(100);
    EXPECT_EQ(rx().FrameIndex(), 2);
    // The clock must be stopped before the next way is tried, since play would not restart one
    // that is still on.
    rx().SetAnimate(false);
    rx().SetFrameIndex(0);
  }
}

// Here no tick is needed to discover that the control is hidden: the start itself puts the clock
// to sleep. Switching off also clears the sleeping state, so becoming visible later sets no
// deadline.
TEST_F(AnimatorTest, AClockStartedOutOfSightSleepsAtOnce) {
  rx().SetImage(sixFramesOf100ms());
  rx().SetVisible(false);
  rx().SetAnimate(true);
  EXPECT_TRUE(rx().clockAsleep());
  EXPECT_EQ(app.nextDeadline(), platform::kNoDeadline);
  rx().SetAnimate(false);
  rx().SetVisible(true);
  EXPECT_FALSE(rx().clockAsleep()) << "a stopped clock does not wake";
  EXPECT_EQ(app.nextDeadline(), platform::kNoDeadline);
}

TEST_F(AnimatorTest, HidingParksTheFrameAndShowingGoesOnFromIt) {
  play(sixFramesOf100ms());
  pumpAfter(100);
  pumpAfter(100);
  ASSERT_EQ(rx().FrameIndex(), 2);
  // Hiding leaves Animate on, and that is what lets the animation resume by itself when the
  // control is shown again.
  rx().SetVisible(false);
  for (int i = 0; i < 10; ++i) pumpAfter(100);
  EXPECT_EQ(rx().FrameIndex(), 2);
  EXPECT_TRUE(rx().Animate());
  rx().SetVisible(true);
  pumpAfter(100);
  EXPECT_EQ(rx().FrameIndex(), 3);
  pumpAfter(100);
  EXPECT_EQ(rx().FrameIndex(), 4);
}

TEST_F(AnimatorTest, MovingKeepsTheFrameAndTheClock) {
  play(sixFramesOf100ms());
  pumpAfter(100);
  pumpAfter(100);
  pumpAfter(50);  // halfway through frame 2
  // The positions 460 and 680 are off the page, but no time passes between the moves, so no tick
  // finds the control out of sight. The 50 ms already spent on frame 2 still count: it changes 50
  // ms after the moves, not 100.
  for (int left : {460, 146, 680, 48}) {
    SCOPED_TRACE("left " + std::to_string(left));
    rx().SetLeft(left);
    app.ProcessMessages();
    EXPECT_EQ(rx().FrameIndex(), 2);
  }
  pumpAfter(50);
  EXPECT_EQ(rx().FrameIndex(), 3);
}

TEST_F(AnimatorTest, AnimateOnTwiceChangesNothing) {
  play(sixFramesOf100ms());
  countFrameChanges();
  pumpAfter(60);
  rx().SetAnimate(true);
  pumpAfter(40);
  EXPECT_EQ(rx().FrameIndex(), 1) << "switching on again restarted the clock";
  // Switches on again every 70 ms, which is less than an interval, so a clock that restarted each
  // time would never tick. The 1000 ms here give ten changes, added to the one at 100 ms.
  for (int i = 0; i < 100; ++i) {
    if (i % 7 == 0) rx().SetAnimate(true);
    pumpAfter(10);
  }
  EXPECT_EQ(changes, 11);
}

TEST_F(AnimatorTest, AnimateOffStopsTheClockAndRedraws) {
  play(sixFramesOf100ms());
  pumpAfter(100);
  pumpAfter(100);
  ASSERT_EQ(rx().FrameIndex(), 2);
  // The form must have nothing left to draw at this point, or the single rectangle below could not
  // be put down to switching off.
  ASSERT_FALSE(form->hasInvalid());
  rx().SetAnimate(false);
  EXPECT_FALSE(rx().clockArmed());
  ASSERT_EQ(form->invalidRects().size(), 1u);
  EXPECT_EQ(form->invalidRects()[0], rx().visibleClientRect());
  for (int i = 0; i < 10; ++i) pumpAfter(100);
  EXPECT_EQ(rx().FrameIndex(), 2);
  // Starting again continues from frame 2 with a full new interval.
  rx().SetAnimate(true);
  pumpAfter(100);
  EXPECT_EQ(rx().FrameIndex(), 3);
}

// With looping off the third tick still goes back to frame 0, and only there does the control
// switch Animate off. The last frame is thus shown for its whole interval and is not the one left
// standing.
struct LoopCase {
  bool loop;
  std::vector<int> frames;  // after each 100 ms
  bool animateAtEnd;
};

TEST_F(AnimatorTest, LoopOffStopsAtFrameZero) {
  const std::vector<LoopCase> cases = {
      {true, {1, 2, 0, 1, 2, 0, 1}, true},
      {false, {1, 2, 0, 0, 0, 0, 0}, false},
  };
  for (const LoopCase& c : cases) {
    SCOPED_TRACE(c.loop ? "loop on" : "loop off");
    rx().SetAnimate(false);
    rx().SetLoop(c.loop);
    play(withDelays({10, 10, 10}));
    std::vector<int> seen;
    for (std::size_t i = 0; i < c.frames.size(); ++i) {
      pumpAfter(100);
      seen.push_back(rx().FrameIndex());
    }
    EXPECT_EQ(seen, c.frames);
    EXPECT_EQ(rx().Animate(), c.animateAtEnd);
  }
}

// With no parent the control belongs to no form, and pumping the application never reaches it,
// though Animate is on.
TEST_F(AnimatorTest, WithoutAFormNothingAdvances) {
  ui::TRxGIFAnimator loose(nullptr, "Rx_loose");
  loose.SetImage(sixFramesOf100ms());
  loose.SetAnimate(true);
  for (int i = 0; i < 10; ++i) pumpAfter(100);
  EXPECT_EQ(loose.FrameIndex(), 0);
}

TEST_F(AnimatorTest, LoadingStartsAtFrameZeroAndTakesTheSize) {
  play(sixFramesOf100ms());
  pumpAfter(100);
  pumpAfter(100);
  ASSERT_EQ(rx().FrameIndex(), 2);
  // Only the animation's own size is changed; its frames stay 4 x 4. The control must therefore
  // take 9 x 7 from the animation and not from a frame's picture.
  Animation big = withDelays({10, 10});
  big.width = 9;
  big.height = 7;
  rx().SetImage(big);
  EXPECT_EQ(rx().FrameIndex(), 0);
  EXPECT_EQ(rx().Width(), 9);
  EXPECT_EQ(rx().Height(), 7);

  // With AutoSize off, loading leaves the bounds as they were set.
  rx().SetAutoSize(false);
  rx().SetBounds(rx().Left(), rx().Top(), 20, 30);
  rx().SetImage(sixFramesOf100ms());
  EXPECT_EQ(rx().Width(), 20);
  EXPECT_EQ(rx().Height(), 30);
}

TEST_F(AnimatorTest, DefaultSettings) {
  EXPECT_FALSE(rx().Animate());
  EXPECT_TRUE(rx().Loop());
  EXPECT_TRUE(rx().Transparent());
  EXPECT_FALSE(rx().Center());
  EXPECT_FALSE(rx().Stretch());
  EXPECT_TRUE(rx().AutoSize());
  EXPECT_FALSE(rx().AsyncDrawing());
  EXPECT_EQ(rx().FrameIndex(), 0);
  EXPECT_STREQ(rx().ClassName(), "TRxGIFAnimator");
}

TEST_F(AnimatorTest, ATickRepaintsOnlyTheControl) {
  play(sixFramesOf100ms());
  app.ProcessMessages();
  ASSERT_FALSE(form->hasInvalid());
  const int presents = backend.presentCount();
  app.Sleep(100);
  // Runs the tick without the painting that a full pump would add, so the invalid rectangle can
  // still be inspected. The pump below then presents it once.
  app.runDueTimers();
  EXPECT_EQ(rx().FrameIndex(), 1);
  ASSERT_EQ(form->invalidRects().size(), 1u);
  EXPECT_EQ(form->invalidRects()[0], rx().visibleClientRect());
  app.ProcessMessages();
  EXPECT_EQ(backend.presentCount(), presents + 1);
}

// What lies under the animation is composed for each of its frames once; from the second round
// on, a frame is shown as it was kept, until what lies under it changes.
class GroundUnderTheAnimation : public ::testing::Test {
 protected:
  // Counts how often it is painted.
  class Ground : public ui::TShape {
   public:
    using TShape::TShape;
    // Counting here shows whether the ground was composed again, which the pixels alone cannot
    // tell.
    void paint(ui::Painter& p) override {
      ++paints;
      TShape::paint(p);
    }
    int paints = 0;
  };
  class Form : public ui::TForm {
   public:
    Form() : TForm("GroundForm") {
      SetClientSize(240, 160);
      page.SetBounds(8, 8, 220, 140);
      // Spans 40 to 120 across and 50 to 110 down, so the 8 x 8 animation at (48, 60) lies wholly
      // over it. Pen and brush share one colour, so an outline cannot disturb the probes.
      ground.SetBounds(40, 50, 80, 60);
      ground.BrushColor = kRed;
      ground.PenColor = kRed;
      rx.SetBounds(48, 60, 42, 38);
    }
    ui::TGroupBox page{this, "GB2"};
    Ground ground{&page, "Ground"};
    ui::TRxGIFAnimator rx{&page, "Rx_zapis"};
  };

  // Six frames of 8 x 8: the left half of each one colour, the right half its transparent
  // colour, through which the ground shows.
  static Animation halfTransparent() {
    Animation a = sixFramesOf100ms();
    a.width = a.height = 8;
    const std::array<ui::Color, 3> colours = {kBlue, kYellow, kMagenta};
    for (std::size_t i = 0; i < a.frames.size(); ++i)
      a.frames[i].image = Picture::draw(8, 8, [&](ui::Painter& p) {
        // The key is laid down first and the left half painted over it, leaving columns 4 to 7
        // transparent.
        p.fillRect(0, 0, 8, 8, kKey);
        p.fillRect(0, 0, 4, 8, colours[i % colours.size()]);
      });
    return a;
  }

  // The last pump shows frame 0 while no time has passed since the clock was armed, so each later
  // step of 100 ms brings exactly one tick.
  void SetUp() override {
    app.CreateForm(form);
    form->showFirstTime();
    form->rx.SetImage(halfTransparent());
    form->rx.SetVisible(true);
    form->rx.SetAnimate(true);
    app.ProcessMessages();
  }
  void nextFrame() {
    app.Sleep(100);
    app.ProcessMessages();
  }
  // The frame's own colour, and the ground through it, as shown.
  std::uint32_t frameCorner() { return shown(1, 1); }
  // Column 6 is in the transparent half, while the frame's own corner at column 1 is in the
  // coloured one.
  std::uint32_t groundBeside() { return shown(6, 5); }
  std::uint32_t shown(int x, int y) {
    const ui::Point o = form->rx.clientOrigin();
    return backend.framePixel(o.x + x, o.y + y);
  }

  platform::HeadlessBackend backend;
  ui::TApplication app{backend};
  Form* form = nullptr;
};

TEST_F(GroundUnderTheAnimation, IsComposedOnceForEachFrame) {
  // Six ticks go through frames 1 to 5 and back to 0, after which each frame has been composed
  // over this ground and the paint count should stand still.
  for (int i = 0; i < 6; ++i) nextFrame();  // the first round
  const int paints = form->ground.paints;
  const int presents = backend.presentCount();
  const std::array<ui::Color, 3> colours = {kBlue, kYellow, kMagenta};
  for (int i = 1; i <= 12; ++i) {
    nextFrame();
    EXPECT_EQ(frameCorner(), opaque(colours[i % 3])) << "frame " << i % 6;
    EXPECT_EQ(groundBeside(), opaque(kRed));
  }
  EXPECT_EQ(form->ground.paints, paints) << "kept frames are shown as they are";
  EXPECT_EQ(backend.presentCount(), presents + 12) << "each frame is still shown";
}

TEST_F(GroundUnderTheAnimation, ChangedIsComposedAgain) {
  for (int i = 0; i < 6; ++i) nextFrame();
  form->ground.BrushColor = kYellow;
  form->ground.PenColor = kYellow;
  // Marks the area under the animation as changed, so the frames kept over the red ground are no
  // longer used.
  form->ground.Invalidate();
  app.ProcessMessages();
  for (int i = 0; i < 6; ++i) {
    nextFrame();
    EXPECT_EQ(groundBeside(), opaque(kYellow)) << "no frame kept from the old ground";
  }
  // Moved out from under the animation, what was kept over it goes too.
  form->ground.SetLeft(150);
  // A full round is needed: a stale picture kept for just one of the six frames would show at its
  // own turn only.
  for (int i = 0; i < 6; ++i) {
    nextFrame();
    EXPECT_EQ(groundBeside() & 0xFFFFFF, form->page.Color()) << "the page shows where the ground was";
  }
}

TEST_F(AnimatorTest, TheShownFrameIsTheCurrentOne) {
  play(withDelays({10, 10, 10}));
  // Presents frame 0 before the first look, because the pixels are read from the backend and not
  // from the form.
  app.ProcessMessages();
  const std::array<std::uint32_t, 3> colours = {opaque(kBlue), opaque(kYellow), opaque(kMagenta)};
  for (int k = 0; k < 7; ++k) {
    EXPECT_EQ(backend.framePixel(rx().clientOrigin().x + 1, rx().clientOrigin().y + 1), colours[k % 3])
        << "after " << k << " ticks";
    pumpAfter(100);
  }
}

// --- Drawing ---

// 4 x 4: the left half blue, the right half of the transparent colour.
Animation halfBlue(std::optional<ui::Color> key) {
  // Both frames hold the same picture, so the probes do not depend on which is shown. Without a
  // key the green half is an ordinary colour and gets painted.
  Picture pic = Picture::draw(4, 4, [](ui::Painter& p) {
    p.fillRect(0, 0, 2, 4, kBlue);
    p.fillRect(2, 0, 2, 4, kKey);
  });
  return Animation{.width = 4,
                   .height = 4,
                   .transparentColor = key,
                   .frames = {{.image = pic, .delayCs = 10}, {.image = pic, .delayCs = 10}}};
}

// Bits that a case combines. The key is separate from transparent drawing, so each can be tried
// without the other.
enum DrawMode : unsigned { kKeyed = 1, kTransparent = 2, kCentred = 4, kStretched = 8 };

struct DrawCase {
  std::string name;
  unsigned mode;
  int size;  // control size; 0 for the animation's own
  std::vector<std::pair<ui::Point, std::uint32_t>> probes;
};

class AnimatorDrawing : public AnimatorTest, public ::testing::WithParamInterface<DrawCase> {};

// In an 8 x 8 control the centred picture starts at (8 - 4) / 2 = 2, so blue covers columns 2 and
// 3 and column 4 shows the page. Stretched, each pixel doubles: blue fills columns 0 to 3 and the
// page shows through from 4 on.
TEST_P(AnimatorDrawing, Probes) {
  const DrawCase& c = GetParam();
  rx().SetTransparent(c.mode & kTransparent);
  rx().SetCenter(c.mode & kCentred);
  rx().SetStretch(c.mode & kStretched);
  // AutoSize goes off before the image is loaded, so that loading does not resize the control and
  // the case's size holds.
  if (c.size) rx().SetAutoSize(false);
  rx().SetImage(halfBlue((c.mode & kKeyed) ? std::optional<ui::Color>(kKey) : std::nullopt));
  if (c.size) rx().SetBounds(rx().Left(), rx().Top(), c.size, c.size);
  rx().SetVisible(true);
  // Composes directly, without a pump, so frame 0 is what the probes see.
  form->composeAll();
  for (const auto& [pt, expected] : c.probes)
    EXPECT_EQ(pixelAt(pt.x, pt.y), expected) << "at " << pt.x << ", " << pt.y;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    AnimatorModes, AnimatorDrawing,
    ::testing::Values(
        DrawCase{"TransparentLeavesTheKeyUnpainted", kKeyed | kTransparent, 0,
                 {{{0, 0}, opaque(kBlue)}, {{2, 0}, kWhitePixel}, {{3, 3}, kWhitePixel}, {{4, 0}, kWhitePixel}}},
        DrawCase{"OpaquePaintsTheKey", kKeyed, 0,
                 {{{1, 1}, opaque(kBlue)}, {{2, 1}, opaque(kKey)}, {{3, 3}, opaque(kKey)}}},
        DrawCase{"WithoutKeyAlwaysOpaque", kTransparent, 0,
                 {{{1, 1}, opaque(kBlue)}, {{3, 1}, opaque(kKey)}}},
        DrawCase{"FromTheTopLeftCorner", kKeyed | kTransparent, 8,
                 {{{0, 0}, opaque(kBlue)}, {{1, 3}, opaque(kBlue)}, {{0, 4}, kWhitePixel}, {{5, 0}, kWhitePixel}}},
        DrawCase{"Centred", kKeyed | kTransparent | kCentred, 8,
                 {{{0, 0}, kWhitePixel}, {{2, 2}, opaque(kBlue)}, {{3, 5}, opaque(kBlue)}, {{4, 2}, kWhitePixel}}},
        DrawCase{"Stretched", kKeyed | kTransparent | kStretched, 8,
                 {{{0, 0}, opaque(kBlue)}, {{2, 7}, opaque(kBlue)}, {{6, 3}, kWhitePixel}}}),
    CaseName());
// clang-format on

TEST_F(AnimatorTest, HiddenIsNotDrawn) {
  rx().SetImage(halfBlue(kKey));
  rx().SetVisible(false);
  form->composeAll();
  EXPECT_EQ(pixelAt(0, 0), kWhitePixel);
}

// --- Composition ---

struct ComposeCase {
  std::string name;
  std::vector<AnimationFrame> frames;
  // The canvas to look at. It depends on the frames before it too, through what their disposal
  // left behind.
  int frame;
  ui::Point at;
  std::uint32_t expected;  // premultiplied; 0 is the ground
};

class AnimatorCompose : public ::testing::TestWithParam<ComposeCase> {};

// Each canvas has the animation's full size, even where its frame covers one pixel. In
// RestorePrevious the yellow 2 x 2 square is taken away before frame 2 and the blue under it
// returns, while RestoreBackground would leave that square empty. Frames may overhang: a 3 x 3
// frame at (-2, -2) reaches the canvas only at (0, 0).
TEST_P(AnimatorCompose, Canvas) {
  const ComposeCase& c = GetParam();
  Animation a{.width = 4, .height = 4, .transparentColor = kKey, .frames = c.frames};
  const std::vector<Picture> canvases = a.composeFrames();
  ASSERT_EQ(canvases.size(), c.frames.size());
  const Picture& pic = canvases[static_cast<std::size_t>(c.frame)];
  EXPECT_EQ(pic.size(), (ui::Size{4, 4}));
  EXPECT_EQ(pic.pixel(c.at.x, c.at.y), c.expected);
}

// The disposal takes effect after this frame has been shown, before the next one is drawn, so it
// is visible only in later canvases.
AnimationFrame fr(ui::Color colour, int left, int top, int size, Disposal d) {
  return {.image = solid(size, size, colour), .left = left, .top = top, .delayCs = 10, .disposal = d};
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    AnimatorDisposals, AnimatorCompose,
    ::testing::Values(
        ComposeCase{"FirstFrameOnTheGround",
                    {fr(kBlue, 1, 1, 2, Disposal::None), fr(kYellow, 0, 0, 1, Disposal::None)},
                    0, {0, 0}, 0},
        ComposeCase{"NoneKeepsTheFrame",
                    {fr(kBlue, 0, 0, 4, Disposal::None), fr(kYellow, 2, 2, 2, Disposal::None)},
                    1, {0, 0}, opaque(kBlue)},
        ComposeCase{"UnspecifiedKeepsTheFrame",
                    {fr(kBlue, 0, 0, 4, Disposal::Unspecified), fr(kYellow, 2, 2, 2, Disposal::None)},
                    1, {0, 0}, opaque(kBlue)},
        ComposeCase{"NextFrameLiesOver",
                    {fr(kBlue, 0, 0, 4, Disposal::None), fr(kYellow, 2, 2, 2, Disposal::None)},
                    1, {3, 3}, opaque(kYellow)},
        ComposeCase{"RestoreBackgroundClears",
                    {fr(kBlue, 0, 0, 4, Disposal::RestoreBackground), fr(kYellow, 2, 2, 2, Disposal::None)},
                    1, {0, 0}, 0},
        ComposeCase{"RestoreBackgroundOnlyItsArea",
                    {fr(kBlue, 0, 0, 4, Disposal::None), fr(kYellow, 0, 0, 2, Disposal::RestoreBackground),
                     fr(kMagenta, 3, 3, 1, Disposal::None)},
                    2, {3, 0}, opaque(kBlue)},
        ComposeCase{"RestorePreviousBringsBackWhatWasBeneath",
                    {fr(kBlue, 0, 0, 4, Disposal::None), fr(kYellow, 0, 0, 2, Disposal::RestorePrevious),
                     fr(kMagenta, 3, 3, 1, Disposal::None)},
                    2, {0, 0}, opaque(kBlue)},
        ComposeCase{"KeyPixelsShowWhatIsBeneath",
                    {fr(kBlue, 0, 0, 4, Disposal::None), fr(kKey, 0, 0, 4, Disposal::None)},
                    1, {2, 2}, opaque(kBlue)},
        ComposeCase{"FramesAreCutToTheScreen",
                    {fr(kBlue, 3, 3, 4, Disposal::None), fr(kYellow, -2, -2, 3, Disposal::None)},
                    1, {0, 0}, opaque(kYellow)}),
    CaseName());
// clang-format on

// --- The recording pointer ---

constexpr ui::Color kArrowGround = 0xED1C24;
// Rows by which the arrow sits lower in each frame than in frame 0. The tip is on row 34 at rest,
// so a drop of 3 puts it on row 37, the last of the 38.
constexpr std::array<int, 6> kDrop = {0, 1, 2, 3, 2, 1};

TEST(ArrowAnimation, SixFramesOf100Ms) {
  const Animation a = art::recordingPointer();
  EXPECT_EQ(a.width, 42);
  EXPECT_EQ(a.height, 38);
  EXPECT_EQ(a.transparentColor, kArrowGround);
  ASSERT_EQ(a.frameCount(), 6);
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE("frame " + std::to_string(i));
    const AnimationFrame& f = a.frames[static_cast<std::size_t>(i)];
    EXPECT_EQ(f.image.size(), (ui::Size{42, 38}));
    EXPECT_EQ(f.left, 0);
    EXPECT_EQ(f.top, 0);
    EXPECT_EQ(f.delayCs, 10);
    EXPECT_EQ(f.disposal, Disposal::RestoreBackground);
    EXPECT_EQ(a.intervalMs(i), 100);
  }
}

class ArrowFrame : public ::testing::TestWithParam<int> {
 protected:
  // Drawn at first use and shared by all the parameterised tests, which only read it.
  static const Animation& arrow() {
    static const Animation a = art::recordingPointer();
    return a;
  }
  const Picture& pic() const { return arrow().frames[static_cast<std::size_t>(GetParam())].image; }
  int drop() const { return kDrop[static_cast<std::size_t>(GetParam())]; }
  // Rows are counted from the top of the arrow, not of the picture. Adding the frame's drop lets
  // one table of expected rows serve all six frames; row plus drop must stay below 38.
  ui::Color at(int x, int row) const { return pic().pixel(x, row + drop()) & 0xFFFFFF; }
  bool ground(int x, int row) const { return pic().pixel(x, row + drop()) == opaque(kArrowGround); }
};

TEST_P(ArrowFrame, SolidPixelsWithoutARedTint) {
  for (int y = 0; y < 38; ++y)
    for (int x = 0; x < 42; ++x) {
      const std::uint32_t p = pic().pixel(x, y);
      ASSERT_EQ(p >> 24, 0xFFu) << x << ", " << y;
      if (p == opaque(kArrowGround)) continue;
      // Every colour of the arrow, and every blend of them with white, is bluish grey.
      EXPECT_LE(ui::redOf(p), ui::greenOf(p)) << x << ", " << y;
      EXPECT_LE(ui::redOf(p), ui::blueOf(p)) << x << ", " << y;
    }
}

TEST_P(ArrowFrame, RowsAboveTheArrowAreGround) {
  // Subtracting the drop cancels the one that ground adds, so y is a true picture row here. Frame
  // 0 has no drop and nothing to check.
  for (int y = 0; y < drop(); ++y)
    for (int x = 0; x < 42; ++x) EXPECT_TRUE(ground(x, y - drop())) << x << ", " << y;
}

// An empty colour stands for ground just outside the shaft. Rows 7 to 15 lie between the stripes
// and the head, where the columns look the same on every row.
TEST_P(ArrowFrame, ShaftColumns) {
  const std::vector<std::pair<int, std::optional<ui::Color>>> columns = {
      {10, std::nullopt}, {11, 0xCBE0E6}, {12, 0x5EA1B3}, {13, 0xDBEEF4},    {21, 0xDBEEF4},
      {30, 0xDBEEF4},     {31, 0x5EA1B3}, {32, 0xCBE0E6}, {33, std::nullopt}};
  for (int row = 7; row <= 15; ++row)
    for (const auto& [x, colour] : columns) {
      if (colour)
        EXPECT_EQ(at(x, row), *colour) << "x " << x << ", row " << row;
      else
        EXPECT_TRUE(ground(x, row)) << "x " << x << ", row " << row;
    }
}

TEST_P(ArrowFrame, StripesAcrossTheTop) {
  // Row 7 already has the fill colour, which ties this table to the shaft's first row.
  const std::array<ui::Color, 8> rows = {0x31859C, 0x5EA1B3, 0x31859C, 0xB0D3DE,
                                         0x5EA1B3, 0x31859C, 0xB0D3DE, 0xDBEEF4};
  for (int row = 0; row < 8; ++row)
    for (int x : {13, 21, 30}) EXPECT_EQ(at(x, row), rows[static_cast<std::size_t>(row)]) << x << ", " << row;
}

TEST_P(ArrowFrame, HeadSpansThePicture) {
  // Row 15 is the last with ground beside the shaft; on row 16 the head reaches from column 0 to
  // column 41.
  for (int x = 0; x <= 10; ++x) EXPECT_TRUE(ground(x, 15)) << x;
  for (int x : {0, 10, 33, 41}) {
    EXPECT_EQ(at(x, 16), 0xCBE0E6u) << x;
    EXPECT_EQ(at(x, 17), 0x5EA1B3u) << x;
  }
  // Filled inside, and on every row, going in from either side, a teal edge before the fill.
  EXPECT_EQ(at(20, 25), 0xDBEEF4u);
  // Walks inward from each side, at most 21 steps or half the width, until it meets the fill. A
  // pixel counts as edge if it is not ground and its green is below 0xC0: 0x5EA1B3 passes with
  // 0xA1, the pale 0xCBE0E6 does not.
  for (int row = 18; row <= 31; ++row)
    for (int dir : {1, -1}) {
      SCOPED_TRACE("row " + std::to_string(row) + (dir > 0 ? " from the left" : " from the right"));
      int x = dir > 0 ? 0 : 41;
      bool edge = false;
      for (int n = 0; n < 21 && at(x, row) != 0xDBEEF4u; ++n, x += dir)
        edge = edge || (!ground(x, row) && ui::greenOf(at(x, row)) < 0xC0);
      EXPECT_TRUE(edge);
      EXPECT_EQ(at(x, row), 0xDBEEF4u) << "no fill on this half of the row";
    }
}

TEST_P(ArrowFrame, TipAtX20And21) {
  const int tip = 34;
  EXPECT_FALSE(ground(20, tip));
  EXPECT_FALSE(ground(21, tip));
  for (int x = 0; x < 42; ++x) {
    // Columns 18, 19, 22 and 23 are left open, so the tip may spread a little to either side of
    // its two middle columns.
    if (x < 18 || x > 23) {
      EXPECT_TRUE(ground(x, tip)) << x;
    }
    // In the frame with a drop of 3 the tip is on the last row, and the row below it would lie
    // outside the picture.
    if (tip + 1 + drop() < 38) {
      EXPECT_TRUE(ground(x, tip + 1)) << x;
    }
  }
  // The tip is drawn in the teal of the sides, not the fill.
  EXPECT_LT(ui::greenOf(at(20, tip)), 0xE0);
}

INSTANTIATE_TEST_SUITE_P(ArrowEachFrame, ArrowFrame, ::testing::Range(0, 6));

TEST(ArrowFrames, DifferOnlyByTheDrop) {
  const Animation a = art::recordingPointer();
  const Picture& first = a.frames[0].image;
  for (int i = 1; i < 6; ++i) {
    const int d = kDrop[static_cast<std::size_t>(i)];
    const Picture& pic = a.frames[static_cast<std::size_t>(i)].image;
    // Each pixel of the first frame is looked for d rows lower. Its last d rows would fall outside
    // the picture and are not compared.
    for (int y = 0; y + d < 38; ++y)
      for (int x = 0; x < 42; ++x)
        ASSERT_EQ(pic.pixel(x, y + d), first.pixel(x, y)) << i << ": " << x << ", " << y;
  }
  // Frame 3 has its tip on the last row.
  EXPECT_NE(a.frames[3].image.pixel(20, 37), opaque(kArrowGround));
}

class ArrowOnPage : public AnimatorTest {
 protected:
  // The base creates the form and has to run first. Animate stays off, so a test either picks a
  // frame itself or starts the clock.
  void SetUp() override {
    AnimatorTest::SetUp();
    rx().SetImage(art::recordingPointer());
    rx().SetVisible(true);
  }
  // The lowest row of the page with a non-white pixel at the tip's columns.
  int tipRow(bool presented) {
    const ui::Point o = rx().clientOrigin();
    int lowest = -1;
    for (int y = o.y; y < o.y + 38; ++y) {
      // Composing updates the form's frame without presenting it, so tests that call composeAll
      // read the form, and those that pump read the backend.
      const std::uint32_t p = presented ? backend.framePixel(o.x + 20, y) : form->framePixel(o.x + 20, y);
      // Keeps the last hit on the way down, so the result is the tip and not the top of the arrow.
      // A column that is white throughout gives -1.
      if (p != kWhitePixel) lowest = y - o.y;
    }
    return lowest;
  }
};

TEST_F(ArrowOnPage, NoRedReachesThePage) {
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE("frame " + std::to_string(i));
    rx().SetFrameIndex(i);
    form->composeAll();
    // Scans the whole client area, not just the control. White and the bluish greys have no more
    // red than green, so even a faint blend with the red key colour would show.
    for (int y = 0; y < form->ClientHeight(); ++y)
      for (int x = 0; x < form->ClientWidth(); ++x) {
        const std::uint32_t p = form->framePixel(x, y);
        ASSERT_NE(p, opaque(kArrowGround)) << x << ", " << y;
        ASSERT_LE(ui::redOf(p), ui::greenOf(p)) << "reddish at " << x << ", " << y;
      }
    EXPECT_EQ(tipRow(false), 34 + kDrop[static_cast<std::size_t>(i)]);
    // The ground around the arrow shows the page.
    EXPECT_EQ(pixelAt(0, 0), kWhitePixel);
    EXPECT_EQ(pixelAt(41, 37), kWhitePixel);
  }
}

TEST_F(ArrowOnPage, BobsThreePixelsDownAndBackWhilePumping) {
  rx().SetAnimate(true);
  app.ProcessMessages();
  std::vector<int> tips;
  for (int k = 0; k < 13; ++k) {
    // Reads before waiting, so the first entry is frame 0. Thirteen readings cover two rounds and
    // the start of a third.
    tips.push_back(tipRow(true));
    pumpAfter(100);
  }
  EXPECT_EQ(tips, (std::vector<int>{34, 35, 36, 37, 36, 35, 34, 35, 36, 37, 36, 35, 34}));
}

TEST_F(ArrowOnPage, StandsStillThroughASleep) {
  rx().SetAnimate(true);
  app.ProcessMessages();
  // Ten intervals pass unnoticed: the screen keeps frame 0 until the pump, which then moves the
  // tip by one row instead of catching up.
  app.Sleep(1000);
  EXPECT_EQ(tipRow(true), 34);
  EXPECT_EQ(rx().FrameIndex(), 0);
  app.ProcessMessages();
  EXPECT_EQ(tipRow(true), 35);
}

}  // namespace
