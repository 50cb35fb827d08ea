// SPDX-License-Identifier: GPL-3.0-or-later
// The window as an assistive technology reads it, through the model the bridges carry, on the
// headless back end with an assistive technology "running"; and the whole lesson done with the
// keyboard alone, without one.
#include "ui/accessibility.h"

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "app/command_line.h"
#include "bench/answer_key.h"
#include "lab_fixture.h"

namespace {

using platform::AccessibleRole;

const char* roleName(AccessibleRole r) {
  switch (r) {
    case AccessibleRole::Window:
      return "window";
    case AccessibleRole::Page:
      return "page";
    case AccessibleRole::StaticText:
      return "static text";
    case AccessibleRole::Picture:
      return "picture";
    case AccessibleRole::PushButton:
      return "push button";
    case AccessibleRole::EditableText:
      return "editable text";
    case AccessibleRole::Table:
      return "table";
  }
  return "?";
}

struct Row {
  std::string role;
  std::string name;
};

// tests/a11y/expected.tsv: control, role, name; '#' starts a comment; "\\r\\n" a line break.
std::map<std::string, Row> expectedRows() {
  std::ifstream in(INCLINE_SOURCE_DIR "/tests/a11y/expected.tsv");
  std::map<std::string, Row> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream s(line);
    std::string control, role, name;
    std::getline(s, control, '\t');
    std::getline(s, role, '\t');
    std::getline(s, name);
    for (std::size_t at; (at = name.find("\\r\\n")) != std::string::npos;) name.replace(at, 4, "\r\n");
    rows[control] = {role, name};
  }
  return rows;
}

class AccessibilityTest : public LabTest {
 protected:
  void SetUp() override {
    backend.setAssistiveTechnology(true);
    LabTest::SetUp();
    f->startAccessibility();
    m = f->accessibility();
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(backend.accessibleTree(), m);
  }
  platform::AccessibleTree::Node node(const ui::TControl* c) const { return m->nodeOf(c); }
  std::vector<std::string> announcements() const {
    std::vector<std::string> out;
    for (const std::string& e : backend.accessibilityLog())
      if (e.rfind("announce ", 0) == 0) out.push_back(e.substr(9));
    return out;
  }
  bool logged(const std::string& what, const ui::TControl* c) const {
    const std::string want = what + " " + std::to_string(node(c));
    for (const std::string& e : backend.accessibilityLog())
      if (e == want) return true;
    return false;
  }
  ui::AccessibleModel* m = nullptr;
};

TEST_F(AccessibilityTest, EveryControlOfEveryPageHasTheRoleAndNameOfTheSharedTable) {
  const auto rows = expectedRows();
  ASSERT_FALSE(rows.empty());
  std::set<std::string> seen;
  for (int n = 0; n < m->size(); ++n) {
    const std::string control = m->control(n)->Name();
    seen.insert(control);
    auto it = rows.find(control);
    if (it == rows.end()) {
      ADD_FAILURE() << control << " is in the tree but not in expected.tsv";
      continue;
    }
    EXPECT_EQ(roleName(m->role(n)), it->second.role) << control;
    EXPECT_EQ(m->name(n), it->second.name) << control;
  }
  for (const auto& [control, row] : rows)
    EXPECT_TRUE(seen.count(control)) << control << " is not in the tree";
  // Frames and lines are no one's business.
  EXPECT_EQ(node(f->Shape4), -1);
  EXPECT_EQ(node(f->Shape10), -1);
}

TEST_F(AccessibilityTest, TheTreeHoldsTogether) {
  EXPECT_EQ(m->parent(0), -1);
  for (int n = 1; n < m->size(); ++n) {
    const int p = m->parent(n);
    ASSERT_GE(p, 0);
    EXPECT_EQ(m->child(p, m->indexInParent(n)), n) << m->control(n)->Name();
  }
  // The table's cells are its children, left to right, each named by its column.
  const int table = node(f->Image5);
  ASSERT_EQ(m->childCount(table), 7);
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(m->child(table, i), node(cells()[static_cast<std::size_t>(i)]));
    EXPECT_EQ(m->columnHeading(table, i), m->name(node(cells()[static_cast<std::size_t>(i)])));
  }
  // Reading order of the procedure page: the left column, then the right one.
  std::vector<std::string> order;
  for (int i = 0; i < m->childCount(node(f->GB1)); ++i)
    order.push_back(m->control(m->child(node(f->GB1), i))->Name());
  EXPECT_EQ(order, (std::vector<std::string>{"Label2", "Label5", "Label3", "Label7", "Label4", "Label6",
                                             "Label8", "Image3"}));
}

TEST_F(AccessibilityTest, StatesFollowThePageTheFocusAndTheCheck) {
  using namespace platform;
  const int exp = node(f->Btn_exp1), brus = node(f->Btn_brus), cell = node(f->Edit_p);
  EXPECT_TRUE(m->states(node(f->GB0)) & StateShowing);
  EXPECT_FALSE(m->states(brus) & StateShowing);
  click(f->Btn_exp1);
  EXPECT_TRUE(m->states(brus) & StateShowing);
  EXPECT_TRUE(m->states(brus) & StateEnabled);
  EXPECT_FALSE(m->states(node(f->Btn_brus_dviz)) & StateEnabled);
  EXPECT_TRUE(logged("states", f->Btn_brus)) << "coming into view is told";
  EXPECT_TRUE(m->states(exp) & StateFocusable);
  EXPECT_FALSE(m->states(brus) & StateFocusable) << "a speed button takes no focus";
  EXPECT_TRUE(m->focus(cell));
  EXPECT_TRUE(m->states(cell) & StateFocused);
  EXPECT_TRUE(logged("focus", f->Edit_p));
  type("1,8");
  EXPECT_EQ(m->text(cell), "1,8");
  EXPECT_TRUE(logged("text", f->Edit_p));
  f->Edit_h->SetText("0,5");
  click(f->Btn_prov);  // not enabled yet: nothing happens
  EXPECT_EQ(m->description(cell), "");
  f->Btn_prov->SetEnabled(true);
  click(f->Btn_prov);
  EXPECT_TRUE(m->states(cell) & StateRight);
  EXPECT_EQ(m->description(cell), "верно");
  EXPECT_TRUE(m->states(node(f->Edit_h)) & StateWrong);
  EXPECT_EQ(m->description(node(f->Edit_h)), "ошибка");
  EXPECT_EQ(m->text(node(f->Edit_h)), "ошибка");
}

TEST_F(AccessibilityTest, ThePressActionRunsTheStepAsAMessageOfItsOwn) {
  click(f->Btn_exp1);
  const int top = f->Img_ukaz->Top();
  EXPECT_FALSE(m->press(node(f->Btn_brus_dviz))) << "not enabled";
  EXPECT_FALSE(m->press(node(f->Image4))) << "a picture has no action";
  ASSERT_TRUE(m->press(node(f->Btn_brus)));
  EXPECT_EQ(f->Img_ukaz->Top(), top) << "the call returns before the step runs";
  pump();
  EXPECT_EQ(f->Img_ukaz->Top(), top + 72);
  EXPECT_FALSE(f->Btn_brus->Enabled());
  EXPECT_EQ(m->keyBinding(node(f->Btn_brus)), "Alt+1");
}

TEST_F(AccessibilityTest, TheInstrumentsReadAsTheirPicturesShowAndEachStepsEndIsSaid) {
  click(f->Btn_exp1);
  EXPECT_EQ(m->description(node(f->Image4)), "показывает 0 Н");
  EXPECT_EQ(m->description(node(f->Rx_zapis)), "над столбцом «Вес тела P, Н»");
  runAllSteps();
  EXPECT_EQ(m->description(node(f->Image4)), "показывает 1,8 Н");
  EXPECT_EQ(announcements(), (std::vector<std::string>{
                                 "Динамометр на штативе: показывает 1,8 Н",
                                 "Динамометр, которым тянут брусок: показывает 1,4 Н",
                                 "Вертикальная линейка: верхний край доски на высоте 5 см",
                                 "Линейка вдоль доски: путь бруска по доске 25 см",
                                 "Результаты измерений и вычислений занесите в таблицу",
                             }));
}

TEST_F(AccessibilityTest, TheCheckSaysWhatIsWrongThenGotovo) {
  click(f->Btn_exp1);
  runAllSteps();
  for (std::size_t i = 0; i < 7; ++i) cells()[i]->SetText(std::string(bench::kAnswerKey[i]));
  f->Edit_F->SetText("1,5");
  f->Edit_kpd->SetText("25");
  click(f->Btn_prov);
  EXPECT_EQ(announcements().back(), "Верно 5 из 7. Ошибка: Сила F, Н; КПД, %");
  f->Edit_F->SetText("1,4");
  f->Edit_kpd->SetText("26");
  click(f->Btn_prov);
  const auto said = announcements();
  ASSERT_GE(said.size(), 2u);
  EXPECT_EQ(said[said.size() - 2], "Верно 7 из 7");
  EXPECT_EQ(said.back(), "Готово");
}

// --help names every access key with its button, as the declarations give them.
TEST_F(LabTest, HelpListsEveryAccessKey) {
  const char* argv[] = {"incline-lab", "--help"};
  const std::string help = app::parseCommandLine(2, argv).text;
  int keys = 0;
  for (ui::TControl* c : f->allControls()) {
    if (!c->AccessKey) continue;
    ++keys;
    const std::string line = std::string("  Alt+") + c->AccessKey + "  " + c->Caption();
    EXPECT_NE(help.find(line), std::string::npos) << line;
  }
  EXPECT_EQ(keys, 8);
}

// Without an assistive technology the model is told nothing, and the keys work all the same.
TEST_F(LabTest, NoBridgeWithoutAnAssistiveTechnology) {
  f->startAccessibility();
  ASSERT_NE(f->accessibility(), nullptr);
  EXPECT_FALSE(f->accessibility()->live());
  click(f->Btn_exp1);
  EXPECT_TRUE(backend.accessibilityLog().empty());
}

// A screen reader started while the lesson runs gets the tree from then on, its states as they
// are now.
TEST_F(LabTest, AnAssistiveTechnologyStartedLater) {
  f->startAccessibility();
  click(f->Btn_exp1);
  backend.startAssistiveTechnologyNow();
  ui::AccessibleModel* m = f->accessibility();
  ASSERT_TRUE(m->live());
  click(f->Btn_tit);
  click(f->Btn_exp1);
  EXPECT_TRUE(std::find(backend.accessibilityLog().begin(), backend.accessibilityLog().end(),
                        "states " + std::to_string(m->nodeOf(f->Btn_brus))) !=
              backend.accessibilityLog().end());
  click(f->Btn_brus);
  EXPECT_EQ(backend.accessibilityLog().back(), "announce Динамометр на штативе: показывает 1,8 Н");
}

TEST_F(LabTest, TheWholeLessonByKeyboardAlone) {
  using platform::Key;
  using platform::ModAlt;
  auto alt = [&](char k) { key(Key::Letter, ModAlt, k); };
  // An access key does nothing while its page is not shown.
  alt('1');
  EXPECT_EQ(f->Img_ukaz->Top(), 248);
  // Tab from the first navigation button to "задание", Enter.
  EXPECT_EQ(f->ActiveControl(), f->Btn_tit);
  key(Key::Tab);
  key(Key::Tab);
  ASSERT_EQ(f->ActiveControl(), f->Btn_exp1);
  key(Key::Enter);
  ASSERT_EQ(shownPage(), f->GB2);
  alt('2');  // not yet enabled
  EXPECT_EQ(f->Img_brus_n->Left(), 15);
  for (char k : {'1', '2', '3', '4', '5', '6'}) alt(k);
  EXPECT_TRUE(f->Lbl_rez->Visible());
  EXPECT_TRUE(f->Btn_prov->Enabled());
  // Into the cells with Tab, as before: the navigation bar, then the cells.
  while (f->ActiveControl() != f->Edit_p) key(Key::Tab);
  for (std::string_view v : bench::kAnswerKey) {
    type(std::string(v));
    key(Key::Tab);
  }
  alt('7');
  EXPECT_TRUE(f->Lbl_gotov->Visible());
  alt('8');
  EXPECT_FALSE(f->Lbl_gotov->Visible());
  EXPECT_TRUE(f->Btn_brus->Enabled());
}

}  // namespace
