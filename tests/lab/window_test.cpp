// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up, page navigation, Esc and shutdown of the real window on the headless back end.
#include <vector>

#include "lab_fixture.h"

namespace {

using platform::Key;

// The saved size is the one read before the switch, so it stays 1920 x 1080 although the display
// is asked for 1600 x 900. The position belongs to the switched desktop: left (1600 - 1600) / 2 =
// 0, top (900 - 720) / 2 = 90.
TEST_F(LabTest, StartUpSwitchesTheDisplaySizesTheWindowAndShowsTheTitlePage) {
  ASSERT_EQ(backend.displayModeRequests().size(), 1u);
  EXPECT_EQ(backend.displayModeRequests()[0].w, 1600);
  EXPECT_EQ(backend.displayModeRequests()[0].h, 900);
  EXPECT_EQ(SavedScreenWidth, 1920);
  EXPECT_EQ(SavedScreenHeight, 1080);
  EXPECT_EQ(f->Width(), 1600);
  EXPECT_EQ(f->Height(), 720);
  // The default headless frame takes 16 x 38, as the layout was drawn for.
  EXPECT_EQ(f->ClientWidth(), 1584);
  EXPECT_EQ(f->ClientHeight(), 682);
  EXPECT_EQ(backend.caption(), "Лабораторные работы, 7 класс");
  EXPECT_EQ(shownPage(), f->GB0);
  EXPECT_EQ(pagesShown(), 1);
  EXPECT_EQ(f->ActiveControl(), f->Btn_tit);
  EXPECT_TRUE(backend.windowShown());
  EXPECT_EQ(backend.windowLeft(), 0);
  EXPECT_EQ(backend.windowTop(), 90);
}

TEST_F(LabTest, WithoutAFrameTheClientIsTheWholeWindow) {
  stop();
  // The extents have to be set before start(), because the client size is the outer size less the
  // frame: 1600 - 0 by 720 - 0 here, against 1600 - 16 by 720 - 38 with the default frame.
  backend.setFrameExtents({0, 0});
  start();
  EXPECT_EQ(f->ClientWidth(), 1600);
  EXPECT_EQ(f->ClientHeight(), 720);
}

TEST_F(LabTest, EveryPageButtonFromEveryPage) {
  // One step of the navigation table: four starting pages times five buttons give 20 rows.
  struct Row {
    const char* from;
    const char* button;
    const char* expected;  // nullptr: the window closes
  };
  const char* pages[] = {"GB0", "GB1", "GB2", "GB3"};
  const char* selectors[] = {"Btn_tit", "Btn_teor", "Btn_exp1", "Btn_vopr"};
  std::vector<Row> rows;
  for (int from = 0; from < 4; ++from) {
    for (int b = 0; b < 4; ++b) rows.push_back({pages[from], selectors[b], pages[b]});
    // Btn_close has two meanings: on GB0 it ends the program, on the other pages it leads back to
    // GB0.
    rows.push_back({pages[from], "Btn_close", from == 0 ? nullptr : "GB0"});
  }
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.from) + " + " + r.button);
    // A fresh window for each row, since a row that closes leaves the application terminated.
    stop();
    start();
    // Reach the starting page by its own button.
    for (int i = 0; i < 4; ++i)
      if (std::string(pages[i]) == r.from) click(f->findControl(selectors[i]));
    ASSERT_EQ(shownPage()->Name(), r.from);
    click(f->findControl(r.button));
    EXPECT_EQ(app->Terminated(), r.expected == nullptr);
    if (r.expected) {
      EXPECT_EQ(shownPage()->Name(), r.expected);
    }
    // This also holds after the closing rows: the page is still shown once Terminated() is set.
    EXPECT_EQ(pagesShown(), 1);
    // Pages that are not shown keep the same place, height, Visible and Enabled as the shown one,
    // so none of these tells which page is up; ask shownPage() instead.
    for (ui::TGroupBox* p : f->pages()) {
      EXPECT_EQ(p->Left(), 8);
      EXPECT_EQ(p->Top(), 8);
      EXPECT_EQ(p->Height(), 600);
      EXPECT_TRUE(p->Visible());
      EXPECT_TRUE(p->Enabled());
    }
  }
}

TEST_F(LabTest, ExitButtonAwayFromTheTitlePageKeepsTheFocusOnItself) {
  click(f->Btn_teor);
  click(f->Btn_close);
  EXPECT_EQ(shownPage(), f->GB0);
  EXPECT_EQ(f->ActiveControl(), f->Btn_close);
  EXPECT_FALSE(app->Terminated());
  click(f->Btn_close);
  EXPECT_TRUE(app->Terminated());
}

TEST_F(LabTest, EscClosesFromEveryPageWhateverHasTheFocus) {
  const char* pageButtons[] = {"Btn_tit", "Btn_teor", "Btn_exp1", "Btn_vopr"};
  const char* focusTargets[] = {"Btn_tit", "Btn_close", "Edit_p", "Edit_kpd"};
  for (const char* page : pageButtons) {
    for (const char* target : focusTargets) {
      SCOPED_TRACE(std::string(page) + " / " + target);
      stop();
      start();
      click(f->findControl(page));
      // The cast is not checked at run time, so each name in focusTargets must belong to a
      // TWinControl. The cells take the focus even while their page is hidden.
      static_cast<ui::TWinControl*>(f->findControl(target))->SetFocus();
      EXPECT_FALSE(app->Terminated());
      key(Key::Escape);
      EXPECT_TRUE(app->Terminated());
    }
  }
}

TEST_F(LabTest, TabCyclesThroughTheBarAndTheCellsEvenWhileTheBenchIsHidden) {
  // Starts with the control after Btn_tit, which has the focus at start-up, and ends with Btn_tit,
  // so twelve Tabs make one full round.
  const char* order[] = {"Btn_teor", "Btn_exp1", "Btn_vopr", "Btn_close", "Edit_p",   "Edit_h",
                         "Edit_ap",  "Edit_F",   "Edit_s",   "Edit_az",   "Edit_kpd", "Btn_tit"};
  ASSERT_EQ(f->ActiveControl(), f->Btn_tit);
  for (const char* name : order) {
    key(Key::Tab);
    EXPECT_EQ(f->ActiveControl()->Name(), name);
  }
  // Shift+Tab from Btn_tit wraps backwards to the last cell.
  key(Key::Tab, platform::ModShift);
  EXPECT_EQ(f->ActiveControl(), f->Edit_kpd);
  // Into the first cell of the hidden bench: typing lands there unseen.
  f->Btn_close->SetFocus();
  key(Key::Tab);
  ASSERT_EQ(f->ActiveControl(), f->Edit_p);
  type("1.8");
  // The cell turns a typed point into a decimal comma.
  EXPECT_EQ(f->Edit_p->Text(), "1,8");
  EXPECT_EQ(shownPage(), f->GB0);
}

TEST_F(LabTest, ClosingSwitchesTheDisplayBackToTheSizeReadAtStart) {
  struct Case {
    platform::Size primary;
    bool accepts;
  };
  // The display is asked twice in all cases, even when it already has 1600 x 900 and when it
  // refuses the switch.
  for (Case c : {Case{{1920, 1080}, true}, Case{{1366, 768}, true}, Case{{1600, 900}, true},
                 Case{{1280, 1024}, false}}) {
    SCOPED_TRACE(std::to_string(c.primary.w) + "x" + std::to_string(c.primary.h));
    stop();
    // A new back end starts with an empty request list, so the count of two below covers this case
    // alone.
    backend = platform::HeadlessBackend();
    backend.setPrimaryScreenSize(c.primary);
    backend.setDesktopRect({0, 0, c.primary.w, c.primary.h});
    backend.setAcceptsDisplayModes(c.accepts);
    start();
    // The close event is queued before Run(), which then handles it and returns; without it the
    // loop would have nothing to end it.
    backend.postNow(platform::events::close());
    app->Run();
    const auto& req = backend.displayModeRequests();
    // Fatal on failure, because req[1] is read below.
    ASSERT_EQ(req.size(), 2u);
    EXPECT_EQ(req[0].w, 1600);
    EXPECT_EQ(req[0].h, 900);
    EXPECT_EQ(req[1].w, c.primary.w);
    EXPECT_EQ(req[1].h, c.primary.h);
    EXPECT_FALSE(backend.windowShown());
  }
}

TEST_F(LabTest, FirstShowCentresOnTheWholeDesktop) {
  struct Case {
    const char* what;
    platform::Rect desktop;
    int left;
    int top;
  };
  // Left and top are half the space left over, in whole numbers: (3520 - 1600) / 2 = 960 and (901
  // - 720) / 2 = 90. In the scaled case the frame counts too: (1024 - 997 - 16) / 2 = 5 and (600 -
  // 429 - 38) / 2 = 66.
  const Case cases[] = {
      {"one display 1600x900", {0, 0, 1600, 900}, 0, 90},
      {"two displays side by side", {0, 0, 3520, 1080}, 960, 180},
      // The window is scaled down to fit (by 0.63: 997 x 429 inside the frame), then centred.
      {"a desktop smaller than the window", {0, 0, 1024, 600}, 5, 66},
      {"an odd width truncates", {0, 0, 1601, 901}, 0, 90},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    stop();
    backend = platform::HeadlessBackend();
    // The display refuses the switch, so the desktop stays as set.
    backend.setAcceptsDisplayModes(false);
    backend.setDesktopRect(c.desktop);
    start();
    EXPECT_EQ(backend.windowLeft(), c.left);
    EXPECT_EQ(backend.windowTop(), c.top);
    // Width and height are in layout units, so they stay the same even where the window is shown
    // at 0.63.
    EXPECT_EQ(f->Width(), 1600);
    EXPECT_EQ(f->Height(), 720);
  }
}

TEST_F(LabTest, CloseBoxAndAltF4CloseFromEveryPage) {
  for (const char* page : {"Btn_tit", "Btn_teor", "Btn_exp1", "Btn_vopr"}) {
    for (bool altF4 : {false, true}) {
      SCOPED_TRACE(std::string(page) + (altF4 ? " Alt+F4" : " close box"));
      stop();
      start();
      click(f->findControl(page));
      if (altF4) {
        key(Key::F4, platform::ModAlt);
      } else {
        // Handed straight to the window, so this case needs no Run() to deliver the event.
        f->handleEvent(platform::events::close());
      }
      EXPECT_TRUE(app->Terminated());
    }
  }
}

}  // namespace
