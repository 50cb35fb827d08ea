// SPDX-License-Identifier: GPL-3.0-or-later
// The bench composed a part at a time, as where the system keeps the window's pixels itself:
// after the six steps, on a screen where the window is shown at its layout's size and on a
// laptop's where it is shown at 0.85, the screen holds the same pixels as when the window is
// composed into a frame kept whole.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "app/unit1.h"
#include "platform/headless/events.h"
#include "support/parts_backend.h"
#include "ui/application.h"

namespace {

// Runs the steps on `be` and hands back what `shown` reads off its screen.
std::vector<std::uint32_t> afterTheSteps(platform::HeadlessBackend& be, platform::Size screen,
                                         const std::function<std::uint32_t(int, int)>& shown, double* scale) {
  be.setAcceptsDisplayModes(false);
  be.setPrimaryScreenSize(screen);
  be.setDesktopRect({0, 0, screen.w, screen.h});
  be.setWorkArea({0, 0, screen.w, screen.h});
  be.setFrameExtents({0, 0});
  std::vector<std::uint32_t> pixels;
  {
    ui::TApplication app(be);
    app.CreateForm(mainForm);
    mainForm->showFirstTime();
    app.ProcessMessages();
    *scale = mainForm->Scale();
    auto click = [&](ui::TControl* c) {
      const ui::Point o = c->clientOrigin();
      const ui::Point p{static_cast<int>((o.x + c->Width() / 2) * *scale),
                        static_cast<int>((o.y + c->Height() / 2) * *scale)};
      // Through the queue, as a real back end's click comes: the press is painted in a part too.
      for (const platform::Event& e : platform::events::click(p)) be.postNext(e);
      while (be.nextPending()) app.HandleMessage();
      app.ProcessMessages();
    };
    TmainForm& f = *mainForm;
    for (ui::TControl* c : std::initializer_list<ui::TControl*>{f.Btn_exp1, f.Btn_brus, f.Btn_brus_dviz,
                                                                f.Btn_h, f.Btn_h_v, f.Btn_s, f.Btn_s_v})
      click(c);
    const ui::Size dev = mainForm->deviceClient();
    for (int y = 0; y < dev.h; ++y)
      for (int x = 0; x < dev.w; ++x) pixels.push_back(shown(x, y));
  }
  mainForm = nullptr;
  return pixels;
}

struct ScreenCase {
  platform::Size screen;
  double scale;
};

class FrameParts : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(FrameParts, TheStepsComposedInPartsAsWhole) {
  platform::HeadlessBackend whole;
  support::PartsBackend parts(192);
  double wholeScale = 0, partsScale = 0;
  const platform::Size screen = GetParam().screen;
  const std::vector<std::uint32_t> a = afterTheSteps(
      whole, screen, [&](int x, int y) { return whole.framePixel(x, y); }, &wholeScale);
  const std::vector<std::uint32_t> b = afterTheSteps(
      parts, screen, [&](int x, int y) { return parts.shown(x, y); }, &partsScale);
  ASSERT_EQ(wholeScale, GetParam().scale);
  ASSERT_EQ(partsScale, wholeScale);
  ASSERT_EQ(a.size(), b.size());
  std::size_t differing = 0;
  for (std::size_t i = 0; i < a.size(); ++i) differing += a[i] != b[i];
  EXPECT_EQ(differing, 0u);
}

INSTANTIATE_TEST_SUITE_P(Screens, FrameParts,
                         ::testing::Values(ScreenCase{{1920, 1080}, 1.0}, ScreenCase{{1366, 768}, 0.85}));

}  // namespace
