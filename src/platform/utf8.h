// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// UTF-8, the one way every layer and back end reads, writes and cuts it.

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;

// A code point that UTF-8 may carry: not a surrogate, not past U+10FFFF.
constexpr bool isScalar(char32_t c) { return c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF); }

constexpr bool isContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

struct Decoded {
  char32_t cp;       // the code point, or kReplacement where the bytes are not UTF-8
  std::size_t size;  // bytes taken, at least 1 (0 only for empty text)
  bool valid;
};

// The first character of `s`. Bytes that are not UTF-8 (a stray continuation byte, an overlong
// form, a surrogate, a value past U+10FFFF, a sequence cut short) give one kReplacement for the
// longest start of a well-formed sequence there, at least one byte, as browsers decode them.
constexpr Decoded decode(std::string_view s) {
  if (s.empty()) return {kReplacement, 0, false};
  const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = b(0);
  if (c < 0x80) return {c, 1, true};
  const std::size_t len = c >= 0xC2 && c <= 0xDF   ? 2
                          : c >= 0xE0 && c <= 0xEF ? 3
                          : c >= 0xF0 && c <= 0xF4 ? 4
                                                   : 0;
  if (len == 0) return {kReplacement, 1, false};
  // The second byte's range excludes overlong forms, surrogates and values past U+10FFFF.
  const unsigned char lo = c == 0xE0 ? 0xA0 : c == 0xF0 ? 0x90 : 0x80;
  const unsigned char hi = c == 0xED ? 0x9F : c == 0xF4 ? 0x8F : 0xBF;
  char32_t cp = c & (0x7F >> len);
  for (std::size_t k = 1; k < len; ++k) {
    if (k >= s.size() || b(k) < (k == 1 ? lo : 0x80) || b(k) > (k == 1 ? hi : 0xBF))
      return {kReplacement, k, false};
    cp = (cp << 6) | (b(k) & 0x3F);
  }
  return {cp, len, true};
}

// Bytes `c` takes in UTF-8 (a code point UTF-8 may not carry takes kReplacement's three).
constexpr std::size_t size(char32_t c) {
  return !isScalar(c) ? 3 : c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

// Adds `c` to `out`; a surrogate or a value past U+10FFFF as kReplacement.
inline void append(std::string& out, char32_t c) {
  if (!isScalar(c)) c = kReplacement;
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
    return;
  }
  const std::size_t n = size(c);
  const unsigned char lead[] = {0, 0, 0xC0, 0xE0, 0xF0};
  out.push_back(static_cast<char>(lead[n] | (c >> (6 * (n - 1)))));
  for (std::size_t k = n - 1; k-- > 0;) out.push_back(static_cast<char>(0x80 | ((c >> (6 * k)) & 0x3F)));
}

inline std::string encode(char32_t c) {
  std::string out;
  append(out, c);
  return out;
}

// The length of the longest start of `s` of at most `maxBytes` bytes that does not end inside
// a character.
constexpr std::size_t cut(std::string_view s, std::size_t maxBytes) {
  if (s.size() <= maxBytes) return s.size();
  // The character cut in two starts at most three bytes back.
  for (std::size_t back = 0; back < 4 && back <= maxBytes; ++back) {
    const std::size_t at = maxBytes - back;
    if (isContinuation(static_cast<unsigned char>(s[at]))) continue;
    return decode(s.substr(at)).size > back ? at : maxBytes;
  }
  return maxBytes;
}

}  // namespace platform::utf8
