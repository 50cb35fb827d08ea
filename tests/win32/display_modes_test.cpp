// SPDX-License-Identifier: GPL-3.0-or-later
// The display switch of the Win32 back end on a display of the test's own: what the program is
// told, the modes it is in, the calls that change it.
#include "platform/win32/display_modes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/win32/win32_backend.h"
#include "support/win32_window.h"

namespace {

using platform::Size;

// A display as ChangeDisplaySettingsA and GetSystemMetrics show it to a program: `registry` is
// the user's own mode, `scale` what the system scales a program by that it tells scaled sizes
// (one not aware of the display's density).
struct FakeDisplay final : platform::win32::DisplayModeApi {
  struct Call {
    std::optional<Size> to;  // nullopt: the mode kept in the registry
    DWORD flags;
  };
  Size registry{1920, 1080};
  Size mode{1920, 1080};
  std::vector<Size> modes{{1920, 1080}, {1600, 900}, {1280, 720}};
  double scale = 1.0;
  std::vector<Call> calls;

  Size toldSize() override {
    return {static_cast<int>(mode.w / scale + 0.5), static_cast<int>(mode.h / scale + 0.5)};
  }
  Size currentMode() override { return mode; }
  LONG change(DEVMODEA* dm, DWORD flags) override {
    if (!dm) {
      calls.push_back({std::nullopt, flags});
      mode = registry;
      return DISP_CHANGE_SUCCESSFUL;
    }
    const Size to{static_cast<int>(dm->dmPelsWidth), static_cast<int>(dm->dmPelsHeight)};
    calls.push_back({to, flags});
    if (dm->dmSize != 156 || dm->dmFields != (DM_PELSWIDTH | DM_PELSHEIGHT)) return DISP_CHANGE_BADMODE;
    if (std::find(modes.begin(), modes.end(), to) == modes.end()) return DISP_CHANGE_BADMODE;
    mode = to;
    if (flags & CDS_UPDATEREGISTRY) registry = to;
    return DISP_CHANGE_SUCCESSFUL;
  }
};

struct Lesson {
  std::unique_ptr<platform::Backend> backend;
  FakeDisplay* display = nullptr;
};

Lesson startOn(std::unique_ptr<FakeDisplay> d) {
  Lesson l;
  l.display = d.get();
  std::string error;
  l.backend = platform::createWin32Backend(std::move(d), &error);
  EXPECT_TRUE(l.backend) << error;
  return l;
}

// The program's own sequence: the size read at start (what it is told), the switch to 1600 x
// 900, the saved size asked for at the end.
TEST(Win32DisplaySwitch, TheEndGivesBackTheUsersOwnMode) {
  const struct {
    const char* what;
    Size registry;
    double scale;
    std::vector<Size> modes;
    Size told;      // what the program saves at start
    Size during;    // the display while the lesson runs
    bool switched;  // a switch was made (and so given back)
  } cases[] = {
      {"1920x1080 at 100 %", {1920, 1080}, 1.0, {{1920, 1080}, {1600, 900}}, {1920, 1080}, {1600, 900}, true},
      {"1920x1080 at 150 %, told scaled sizes",
       {1920, 1080},
       1.5,
       {{1920, 1080}, {1600, 900}, {1280, 720}},
       {1280, 720},
       {1600, 900},
       true},
      {"1920x1080 at 125 %, told scaled sizes",
       {1920, 1080},
       1.25,
       {{1920, 1080}, {1600, 900}, {1536, 864}},
       {1536, 864},
       {1600, 900},
       true},
      // Told 1600 x 900 of a screen that is not at that size: still switched, and given back.
      {"2400x1350 at 150 %", {2400, 1350}, 1.5, {{2400, 1350}, {1600, 900}}, {1600, 900}, {1600, 900}, true},
      {"already at 1600x900", {1600, 900}, 1.0, {{1920, 1080}, {1600, 900}}, {1600, 900}, {1600, 900}, false},
      {"no 1600x900 mode", {1920, 1080}, 1.0, {{1920, 1080}}, {1920, 1080}, {1920, 1080}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto d = std::make_unique<FakeDisplay>();
    d->registry = d->mode = c.registry;
    d->scale = c.scale;
    d->modes = c.modes;
    Lesson l = startOn(std::move(d));
    ASSERT_TRUE(l.backend);
    const Size saved = l.backend->primaryScreenSize();
    EXPECT_EQ(saved, c.told);
    l.backend->setDisplayMode(1600, 900);
    EXPECT_EQ(l.display->mode, c.during);
    l.backend->setDisplayMode(saved.w, saved.h);
    EXPECT_EQ(l.display->mode, c.registry) << "the display after the lesson";
    if (c.switched) {
      ASSERT_EQ(l.display->calls.size(), 2u);
      EXPECT_EQ(l.display->calls[0].to, (Size{1600, 900}));
      EXPECT_EQ(l.display->calls[0].flags, static_cast<DWORD>(CDS_FULLSCREEN)) << "a temporary switch";
      EXPECT_EQ(l.display->calls[1].to, std::nullopt) << "back to the mode kept in the registry";
      EXPECT_EQ(l.display->calls[1].flags, 0u);
    } else {
      // At most the failed attempt; nothing given back that was not switched.
      for (const auto& call : l.display->calls) EXPECT_TRUE(call.to.has_value());
    }
    EXPECT_EQ(l.display->registry, c.registry) << "the user's settings are not touched";
  }
}

// The display seen through a back end that does not own it, so that it can be read after the
// back end has gone.
struct Watch final : platform::win32::DisplayModeApi {
  FakeDisplay& d;
  explicit Watch(FakeDisplay& f) : d(f) {}
  Size toldSize() override { return d.toldSize(); }
  Size currentMode() override { return d.currentMode(); }
  LONG change(DEVMODEA* m, DWORD f) override { return d.change(m, f); }
};

TEST(Win32DisplaySwitch, AnEndWithoutTheRequestGivesTheModeBackAllTheSame) {
  FakeDisplay display;
  display.scale = 1.5;
  std::string error;
  auto backend = platform::createWin32Backend(std::make_unique<Watch>(display), &error);
  ASSERT_TRUE(backend) << error;
  backend->setDisplayMode(1600, 900);
  ASSERT_EQ(display.mode, (Size{1600, 900}));
  backend.reset();
  EXPECT_EQ(display.mode, (Size{1920, 1080}));
  ASSERT_FALSE(display.calls.empty());
  EXPECT_EQ(display.calls.back().to, std::nullopt);
}

TEST(Win32DisplaySwitch, TheSessionsEndGivesTheModeBackBeforeItsHandlerReturns) {
  FakeDisplay display;
  std::string error;
  auto backend = platform::createWin32Backend(std::make_unique<Watch>(display), &error);
  ASSERT_TRUE(backend) << error;
  backend->setDisplayMode(1600, 900);
  if (!win32_window::open(*backend, "Лабораторные работы, 7 класс", {}, {320, 200}))
    GTEST_SKIP() << "no display to make a window on";
  HWND w = win32_window::find();
  ASSERT_TRUE(w);
  ASSERT_EQ(display.mode, (Size{1600, 900}));
  SendMessageW(w, WM_QUERYENDSESSION, 0, 0);
  EXPECT_EQ(display.mode, (Size{1600, 900})) << "only asked: the session may go on";
  SendMessageW(w, WM_ENDSESSION, TRUE, 0);
  EXPECT_EQ(display.mode, (Size{1920, 1080}));
  platform::Event e;
  ASSERT_TRUE(backend->pollEvent(e));
  EXPECT_EQ(e.type, platform::Event::Type::Close);
  // The program's own request for its saved size after that switches nothing again.
  const std::size_t calls = display.calls.size();
  backend->setDisplayMode(1920, 1080);
  EXPECT_EQ(display.calls.size(), calls);
  backend->hideWindow();
}

}  // namespace
