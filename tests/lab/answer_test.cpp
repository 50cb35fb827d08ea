// SPDX-License-Identifier: GPL-3.0-or-later
// The results table: the weight cell's key filter, the cells' length limit and the check.
#include <vector>

#include "bench/answer_key.h"
#include "lab_fixture.h"
#include "ui/text_layout.h"

namespace {

using platform::Key;

// Drives the seven answer cells through simulated clicks and keys, then reads back their texts and
// colours and the state of the two buttons. Tests reach a cell in two ways: fill() sets texts
// directly, while typeInto() goes through the key filter and the length limit. The check button
// must be enabled before check() is called, which the tests arrange with runAllSteps(). A check
// turns a right cell green and keeps its text; a wrong one turns red and has its text replaced, so
// later input starts from that word.
class AnswerTest : public BenchPageTest {
 protected:
  // Texts go in the order of cells(), so there must be no more of them than cells; cells past the
  // end of the list keep what they had.
  void fill(const std::vector<std::string>& texts) {
    for (std::size_t i = 0; i < texts.size(); ++i) cells()[i]->SetText(texts[i]);
  }
  std::vector<std::string> rightAnswers() const {
    return {bench::kAnswerKey.begin(), bench::kAnswerKey.end()};
  }
  // A failed ASSERT here leaves only this helper, and the calling test runs on.
  void check() {
    ASSERT_TRUE(f->Btn_prov->Enabled());
    click(f->Btn_prov);
  }
  void typeInto(ui::TEdit* cell, const std::string& keys) {
    click(cell);
    // Split into code points, so that a Cyrillic letter is typed as one character and not as two
    // bytes.
    for (char32_t c : ui::toUtf32(keys)) {
      if (c == U'\b')
        key(Key::Backspace);
      else
        type(ui::toUtf8(c));
    }
  }
};

TEST_F(AnswerTest, WeightCellFilter) {
  struct Case {
    const char* keys;  // \b is a backspace
    const char* text;
  };
  // A point is entered as a comma, and a second separator is dropped while the digits after it
  // still count: "1,8.5" gives "1,85". Deleting the comma allows another one, as in "1,\b.5". The
  // comma takes one of the five places, so "1,2345" stops at "1,234".
  const Case cases[] = {
      {"1.8", "1,8"},  {"1,8", "1,8"},    {"1,,8", "1,8"}, {"1.8.", "1,8"},  {"1,8.5", "1,85"},
      {"abc", ""},     {"1 8", "18"},     {"-1+2", "12"},  {",5", ",5"},     {"123456", "12345"},
      {"12\b3", "13"}, {"1,\b.5", "1,5"}, {"вес1", "1"},   {"0.05", "0,05"}, {"1,2345", "1,234"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    f->Edit_p->SetText("");
    typeInto(f->Edit_p, c.keys);
    EXPECT_EQ(f->Edit_p->Text(), c.text);
  }
}

TEST_F(AnswerTest, WeightCellRefusesACommaEvenOverASelectedComma) {
  typeInto(f->Edit_p, "1,8");
  key(Key::Letter, platform::ModCtrl, 'A');  // Ctrl+A is a control character: the filter drops it
  EXPECT_EQ(f->Edit_p->SelLength(), 0);
  f->Edit_p->SelectAll();
  type(",");
  EXPECT_EQ(f->Edit_p->Text(), "1,8");
  // The refused comma left the selection in place, so the 5 replaces all three characters.
  type("5");
  EXPECT_EQ(f->Edit_p->Text(), "5");
}

TEST_F(AnswerTest, OtherCellsTakeAnyCharacterUpToFive) {
  struct Case {
    ui::TEdit* TmainForm::*cell;
    const char* keys;
    const char* text;
  };
  // The limit counts characters, not bytes: five Cyrillic letters fit, though they take ten bytes
  // in UTF-8.
  const Case cases[] = {
      {&TmainForm::Edit_h, "0.05", "0.05"},     {&TmainForm::Edit_kpd, "26 %", "26 %"},
      {&TmainForm::Edit_ap, "абвгде", "абвгд"}, {&TmainForm::Edit_s, "0,250", "0,250"},
      {&TmainForm::Edit_F, "1,4xyz", "1,4xy"},
  };
  for (const Case& c : cases) {
    ui::TEdit* e = f->*(c.cell);
    SCOPED_TRACE(e->Name());
    typeInto(e, c.keys);
    EXPECT_EQ(e->Text(), c.text);
  }
}

TEST_F(AnswerTest, CheckMarksEachCell) {
  runAllSteps();
  struct Case {
    const char* what;
    std::vector<std::string> texts;
    std::vector<bool> right;
  };
  const auto ok = rightAnswers();
  // Copies the right answers and spoils one cell, so each case shows that a mark depends on its
  // own cell alone.
  auto with = [&](std::size_t i, const char* t) {
    auto v = ok;
    v[i] = t;
    return v;
  };
  // Texts are compared, not values: "1,80" and "01,8" equal 1,8 as numbers and are still wrong,
  // and one stray space is enough to fail a cell.
  const std::vector<Case> cases = {
      {"all empty", {"", "", "", "", "", "", ""}, {0, 0, 0, 0, 0, 0, 0}},
      {"1,80", with(0, "1,80"), {0, 1, 1, 1, 1, 1, 1}},
      {"01,8", with(0, "01,8"), {0, 1, 1, 1, 1, 1, 1}},
      {",18", with(0, ",18"), {0, 1, 1, 1, 1, 1, 1}},
      {"point in height", with(1, "0.05"), {1, 0, 1, 1, 1, 1, 1}},
      {"26%", with(6, "26%"), {1, 1, 1, 1, 1, 1, 0}},
      {"26 %", with(6, "26 %"), {1, 1, 1, 1, 1, 1, 0}},
      {"25,7", with(6, "25,7"), {1, 1, 1, 1, 1, 1, 0}},
      {"space before", with(3, " 1,4"), {1, 1, 1, 0, 1, 1, 1}},
      {"space after", with(4, "0,25 "), {1, 1, 1, 1, 0, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // All seven cells are written anew, because the previous check left its word in the wrong
    // ones.
    fill(c.texts);
    check();
    for (std::size_t i = 0; i < 7; ++i) {
      ui::TEdit* cell = cells()[i];
      if (c.right[i]) {
        EXPECT_EQ(cell->Font().Color, ui::clGreen) << cell->Name();
        EXPECT_EQ(cell->Text(), c.texts[i]);
      } else {
        EXPECT_EQ(cell->Font().Color, ui::clRed) << cell->Name();
        EXPECT_EQ(cell->Text(), "ошибка");
      }
    }
    // One wrong cell keeps the check available, which the next case's check() relies on.
    EXPECT_TRUE(f->Btn_prov->Enabled());
    EXPECT_FALSE(f->Btn_povt->Enabled());
    EXPECT_FALSE(f->Lbl_gotov->Visible());
  }
}

TEST_F(AnswerTest, AllRightShowsDoneAndEnablesRepeat) {
  runAllSteps();
  fill({"", "", "", "", "", "", ""});
  check();
  // A second check without changes: "ошибка" never matches.
  check();
  for (auto* c : cells()) EXPECT_EQ(c->Text(), "ошибка");
  fill(rightAnswers());
  check();
  for (std::size_t i = 0; i < 7; ++i) {
    EXPECT_EQ(cells()[i]->Font().Color, ui::clGreen);
    EXPECT_EQ(cells()[i]->Text(), bench::kAnswerKey[i]);
  }
  EXPECT_FALSE(f->Btn_prov->Enabled());
  EXPECT_TRUE(f->Btn_povt->Enabled());
  EXPECT_TRUE(f->Lbl_gotov->Visible());
  click(f->Btn_povt);
  for (auto* c : cells()) {
    EXPECT_EQ(c->Text(), "");
    EXPECT_EQ(c->Font().Color, ui::clGreen) << "the reset keeps the last marks";
  }
  // Text typed after the reset does not bring the check button back.
  typeInto(f->Edit_h, "7");
  EXPECT_EQ(f->Edit_h->Font().Color, ui::clGreen);
  EXPECT_FALSE(f->Lbl_gotov->Visible());
  EXPECT_FALSE(f->Btn_prov->Enabled());
}

TEST_F(AnswerTest, TheWrongMarkIsLongerThanAPupilMayType) {
  runAllSteps();
  check();
  ASSERT_EQ(f->Edit_h->Text(), "ошибка");
  ASSERT_EQ(ui::toUtf32(f->Edit_h->Text()).size(), 6u);
  click(f->Edit_h);
  key(Key::End);
  type("1");
  EXPECT_EQ(f->Edit_h->Text(), "ошибка") << "six characters: nothing more fits";
  // Two deletions leave four characters, so only the first of the three digits typed next fits.
  key(Key::Backspace);
  key(Key::Backspace);
  EXPECT_EQ(f->Edit_h->Text(), "ошиб");
  type("123");
  EXPECT_EQ(f->Edit_h->Text(), "ошиб1");
  // Moving in with Tab selects the whole word, so typing replaces it.
  check();
  f->Edit_p->SetFocus();
  key(Key::Tab);
  ASSERT_EQ(f->ActiveControl(), f->Edit_h);
  type("0,05");
  EXPECT_EQ(f->Edit_h->Text(), "0,05");
}

TEST_F(AnswerTest, CellsAreEditableInEveryStateAndKeepTheirColourUntilTheNextCheck) {
  typeInto(f->Edit_F, "1,4");
  EXPECT_EQ(f->Edit_F->Text(), "1,4");
  EXPECT_EQ(f->Edit_F->Font().Color, ui::clMenuText);
  runAllSteps();
  fill(rightAnswers());
  // One wrong answer keeps the check button enabled for the second check below.
  f->Edit_kpd->SetText("25");
  check();
  EXPECT_EQ(f->Edit_F->Font().Color, ui::clGreen);
  f->Edit_F->SetFocus();
  f->Edit_F->SelectAll();
  type("9");
  // The 9 is wrong, but the cell stays green because typing does not judge it.
  EXPECT_EQ(f->Edit_F->Font().Color, ui::clGreen);
  f->Edit_kpd->SetText("26");
  f->Edit_F->SetText("1,4");
  check();
  EXPECT_EQ(f->Edit_kpd->Font().Color, ui::clGreen);
  EXPECT_TRUE(f->Lbl_gotov->Visible());
}

}  // namespace
