// SPDX-License-Identifier: GPL-3.0-or-later
// UTF-8 as every layer reads, writes and cuts it: what a byte sequence decodes to and how much
// of it is taken, what a code point is written as, where text of too many bytes is cut.
#include "platform/utf8.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "ui/text_layout.h"

namespace {

namespace utf8 = platform::utf8;

TEST(Utf8, DecodesOneCharacterAndSaysHowManyBytesItTook) {
  constexpr char32_t R = utf8::kReplacement;
  const struct {
    const char* what;
    std::string bytes;
    char32_t cp;
    std::size_t size;
    bool valid;
  } cases[] = {
      {"ASCII", "Ab", U'A', 1, true},
      {"NUL", std::string(1, '\0'), 0, 1, true},
      {"two bytes", "жx", U'ж', 2, true},
      {"lowest of two", "\xC2\x80", 0x80, 2, true},
      {"three bytes", "€", U'€', 3, true},
      {"lowest of three", "\xE0\xA0\x80", 0x800, 3, true},
      {"highest below the surrogates", "\xED\x9F\xBF", 0xD7FF, 3, true},
      {"four bytes", "\U0001F600", 0x1F600, 4, true},
      {"highest", "\xF4\x8F\xBF\xBF", 0x10FFFF, 4, true},
      {"stray continuation byte",
       "\x80"
       "a",
       R, 1, false},
      {"lead byte never used", "\xFF", R, 1, false},
      {"overlong two (C0)", "\xC0\xAF", R, 1, false},
      {"overlong two (C1)", "\xC1\xBF", R, 1, false},
      {"overlong three", "\xE0\x80\xAF", R, 1, false},
      {"overlong four", "\xF0\x80\x80\xAF", R, 1, false},
      {"surrogate", "\xED\xA0\x80", R, 1, false},
      {"past U+10FFFF", "\xF4\x90\x80\x80", R, 1, false},
      {"lead past F4", "\xF5\x80\x80\x80", R, 1, false},
      {"two cut short", "\xD0", R, 1, false},
      {"three cut short", "\xE2\x82", R, 2, false},
      {"four cut short", "\xF0\x9F\x98", R, 3, false},
      {"three broken by ASCII",
       "\xE2\x82"
       "a",
       R, 2, false},
      {"two broken by a lead", "\xD0\xD0\xB6", R, 1, false},
      {"empty", "", R, 0, false},
  };
  for (const auto& c : cases) {
    const utf8::Decoded d = utf8::decode(c.bytes);
    EXPECT_EQ(static_cast<std::uint32_t>(d.cp), static_cast<std::uint32_t>(c.cp)) << c.what;
    EXPECT_EQ(d.size, c.size) << c.what;
    EXPECT_EQ(d.valid, c.valid) << c.what;
  }
}

TEST(Utf8, EncodesWhatItDecodes) {
  const struct {
    char32_t cp;
    std::string bytes;
  } cases[] = {
      {U'a', "a"},
      {0x7F, "\x7F"},
      {0x80, "\xC2\x80"},
      {U'ж', "\xD0\xB6"},
      {0x7FF, "\xDF\xBF"},
      {0x800, "\xE0\xA0\x80"},
      {U'€', "\xE2\x82\xAC"},
      {0xFFFF, "\xEF\xBF\xBF"},
      {0x10000, "\xF0\x90\x80\x80"},
      {0x10FFFF, "\xF4\x8F\xBF\xBF"},
      {0xD800, "\xEF\xBF\xBD"},    // a surrogate is not UTF-8's to carry: U+FFFD
      {0x110000, "\xEF\xBF\xBD"},  // nor is a value past U+10FFFF
  };
  for (const auto& c : cases) {
    EXPECT_EQ(utf8::encode(c.cp), c.bytes) << std::hex << static_cast<std::uint32_t>(c.cp);
    EXPECT_EQ(utf8::size(c.cp), c.bytes.size()) << std::hex << static_cast<std::uint32_t>(c.cp);
    if (utf8::isScalar(c.cp)) {
      const utf8::Decoded d = utf8::decode(c.bytes);
      EXPECT_TRUE(d.valid && d.cp == c.cp && d.size == c.bytes.size())
          << std::hex << static_cast<std::uint32_t>(c.cp);
    }
  }
}

TEST(Utf8, CutEndsAtACharactersEdge) {
  const struct {
    std::string text;
    std::size_t max, want;
  } cases[] = {
      {"абв", 3, 2},  // "аб" would need 4; the cut falls inside "б"
      {"абв", 4, 4},
      {"абв", 6, 6},
      {"abc", 10, 3},
      {"€", 2, 0},
      {"a€b", 3, 1},
      {"a\U0001F600", 4, 1},  // four bytes to a character
      {"", 0, 0},
      {"abc", 0, 0},
      {"a\U0001F600", 5, 5},
      {"a\U0001F600b", 5, 5},
      {"ж\U0001F600", 5, 2},
      // Bytes that are not UTF-8 are cut through, not taken as the start of a character.
      {"a\x80\x80\x80\x80\x80", 3, 3},
      {"ab\xD0\xD0", 3, 3},
      {"a\xE2\x82"
       "b",
       3, 3},
  };
  for (const auto& c : cases) EXPECT_EQ(utf8::cut(c.text, c.max), c.want) << c.text << " at " << c.max;
}

// The widget layer's text helpers drop what is not UTF-8 and keep everything else.
TEST(Utf8, WidgetTextDropsOnlyWhatIsNotUtf8) {
  const struct {
    std::string bytes;
    std::u32string text;
  } cases[] = {
      {"1,8 жж €\U0001F600", U"1,8 жж €\U0001F600"},
      {"a\x80"
       "b",
       U"ab"},
      {"a\xE2\x82"
       "b",
       U"ab"},
      {"a\xED\xA0\x80"
       "b",
       U"ab"},
      {"\xC0\xAF"
       "x\xF0\x9F\x98",
       U"x"},
      {"\xD0\xD0\xB6", U"ж"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ui::toUtf32(c.bytes), c.text) << c.bytes;
    EXPECT_EQ(ui::toUtf32(ui::toUtf8(c.text)), c.text) << c.bytes;
  }
}

}  // namespace
