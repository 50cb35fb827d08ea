// SPDX-License-Identifier: GPL-3.0-or-later
// What the X11 back end decides by itself: the letter of a shortcut under any layout, keys of
// key symbols, the caption for old readers, the desktop's scale, the icon's pixels, double clicks.
// Key symbols are X11 keysym values, named in the comments.
#include "platform/x11/translate.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using platform::Key;
using namespace platform::x11;

struct LetterCase {
  const char* what;
  std::uint32_t shown;
  std::vector<std::uint32_t> groups;
  unsigned keycode;
  char want;
};

TEST(X11Keys, ShortcutLetterUnderAnyLayout) {
  const LetterCase cases[] = {
      {"ru only: Ctrl+ф is Ctrl+A", 0x6c6 /* Cyrillic_ef */, {0x6c6}, 38, 'A'},
      {"us,ru in the ru group: the us group names it",
       0x6d3 /* Cyrillic_es */,
       {0x63 /* c */, 0x6d3},
       54,
       'C'},
      {"ru,us in the ru group: the second group names it", 0x6d3, {0x6d3, 0x63}, 54, 'C'},
      {"a Latin layout's own letter wins over the place (Dvorak's X)", 0x78 /* x */, {0x78}, 56, 'X'},
      {"with Shift", 0x41 /* A */, {0x61, 0x41}, 38, 'A'},
      {"Greek only", 0x7e1 /* Greek_alpha */, {0x7e1}, 38, 'A'},
      {"a Unicode key symbol", 0x1000444 /* U+0444 */, {0x1000444}, 38, 'A'},
      {"top letter row", 0x6ca /* Cyrillic_shorti */, {0x6ca}, 24, 'Q'},
      {"bottom letter row", 0x6d8 /* Cyrillic_softsign */, {0x6d8}, 58, 'M'},
      {"ru's ж lies beyond the letters of a US row", 0x6d6 /* Cyrillic_zhe */, {0x6d6}, 47, 0},
      {"a digit is no letter", 0x31 /* 1 */, {0x31}, 10, 0},
      {"a key of no symbol", 0, {}, 8, 0},
  };
  for (const LetterCase& c : cases) EXPECT_EQ(shortcutLetter(c.shown, c.groups, c.keycode), c.want) << c.what;
}

// The bench's access keys are Alt with a key of the digit row, whatever the layout types there
// (French AZERTY's "&" is the 1 key).
TEST(X11Keys, DigitsByTheirPlace) {
  const struct {
    unsigned keycode;
    char want;
  } cases[] = {{9, 0} /* Esc */, {10, '1'}, {14, '5'}, {18, '9'}, {19, '0'}, {20, 0} /* minus */, {24, 0}};
  for (const auto& c : cases) EXPECT_EQ(digitAtKeycode(c.keycode), c.want) << c.keycode;
}

TEST(X11Keys, KeysOfSymbols) {
  const struct {
    std::uint32_t sym;
    Key key;
    char letter;
  } cases[] = {
      {0xff09 /* Tab */, Key::Tab, 0},
      {0xfe20 /* ISO_Left_Tab, Shift+Tab */, Key::Tab, 0},
      {0xff0d /* Return */, Key::Enter, 0},
      {0xff8d /* KP_Enter */, Key::Enter, 0},
      {0xff1b /* Escape */, Key::Escape, 0},
      {0x20 /* space */, Key::Space, 0},
      {0xff08 /* BackSpace */, Key::Backspace, 0},
      {0xff9f /* KP_Delete */, Key::Delete, 0},
      {0xff9e /* KP_Insert */, Key::Insert, 0},
      {0xff95 /* KP_Home */, Key::Home, 0},
      {0xff57 /* End */, Key::End, 0},
      {0xffc1 /* F4 */, Key::F4, 0},
      {0x71 /* q */, Key::Letter, 'Q'},
      {0x5a /* Z */, Key::Letter, 'Z'},
      {0x6c6 /* Cyrillic_ef */, Key::Other, 0},
      {0x31 /* 1 */, Key::Other, 0},
  };
  for (const auto& c : cases) {
    char letter = 0;
    EXPECT_EQ(keyOfSymbol(c.sym, &letter), c.key) << std::hex << c.sym;
    EXPECT_EQ(letter, c.letter) << std::hex << c.sym;
  }
}

TEST(X11Text, CaptionAsCompoundText) {
  const struct {
    const char* utf8;
    std::optional<std::string> want;
  } cases[] = {
      {"abc", "abc"},
      {"café", "caf\xe9"},
      // ISO 8859-5 into the right half, with the letters outside its one run (Ё, ё, №)
      {"Ёж ё№", "\x1b-L\xa1\xd6 \xf1\xf0"},
      {"é ж é", "\xe9 \x1b-L\xd6 \x1b-A\xe9"},  // back to Latin-1 after the Cyrillic
      {"a\1b\tc", "ab\tc"},                     // control characters other than tab and newline are left out
      {"日本", std::nullopt},                   // for Xlib's converter
      {"\xff", std::nullopt},
      {"\xd0", std::nullopt},  // cut in the middle of a character
  };
  for (const auto& c : cases) EXPECT_EQ(compoundText(c.utf8), c.want) << c.utf8;
  const std::string caption = *compoundText("Лабораторные работы, 7 класс");
  EXPECT_EQ(caption.substr(0, 4), "\x1b-L\xbb");  // Л
  EXPECT_EQ(caption.size(), 3u + 28u);            // the escape, then one byte a character
}

TEST(X11Text, OnlyPrintableTextIsTyped) {
  EXPECT_EQ(printableText("a\tb\x7f\r\nc\x1b"), "abc");
  EXPECT_EQ(printableText("фыв é"), "фыв é");
}

TEST(X11Resources, ScaleFromXftDpi) {
  const struct {
    const char* resources;
    double scale;
  } cases[] = {
      {"Xft.dpi:\t96\n", 1.0},
      {"Xft.dpi:\t144\n", 1.5},
      {"Xft.antialias:\t1\nXft.dpi:\t192\nXft.hinting:\t1\n", 2.0},
      {"Xft.dpi:\t120\nXft.dpi:\t96\n", 1.0},  // the last one wins
      {"", 1.0},
      {"Xft.dpi:\tlarge\n", 1.0},
      {"Xft.dpi:\t0\n", 1.0},
      {"Xft.dpi:\t144 dpi\n", 1.0},
      {"*dpi:\t144\n", 1.0},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(scaleFromResources(c.resources), c.scale) << c.resources;
}

TEST(X11Icon, StraightAlphaWithItsSizeInFront) {
  // 2 x 2 with a padded row: opaque red, half-transparent premultiplied grey, transparent, a
  // transparent pixel whose colour bits must not survive.
  const std::uint32_t argb[] = {0xFFFF0000, 0x80404040, 0xDEADBEEF, 0x00000000, 0x00123456, 0xDEADBEEF};
  const std::vector<unsigned long> icon = netWmIcon(argb, 2, 2, 12);
  const std::vector<unsigned long> want = {2, 2, 0xFFFF0000, 0x80808080, 0, 0};
  EXPECT_EQ(icon, want);
  EXPECT_TRUE(netWmIcon(nullptr, 2, 2, 8).empty());
}

TEST(X11Mouse, DoubleClicks) {
  ClickCounter c;
  const struct {
    int button, x, y;
    unsigned long t;
    int want;
  } presses[] = {
      {1, 100, 100, 1000, 1},  //
      {1, 102, 99, 1400, 2},   // soon and near
      {1, 102, 99, 1600, 1},   // after a double click, a single one
      {1, 102, 99, 2101, 1},   // too late
      {1, 105, 99, 2200, 1},   // too far
      {3, 105, 99, 2300, 1},   // another button
      {3, 105, 99, 2400, 2},
  };
  for (const auto& p : presses) EXPECT_EQ(c.press(p.button, p.x, p.y, p.t), p.want) << "at " << p.t;
}

}  // namespace
