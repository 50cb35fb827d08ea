// SPDX-License-Identifier: GPL-3.0-or-later
// What the Win32 back end makes of typed UTF-16 by itself: units put together into characters,
// what is text and what is a shortcut, and the clipboard's UTF-16 read as UTF-8.
#include "platform/win32/translate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::ModAlt;
using platform::ModCtrl;
using platform::ModShift;

struct TypedCase {
  const char* what;
  std::vector<wchar_t> units;
  unsigned mods;
  std::string want;  // the text of all the Text events, one after another
};

TEST(Win32TypedText, UnitsBecomeTextAtACharactersEnd) {
  const TypedCase cases[] = {
      {"a Latin letter", {L'a'}, 0, "a"},
      {"with Shift", {L'A'}, ModShift, "A"},
      {"Cyrillic", {0x0416}, 0, "Ж"},
      {"a surrogate pair", {0xD83D, 0xDE00}, 0, "😀"},
      {"two pairs in a row", {0xD83D, 0xDE00, 0xD83D, 0xDE01}, 0, "😀😁"},
      {"a second half alone", {0xDE00, L'b'}, 0, "b"},
      {"a first half the next unit does not finish", {0xD83D, L'b'}, 0, "b"},
      {"a second half after a finished pair", {0xD83D, 0xDE00, 0xDE00}, 0, "😀"},
      {"Backspace, Enter, Esc, DEL: keys, not text", {0x08, 0x0D, 0x1B, 0x7F}, 0, ""},
      {"Ctrl+C's character", {0x03}, ModCtrl, ""},
      {"Ctrl without Alt is a shortcut", {L'x'}, ModCtrl, ""},
      {"Ctrl with Alt is AltGr, which types", {0x20AC}, ModCtrl | ModAlt, "€"},
  };
  for (const auto& c : cases) {
    platform::win32::TypedText typed;
    std::string got;
    for (wchar_t u : c.units) {
      if (auto e = typed.unit(u, c.mods)) {
        EXPECT_EQ(e->type, platform::Event::Type::Text) << c.what;
        got += e->text;
      }
    }
    EXPECT_EQ(got, c.want) << c.what;
  }
}

TEST(Win32Text, Utf16ReadAsUtf8EndsAtNulAndMendsLoneSurrogates) {
  const struct {
    const char* what;
    std::wstring w;
    std::size_t maxBytes;
    std::string want;
  } cases[] = {
      {"all of it", L"aЖ€", 100, "aЖ€"},
      {"up to the first NUL", std::wstring(L"ab\0cd", 5), 100, "ab"},
      {"a lone first half", {L'a', wchar_t(0xD83D), L'b'}, 100, "a\uFFFDb"},
      {"a lone second half", {wchar_t(0xDE00)}, 100, "\uFFFD"},
      {"a first half at the end", {L'a', wchar_t(0xD83D)}, 100, "a\uFFFD"},
      {"not through a pair's character", {L'a', wchar_t(0xD83D), wchar_t(0xDE00)}, 4, "a"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(platform::win32::toUtf8(c.w.data(), c.w.size(), c.maxBytes), c.want) << c.what;
}

TEST(Win32Text, Utf8ToUtf16AndBack) {
  const std::string text = "aЖ€😀b";
  const std::wstring w = platform::win32::toUtf16(text);
  EXPECT_EQ(w.size(), 6u) << "the emoji is a surrogate pair";
  EXPECT_EQ(platform::win32::toUtf8(w.data(), w.size(), 100), text);
  EXPECT_TRUE(platform::win32::toUtf16("").empty());
}

}  // namespace
