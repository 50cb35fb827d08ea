// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <span>
#include <string>
#include <vector>

namespace ui {

// A font family the program draws with, and the package that brings it.
struct FontNeed {
  const char* family;
  const char* package;
};

// The families the program draws with, and where Debian has them.
std::span<const FontNeed> fontsDrawnWith();

// One line for each need the system's font configuration does not meet: the family is not
// installed (a substitute would be drawn, with other widths), or the face found has no
// Cyrillic letters (they would show as boxes). Empty where fonts are carried by the program
// itself (see registerFont) or the system has no font configuration to ask.
std::vector<std::string> fontWarnings(std::span<const FontNeed> needs);
// Whether this build asks a system font configuration at all.
bool systemFontsChecked();

}  // namespace ui
