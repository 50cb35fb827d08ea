// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend.h"

// What the X11 back end decides without asking the server: keys from key symbols, the Latin
// letter of a key under any layout, text cut at a character's edge, the desktop's scale, the
// icon's pixels, double clicks. Key symbols are X11 keysym values.
namespace platform::x11 {

// The key a symbol names; Key::Letter (and *letter) for a Latin letter of either case.
Key keyOfSymbol(std::uint32_t keysym, char* letter);

// 'A'..'Z' when the symbol is a Latin letter, else 0.
char latinLetter(std::uint32_t keysym);

// The digit at a key of the digit row, whatever the layout puts there; 0 for other keys.
char digitAtKeycode(unsigned keycode);
// The letter a key stands for in shortcuts, under any layout: the letter the layout gives it
// now when that is Latin (Ctrl+C is where the layout has C), else the first Latin letter in
// any of the layout's groups (us,ru under ru), else the letter at that place on a US keyboard
// (an X keycode is the PC scancode + 8). 0 for a key outside the letter rows that gives no
// Latin letter in any group.
char shortcutLetter(std::uint32_t shownKeysym, std::span<const std::uint32_t> groupKeysyms, unsigned keycode);

// The letter at this place on a US keyboard: 'Q' for keycode 24 and so on; 0 elsewhere.
char letterAtKeycode(unsigned keycode);

// The text as COMPOUND_TEXT (what WM_NAME holds for readers of old), when it is made only of
// Latin-1 and Cyrillic (ISO 8859-5) characters; nullopt for other text, which Xlib's own
// converter then takes (it loads the locale's tables first, some milliseconds at start).
std::optional<std::string> compoundText(std::string_view utf8);

// Printable text only: control characters (C0, DEL) dropped.
std::string printableText(std::string_view utf8);

// Device pixels per 96-dpi pixel from the X resources (RESOURCE_MANAGER), "Xft.dpi: 144" giving
// 1.5; 1 without a sensible setting.
double scaleFromResources(std::string_view resources);

// The _NET_WM_ICON property of one picture: width, height, then straight-alpha ARGB pixels,
// one per long (format-32 properties go through Xlib as longs). `argb` is premultiplied.
std::vector<unsigned long> netWmIcon(const std::uint32_t* argb, int width, int height, int stride);

// Counts presses into single and double clicks: a second press of the same button soon after
// the first and near it is a double click; the press after a double click starts over.
class ClickCounter {
 public:
  static constexpr unsigned long kIntervalMs = 500;
  static constexpr int kSlop = 2;  // pixels either way
  int press(int button, int x, int y, unsigned long timeMs);

 private:
  int button_ = 0;
  int x_ = 0;
  int y_ = 0;
  unsigned long time_ = 0;
  int count_ = 0;
};

}  // namespace platform::x11
