// SPDX-License-Identifier: GPL-3.0-or-later
// The window on screens where 1600 x 900 cannot be had, and on dense ones: shown whole at a
// scale decided once at first show, drawn at that scale, and answering the mouse where each
// control is shown.
#include <algorithm>
#include <cmath>
#include <vector>

#include "lab_fixture.h"

namespace {

struct Screen {
  const char* name;
  platform::Size size;
  double density;
  double scale;              // expected
  platform::Size client;     // the window's client in device pixels
  platform::Point position;  // the window's outer corner
};

// The headless frame takes 16 x 38 around the client, as the layout was drawn for.
const Screen kScreens[] = {
    {"laptop 1366x768", {1366, 768}, 1.0, 0.85, {1346, 579}, {2, 75}},
    {"1280x1024", {1280, 1024}, 1.0, 0.79, {1251, 538}, {6, 224}},
    {"dense 3200x1800 at 2", {3200, 1800}, 2.0, 2.0, {3168, 1364}, {8, 199}},
    {"dense but small: 2 asked, 1.5 fits", {2400, 1350}, 2.0, 1.5, {2376, 1023}, {4, 144}},
};

class ScaleTest : public LabTest {
 protected:
  void SetUp() override {}  // each case starts its own window

  void startOn(const Screen& s) {
    stop();
    backend = platform::HeadlessBackend();
    // No 1600 x 900 mode: the display stays as it is.
    backend.setAcceptsDisplayModes(false);
    backend.setPrimaryScreenSize(s.size);
    backend.setDesktopRect({0, 0, s.size.w, s.size.h});
    backend.setDisplayScale(s.density);
    start();
  }
  // A click at the device pixel where a control's centre is shown.
  void clickShown(ui::TControl* c) {
    const ui::Point p = centre(c);
    const double s = f->Scale();
    clickAt({static_cast<int>(p.x * s), static_cast<int>(p.y * s)});
  }
  std::vector<std::uint32_t> page(ui::TButton* nav) {
    clickShown(nav);
    pump();
    return backend.frame();
  }
};

TEST_F(ScaleTest, TheWholeWindowFitsTheScreenAtTheScaleDecidedAtFirstShow) {
  for (const Screen& s : kScreens) {
    SCOPED_TRACE(s.name);
    startOn(s);
    EXPECT_DOUBLE_EQ(f->Scale(), s.scale);
    EXPECT_EQ(backend.frameWidth(), s.client.w);
    EXPECT_EQ(backend.frameHeight(), s.client.h);
    EXPECT_EQ(backend.windowLeft(), s.position.x);
    EXPECT_EQ(backend.windowTop(), s.position.y);
    EXPECT_LE(backend.windowLeft() + s.client.w + 16, s.size.w);
    EXPECT_LE(backend.windowTop() + s.client.h + 38, s.size.h);
    // The layout is that of scale 1.
    EXPECT_EQ(f->ClientWidth(), 1584);
    EXPECT_EQ(f->ClientHeight(), 682);
    EXPECT_EQ(backend.windowsOpened(), 1);
  }
}

TEST_F(ScaleTest, AtScaleOneNothingChanges) {
  const Screen usual{"1920x1080", {1920, 1080}, 1.0, 1.0, {1584, 682}, {168, 180}};
  startOn(usual);
  EXPECT_DOUBLE_EQ(f->Scale(), 1.0);
  EXPECT_EQ(backend.frameWidth(), 1584);
  EXPECT_EQ(backend.windowLeft(), 160);
  EXPECT_EQ(backend.windowTop(), 180);
}

TEST_F(ScaleTest, ClicksLandWhereTheControlsAreShown) {
  for (const Screen& s : kScreens) {
    SCOPED_TRACE(s.name);
    startOn(s);
    clickShown(f->Btn_exp1);
    EXPECT_EQ(shownPage(), f->GB2);
    clickShown(f->Btn_brus);
    EXPECT_EQ(f->Img_pruz->Height(), 115) << "the weighing ran";
    EXPECT_TRUE(f->Btn_brus_dviz->Enabled());
    clickShown(f->Edit_F);
    EXPECT_EQ(f->ActiveControl(), f->Edit_F);
    type("1,4");
    EXPECT_EQ(f->Edit_F->Text(), "1,4");
  }
}

// Every page at another scale shows what it shows at scale 1, in the same places: each device
// pixel is compared with the layout pixel it stands for in the scale-1 frame. Only edges may
// differ (anti-aliasing at another resolution): up to 1.8 % of the pixels on the text pages at
// 0.79. A picture, a text or a line out of place differs over far more (text laid out with the
// advances of the device's size instead of the layout's: 4.6 to 5.6 %).
TEST_F(ScaleTest, EveryPageShowsTheSameAtItsScaledPlaces) {
  std::vector<std::vector<std::uint32_t>> reference;
  const Screen usual{"1920x1080", {1920, 1080}, 1.0, 1.0, {1584, 682}, {160, 180}};
  auto pages = [this] {
    return std::vector<ui::TButton*>{f->Btn_tit, f->Btn_teor, f->Btn_exp1, f->Btn_vopr};
  };
  startOn(usual);
  for (ui::TButton* b : pages()) reference.push_back(page(b));
  for (const Screen& s : kScreens) {
    SCOPED_TRACE(s.name);
    startOn(s);
    for (std::size_t i = 0; i < reference.size(); ++i) {
      SCOPED_TRACE(pages()[i]->Caption());
      const std::vector<std::uint32_t> shown = page(pages()[i]);
      const int w = backend.frameWidth(), h = backend.frameHeight();
      long differing = 0;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          const int lx = std::min(static_cast<int>((x + 0.5) / s.scale), 1583);
          const int ly = std::min(static_cast<int>((y + 0.5) / s.scale), 681);
          const std::uint32_t a = shown[static_cast<std::size_t>(y) * w + x];
          const std::uint32_t b = reference[i][static_cast<std::size_t>(ly) * 1584 + lx];
          int d = 0;
          for (int sh : {0, 8, 16}) d = std::max(d, std::abs(int((a >> sh) & 255) - int((b >> sh) & 255)));
          differing += d > 96;
        }
      EXPECT_LT(differing * 100.0 / (static_cast<double>(w) * h), 2.5);
    }
  }
}

}  // namespace

// A page zoomed or moved to a denser screen while the lesson is under way: the scale is decided
// again, and each page then shows exactly what a window started at the new density shows,
// every picture drawn for it; the mouse lands at the new places. The same density again
// changes nothing.
TEST_F(ScaleTest, ANewDensityWhileShownDrawsAsAStartAtThatDensity) {
  const Screen before{"3200x1800 at 1", {3200, 1800}, 1.0, 1.0, {1584, 682}, {808, 521}};
  const Screen after{"3200x1800 at 2", {3200, 1800}, 2.0, 2.0, {3168, 1364}, {8, 199}};
  auto pages = [this] {
    return std::vector<ui::TButton*>{f->Btn_teor, f->Btn_exp1, f->Btn_vopr, f->Btn_tit};
  };
  auto rescale = [this] {
    platform::Event e;
    e.type = platform::Event::Type::Rescale;
    backend.postNow(e);
    pump();
  };
  startOn(after);
  std::vector<std::vector<std::uint32_t>> want;
  for (ui::TButton* b : pages()) want.push_back(page(b));

  startOn(before);
  ASSERT_DOUBLE_EQ(f->Scale(), 1.0);
  backend.setDisplayScale(after.density);
  rescale();
  ASSERT_DOUBLE_EQ(f->Scale(), 2.0);
  EXPECT_EQ(backend.frameWidth(), after.client.w);
  EXPECT_EQ(backend.frameHeight(), after.client.h);
  EXPECT_EQ(backend.windowsOpened(), 1);
  for (std::size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(pages()[i]->Caption());
    const std::vector<std::uint32_t> shown = page(pages()[i]);
    ASSERT_EQ(shown.size(), want[i].size());
    EXPECT_TRUE(shown == want[i]) << "the frame differs from a start at density 2";
  }
  const int presents = backend.presentCount();
  rescale();
  EXPECT_EQ(backend.presentCount(), presents) << "the same density: nothing drawn again";
  clickShown(f->Btn_exp1);
  clickShown(f->Btn_brus);
  EXPECT_EQ(f->Img_pruz->Height(), 115) << "the weighing ran, clicked at its new place";
}
