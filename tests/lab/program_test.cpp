// SPDX-License-Identifier: GPL-3.0-or-later
// The program's entry on the headless back end: with a lesson running on the display already, a
// start saves nothing, switches nothing and makes no window.
#include "app/program.h"

#include <gtest/gtest.h>

#include "app/unit1.h"
#include "platform/headless/events.h"
#include "platform/headless/headless_backend.h"

namespace {

TEST(ProgramTest, AStartWhileALessonRunsOnTheDisplayTouchesNothing) {
  struct Case {
    const char* name;
    bool otherLesson;
    std::size_t modeRequests;  // the switch to 1600 x 900 and the one back
    int windows;
    int saved;  // SavedScreenWidth
  };
  for (Case c :
       {Case{"the display free", false, 2, 1, 1366}, Case{"a lesson running there", true, 0, 0, 0}}) {
    SCOPED_TRACE(c.name);
    platform::HeadlessBackend backend;
    backend.setPrimaryScreenSize({1366, 768});
    backend.setDesktopRect({0, 0, 1366, 768});
    backend.setOtherLessonRunning(c.otherLesson);
    backend.postNow(platform::events::close());
    SavedScreenWidth = SavedScreenHeight = 0;
    EXPECT_EQ(runProgram(backend), 0);
    EXPECT_EQ(backend.displayModeRequests().size(), c.modeRequests);
    EXPECT_EQ(backend.windowsOpened(), c.windows);
    EXPECT_EQ(SavedScreenWidth, c.saved);
    mainForm = nullptr;
  }
}

}  // namespace
