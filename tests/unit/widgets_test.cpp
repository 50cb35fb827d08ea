// SPDX-License-Identifier: GPL-3.0-or-later
// The widget layer on the headless back end: where typed characters go, the Tab order,
// what makes a button click, handlers that pump messages, and timer ticks.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/headless/events.h"
#include "platform/headless/headless_backend.h"
#include "support/cases.h"
#include "support/flood_backend.h"
#include "ui/application.h"
#include "ui/button.h"
#include "ui/edit.h"
#include "ui/group_box.h"
#include "ui/speed_button.h"
#include "ui/text_layout.h"
#include "ui/theme.h"

namespace {

using platform::Event;
using platform::Key;
using platform::ModAlt;
using platform::ModCtrl;
using platform::ModShift;
using T = Event::Type;
namespace ev = platform::events;

// These tests drive real forms through a scripted back end, so input, painting and time can be
// checked without a desktop. A fixture builds the form, tests queue events on the back end, and
// nothing queued takes effect until ProcessMessages or Run takes it up; the handlers meanwhile
// write a text log that is compared as a whole. Time is the back end's own millisecond count,
// which lets the timer and pause tests expect exact values. The last group skips the queue and
// hands events straight to the form, because it must inspect the form's state between two of them.
ui::Point centreOf(const ui::TControl& c) {
  ui::Point o = c.clientOrigin();
  return {o.x + c.Width() / 2, o.y + c.Height() / 2};
}

// Where a windowed control of a test form lies, and its place in the tab order.
void place(ui::TWinControl& c, ui::Rect r, int tabOrder) {
  c.SetBounds(r.x, r.y, r.w, r.h);
  c.SetTabOrder(tabOrder);
}

// A back end, an application on it and one form of type F, shown.
template <class F, class Backend = platform::HeadlessBackend>
class Harness : public ::testing::Test {
 protected:
  // The body runs after the member initializers, so CreateForm overwrites the null in `form` and
  // finds a finished application. The form is built here but not shown, which lets a test change
  // it before show().
  Harness() { app.CreateForm(form); }
  // The pump after showing lets whatever the showing has queued be handled before the test posts
  // its own input.
  void show() {
    form->showFirstTime();
    app.ProcessMessages();
  }
  void post(Event e) { backend.postNow(std::move(e)); }
  void pump() { app.ProcessMessages(); }
  // Both events are only queued, and their position is worked out now. Call pump() to deliver
  // them, and do not move the control in between.
  void click(const ui::TControl& c) {
    post(ev::mouse(Event::Type::MouseDown, centreOf(c)));
    post(ev::mouse(Event::Type::MouseUp, centreOf(c)));
  }

  // Starts a clock that notes the time of each tick in `tickTimes` and arms itself again.
  void startNotingClock(int intervalMs) {
    clock_ = app.createTimer([this, intervalMs] {
      tickTimes.push_back(backend.ticksMs());
      app.startTimer(clock_, intervalMs);
    });
    app.startTimer(clock_, intervalMs);
  }

  Backend backend;
  ui::TApplication app{backend};
  F* form = nullptr;
  std::vector<std::uint64_t> tickTimes;

 private:
  int clock_ = 0;
};

// ======================= Key routing =======================

std::string describe(char32_t k) { return k < 0x20 ? std::to_string(static_cast<int>(k)) : ui::toUtf8(k); }

// The form's key preview drops 'x' and turns 'q' into 'Q'; the edit's OnKeyPress drops 'z' and
// turns '.' into ','. Every handler writes what it saw into the trace.
class RoutingForm : public ui::TForm {
 public:
  RoutingForm() : TForm("RoutingForm") {
    SetClientSize(300, 100);
    place(edit, {10, 10, 120, 33}, 0);
    place(button, {150, 10, 90, 28}, 1);
    speed.SetBounds(250, 10, 45, 28);
    for (ui::TControl* c : std::initializer_list<ui::TControl*>{&button, &speed})
      c->OnClick = [this](ui::TObject* s) { clicks += static_cast<ui::TControl*>(s)->Name() + " "; };
    OnKeyPress = [this](ui::TObject* sender, char32_t& k) {
      note("form", sender, this, k);
      if (k == 'x') k = 0;
      if (k == 'q') k = 'Q';
    };
    edit.OnKeyPress = [this](ui::TObject* sender, char32_t& k) {
      note("edit", sender, &edit, k);
      if (k == 'z') k = 0;
      if (k == '.') k = ',';
    };
    button.OnKeyPress = [this](ui::TObject* sender, char32_t& k) { note("button", sender, &button, k); };
  }

  ui::TEdit edit{this, "Edit1"};
  ui::TButton button{this, "Button1"};
  ui::TSpeedButton speed{this, "Speed1"};
  std::string trace;
  std::string clicks;

  ui::TControl* named(std::string_view name) {
    for (ui::TControl* c : std::initializer_list<ui::TControl*>{&edit, &button, &speed})
      if (c->Name() == name) return c;
    return nullptr;
  }

 private:
  // Entries are separated by one space. A handler called with a sender other than its own object
  // leaves "(wrong sender)" in the trace, which fails the comparison without a separate check.
  void note(const char* who, ui::TObject* sender, ui::TObject* expected, char32_t k) {
    if (!trace.empty()) trace += ' ';
    trace += who;
    trace += ':';
    trace += describe(k);
    if (sender != expected) trace += "(wrong sender)";
  }
};

// One row of the table: the events to post, then the full handler trace and the edit's text
// expected after them. PrintTo makes a failure show the row's name instead of raw bytes.
struct RoutingCase {
  const char* name;
  std::vector<Event> input;
  std::string trace;
  std::string editText;
  friend void PrintTo(const RoutingCase& c, std::ostream* os) { *os << c.name; }
};

class KeyRouting : public Harness<RoutingForm>, public ::testing::WithParamInterface<RoutingCase> {};

// The whole input is queued first and handled in one pump, so rows may mix text, keys and invoked
// functions and still keep their order. In the Ctrl+V row the invoked function fills the clipboard
// before the key arrives, and V, the 22nd letter, is traced as 22.
TEST_P(KeyRouting, Order) {
  show();
  // The expected traces name the edit, so a wrong starting focus stops the test here rather than
  // showing up as a confusing trace.
  ASSERT_EQ(form->ActiveControl(), &form->edit);
  for (const Event& e : GetParam().input) post(e);
  pump();
  // For "1.8" the trace shows '.' at both handlers while the text becomes "1,8": the edit's
  // handler notes the dot first and replaces it afterwards. Ctrl+A in its row is traced as 1 and
  // selects the text, so the following c replaces "ab".
  EXPECT_EQ(form->trace, GetParam().trace);
  EXPECT_EQ(form->edit.Text(), GetParam().editText);
}

// clang-format off
const RoutingCase kRouting[] = {
    {"preview_then_handler_then_the_control", {ev::text("a")}, "form:a edit:a", "a"},
    {"preview_dropping_stops_everything", {ev::text("x")}, "form:x", ""},
    {"preview_replacement_reaches_the_handler", {ev::text("q")}, "form:q edit:Q", "Q"},
    {"handler_dropping_keeps_it_from_the_control", {ev::text("z")}, "form:z edit:z", ""},
    {"handler_replacement_is_inserted",
     {ev::text("1.8")},
     "form:1 edit:1 form:. edit:. form:8 edit:8", "1,8"},
    {"escape_arrives_as_27", {ev::key(Key::Escape)}, "form:27 edit:27", ""},
    {"enter_arrives_as_13", {ev::key(Key::Enter)}, "form:13 edit:13", ""},
    {"backspace_arrives_as_8_and_deletes",
     {ev::text("ab"), ev::key(Key::Backspace)},
     "form:a edit:a form:b edit:b form:8 edit:8", "a"},
    {"ctrl_letter_arrives_as_a_control_character",
     {ev::text("ab"), ev::ctrl('A'), ev::text("c")},
     "form:a edit:a form:b edit:b form:1 edit:1 form:c edit:c", "c"},
    {"ctrl_v_passes_the_filters_before_pasting",
     {ev::invoke([] { ui::Application->backend().setClipboardText("12"); }), ev::ctrl('V')},
     "form:22 edit:22", "12"},
    {"ctrl_alt_letter_is_no_character", {ev::ctrl('A', ModAlt)}, "", ""},
    {"plain_letter_key_is_no_character",
     {ev::key(Key::Letter, 0, 'A'), ev::key(Key::Letter, ModShift, 'A')},
     "", ""},
    {"tab_and_arrows_are_no_characters",
     {ev::key(Key::Left), ev::key(Key::Home), ev::key(Key::Delete), ev::key(Key::Tab)},
     "", ""},
    {"cyrillic_comes_letter_by_letter", {ev::text("жу")}, "form:ж edit:ж form:у edit:у", "жу"},
    {"control_codes_in_text_never_reach_the_preview",
     {ev::text("a\tb\x7f\r")},
     "form:a edit:a form:b edit:b", "ab"},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(, KeyRouting, ::testing::ValuesIn(kRouting), CaseName());

// Characters typed after a click go to the control that has the focus then: a push button takes
// it when pressed, a speed button never does.
struct ClickCase {
  const char* name;
  const char* clicked;
  std::vector<Event> input;
  const char* focused;
  std::string trace;
  std::string clicks;
  std::string editText;
  friend void PrintTo(const ClickCase& c, std::ostream* os) { *os << c.name; }
};

class KeyRoutingAfterAClick : public Harness<RoutingForm>, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(KeyRoutingAfterAClick, CharactersGoToTheFocusedControlOnly) {
  const ClickCase& c = GetParam();
  show();
  click(*form->named(c.clicked));
  for (const Event& e : c.input) post(e);
  pump();
  ASSERT_EQ(form->ActiveControl(), form->named(c.focused));
  EXPECT_EQ(form->clicks, c.clicks);
  EXPECT_EQ(form->trace, c.trace);
  EXPECT_EQ(form->edit.Text(), c.editText);
}

// clang-format off
const ClickCase kClicks[] = {
    {"push_button", "Button1", {ev::text("a"), ev::key(Key::Escape)}, "Button1",
     "form:a button:a form:27 button:27", "Button1 ", ""},
    {"speed_button", "Speed1", {ev::text("1")}, "Edit1", "form:1 edit:1", "Speed1 ", "1"},
};
// clang-format on
INSTANTIATE_TEST_SUITE_P(, KeyRoutingAfterAClick, ::testing::ValuesIn(kClicks), CaseName());

class KeyRoutingTarget : public Harness<RoutingForm> {};

// The preview belongs to the form, so it still sees both characters when no control is there to
// receive them.
TEST_F(KeyRoutingTarget, PreviewSeesCharactersWithNothingFocused) {
  show();
  form->focusControl(nullptr, false);
  post(ev::key(Key::Escape));
  post(ev::text("a"));
  pump();
  EXPECT_EQ(form->trace, "form:27 form:a");
}

// The letter x is chosen because the form's handler would drop it. Its arrival in the edit shows
// that the handler was skipped, not merely left out of the trace.
TEST_F(KeyRoutingTarget, WithoutKeyPreviewTheFormSeesNothing) {
  form->KeyPreview = false;
  show();
  post(ev::text("x"));
  pump();
  EXPECT_EQ(form->trace, "edit:x");
  EXPECT_EQ(form->edit.Text(), "x");
}

// ======================= Tab order =======================

// Declared in an order unlike the tab order. The page of width 0 is hidden the way the program
// hides its pages: its controls still take the focus.
class TabForm : public ui::TForm {
 public:
  TabForm() : TForm("TabForm") {
    SetClientSize(700, 400);
    place(shownPage, {10, 60, 320, 300}, 3);
    editX.SetBounds(10, 30, 100, 33);
    place(innerPage, {10, 100, 250, 150}, 1);
    editY.SetBounds(10, 30, 100, 33);
    place(btnA, {10, 10, 90, 28}, 1);
    place(hiddenPage, {340, 60, 0, 300}, 2);
    place(cell2, {120, 30, 100, 33}, 1);
    place(cell1, {10, 30, 100, 33}, 0);
    place(btnB, {110, 10, 90, 28}, 0);
    place(btnDisabled, {210, 10, 90, 28}, 4);
    btnDisabled.SetEnabled(false);
    place(editInvisible, {310, 10, 90, 28}, 5);
    editInvisible.SetVisible(false);
    place(btnNoStop, {410, 10, 90, 28}, 6);
    btnNoStop.SetTabStop(false);
    place(disabledPage, {350, 60, 300, 300}, 7);
    disabledPage.SetEnabled(false);
    editInDisabledPage.SetBounds(10, 30, 100, 33);
  }

  ui::TGroupBox shownPage{this, "GB_shown"};
  ui::TEdit editX{&shownPage, "EditX"};
  ui::TGroupBox innerPage{&shownPage, "GB_inner"};
  ui::TEdit editY{&innerPage, "EditY"};
  ui::TButton btnA{this, "BtnA"};
  ui::TGroupBox hiddenPage{this, "GB_hidden"};
  ui::TEdit cell2{&hiddenPage, "Cell2"};
  ui::TEdit cell1{&hiddenPage, "Cell1"};
  ui::TButton btnB{this, "BtnB"};
  ui::TButton btnDisabled{this, "BtnDisabled"};
  ui::TEdit editInvisible{this, "EditInvisible"};
  ui::TButton btnNoStop{this, "BtnNoStop"};
  ui::TGroupBox disabledPage{this, "GB_disabled"};
  ui::TEdit editInDisabledPage{&disabledPage, "EditInDisabledPage"};
};

class TabOrder : public Harness<TabForm> {
 protected:
  // With no active control it returns a readable placeholder, so a lost focus shows up in the
  // compared string instead of being a null access.
  std::string focusedName() const {
    return form->ActiveControl() ? form->ActiveControl()->Name() : std::string("(none)");
  }
  // Names focused after each of `n` presses of Tab (or Shift+Tab).
  std::string walk(int n, bool back) {
    std::string out;
    for (int i = 0; i < n; ++i) {
      post(ev::key(Key::Tab, back ? unsigned{ModShift} : 0u));
      pump();
      if (i) out += ' ';
      out += focusedName();
    }
    return out;
  }
};

TEST_F(TabOrder, FirstShowFocusesTheFirstStop) {
  show();
  EXPECT_EQ(focusedName(), "BtnB");
}

// There are six stops, so the two seven-press rows go once round and one step further, which
// covers the wrap at both ends. The other rows start in the middle, on either side of the border
// between the hidden and the shown page.
TEST_F(TabOrder, TabAndShiftTabWalkByTabOrderIntoEveryPage) {
  show();
  struct {
    const char* from;
    bool back;
    const char* visits;
  } cases[] = {
      {"BtnB", false, "BtnA Cell1 Cell2 EditX EditY BtnB BtnA"},
      {"BtnB", true, "EditY EditX Cell2 Cell1 BtnA BtnB EditY"},
      {"Cell2", false, "EditX EditY BtnB"},
      {"EditX", true, "Cell2 Cell1 BtnA"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.from) + (c.back ? " back" : " forward"));
    // Focus is set by looking the name up among the current stops. A name that is not a stop
    // changes nothing, and the assertion below then ends the test.
    for (ui::TWinControl* w : form->tabOrderList())
      if (w->Name() == c.from) w->SetFocus();
    ASSERT_EQ(focusedName(), c.from);
    int n = 1;
    // The number of presses is the number of names, that is the spaces plus one: "EditX EditY
    // BtnB" has two spaces and gives three presses.
    for (const char* p = c.visits; *p; ++p) n += *p == ' ';
    EXPECT_EQ(walk(n, c.back), c.visits);
  }
}

// The focus is cleared again before the second walk, as the first one has left it on BtnB.
TEST_F(TabOrder, WithNothingFocusedTabTakesTheFirstAndShiftTabTheLast) {
  show();
  form->focusControl(nullptr, false);
  EXPECT_EQ(walk(1, false), "BtnB");
  form->focusControl(nullptr, false);
  EXPECT_EQ(walk(1, true), "EditY");
}

// BtnA is the stop just before Cell1, so one Tab enters the cell. The word has 6 letters but 12
// bytes in UTF-8, so the expected length of 6 also shows that selection counts characters. Since
// all of it is selected, typing replaces it.
TEST_F(TabOrder, TypingAfterTabGoesIntoTheCellOnTheHiddenPage) {
  show();
  form->cell1.SetText("ошибка");
  form->btnA.SetFocus();
  post(ev::key(Key::Tab));
  pump();
  ASSERT_EQ(focusedName(), "Cell1");
  EXPECT_EQ(form->cell1.SelLength(), 6) << "entering by Tab selects the whole text";
  post(ev::text("1,8"));
  pump();
  EXPECT_EQ(form->cell1.Text(), "1,8");
}

TEST_F(TabOrder, CellOnTheHiddenPageTakesNoClick) {
  show();
  // Cell1 lies at 10,30 and measures 100 by 33, so the offset 20,45 is inside its own bounds. The
  // page's zero width is what keeps the click from reaching it.
  ui::Point o = form->hiddenPage.clientOrigin();
  post(ev::mouse(T::MouseDown, {o.x + 20, o.y + 45}));
  post(ev::mouse(T::MouseUp, {o.x + 20, o.y + 45}));
  pump();
  EXPECT_EQ(focusedName(), "BtnB");
}

// Enabling the button and the page adds two stops, at tab orders 4 and 7, making eight. Eight
// presses therefore end on the starting button, and the invisible edit and the button without a
// tab stop remain skipped.
TEST_F(TabOrder, ControlsThatBecomeStopsJoinTheWalk) {
  show();
  form->btnDisabled.SetEnabled(true);
  form->disabledPage.SetEnabled(true);
  form->btnB.SetFocus();
  EXPECT_EQ(walk(8, false), "BtnA Cell1 Cell2 EditX EditY BtnDisabled EditInDisabledPage BtnB");
}

// ======================= Buttons =======================

class ButtonForm : public ui::TForm {
 public:
  ButtonForm() : TForm("ButtonForm") {
    SetClientSize(400, 120);
    place(edit, {10, 10, 100, 33}, 0);
    button.SetBounds(10, 60, 100, 28);
    button.SetCaption("кнопка");
    button.SetTabOrder(1);
    speed.SetBounds(130, 60, 100, 28);
    speed.SetCaption("шаг");
    speedOff.SetBounds(250, 60, 100, 28);
    speedOff.SetCaption("выкл");
    speedOff.SetEnabled(false);
    for (ui::TControl* c : std::initializer_list<ui::TControl*>{&button, &speed, &speedOff})
      c->OnClick = [this](ui::TObject* s) { clicks += static_cast<ui::TControl*>(s)->Name() + " "; };
  }
  ui::TEdit edit{this, "Edit1"};
  ui::TButton button{this, "Button1"};
  ui::TSpeedButton speed{this, "Speed1"};
  ui::TSpeedButton speedOff{this, "SpeedOff"};
  std::string clicks;
};

// A point of the form's ground, away from every control.
constexpr ui::Point kGround{390, 110};

// Positions are given as inside or outside, not as coordinates, so the same steps can be replayed
// on controls at different places. The defaults are button 1, the left one, and a single click;
// the table uses 3 for the right button.
struct MouseStep {
  Event::Type type;
  bool inside;
  int button = 1;
  int clicks = 1;
};

// `clicks` here is how many OnClick calls the whole sequence must cause, unlike the field of the
// same name in a step, which is the click count carried by the event.
struct MouseCase {
  const char* name;
  std::vector<MouseStep> steps;
  int clicks;
  friend void PrintTo(const MouseCase& c, std::ostream* os) { *os << c.name; }
};

class ButtonMouse : public Harness<ButtonForm>, public ::testing::WithParamInterface<MouseCase> {};

TEST_P(ButtonMouse, ClickRules) {
  show();
  // The push button and the speed button must obey the same rules, so each row runs on both. They
  // share one form, so the log is cleared and the events are pumped within each round.
  for (ui::TControl* target : std::initializer_list<ui::TControl*>{&form->button, &form->speed}) {
    SCOPED_TRACE(target->Name());
    form->clicks.clear();
    for (const MouseStep& s : GetParam().steps)
      post(ev::mouse(s.type, s.inside ? centreOf(*target) : kGround, s.button, s.clicks));
    pump();
    std::string expected;
    // The expected log is the name repeated once for each click: two clicks on the push button
    // give "Button1 Button1 ", with the trailing space the handler writes.
    for (int i = 0; i < GetParam().clicks; ++i) expected += target->Name() + " ";
    EXPECT_EQ(form->clicks, expected);
  }
}

// clang-format off
const MouseCase kMouse[] = {
    {"press_and_release_inside", {{T::MouseDown, true}, {T::MouseUp, true}}, 1},
    {"moving_inside_while_pressed", {{T::MouseDown, true}, {T::MouseMove, true}, {T::MouseUp, true}}, 1},
    {"leaving_and_releasing_outside", {{T::MouseDown, true}, {T::MouseMove, false}, {T::MouseUp, false}}, 0},
    {"leaving_and_coming_back",
     {{T::MouseDown, true}, {T::MouseMove, false}, {T::MouseMove, true}, {T::MouseUp, true}},
     1},
    {"pressed_outside_released_inside", {{T::MouseDown, false}, {T::MouseMove, true}, {T::MouseUp, true}}, 0},
    {"release_without_a_press", {{T::MouseUp, true}}, 0},
    {"right_button", {{T::MouseDown, true, 3}, {T::MouseUp, true, 3}}, 0},
    {"right_release_during_a_left_press",
     {{T::MouseDown, true}, {T::MouseUp, true, 3}, {T::MouseMove, false}, {T::MouseUp, false}},
     0},
    // The left press still owns the mouse after the right button's release: releasing the left
    // button outside ends it, so a stray release inside afterwards is no click.
    {"right_click_during_a_left_press_then_release_outside",
     {{T::MouseDown, true}, {T::MouseDown, true, 3}, {T::MouseUp, true, 3}, {T::MouseMove, false},
      {T::MouseUp, false}, {T::MouseUp, true}},
     0},
    {"double_click_clicks_twice",
     {{T::MouseDown, true}, {T::MouseUp, true}, {T::MouseDown, true, 1, 2}, {T::MouseUp, true, 1, 2}},
     2},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(, ButtonMouse, ::testing::ValuesIn(kMouse), CaseName());

class ButtonFocus : public Harness<ButtonForm> {};

// The press is pumped alone so the focus can be checked before the release. Releasing on the
// ground then shows that the focus stays although no click happened.
TEST_F(ButtonFocus, PushButtonTakesTheFocusWhenPressed) {
  show();
  ASSERT_EQ(form->ActiveControl(), &form->edit);
  post(ev::mouse(T::MouseDown, centreOf(form->button)));
  pump();
  EXPECT_EQ(form->ActiveControl(), &form->button) << "already on the press";
  post(ev::mouse(T::MouseMove, kGround));
  post(ev::mouse(T::MouseUp, kGround));
  pump();
  EXPECT_EQ(form->ActiveControl(), &form->button);
  EXPECT_EQ(form->clicks, "");
}

TEST_F(ButtonFocus, SpeedButtonIsNoTabStop) {
  show();
  std::vector<ui::TWinControl*> list = form->tabOrderList();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0], &form->edit);
  EXPECT_EQ(list[1], &form->button);
}

// Focus is set afresh for every row, so the rows do not depend on one another. The rows on the
// edit show that Space and Enter do not reach a button that lacks the focus.
TEST_F(ButtonFocus, SpaceAndEnterClickTheFocusedPushButtonOnly) {
  show();
  struct {
    const char* name;
    bool onButton;
    Event key;
    const char* clicks;
  } cases[] = {
      {"space", true, ev::key(Key::Space), "Button1 "},
      {"enter", true, ev::key(Key::Enter), "Button1 "},
      {"letter", true, ev::key(Key::Letter, 0, 'A'), ""},
      {"escape", true, ev::key(Key::Escape), ""},
      {"space_in_the_edit", false, ev::key(Key::Space), ""},
      {"enter_in_the_edit", false, ev::key(Key::Enter), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    form->clicks.clear();
    if (c.onButton)
      form->button.SetFocus();
    else
      form->edit.SetFocus();
    post(c.key);
    pump();
    EXPECT_EQ(form->clicks, c.clicks);
  }
}

class ButtonDisabled : public Harness<ButtonForm> {};

TEST_F(ButtonDisabled, DisabledSpeedButtonIgnoresClicksAndKeepsTheFocus) {
  show();
  click(form->speedOff);
  pump();
  EXPECT_EQ(form->clicks, "");
  EXPECT_EQ(form->ActiveControl(), &form->edit);
  // The same click works once the control is enabled, so the empty log above was due to the
  // disabled state and not to a missed position or a missing handler.
  form->speedOff.SetEnabled(true);
  click(form->speedOff);
  pump();
  EXPECT_EQ(form->clicks, "SpeedOff ");
}

// Enabling and disabling are queued as invoked functions so that they fall between the mouse
// events; direct calls would run before any of the queue. The second release, made after the
// control is enabled again, shows that the earlier press has been dropped and not just suspended.
TEST_F(ButtonDisabled, DisabledWhilePressedDoesNotClick) {
  show();
  post(ev::mouse(T::MouseDown, centreOf(form->speed)));
  post(ev::invoke([this] { form->speed.SetEnabled(false); }));
  post(ev::mouse(T::MouseUp, centreOf(form->speed)));
  post(ev::invoke([this] { form->speed.SetEnabled(true); }));
  post(ev::mouse(T::MouseUp, centreOf(form->speed)));
  pump();
  EXPECT_EQ(form->clicks, "");
}

TEST_F(ButtonDisabled, DisabledCaptionIsGreyed) {
  show();
  ui::Point o = form->speedOff.clientOrigin();
  int grey = 0, black = 0;
  for (int y = 0; y < form->speedOff.Height(); ++y)
    for (int x = 0; x < form->speedOff.Width(); ++x) {
      // The mask keeps the 24 colour bits, so the top byte of the frame's pixel does not spoil the
      // comparison with the theme colours.
      std::uint32_t p = backend.framePixel(o.x + x, o.y + y) & 0xFFFFFF;
      grey += p == ui::theme::kDisabledText;
      black += p == ui::clBlack;
    }
  // Only pixels of exactly the disabled text colour are counted, so the limit is a low one that
  // proves text was drawn rather than a precise glyph area.
  EXPECT_GT(grey, 20);
  EXPECT_EQ(black, 0);
}

// ======================= Nested message handling =======================

// "step" runs six paced passes, each handling pending messages and then sleeping 50 ms, the
// way the bench's measurement steps do; "other" only notes its click.
class PacedForm : public ui::TForm {
 public:
  PacedForm() : TForm("PacedForm") {
    SetClientSize(300, 200);
    step.SetBounds(10, 10, 100, 28);
    other.SetBounds(150, 10, 100, 28);
    panel.SetBounds(10, 60, 200, 100);
    // The handler calls ProcessMessages from inside a click, so other handlers can run, and write
    // to the same log, between two of its passes. It goes on through all six passes even after a
    // close, as nothing in the loop breaks on Terminated.
    step.OnClick = [this](ui::TObject*) {
      note("step-begin");
      for (int i = 0; i < 6; ++i) {
        // The pass is noted before Close is called, so a close made in pass 2 is first marked
        // "(closing)" in pass 3.
        note("pass" + std::to_string(i) + (ui::Application->Terminated() ? "(closing)" : ""));
        if (closeInPass == i) Close();
        panel.SetColor(i % 2 ? ui::clGreen : ui::clRed);
        ui::Application->ProcessMessages();
        ui::Application->Sleep(50);
      }
      note("step-end");
    };
    other.OnClick = [this](ui::TObject*) { note("other"); };
    OnDestroy = [this](ui::TObject*) { note("destroy"); };
  }
  void note(const std::string& s) { log += (log.empty() ? "" : " ") + s; }

  ui::TSpeedButton step{this, "step"};
  ui::TSpeedButton other{this, "other"};
  ui::TGroupBox panel{this, "panel"};
  // The default of -1 matches no pass, so the step closes the form only in a test that sets this.
  int closeInPass = -1;
  std::string log;
};

class Messages : public Harness<PacedForm> {
 protected:
  // Times are absolute back end milliseconds. Press and release share one time and depend on being
  // handled in the order they were posted.
  void clickAt(std::uint64_t at, const ui::TControl& c) {
    backend.post(at, ev::mouse(T::MouseDown, centreOf(c)));
    backend.post(at, ev::mouse(T::MouseUp, centreOf(c)));
  }
  void closeAt(std::uint64_t at) { backend.post(at, ev::close()); }
};

// The step starts at 10, so its passes begin at 10, 60, 110 and so on. The click at 70 falls into
// the sleep of pass 1 and waits until pass 2 pumps at 110, which puts "other" right after "pass2".
// The step is over at 310, well before the close at 1000.
TEST_F(Messages, AClickInsideAPauseRunsToItsEndBeforeThePassGoesOn) {
  clickAt(10, form->step);
  clickAt(70, form->other);
  closeAt(1000);
  app.Run();
  EXPECT_EQ(form->log, "step-begin pass0 pass1 pass2 other pass3 pass4 pass5 step-end destroy");
}

TEST_F(Messages, CloseInsideAHandlerEndsRunOnlyAfterTheHandlerReturns) {
  struct {
    const char* name;
    bool closeBox;
  } cases[] = {{"close_box", true}, {"program_close", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case gets its own back end and application, since Run ends with the form destroyed.
    // The step's handler works through ui::Application, so that must refer to this inner
    // application and not to the fixture's for the expected log and clock to come out.
    platform::HeadlessBackend be;
    ui::TApplication a(be);
    PacedForm* f = nullptr;
    a.CreateForm(f);
    be.post(10, ev::mouse(T::MouseDown, centreOf(f->step)));
    be.post(10, ev::mouse(T::MouseUp, centreOf(f->step)));
    if (c.closeBox) {
      be.post(80, ev::close());  // handled in the pause of pass 2
    } else {
      f->closeInPass = 2;
    }
    // This click lies far beyond the end of the step. Its press and release are the two events
    // that must still be pending after Run.
    be.post(5000, ev::mouse(T::MouseDown, centreOf(f->other)));
    be.post(5000, ev::mouse(T::MouseUp, centreOf(f->other)));
    a.Run();
    EXPECT_EQ(f->log,
              "step-begin pass0 pass1 pass2 pass3(closing) pass4(closing) pass5(closing) step-end destroy");
    EXPECT_TRUE(a.Terminated());
    EXPECT_FALSE(be.windowShown());
    EXPECT_EQ(be.pendingScriptEvents(), 2u) << "nothing is handled once the loop has ended";
    // The click at 10 plus six pauses of 50 ms makes 310. A close that cut the pauses short would
    // give a smaller number.
    EXPECT_EQ(be.ticksMs(), 310u) << "every pause of the step was slept";
  }
}

TEST_F(Messages, ProcessMessagesRepaintsBeforeItReturns) {
  std::vector<std::uint32_t> seen;
  // The hook runs at each of the step's sleeps, directly after ProcessMessages. The colour set
  // just before that call must then already be in the frame: red in even passes, green in odd
  // ones.
  backend.onSleep = [&](int) {
    ui::Point c = centreOf(form->panel);
    seen.push_back(backend.framePixel(c.x, c.y) & 0xFFFFFF);
  };
  clickAt(10, form->step);
  closeAt(1000);
  app.Run();
  EXPECT_EQ(seen, (std::vector<std::uint32_t>{ui::clRed, ui::clGreen, ui::clRed, ui::clGreen, ui::clRed,
                                              ui::clGreen}));
}

TEST_F(Messages, ProcessMessagesHandlesWhatIsDueAndReturns) {
  show();
  // The first event is due at the present moment and the second 100 ms later. The pump must take
  // the one and leave the other without waiting for it; sleeping exactly 100 ms then makes the
  // second due.
  backend.post(backend.ticksMs(), ev::invoke([this] { form->note("now"); }));
  backend.post(backend.ticksMs() + 100, ev::invoke([this] { form->note("later"); }));
  pump();
  EXPECT_EQ(form->log, "now");
  app.Sleep(100);
  pump();
  EXPECT_EQ(form->log, "now later");
}

// No close is posted, so Run returns because no events are left. The form is still destroyed, yet
// Terminated stays false, which tells this ending from a real close.
TEST_F(Messages, RunEndsWhenTheScriptRunsOut) {
  clickAt(10, form->other);
  app.Run();
  EXPECT_EQ(form->log, "other destroy");
  EXPECT_FALSE(app.Terminated());
}

// ======================= Timers =======================

class Timers : public Harness<PacedForm> {
 protected:
  Timers() { show(); }
};

// The tick is due at 100 and the sleep passes it by 400 ms, yet the callback waits for the pump.
// The further sleep and pumps show that a timer which is not started again stays silent.
TEST_F(Timers, OneShotTickAfterALongSleepIsHandledOnceAtTheNextPump) {
  int ticks = 0;
  int id = app.createTimer([&] { ++ticks; });
  app.startTimer(id, 100);
  app.Sleep(500);
  EXPECT_EQ(ticks, 0) << "nothing runs while the thread sleeps";
  pump();
  EXPECT_EQ(ticks, 1);
  pump();
  app.Sleep(500);
  pump();
  EXPECT_EQ(ticks, 1) << "one-shot";
}

TEST_F(Timers, ReArmedTimerDoesNotCatchUpAfterALongSleep) {
  int ticks = 0;
  int id = 0;
  // The callback restarts its own timer, so `id` is declared beforehand and captured by reference;
  // it holds the real id by the time the tick runs.
  id = app.createTimer([&] {
    ++ticks;
    app.startTimer(id, 100);
  });
  app.startTimer(id, 100);
  app.Sleep(500);
  pump();
  EXPECT_EQ(ticks, 1);
  // Counted from the first start, the tick is handled at 500 and sets the next due time to 600. At
  // 599 there must be no tick, and at 600 the second.
  app.Sleep(99);
  pump();
  EXPECT_EQ(ticks, 1) << "re-armed from the tick, not from the missed due times";
  app.Sleep(1);
  pump();
  EXPECT_EQ(ticks, 2);
}

TEST_F(Timers, TicksComeOnlyWhenMessagesAreHandled) {
  // A 20 ms animation clock under a step that pauses 50 ms six times: at most one tick in each
  // pause (none in the first, the clock not yet due), and one when the outer pump goes on.
  startNotingClock(20);
  click(form->step);
  pump();
  EXPECT_EQ(tickTimes, (std::vector<std::uint64_t>{50, 100, 150, 200, 250, 300}));
}

// The two timers are shared by all rows. In the second row both are overdue at 400 and one pump
// runs them by due time, not by the order they were started. In the third, the restart at 80 moves
// the due time from 100 to 180, and the pump comes at 160.
TEST_F(Timers, StopAndRestart) {
  std::string order;
  int a = app.createTimer([&] { order += "a"; });
  int b = app.createTimer([&] { order += "b"; });
  struct {
    const char* name;
    std::function<void()> arrange;
    int sleepMs;
    const char* order;
  } cases[] = {
      {"stopped_before_due",
       [&] {
         app.startTimer(a, 100);
         app.stopTimer(a);
       },
       200, ""},
      {"earliest_due_first",
       [&] {
         app.startTimer(a, 300);
         app.startTimer(b, 100);
       },
       400, "ba"},
      {"restart_moves_the_due_time",
       [&] {
         app.startTimer(a, 100);
         app.Sleep(80);
         app.startTimer(a, 100);
       },
       80, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    order.clear();
    c.arrange();
    app.Sleep(c.sleepMs);
    pump();
    EXPECT_EQ(order, c.order);
    // Timers still running would leak into the next row: the last one, for instance, ends with
    // timer a armed and 20 ms to go.
    app.stopTimer(a);
    app.stopTimer(b);
  }
}

// Both timers are overdue when the single pump at 300 begins, and a, due first, acts on b before b
// has run. A list of due timers fixed at the start of the pump would wrongly run b as well.
TEST_F(Timers, ATickStoppedOrRestartedByAnEarlierTickOfThePassWaits) {
  std::string order;
  int a = 0, b = 0;
  for (bool restart : {false, true}) {
    SCOPED_TRACE(restart ? "restarted" : "stopped");
    order.clear();
    // This callback uses b, which is created only afterwards. Capturing it by reference lets the
    // tick read the id assigned later rather than the value b had here.
    a = app.createTimer([&, restart] {
      order += "a";
      if (restart)
        app.startTimer(b, 100);
      else
        app.stopTimer(b);
    });
    b = app.createTimer([&] { order += "b"; });
    app.startTimer(a, 100);
    app.startTimer(b, 200);
    app.Sleep(300);
    pump();
    EXPECT_EQ(order, "a");
    // A restart during the tick at 300 makes b due at 400, which this sleep just reaches. A
    // stopped b stays silent.
    app.Sleep(100);
    pump();
    EXPECT_EQ(order, restart ? "ab" : "a");
    app.destroyTimer(a);
    app.destroyTimer(b);
  }
}

TEST_F(Timers, TheIdleLoopWakesAtTheEarliestDeadlineOnly) {
  // The loop waits for input no longer than the first deadline; the last scripted event closes.
  std::vector<std::uint64_t> at;
  int early = app.createTimer([&] { at.push_back(backend.ticksMs()); });
  int late = app.createTimer([&] { at.push_back(backend.ticksMs()); });
  // The later timer is started first, so nextDeadline has to pick the smallest due time and not
  // the first one started.
  app.startTimer(late, 700);
  app.startTimer(early, 300);
  EXPECT_EQ(app.nextDeadline(), backend.ticksMs() + 300);
  const std::uint64_t t0 = backend.ticksMs();
  backend.post(t0 + 1000, ev::invoke([this] { form->Close(); }));
  app.Run();
  // The recorded times equal the due times exactly, so the loop neither overslept nor ran a tick
  // early. Both timers fire once and are not restarted, which leaves no deadline at the end.
  EXPECT_EQ(at, (std::vector<std::uint64_t>{t0 + 300, t0 + 700}));
  EXPECT_EQ(app.nextDeadline(), platform::kNoDeadline);
}

// A delay of 0 makes the timer due again at once, inside the very pump that is running its tick.
// Each pump must still give one tick, or a timer like this would keep ProcessMessages from
// returning.
TEST_F(Timers, TickReArmedWithoutDelayWaitsForTheNextPump) {
  int ticks = 0;
  int id = 0;
  id = app.createTimer([&] {
    if (++ticks < 1000) app.startTimer(id, 0);  // a bound, so a fault fails instead of hanging
  });
  app.startTimer(id, 0);
  pump();
  EXPECT_EQ(ticks, 1);
  pump();
  EXPECT_EQ(ticks, 2);
}

// A 20 ms clock re-armed from its tick, under a pointer that moves every millisecond for 2 s
// without a pause: it ticks on time all through, in the idle loop as in a handler's pause.
struct FloodCase {
  const char* name;
  std::function<void(ui::TApplication&)> pump;
  friend void PrintTo(const FloodCase& c, std::ostream* os) { *os << c.name; }
};

class TimersUnderAFlood : public Harness<PacedForm, support::FloodBackend>,
                          public ::testing::WithParamInterface<FloodCase> {
 protected:
  TimersUnderAFlood() { show(); }
};

TEST_P(TimersUnderAFlood, DueTicksRunOnEveryPassOfThePump) {
  const std::uint64_t t0 = backend.ticksMs();
  startNotingClock(20);
  backend.flood(2000, centreOf(form->panel));
  GetParam().pump(app);
  std::vector<std::uint64_t> onTime;
  for (std::uint64_t t = t0 + 20; t <= t0 + 2000; t += 20) onTime.push_back(t);
  EXPECT_EQ(tickTimes, onTime);
  EXPECT_EQ(backend.motions, 2000) << "every motion was handled too";
}

const FloodCase kFloods[] = {{"idle_loop", [](ui::TApplication& a) { a.Run(); }},
                             {"pause", [](ui::TApplication& a) { a.ProcessMessages(); }}};
INSTANTIATE_TEST_SUITE_P(, TimersUnderAFlood, ::testing::ValuesIn(kFloods), CaseName());

// ======================= Controls that go away =======================

// A control may be destroyed while the form holds it as hovered, focused or capturing the
// mouse: the form forgets it, and what comes next reaches nothing that is gone.
class Forgetting : public Harness<PacedForm> {
 protected:
  Forgetting() { show(); }
};

TEST_F(Forgetting, AControlDestroyedWhileHeldIsForgotten) {
  // `hold` brings the form to refer to the control in one particular way, and `held` confirms that
  // it does, so a row cannot pass merely because the form never held the control.
  struct Case {
    const char* name;
    std::function<void(ui::TControl&)> hold;
    std::function<bool(ui::TControl&)> held;
  };
  // Events go through handleEvent so that their effect is there as soon as the call returns. The
  // cast in the focus row is valid because the control passed in is a TButton, which is a
  // TWinControl.
  const Case cases[] = {
      {"hovered", [&](ui::TControl& c) { form->handleEvent(ev::mouse(T::MouseMove, centreOf(c))); },
       [&](ui::TControl& c) { return form->hoverControl() == &c; }},
      {"capturing", [&](ui::TControl& c) { form->handleEvent(ev::mouse(T::MouseDown, centreOf(c))); },
       [&](ui::TControl& c) { return form->captureControl() == &c; }},
      {"focused", [&](ui::TControl& c) { static_cast<ui::TWinControl&>(c).SetFocus(); },
       [&](ui::TControl& c) { return form->ActiveControl() == &c; }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    auto doomed = std::make_unique<ui::TButton>(form, "doomed");
    // The button sits below the panel, which ends at y 160, and inside the form's height of 200,
    // so the mouse events at its centre meet no other control.
    doomed->SetBounds(10, 170, 100, 28);
    const ui::Point where = centreOf(*doomed);
    k.hold(*doomed);
    ASSERT_TRUE(k.held(*doomed));
    // The address and the position are saved before the control is destroyed. The address is only
    // compared afterwards and must not be dereferenced.
    const void* gone = doomed.get();
    doomed.reset();
    EXPECT_NE(form->hoverControl(), gone);
    EXPECT_NE(form->captureControl(), gone);
    EXPECT_NE(form->ActiveControl(), gone);
    // What would have gone to it: moves, the release, a key, a leave.
    form->handleEvent(ev::mouse(T::MouseMove, {where.x + 1, where.y}));
    // This release has lost its press along with the control, and the keys that follow have lost
    // their target. The form must take them all without touching the destroyed button.
    form->handleEvent(ev::mouse(T::MouseUp, where));
    form->handleEvent(ev::key(Key::Space));
    form->handleEvent(ev::text("a"));
    form->handleEvent(ev::mouse(T::MouseLeave, where));
    pump();
    // The form still works: a click on another control is a click.
    form->log.clear();
    // The log was cleared just before, so it must hold this click alone. A capture left over from
    // the destroyed button would keep the press from reaching this control.
    click(form->other);
    pump();
    EXPECT_EQ(form->log, "other");
  }
}

}  // namespace
