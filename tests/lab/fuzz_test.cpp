// SPDX-License-Identifier: GPL-3.0-or-later
// Random pupils: thousands of clicks, keystrokes, page switches and close requests at random
// virtual times, landing inside running steps as well. Whatever they do, every nested step must
// unwind, one page stays shown, no cell takes more than five typed characters, and after a reset
// the bench still runs the six steps to their normal end.
#include <random>
#include <vector>

#include "bench/answer_key.h"
#include "lab_fixture.h"
#include "ui/text_layout.h"

namespace {

using platform::Event;
using platform::Key;
namespace ev = platform::events;

class FuzzTest : public LabTest, public ::testing::WithParamInterface<unsigned> {
 protected:
  void expectCellsWithinLimit() {
    for (ui::TEdit* c : cells()) {
      std::size_t n = ui::toUtf32(c->Text()).size();
      // Only the program's own mark may be longer than five.
      if (n > 5) {
        ASSERT_EQ(c->Text(), bench::kWrongMark) << c->Name();
      }
    }
  }
};

TEST_P(FuzzTest, RandomPupilLeavesAWorkingBench) {
  std::mt19937 rng(GetParam());
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  const std::vector<ui::TControl*> all = f->allControls();
  const char32_t chars[] = {U'0', U'1', U'5', U'9', U',', U'.', U'a',
                            U'Z', U'ж', U'Ё', U' ', U'%', U'-', U'€'};
  const Key keys[] = {Key::Tab, Key::Backspace, Key::Delete, Key::Left,   Key::Right, Key::Home,
                      Key::End, Key::Enter,     Key::Space,  Key::Escape, Key::Insert};

  std::uint64_t t = 0;
  const int kActions = 4000;
  for (int i = 0; i < kActions; ++i) {
    t += static_cast<std::uint64_t>(pick(4) == 0 ? pick(2000) : pick(60));
    Event e;
    switch (pick(10)) {
      case 0:
      case 1:
      case 2: {  // a click on any control, enabled or not
        ui::TControl* c = all[pick(static_cast<int>(all.size()))];
        e = ev::invoke([this, c] { click(c); });
        break;
      }
      case 3: {  // a click anywhere
        int x = pick(1600), y = pick(720);
        e = ev::invoke([this, x, y] { clickAt({x, y}); });
        break;
      }
      case 4:
      case 5: {  // typing, checked at once, also when it lands inside a running step
        std::string s = ui::toUtf8(chars[pick(static_cast<int>(std::size(chars)))]);
        e = ev::invoke([this, s] {
          type(s);
          afterInput([this] { expectCellsWithinLimit(); });
        });
        break;
      }
      case 6:
      case 7: {
        Key k = keys[pick(static_cast<int>(std::size(keys)))];
        unsigned mods = pick(4) == 0 ? unsigned{platform::ModShift} : 0u;
        e = ev::invoke([this, k, mods] {
          key(k, mods);
          afterInput([this] { expectCellsWithinLimit(); });
        });
        break;
      }
      case 8: {  // Ctrl+A, C, V, X, Z; the clipboard holds something long now and then
        char letter = "ACVXZ"[pick(5)];
        bool longClip = pick(3) == 0;
        e = ev::invoke([this, letter, longClip] {
          if (longClip) backend.setClipboardText("12345678,9 abc\r\nжж");
          key(Key::Letter, platform::ModCtrl, letter);
          afterInput([this] { expectCellsWithinLimit(); });
        });
        break;
      }
      default:
        if (pick(3) == 0) {
          e = ev::close();
        } else {
          const char* pageButtons[] = {"Btn_tit", "Btn_teor", "Btn_exp1", "Btn_vopr", "Btn_close"};
          ui::TControl* page = f->findControl(pageButtons[pick(5)]);
          e = ev::invoke([this, page] { click(page); });
        }
        break;
    }
    backend.post(t, std::move(e));
  }

  // The idle loop: take what comes, as Run does, but go on after close requests so that every
  // action is played.
  int handled = 0;
  Event e;
  while (backend.waitEvent(e)) {
    app->dispatch(e);
    ASSERT_EQ(app->dispatchDepth(), 0);
    pump();
    ASSERT_EQ(pagesShown(), 1);
    expectCellsWithinLimit();
    ++handled;
  }
  EXPECT_GE(handled, 1);
  EXPECT_EQ(backend.pendingScriptEvents(), 0u);

  // A fresh run from the start state ends where it always does.
  ResetBench();
  click(f->Btn_exp1);
  runAllSteps();
  EXPECT_EQ(f->Img_pruz->Height(), 115);
  EXPECT_EQ(f->Img_ukaz->Top(), 320);
  EXPECT_EQ(f->Img_brus->Top(), 486);
  EXPECT_EQ(f->Img_brus_n->Left(), 965);
  EXPECT_EQ(f->Img_brus_n->Top(), 126);
  EXPECT_EQ(f->Img_din->Left(), 1118);
  EXPECT_EQ(f->Img_din->Top(), 64);
  EXPECT_EQ(f->Img_lin_kor->Top(), -400);
  EXPECT_EQ(f->Img_lin->Top(), 600);
  EXPECT_TRUE(f->Btn_prov->Enabled());
  EXPECT_TRUE(f->Lbl_rez->Visible());
}

INSTANTIATE_TEST_SUITE_P(Seeds, FuzzTest, ::testing::Values(1u, 2u, 3u, 20261222u));

}  // namespace
