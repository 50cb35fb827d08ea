// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ui/font.h"

namespace ui {

// Text measuring without a surface to paint on, for auto size and word wrap.
double textWidth(const TFont& font, std::string_view utf8);
// Height of one line (ascent + descent), rounded: 27 for Arial at 24 pixels.
int lineHeight(const TFont& font);
int fontAscent(const TFont& font);
// Breaks text into lines: an explicit CR LF (or a lone LF) always starts a new line, and a line
// longer than `width` is broken at spaces. A word longer than the width stays whole on its line.
std::vector<std::string> wrapText(const TFont& font, std::string_view utf8, double width);

// UTF-8 helpers over platform/utf8.h.
std::u32string toUtf32(std::string_view utf8);  // invalid bytes are dropped
std::string toUtf8(std::u32string_view text);   // surrogates become U+FFFD
std::string toUtf8(char32_t c);

}  // namespace ui
