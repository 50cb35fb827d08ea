// SPDX-License-Identifier: GPL-3.0-or-later
// The compositor alone, with a painter of its own: composed a part at a time it shows what it
// shows composed into a frame kept whole, the damage and an animation's frame alike; a frame of
// an animation is composed once and then shown as kept; where the frame is kept whole a pump
// presents once.
#include "ui/compositor.h"

#include <gtest/gtest.h>

#include "platform/headless/headless_backend.h"
#include "support/parts_backend.h"
#include "ui/painter.h"

namespace {

constexpr ui::Size kClient{200, 120};
constexpr ui::Rect kAnimation{40, 50, 20, 20};

// Soft edges at fractions of a pixel, cut wherever a band ends; the animation's square takes
// the colour of its frame.
struct Scene {
  int frame = 0;
  int paints = 0;
  void paint(ui::Painter& p) {
    ++paints;
    p.fillRect(0, 0, kClient.w, kClient.h, 0xD4D0C8);
    p.setColor(0xA05020, 0.7);
    p.newPath();
    p.roundedRect(10.3, 7.6, 150.2, 71.1, 9);
    p.fill();
    p.fillRect(kAnimation.x, kAnimation.y, kAnimation.w, kAnimation.h, 0x102030u * (frame + 1));
  }
};

struct Window {
  Window(platform::HeadlessBackend& b, double scale)
      : be(b), compositor([this](ui::Painter& p, const std::vector<ui::Rect>&, const ui::Rect&) {
          scene.paint(p);
        }) {
    compositor.resize(kClient);
    compositor.setScale(scale);
    platform::WindowSpec request;
    request.client = compositor.deviceClient();
    // As the form asks: at another scale than 1, cairo's device offset moves soft edges by a
    // fraction of a pixel in a part.
    request.wholeFrame = scale != 1.0;
    be.openWindow(request);
    compositor.invalidate({0, 0, kClient.w, kClient.h});
    compositor.present(&be);
  }
  void showFrame(int frame) {
    scene.frame = frame;
    ASSERT_TRUE(compositor.invalidateAnimationFrame(nullptr, kAnimation, frame));
  }
  platform::HeadlessBackend& be;
  Scene scene;
  ui::Compositor compositor;
};

struct PartsCase {
  double scale;
  int rows;
};

class CompositorParts : public ::testing::TestWithParam<PartsCase> {};

TEST_P(CompositorParts, ShowsInPartsWhatItShowsWhole) {
  platform::HeadlessBackend wholeBe;
  support::PartsBackend partsBe(GetParam().rows);
  Window whole(wholeBe, GetParam().scale), parts(partsBe, GetParam().scale);
  const ui::Size dev = whole.compositor.deviceClient();
  auto expectSame = [&](const char* when) {
    int differing = 0;
    for (int y = 0; y < dev.h; ++y)
      for (int x = 0; x < dev.w; ++x) differing += wholeBe.framePixel(x, y) != partsBe.shown(x, y);
    EXPECT_EQ(differing, 0) << when;
  };
  expectSame("first frame");
  // An animation's frame alone, then with damage beside it, then with damage under it.
  for (Window* w : {&whole, &parts}) {
    w->showFrame(1);
    w->compositor.present(&w->be);
  }
  expectSame("a frame of the animation");
  for (Window* w : {&whole, &parts}) {
    w->showFrame(2);
    w->compositor.invalidate({120, 90, 40, 20});
    w->compositor.present(&w->be);
  }
  expectSame("a frame and damage beside it");
  for (Window* w : {&whole, &parts}) {
    w->showFrame(3);
    w->compositor.invalidate({30, 60, 40, 40});
    w->compositor.present(&w->be);
  }
  expectSame("a frame and damage under it");
  EXPECT_FALSE(whole.compositor.hasInvalid());
  EXPECT_FALSE(parts.compositor.hasInvalid());
}

INSTANTIATE_TEST_SUITE_P(Scales, CompositorParts,
                         ::testing::Values(PartsCase{1.0, 1}, PartsCase{1.0, 17}, PartsCase{1.0, 500},
                                           PartsCase{1.25, 13}, PartsCase{1.5, 40}, PartsCase{2.0, 7}));

TEST(CompositorParts, APumpPresentsOnceWhereTheBufferHoldsAllItComposes) {
  support::PartsBackend be(kClient.h);  // a buffer the size of the client
  Window w(be, 1.0);
  EXPECT_EQ(be.presents, 1) << "the first frame";
  // Damage in two places and an animation's frame beside them: a band and a part of its own.
  w.showFrame(1);
  w.compositor.invalidate({0, 0, 10, 10});
  w.compositor.invalidate({150, 100, 10, 10});
  w.compositor.present(&be);
  EXPECT_EQ(be.parts, 3);
  EXPECT_EQ(be.presents, 2) << "the pump presented its parts one at a time";
  // A buffer of one row of the client: the band's rows go out as it fills.
  support::PartsBackend small(1);
  Window narrow(small, 1.0);
  EXPECT_EQ(small.presents, kClient.h);
}

TEST(Compositor, AKeptFrameIsShownWithoutPaintingAndAPumpPresentsOnce) {
  platform::HeadlessBackend be;
  Window w(be, 1.0);
  w.showFrame(1);
  w.compositor.present(&be);
  w.showFrame(2);
  w.compositor.present(&be);
  const int paints = w.scene.paints, presents = be.presentCount();
  w.showFrame(1);
  w.compositor.present(&be);
  EXPECT_EQ(w.scene.paints, paints) << "a frame shown before is copied from what was kept";
  EXPECT_EQ(be.presentCount(), presents + 1);
  EXPECT_EQ(be.framePixel(kAnimation.x + 1, kAnimation.y + 1), 0xFF000000u | (0x102030u * 2));
  // Damage elsewhere and the next frame in one pump: one present for both.
  w.showFrame(2);
  w.compositor.invalidate({150, 100, 10, 10});
  w.compositor.present(&be);
  EXPECT_EQ(be.presentCount(), presents + 2);
  EXPECT_EQ(be.framePixel(kAnimation.x + 1, kAnimation.y + 1), 0xFF000000u | (0x102030u * 3));
  // What lies under a kept frame changes: it is composed anew.
  w.compositor.invalidate({kAnimation.x + 5, kAnimation.y + 5, 2, 2});
  w.compositor.present(&be);
  const int before = w.scene.paints;
  w.showFrame(1);
  w.compositor.present(&be);
  EXPECT_EQ(w.scene.paints, before + 1) << "a kept frame outlived a change under it";
}

}  // namespace
