// SPDX-License-Identifier: GPL-3.0-or-later
// The single-line edit box on the headless back end: what typing, keys, the mouse and the
// clipboard do to its text and selection, the length limit, and how it looks.

#include "ui/edit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "platform/headless/events.h"
#include "platform/headless/headless_backend.h"
#include "support/cases.h"
#include "ui/application.h"
#include "ui/button.h"
#include "ui/text_layout.h"
#include "ui/theme.h"

namespace {

using platform::Event;
using platform::Key;
using platform::ModCtrl;
using platform::ModShift;
namespace ev = platform::events;

// Two results cells as the bench declares them, a wide box without a limit, and a button.
class CellForm : public ui::TForm {
 public:
  CellForm() : TForm("CellForm") {
    SetClientSize(360, 130);
    // The two cells share the limit of five letters that the length, focus and huge-paste tests
    // count on. The wide box gets no limit here, so tests that need long text use it or first set
    // a cell's limit to 0.
    for (ui::TEdit* e : {&cell, &other}) {
      e->SetCtl3D(false);
      e->SetMaxLength(5);
    }
    cell.SetBounds(24, 20, 97, 33);
    other.SetBounds(150, 20, 97, 33);
    wide.SetBounds(24, 70, 200, 33);
    wide.SetCtl3D(false);
    button.SetBounds(250, 72, 90, 28);
    button.SetCaption("ok");
    // The tests lean on this order: the first cell has the focus once the form is shown, one Tab
    // goes to the other cell, and a second Tab leaves that cell for the wide box.
    cell.SetTabOrder(0);
    other.SetTabOrder(1);
    wide.SetTabOrder(2);
    button.SetTabOrder(3);
  }
  // The controls are members with initialisers, so they exist by the time the constructor body
  // sets their bounds. Each is given the form as its owner.
  ui::TEdit cell{this, "Edit_p"};
  ui::TEdit other{this, "Edit_h"};
  ui::TEdit wide{this, "Edit_wide"};
  ui::TButton button{this, "Button1"};
};

class EditFixture : public ::testing::Test {
 protected:
  // Shows the form and handles what that queued before the test body runs, so a test starts with
  // the first cell focused and no start-up messages mixed in with its own.
  EditFixture() {
    app.CreateForm(form);
    form->showFirstTime();
    app.ProcessMessages();
  }

  // Only queues the event. A test sees its effect after pump(), while a direct call such as
  // SetText or SetFocus acts at once and so overtakes anything still waiting in the queue.
  void post(Event e) { backend.postNow(std::move(e)); }
  void typeText(const std::string& utf8) { post(ev::text(utf8)); }
  // The letter counts only together with Key::Letter, as in Ctrl+V, which is Key::Letter, ModCtrl
  // and 'V'. Characters to be inserted go through typeText instead.
  void press(Key k, unsigned mods = 0, char letter = 0) { post(ev::key(k, mods, letter)); }
  // Takes x and y relative to the control and adds its client origin, because the event carries
  // window coordinates. Points outside the control are allowed: the drag tests pass -40 and the
  // width plus 40.
  void mouse(Event::Type t, const ui::TControl& c, int x, int y, int clicks = 1, unsigned mods = 0) {
    const ui::Point o = c.clientOrigin();
    post(ev::mouse(t, {o.x + x, o.y + y}, 1, clicks, mods));
  }
  // Press and release carry the same click count. A double click is therefore written as two
  // calls, the first with the count 1 and the second with 2.
  void click(const ui::TControl& c, int x, int y, int clicks = 1, unsigned mods = 0) {
    mouse(Event::Type::MouseDown, c, x, y, clicks, mods);
    mouse(Event::Type::MouseUp, c, x, y, clicks, mods);
  }
  void pump() { app.ProcessMessages(); }

  // Client x of the boundary after `prefix` in a box whose text starts at the left margin.
  static int xAfter(const ui::TEdit& e, const std::string& prefix) {
    // The 3 is the left text margin in pixels, so an empty prefix gives 3, the column where the
    // caret tests expect the caret of an empty box. The result does not hold once the text has
    // scrolled.
    return 3 + static_cast<int>(std::lround(ui::textWidth(e.Font(), prefix)));
  }

  // The order of these members matters: the application holds on to the back end it is given, so
  // the back end must be built before it and destroyed after it.
  platform::HeadlessBackend backend;
  ui::TApplication app{backend};
  CellForm* form = nullptr;
};

// --- Scripted cases: every step is a message, all handled in one pump ---

struct Step {
  enum class Kind { Text, Key, ProgramSets, ClipboardHolds } kind;
  std::string text;
  Key key = Key::NoKey;
  unsigned mods = 0;
  char letter = 0;
};

Step typed(std::string s) { return {Step::Kind::Text, std::move(s)}; }
Step key(Key k, unsigned mods = 0) { return {Step::Kind::Key, {}, k, mods}; }
// The letter is a capital, and the step is sent as a key and not as text, so the box has to
// recognise the shortcut by its modifier.
Step ctrl(char letter) { return {Step::Kind::Key, {}, Key::Letter, ModCtrl, letter}; }
Step programSets(std::string s) { return {Step::Kind::ProgramSets, std::move(s)}; }
Step clipboardHolds(std::string s) { return {Step::Kind::ClipboardHolds, std::move(s)}; }

// One row of a table: the limit, the steps played into the first cell, and the state the cell must
// be in afterwards.
struct ScriptCase {
  const char* name;
  // Zero means no limit. A typed character is taken if the result fits: with limit 5, "ошибка"
  // with one letter selected would stay at 6 and refuses, with two selected it comes to 5 and
  // accepts. A paste is cut to the room left: "abcde" with two letters selected has room for 2, so
  // "xyz" goes in as "xy" and gives "axyde".
  int maxLength;
  std::vector<Step> steps;
  std::string text;
  // Position and length count letters, not bytes: "жук" after one Backspace leaves the caret at 2,
  // though the text then takes 4 bytes. The start is the lower end of the selection whichever way
  // it was made, and with length 0 it is the caret.
  int selStart;
  int selLength;
  // Left empty, the clipboard is not checked. It comes last and has a default so that rows which
  // do not care about it can leave it out.
  std::optional<std::string> clipboard = std::nullopt;
};

// Plays a row's steps as queued messages and compares the result. The three suites below share it
// and differ in nothing but their tables.
class EditScript : public EditFixture, public ::testing::WithParamInterface<ScriptCase> {
 protected:
  void play(ui::TEdit& target, const std::vector<Step>& steps) {
    for (const Step& s : steps) {
      switch (s.kind) {
        case Step::Kind::Text:
          typeText(s.text);
          break;
        case Step::Kind::Key:
          press(s.key, s.mods, s.letter);
          break;
        case Step::Kind::ProgramSets:
          // Posted, not called directly, so that it takes its turn among the keys. With "abc"
          // typed and then "xyz" set, a direct call would set "xyz" first, and the waiting "abc"
          // would go in at the start and give "abcxyz".
          post(ev::invoke([&target, t = s.text] { target.SetText(t); }));
          break;
        case Step::Kind::ClipboardHolds:
          // Queued for the same reason: set directly, the clipboard would already hold this text
          // while the earlier steps were being handled.
          post(ev::invoke([this, t = s.text] { backend.setClipboardText(t); }));
          break;
      }
    }
    // The single pump comes after the last step, so the whole script is waiting in the queue at
    // once and its result depends on the messages being handled in order.
    pump();
  }

  void check() {
    const ScriptCase& c = GetParam();
    ui::TEdit& e = form->cell;
    // Replaces the 5 that the form set. It is done before any step is queued, so the row's limit
    // holds from the first key on.
    e.SetMaxLength(c.maxLength);
    // Keys go to the focused control. If that were another one, the comparisons below would fail
    // for a reason that has nothing to do with the row, so the check stops here.
    ASSERT_EQ(form->ActiveControl(), &e);
    play(e, c.steps);
    EXPECT_EQ(e.Text(), c.text);
    EXPECT_EQ(e.SelStart(), c.selStart);
    EXPECT_EQ(e.SelLength(), c.selLength);
    if (c.clipboard) {
      EXPECT_EQ(backend.clipboardText(), *c.clipboard);
    }
  }
};

// GoogleTest finds this by the argument's type and prints the row's name in place of a dump of its
// bytes.
void PrintTo(const ScriptCase& c, std::ostream* os) { *os << c.name; }

// GoogleTest ties a suite to its fixture class, so each table needs a class of its own, even an
// empty one, to run under its own name.
class EditTyping : public EditScript {};
class EditMaxLength : public EditScript {};
class EditClipboard : public EditScript {};

TEST_P(EditTyping, Script) { check(); }
TEST_P(EditMaxLength, Script) { check(); }
TEST_P(EditClipboard, Script) { check(); }

// clang-format off
const ScriptCase kTyping[] = {
    {"letters_go_in_at_the_caret", 0, {typed("abc")}, "abc", 3, 0},
    {"left_moves_the_insertion_point", 0,
     {typed("abc"), key(Key::Left), key(Key::Left), typed("X")},
     "aXbc", 2, 0},
    {"home_then_type", 0, {typed("abc"), key(Key::Home), typed("X")}, "Xabc", 1, 0},
    {"end_after_home", 0, {typed("abc"), key(Key::Home), key(Key::End), typed("X")}, "abcX", 4, 0},
    {"left_stops_at_the_start", 0, {typed("ab"), key(Key::Home), key(Key::Left), typed("X")}, "Xab", 1, 0},
    {"right_stops_at_the_end", 0, {typed("ab"), key(Key::Right), typed("X")}, "abX", 3, 0},
    {"backspace_removes_the_character_before", 0,
     {typed("abc"), key(Key::Left), key(Key::Backspace)},
     "ac", 1, 0},
    {"backspace_at_the_start_does_nothing", 0,
     {typed("abc"), key(Key::Home), key(Key::Backspace)},
     "abc", 0, 0},
    {"delete_removes_the_character_after", 0, {typed("abc"), key(Key::Home), key(Key::Delete)}, "bc", 0, 0},
    {"delete_at_the_end_does_nothing", 0, {typed("abc"), key(Key::Delete)}, "abc", 3, 0},
    {"shift_left_selects", 0,
     {typed("abc"), key(Key::Left, ModShift), key(Key::Left, ModShift)},
     "abc", 1, 2},
    {"shift_right_selects", 0, {typed("abc"), key(Key::Home), key(Key::Right, ModShift)}, "abc", 0, 1},
    {"shift_end_selects_to_the_end", 0,
     {typed("abcd"), key(Key::Home), key(Key::Right), key(Key::End, ModShift)},
     "abcd", 1, 3},
    {"shift_home_then_backspace_empties", 0,
     {typed("abc"), key(Key::Home, ModShift), key(Key::Backspace)},
     "", 0, 0},
    {"typing_replaces_the_selection", 0,
     {typed("abc"), key(Key::Left, ModShift), key(Key::Left, ModShift), typed("X")},
     "aX", 2, 0},
    {"delete_removes_the_selection", 0,
     {typed("abcd"), key(Key::Home), key(Key::Right, ModShift), key(Key::Right, ModShift), key(Key::Delete)},
     "cd", 0, 0},
    {"backspace_removes_the_selection_only", 0,
     {typed("abcd"), key(Key::Left), key(Key::Left, ModShift), key(Key::Backspace)},
     "abd", 2, 0},
    {"left_collapses_a_selection_to_its_start", 0,
     {typed("abc"), ctrl('A'), key(Key::Left), typed("X")},
     "Xabc", 1, 0},
    {"right_collapses_a_selection_to_its_end", 0,
     {typed("abc"), key(Key::Home), key(Key::Right, ModShift), key(Key::Right, ModShift), key(Key::Right)},
     "abc", 2, 0},
    {"shift_left_after_shift_right_shrinks", 0,
     {typed("abc"), key(Key::Home), key(Key::Right, ModShift), key(Key::Right, ModShift),
      key(Key::Left, ModShift)},
     "abc", 0, 1},
    {"ctrl_a_selects_all", 0, {typed("abc"), key(Key::Home), ctrl('A')}, "abc", 0, 3},
    {"ctrl_a_then_type_replaces_all", 0, {typed("abc"), ctrl('A'), typed("X")}, "X", 1, 0},
    {"cyrillic_backspace_removes_a_whole_letter", 0, {typed("жук"), key(Key::Backspace)}, "жу", 2, 0},
    {"cyrillic_positions_count_letters", 0,
     {typed("ошибка"), key(Key::Left), key(Key::Left, ModShift)},
     "ошибка", 4, 1},
    {"cyrillic_insert_in_the_middle", 0,
     {typed("ошка"), key(Key::Left), key(Key::Left), typed("иб")},
     "ошибка", 4, 0},
    {"escape_and_enter_insert_nothing", 0, {typed("ab"), key(Key::Escape), key(Key::Enter)}, "ab", 2, 0},
    {"other_ctrl_letters_insert_nothing", 0, {typed("ab"), ctrl('B'), ctrl('Z'), ctrl('Q')}, "ab", 2, 0},
    {"ctrl_h_is_backspace", 0, {typed("ab"), ctrl('H')}, "a", 1, 0},
    {"tab_in_typed_text_is_dropped", 0, {typed("a\tb")}, "ab", 2, 0},
    {"program_text_puts_the_caret_at_the_start", 0, {typed("abc"), programSets("xyz")}, "xyz", 0, 0},
    {"program_text_drops_the_selection", 0,
     {typed("abc"), ctrl('A'), programSets("xyz"), typed("1")},
     "1xyz", 1, 0},
    {"ctrl_right_jumps_to_the_next_word", 0,
     {typed("1,8 и 0,05"), key(Key::Home), key(Key::Right, ModCtrl)},
     "1,8 и 0,05", 4, 0},
    {"ctrl_left_jumps_to_the_word_start", 0, {typed("ab cd"), key(Key::Left, ModCtrl)}, "ab cd", 3, 0},
    {"ctrl_shift_left_selects_a_word", 0,
     {typed("ab cd"), key(Key::Left, ModCtrl | ModShift)},
     "ab cd", 3, 2},
    {"no_limit_when_zero", 0, {typed("1234567890")}, "1234567890", 10, 0},
};
// clang-format on
INSTANTIATE_TEST_SUITE_P(, EditTyping, ::testing::ValuesIn(kTyping), CaseName());

// clang-format off
const ScriptCase kMaxLength[] = {
    {"sixth_typed_character_is_refused", 5, {typed("123456")}, "12345", 5, 0},
    {"limit_counts_letters_not_bytes", 5, {typed("абвгде")}, "абвгд", 5, 0},
    {"full_cell_takes_a_character_over_a_selection", 5,
     {typed("12345"), key(Key::Left, ModShift), typed("9")},
     "12349", 5, 0},
    {"full_cell_in_the_middle_refuses", 5, {typed("12345"), key(Key::Home), typed("9")}, "12345", 0, 0},
    {"program_text_is_not_cut", 5, {programSets("ошибка")}, "ошибка", 0, 0},
    {"over_long_text_refuses_a_typed_digit", 5,
     {programSets("ошибка"), key(Key::End), typed("1")},
     "ошибка", 6, 0},
    {"over_long_text_refuses_when_the_selection_is_too_short", 5,
     {programSets("ошибка"), key(Key::End), key(Key::Left, ModShift), typed("1")},
     "ошибка", 5, 1},
    {"over_long_text_takes_a_digit_when_the_result_fits", 5,
     {programSets("ошибка"), key(Key::End), key(Key::Left, ModShift), key(Key::Left, ModShift), typed("1")},
     "ошиб1", 5, 0},
    {"cut_to_four_then_typing_works_up_to_five", 5,
     {programSets("ошибка"), key(Key::End), key(Key::Backspace), key(Key::Backspace), typed("12")},
     "ошиб1", 5, 0},
    {"delete_works_on_over_long_text", 5, {programSets("ошибка"), key(Key::Delete)}, "шибка", 0, 0},
    {"select_all_then_type_replaces_the_mark", 5,
     {programSets("ошибка"), ctrl('A'), typed("26")},
     "26", 2, 0},
    {"paste_is_cut_to_what_fits", 5, {clipboardHolds("123456789"), ctrl('V')}, "12345", 5, 0},
    {"paste_after_text_gets_the_room_left", 5,
     {typed("ab"), clipboardHolds("123456789"), ctrl('V')},
     "ab123", 5, 0},
    {"paste_over_a_selection_counts_the_selection_as_room", 5,
     {typed("abcde"), key(Key::Home), key(Key::Right), key(Key::Right, ModShift), key(Key::Right, ModShift),
      clipboardHolds("xyz"), ctrl('V')},
     "axyde", 3, 0},
    {"paste_into_a_full_cell_changes_nothing", 5,
     {typed("12345"), clipboardHolds("6"), ctrl('V')},
     "12345", 5, 0},
    {"paste_into_over_long_text_is_refused", 5,
     {programSets("ошибка"), key(Key::End), clipboardHolds("1"), ctrl('V')},
     "ошибка", 6, 0},
    {"paste_into_over_long_text_fills_the_freed_room", 5,
     {programSets("ошибка"), key(Key::End), key(Key::Left, ModShift), key(Key::Left, ModShift),
      clipboardHolds("12345"), ctrl('V')},
     "ошиб1", 5, 0},
    {"paste_counts_letters_not_bytes", 5, {clipboardHolds("жёлтый"), ctrl('V')}, "жёлты", 5, 0},
    {"shift_insert_paste_is_limited_too", 5,
     {clipboardHolds("1234567"), key(Key::Insert, ModShift)},
     "12345", 5, 0},
    {"limit_lowered_below_the_text_keeps_the_text", 2,
     {programSets("abc"), key(Key::End), typed("d")},
     "abc", 3, 0},
};
// clang-format on
INSTANTIATE_TEST_SUITE_P(, EditMaxLength, ::testing::ValuesIn(kMaxLength), CaseName());

// clang-format off
const ScriptCase kClipboard[] = {
    {"ctrl_c_copies_the_selection", 0, {typed("abc"), ctrl('A'), ctrl('C')}, "abc", 0, 3, "abc"},
    {"ctrl_x_cuts_the_selection", 0, {typed("abc"), key(Key::Left, ModShift), ctrl('X')}, "ab", 2, 0, "c"},
    {"ctrl_insert_copies", 0,
     {typed("abc"), key(Key::Home, ModShift), key(Key::Insert, ModCtrl)},
     "abc", 0, 3, "abc"},
    {"shift_delete_cuts", 0,
     {typed("abc"), key(Key::Home, ModShift), key(Key::Delete, ModShift)},
     "", 0, 0, "abc"},
    {"shift_insert_pastes", 0, {typed("ab"), clipboardHolds("xy"), key(Key::Insert, ModShift)}, "abxy", 4, 0},
    {"copy_without_selection_keeps_the_clipboard", 0,
     {clipboardHolds("old"), typed("abc"), ctrl('C')},
     "abc", 3, 0, "old"},
    {"cut_without_selection_changes_nothing", 0,
     {clipboardHolds("old"), typed("abc"), ctrl('X')},
     "abc", 3, 0, "old"},
    {"copy_cyrillic_takes_whole_letters", 0,
     {typed("ошибка"), key(Key::Left, ModShift), key(Key::Left, ModShift), ctrl('C')},
     "ошибка", 4, 2, "ка"},
    {"ctrl_v_replaces_the_selection", 0,
     {typed("abc"), ctrl('A'), clipboardHolds("xy"), ctrl('V')},
     "xy", 2, 0},
    {"ctrl_v_inserts_at_the_caret", 0,
     {typed("ad"), key(Key::Left), clipboardHolds("bc"), ctrl('V')},
     "abcd", 3, 0},
    {"cut_and_paste_moves_text", 0,
     {typed("abcd"), key(Key::Home), key(Key::Right, ModShift), ctrl('X'), key(Key::End), ctrl('V')},
     "bcda", 4, 0},
    {"paste_drops_line_breaks_and_tabs", 0, {clipboardHolds("1\r\n2\t3\n\x1b\x7f"), ctrl('V')}, "123", 3, 0},
    {"paste_drops_invalid_utf8", 0,
     {clipboardHolds("1\xFF,\xC0\xAF" "8\xED\xA0\x80\xC3"), ctrl('V')},
     "1,8", 3, 0},
    {"paste_keeps_cyrillic_and_spaces", 0, {clipboardHolds("0,05 м"), ctrl('V')}, "0,05 м", 6, 0},
    {"paste_of_nothing_keeps_the_selection", 0,
     {typed("abc"), ctrl('A'), clipboardHolds(""), ctrl('V')},
     "abc", 0, 3},
    {"paste_of_only_line_breaks_keeps_the_selection", 0,
     {typed("abc"), ctrl('A'), clipboardHolds("\r\n\r\n"), ctrl('V')},
     "abc", 0, 3},
};
// clang-format on
INSTANTIATE_TEST_SUITE_P(, EditClipboard, ::testing::ValuesIn(kClipboard), CaseName());

// --- Large pastes ---

class EditHugePaste : public EditFixture {};

// A row is 12 bytes, so the loop stops at 8,388,612 bytes, the first multiple of 12 that reaches 8
// MiB. The line breaks are dropped and the limit leaves the first five digits.
TEST_F(EditHugePaste, EightMegabytesIntoALimitedCellKeepFive) {
  std::string big;
  while (big.size() < 8u << 20) big += "1234567890\r\n";
  // A direct call is enough here, as nothing is queued yet that the new clipboard text could
  // overtake.
  backend.setClipboardText(big);
  press(Key::Letter, ModCtrl, 'V');
  pump();
  EXPECT_EQ(form->cell.Text(), "12345");
}

// The bytes come from a generator with a fixed seed, so a failure repeats with the same input.
// They include broken UTF-8 and control characters, which must be left out without using up the
// limit of five.
TEST_F(EditHugePaste, RandomBytesGiveCleanTextWithinTheLimit) {
  std::string junk;
  std::uint32_t seed = 12345;
  junk.reserve(4u << 20);
  while (junk.size() < 4u << 20) {
    // The unsigned arithmetic wraps at 32 bits, which the generator relies on. The top byte is
    // taken because the low bits of such a generator repeat after short periods.
    seed = seed * 1664525u + 1013904223u;
    junk.push_back(static_cast<char>(seed >> 24));
  }
  backend.setClipboardText(junk);
  press(Key::Letter, ModCtrl, 'V');
  pump();
  const std::string& t = form->cell.Text();
  // Decoding also lets the length be checked in letters: five letters may take more than five
  // bytes. Encoding them again must give back exactly the bytes the box holds.
  std::u32string u = ui::toUtf32(t);
  EXPECT_EQ(ui::toUtf8(u), t) << "the text is valid UTF-8";
  EXPECT_EQ(u.size(), 5u);
  // The ranges left out are the control characters below 0x20, DEL at 0x7F and the second control
  // block from 0x80 to 0x9F.
  for (char32_t c : u)
    EXPECT_TRUE(c >= 0x20 && c != 0x7F && !(c >= 0x80 && c <= 0x9F))
        << std::hex << static_cast<std::uint32_t>(c);
}

// The newline in each row is dropped by the paste, so a row of 17 bytes adds 10 letters.
// GetTextLen is compared with that count and not with the size in bytes.
TEST_F(EditHugePaste, TwoMegabytesWithoutALimitAreTakenAndShownAtTheEnd) {
  std::string big;
  std::size_t letters = 0;
  while (big.size() < 2u << 20) {
    big += "ошибка 1,8\n";
    letters += 10;
  }
  // The focus starts in the limited cell, so it has to be moved before the paste is handled, or
  // five letters would be all that is taken.
  form->wide.SetFocus();
  backend.setClipboardText(big);
  press(Key::Letter, ModCtrl, 'V');
  pump();
  ui::TEdit& w = form->wide;
  EXPECT_EQ(static_cast<std::size_t>(w.GetTextLen()), letters);
  EXPECT_EQ(w.SelStart(), w.GetTextLen());
  // The view follows the caret: the end of the text, "…ошибка 1,8", shows at the right.
  typeText("W");
  pump();
  // Cutting by bytes is fine here, because the last four characters are ASCII and take one byte
  // each.
  EXPECT_EQ(w.Text().substr(w.Text().size() - 4), "1,8W");
  // The caret line stands inside the box, near its right edge.
  ui::Point o = w.clientOrigin();
  // Stays -1 if no caret is found, which then fails the comparison at the end.
  int caretX = -1;
  const int lh = ui::lineHeight(w.Font()), top = (w.Height() - lh) / 2;
  // Looks at the last columns inside the right border: with a width of 200 these are 190 to 198.
  // The caret must be found at 194 or further right.
  for (int x = w.Width() - 10; x < w.Width() - 1; ++x) {
    bool full = true;
    // A column counts as the caret only if it is pure black over the full line height. The letter
    // just before it is a W, whose slanted strokes do not fill a column.
    for (int y = top; y < top + lh && full; ++y) full = backend.framePixel(o.x + x, o.y + y) == 0xFF000000u;
    if (full) caretX = x;
  }
  EXPECT_GE(caretX, w.Width() - 6);
}

// --- Focus ---

class EditFocus : public EditFixture {};

// SetText leaves the caret at 0 with nothing selected, so a selection found afterwards comes from
// the Tab. The text is over the limit of five, yet the digit is taken, because it replaces all six
// letters.
TEST_F(EditFocus, TabIntoACellSelectsItsWholeText) {
  form->other.SetText("ошибка");
  press(Key::Tab);
  pump();
  ASSERT_EQ(form->ActiveControl(), &form->other);
  EXPECT_EQ(form->other.SelStart(), 0);
  EXPECT_EQ(form->other.SelLength(), 6);
  typeText("1");
  pump();
  EXPECT_EQ(form->other.Text(), "1");
}

// The focus is put into the second cell by the program first, so that one step backwards in the
// tab order arrives at the first cell.
TEST_F(EditFocus, ShiftTabIntoACellSelectsItsWholeText) {
  form->cell.SetText("1,8");
  form->other.SetFocus();
  press(Key::Tab, ModShift);
  pump();
  ASSERT_EQ(form->ActiveControl(), &form->cell);
  EXPECT_EQ(form->cell.SelStart(), 0);
  EXPECT_EQ(form->cell.SelLength(), 3);
}

TEST_F(EditFocus, ClickIntoACellPlacesTheCaretWithoutSelecting) {
  ui::TEdit& e = form->other;
  e.SetText("12345");
  struct {
    int x;
    // In a box 97 wide, 90 lies to the right of the text and gives its end, while 1 lies left of
    // the margin and gives 0. The other two are one pixel to either side of a boundary between
    // letters and must both go to that boundary.
    int caret;
  } cases[] = {{90, 5}, {1, 0}, {xAfter(e, "12") + 1, 2}, {xAfter(e, "123") - 1, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    // Takes the focus away before each click. Without it, the second and later rounds would click
    // into a box that already has the focus and would not test entering it.
    form->cell.SetFocus();
    click(e, c.x, 16);
    pump();
    ASSERT_EQ(form->ActiveControl(), &e);
    EXPECT_EQ(e.SelLength(), 0);
    EXPECT_EQ(e.SelStart(), c.caret);
  }
  // Full: the digit is refused, there being nothing selected to type over.
  typeText("9");
  pump();
  EXPECT_EQ(e.Text(), "12345");
}

// The first "1" would make seven letters and is refused. Two Backspaces leave "ошиб", the next "1"
// brings it to five, and the "2" is refused again.
TEST_F(EditFocus, ClickIntoAMarkedCellThenTypingIsRefusedUntilCharactersAreDeleted) {
  ui::TEdit& e = form->other;
  e.SetText("ошибка");
  click(e, 90, 16);
  typeText("1");
  press(Key::Backspace);
  press(Key::Backspace);
  typeText("12");
  pump();
  EXPECT_EQ(e.Text(), "ошиб1");
}

// Nothing is pumped here: the selection is read straight after the call. It is the counterpart of
// the Tab tests, where entering the box selects its text.
TEST_F(EditFocus, ProgramFocusDoesNotSelect) {
  form->other.SetText("abc");
  form->other.SetFocus();
  EXPECT_EQ(form->other.SelLength(), 0);
}

// --- Mouse ---

class EditMouse : public EditFixture {};

TEST_F(EditMouse, DragSelectsInBothDirections) {
  ui::TEdit& e = form->wide;
  e.SetText("abcdef");
  // Pixel positions of the boundaries 1 and 4, so a drag between them covers "bcd".
  const int xa = xAfter(e, "a"), xd = xAfter(e, "abcd");
  struct {
    const char* name;
    int from, to;
    // The caret is checked besides the selection because it alone tells the direction: "bcd" is
    // start 1 and length 3 both ways, but the caret ends at 4 going forward and at 1 going
    // backward.
    int selStart, selLength, caret;
  } cases[] = {
      {"forward", xa, xd, 1, 3, 4},
      {"backward", xd, xa, 1, 3, 1},
      {"past_the_right_edge", xa, e.Width() + 40, 1, 5, 6},
      {"past_the_left_edge", xd, -40, 0, 4, 0},
      {"press_and_release_in_place", xd, xd, 4, 0, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    mouse(Event::Type::MouseDown, e, c.from, 16);
    // The move to the halfway point makes the selection change twice in one drag, so the second
    // move has to measure from the place of the press and not from the last position.
    mouse(Event::Type::MouseMove, e, (c.from + c.to) / 2, 16);
    // In the two rows that leave the box, this point lies outside it. The moves must still reach
    // the box while the button is down, and the selection stops at the end of the text.
    mouse(Event::Type::MouseMove, e, c.to, 16);
    mouse(Event::Type::MouseUp, e, c.to, 16);
    pump();
    EXPECT_EQ(e.SelStart(), c.selStart);
    EXPECT_EQ(e.SelLength(), c.selLength);
    EXPECT_EQ(e.CaretPos(), c.caret);
  }
  // Moving after the release selects nothing.
  click(e, xa, 16);
  // The button is up again, so this move must leave the caret at 1, where the click put it.
  mouse(Event::Type::MouseMove, e, xd, 16);
  pump();
  EXPECT_EQ(e.SelStart(), 1);
  EXPECT_EQ(e.SelLength(), 0);
}

TEST_F(EditMouse, DoubleClickSelectsTheWordUnderThePointer) {
  ui::TEdit& e = form->wide;
  e.SetText("1,8 и 0,05");
  struct {
    const char* over;  // the text before the pointer
    // The text is split at spaces alone, so the comma belongs to "1,8" and to "0,05". With "1,8 и"
    // before the pointer, it stands on the space at position 5, and that one space is selected.
    int selStart, selLength;
  } cases[] = {{"1", 0, 3}, {"1,8 и 0,0", 6, 4}, {"1,8 и", 5, 1}, {"", 0, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.over);
    // Two pixels past the boundary puts the pointer on the character that follows the given text.
    int x = xAfter(e, c.over) + 2;
    click(e, x, 16);
    click(e, x, 16, 2);
    pump();
    EXPECT_EQ(e.SelStart(), c.selStart);
    EXPECT_EQ(e.SelLength(), c.selLength);
  }
}

// The first click sets the fixed end at 2, and the second, with Shift, moves the other end to 5,
// which selects "cde".
TEST_F(EditMouse, ShiftClickExtendsFromTheCaret) {
  ui::TEdit& e = form->wide;
  e.SetText("abcdef");
  click(e, xAfter(e, "ab"), 16);
  click(e, xAfter(e, "abcde"), 16, 1, ModShift);
  pump();
  EXPECT_EQ(e.SelStart(), 2);
  EXPECT_EQ(e.SelLength(), 3);
}

// The cursor is read after each move has been handled. With both moves in one pump, just the last
// cursor could be seen.
TEST_F(EditMouse, IBeamOverTheBoxArrowOverTheButton) {
  mouse(Event::Type::MouseMove, form->wide, 20, 16);
  pump();
  EXPECT_EQ(backend.cursor(), platform::Cursor::IBeam);
  mouse(Event::Type::MouseMove, form->button, 10, 10);
  pump();
  EXPECT_EQ(backend.cursor(), platform::Cursor::Arrow);
}

// --- Look ---

class EditLook : public EditFixture {
 protected:
  // Drops the alpha byte, so that a pixel can be compared directly with the colour constants.
  std::uint32_t px(const ui::TControl& c, int x, int y) const {
    ui::Point o = c.clientOrigin();
    return backend.framePixel(o.x + x, o.y + y) & 0xFFFFFF;
  }
  // Counts exact matches. Pixels blended at the edges of letters are not counted, which is why the
  // tests ask for more than some number and not for an exact one.
  int count(const ui::TControl& c, ui::Color colour) const {
    int n = 0;
    for (int y = 0; y < c.Height(); ++y)
      for (int x = 0; x < c.Width(); ++x) n += px(c, x, y) == colour;
    return n;
  }
  // Columns inside the box where a dark line runs the full text height: the caret.
  std::vector<int> caretColumns(const ui::TEdit& e) const {
    // The outermost columns are skipped because they belong to the border. An empty result means
    // that no caret is shown, and more than one column means that something else looks like one.
    std::vector<int> cols;
    const int lh = ui::lineHeight(e.Font()), top = (e.Height() - lh) / 2;
    for (int x = 1; x < e.Width() - 1; ++x) {
      bool full = true;
      for (int y = top; y < top + lh && full; ++y) full = px(e, x, y) == ui::clWindowText;
      if (full) cols.push_back(x);
    }
    return cols;
  }
};

// The first cell has the focus at the start, so the second shows the plain border until the Tab.
// The last check makes sure that the cell which lost the focus goes back to it.
TEST_F(EditLook, FlatThinBorderTurnsBlueWithTheFocus) {
  const ui::TEdit& e = form->other;
  pump();
  EXPECT_EQ(px(e, 0, 16), ui::theme::kEditBorder);
  EXPECT_EQ(px(e, e.Width() - 1, 16), ui::theme::kEditBorder);
  EXPECT_EQ(px(e, 1, 16), ui::clWhite) << "no second, sunken line";
  EXPECT_EQ(px(e, 48, e.Height() - 2), ui::clWhite);
  press(Key::Tab);
  pump();
  EXPECT_EQ(px(e, 0, 16), ui::theme::kEditBorderFocus);
  EXPECT_EQ(px(form->cell, 0, 16), ui::theme::kEditBorder);
}

TEST_F(EditLook, TextIsDrawnInTheFontColour) {
  struct {
    // Each round also looks for the colour of the other one: in the second round a red pixel would
    // be left over from the first.
    ui::Color colour, other;
  } cases[] = {{ui::clRed, ui::clGreen}, {ui::clGreen, ui::clRed}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.colour);
    form->other.SetFontColor(c.colour);
    form->other.SetText("ошибка");
    pump();
    EXPECT_GT(count(form->other, c.colour), 40);
    EXPECT_EQ(count(form->other, c.other), 0);
  }
  // All six letters show, the last one inside the border.
  const int textEnd = xAfter(form->other, "ошибка");
  // Makes sure the text fits into the box. If it did not, the search for the sixth letter below
  // would say nothing about how it is drawn.
  ASSERT_LT(textEnd, form->other.Width() - 3);
  int lastInk = 0;
  for (int x = 0; x < form->other.Width() - 1; ++x)
    for (int y = 1; y < form->other.Height() - 1; ++y)
      if (px(form->other, x, y) == ui::clGreen) lastInk = x;
  EXPECT_GT(lastInk, xAfter(form->other, "ошибк"));
}

// The first Tab enters the box and so selects its text, and the second moves on to the wide box.
// The font is red so that a digit not redrawn in the selection's text colour would be noticed.
TEST_F(EditLook, SelectionShowsOnlyInTheFocusedBox) {
  form->other.SetText("12345");
  form->other.SetFontColor(ui::clRed);
  press(Key::Tab);
  pump();
  EXPECT_GT(count(form->other, ui::theme::kSelection), 100);
  EXPECT_GT(count(form->other, ui::theme::kSelectionText), 40) << "white digits on the selection";
  EXPECT_EQ(count(form->other, ui::clRed), 0) << "no red digits over the selection";
  press(Key::Tab);
  pump();
  EXPECT_EQ(count(form->other, ui::theme::kSelection), 0);
  EXPECT_EQ(form->other.SelLength(), 5) << "kept, only hidden";
}

TEST_F(EditLook, CaretOnlyInTheFocusedBoxAtTheTextMarginAndCentred) {
  pump();
  ui::TEdit& e = form->cell;
  ASSERT_EQ(form->ActiveControl(), &e);
  // The cell is empty here, so its caret stands right at the margin, the same 3 that xAfter starts
  // from.
  EXPECT_EQ(caretColumns(e), std::vector<int>{3});
  EXPECT_TRUE(caretColumns(form->other).empty());
  // The caret spans the line box, centred in the height.
  const int lh = ui::lineHeight(e.Font()), top = (e.Height() - lh) / 2;
  EXPECT_EQ(px(e, 3, top - 1), ui::clWhite);
  EXPECT_EQ(px(e, 3, top + lh), ui::clWhite);
  // Allows one pixel for an odd remainder: 15 free pixels are split into 7 above and 8 below.
  EXPECT_LE(std::abs(top - (e.Height() - top - lh)), 1);
  typeText("1");
  pump();
  EXPECT_EQ(caretColumns(e), std::vector<int>{xAfter(e, "1")});
  press(Key::Tab);
  pump();
  EXPECT_TRUE(caretColumns(e).empty());
}

TEST_F(EditLook, LongTextScrollsToKeepTheCaretInView) {
  ui::TEdit& e = form->cell;
  // Lifts the form's limit, which would otherwise keep five of the thirty letters.
  e.SetMaxLength(0);
  typeText(std::string(30, 'W'));
  pump();
  std::vector<int> cols = caretColumns(e);
  ASSERT_EQ(cols.size(), 1u);
  // With a width of 97 the caret must be in columns 91 to 95, close to the right edge but not on
  // the border in column 96.
  EXPECT_GE(cols[0], e.Width() - 6);
  EXPECT_LE(cols[0], e.Width() - 2);
  // Home must also scroll the view back, so that the caret returns to the margin.
  press(Key::Home);
  pump();
  EXPECT_EQ(caretColumns(e), std::vector<int>{3});
  // Nothing is painted over the border by the scrolled text.
  EXPECT_EQ(px(e, 0, 16), ui::theme::kEditBorderFocus);
  EXPECT_EQ(px(e, e.Width() - 1, 16), ui::theme::kEditBorderFocus);
}

TEST_F(EditLook, ProgramTextLongerThanTheBoxShowsItsStart) {
  ui::TEdit& e = form->cell;
  e.SetMaxLength(0);
  // Typing first leaves the view scrolled to the far end, so the test shows that SetText brings
  // back both the caret and the view, and does not just start from an unscrolled box.
  typeText(std::string(30, 'W'));
  pump();
  e.SetText("1" + std::string(30, 'W'));
  pump();
  EXPECT_EQ(caretColumns(e), std::vector<int>{3});
  EXPECT_EQ(e.SelStart(), 0);
}

}  // namespace
