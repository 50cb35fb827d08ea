// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "platform/backend.h"
#include "platform/win32/windows_api.h"

// The window procedure's messages as the seam's events: keys by their virtual key and their
// place, the mouse's position and buttons, typed text a character at a time; and Windows' UTF-16
// text to and from UTF-8.
namespace platform::win32 {

Event makeEvent(Event::Type type);

// A mouse event at the client position packed in `lp`.
Event mouseEvent(Event::Type type, LPARAM lp, int button = 1);

// Shift, Ctrl and Alt as they are held now.
unsigned currentMods();

// Letters by their virtual key, which names a key by its place on a Latin layout under
// Cyrillic ones too, so Ctrl+C is one key everywhere.
Key keyOfVirtualKey(WPARAM vk, char* letter);

// The digit of a key of the main digit row, by its place (scan codes 2 to 11 on every
// keyboard), so that Alt+1 is one key under any layout; 0 for any other key.
char digitAtScanCode(LPARAM lp);

// WM_KEYDOWN or WM_SYSKEYDOWN with the modifiers `mods`. Alt with a key of the digit row is that
// digit as a letter, the bench's access keys under every layout (*accessKey set then).
Event keyDown(WPARAM vk, LPARAM lp, unsigned mods, bool* accessKey);

// Typed text comes one UTF-16 unit a message (WM_CHAR): the units put together into characters,
// and the characters that are text. Control characters are not text: Backspace, Esc, Enter and
// Ctrl+letter arrive as keys, and the form makes their characters.
class TypedText {
 public:
  // The Text event of a unit typed with the modifiers `mods`; nullopt for the first half of a
  // surrogate pair, a lone second half and what is not text.
  std::optional<Event> unit(wchar_t unit, unsigned mods);

 private:
  wchar_t highSurrogate_ = 0;
};

// UTF-16 to UTF-8, up to `maxBytes` and never through the middle of a character, ending at the
// first NUL; a lone surrogate becomes U+FFFD.
std::string toUtf8(const wchar_t* w, std::size_t n, std::size_t maxBytes);

std::wstring toUtf16(const std::string& s);

}  // namespace platform::win32
