// SPDX-License-Identifier: GPL-3.0-or-later
// The Win32 back end through its interface, on Windows (under Wine in the test command).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/win32/win32_backend.h"
#include "platform/win32/windows_api.h"
#include "support/win32_window.h"

namespace {

class Win32BackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    backend = platform::createWin32Backend(&error);
    ASSERT_TRUE(backend) << error;
  }
  std::unique_ptr<platform::Backend> backend;
};

// "Ж" is 2 bytes in UTF-8, "€" 3, "😀" 4 (a surrogate pair in UTF-16).
constexpr char kText[] = "aЖ€😀b";

TEST_F(Win32BackendTest, ClipboardKeepsTextOutsideTheBasicPlane) {
  backend->setClipboardText(kText);
  EXPECT_EQ(backend->clipboardText(), kText);
}

TEST_F(Win32BackendTest, ClipboardIsReadUpToALimitAtACharactersEdge) {
  backend->setClipboardText(kText);
  const struct {
    std::size_t maxBytes;
    std::string expected;
  } cases[] = {
      {0, ""},    {1, "a"},   {2, "a"},     {3, "aЖ"},     {5, "aЖ"},
      {6, "aЖ€"}, {9, "aЖ€"}, {10, "aЖ€😀"}, {11, "aЖ€😀b"}, {100, "aЖ€😀b"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(backend->clipboardText(c.maxBytes), c.expected) << "at most " << c.maxBytes;
}

TEST_F(Win32BackendTest, ClipboardTakesEmptyText) {
  backend->setClipboardText(kText);
  backend->setClipboardText("");
  EXPECT_EQ(backend->clipboardText(), "");
}

TEST_F(Win32BackendTest, PausesAndWaitsLastTheirTimeAtLeast) {
  const std::uint64_t t0 = backend->ticksMs();
  backend->sleepMs(50);
  const std::uint64_t t1 = backend->ticksMs();
  EXPECT_GE(t1 - t0, 50u);
  platform::Event e;
  // No window, so no input: the wait ends at its deadline, not before.
  EXPECT_EQ(backend->waitEvent(e, t1 + 30), platform::WaitResult::Deadline);
  EXPECT_GE(backend->ticksMs(), t1 + 30);
  // A deadline already passed only looks.
  EXPECT_EQ(backend->waitEvent(e, 0), platform::WaitResult::Deadline);
}

TEST_F(Win32BackendTest, OneLessonASessionTillItEnds) {
  ASSERT_TRUE(backend->claimDisplay());
  EXPECT_TRUE(backend->claimDisplay()) << "asked again by the lesson that holds it";
  std::string error;
  auto second = platform::createWin32Backend(&error);
  ASSERT_TRUE(second) << error;
  EXPECT_FALSE(second->claimDisplay());
  backend.reset();  // the lesson ends
  auto third = platform::createWin32Backend(&error);
  ASSERT_TRUE(third) << error;
  EXPECT_TRUE(third->claimDisplay());
}

TEST_F(Win32BackendTest, NoFrameBeforeTheWindow) { EXPECT_FALSE(backend->acquireFrame({0, 0, 10, 10})); }

TEST_F(Win32BackendTest, TheFrameIsTheClientArea) {
  if (!win32_window::open(*backend, "Лабораторные работы, 7 класс", {0, 0}, {1584, 682}))
    GTEST_SKIP() << "no display to make a window on";
  platform::Frame f = backend->acquireFrame({10, 20, 30, 40});
  ASSERT_TRUE(f);
  // The whole client, whatever part is asked for: it is kept between frames.
  EXPECT_EQ(f.rect(), (platform::Rect{0, 0, 1584, 682}));
  EXPECT_EQ(f.stride, 1584 * 4);
  // The frame starts as the form's white ground.
  EXPECT_EQ(f.pixels[0] & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(f.pixels[682 * 1584 - 1] & 0xFFFFFF, 0xFFFFFFu);
  const platform::Size frame = backend->frameExtents();
  EXPECT_GT(frame.h, frame.w / 2) << "a caption above the client";
  backend->hideWindow();
}

// The bench's access keys are Alt with a key of the digit row, known by its place (its scan
// code), whatever the layout makes of it; other keys and the numeric pad are not digits.
TEST_F(Win32BackendTest, AltWithTheDigitRowIsADigitUnderAnyLayout) {
  if (!win32_window::open(*backend, "keys", {0, 0}, {200, 100}))
    GTEST_SKIP() << "no display to make a window on";
  HWND w = win32_window::find();
  ASSERT_TRUE(w);
  BYTE keys[256] = {};
  const struct {
    UINT msg;
    WPARAM vk;
    unsigned scan;
    bool extended, alt;
    platform::Key key;
    char letter;
  } cases[] = {
      {WM_SYSKEYDOWN, '1', 2, false, true, platform::Key::Letter, '1'},
      {WM_SYSKEYDOWN, '8', 9, false, true, platform::Key::Letter, '8'},
      {WM_SYSKEYDOWN, '0', 11, false, true, platform::Key::Letter, '0'},
      // A French layout's "&" on the key of 1, and a Cyrillic one's letters: the place counts.
      {WM_SYSKEYDOWN, VK_OEM_1, 2, false, true, platform::Key::Letter, '1'},
      // The numeric pad's 1 with Num Lock off is End, an extended key elsewhere: not a digit.
      {WM_SYSKEYDOWN, VK_END, 0x4F, true, true, platform::Key::End, 0},
      {WM_SYSKEYDOWN, 'A', 0x1E, false, true, platform::Key::Letter, 'A'},
      // Without Alt a digit is typed text, not a key of the bench's.
      {WM_KEYDOWN, '1', 2, false, false, platform::Key::Other, 0},
  };
  for (const auto& c : cases) {
    keys[VK_MENU] = c.alt ? 0x80 : 0;
    SetKeyboardState(keys);
    const LPARAM lp =
        1 | (static_cast<LPARAM>(c.scan) << 16) | (c.extended ? 1 << 24 : 0) | (c.alt ? 1 << 29 : 0);
    SendMessageW(w, c.msg, c.vk, lp);
    platform::Event e;
    bool found = false;
    while (!found && backend->pollEvent(e)) found = e.type == platform::Event::Type::KeyDown;
    ASSERT_TRUE(found) << "scan code " << c.scan;
    EXPECT_EQ(e.key, c.key) << "scan code " << c.scan;
    if (c.key == platform::Key::Letter) {
      EXPECT_EQ(e.letter, c.letter) << "scan code " << c.scan;
    }
    EXPECT_EQ(e.mods & platform::ModAlt, c.alt ? platform::ModAlt : 0u) << "scan code " << c.scan;
  }
  keys[VK_MENU] = 0;
  SetKeyboardState(keys);
  backend->hideWindow();
}

}  // namespace
