// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The control characters of the keys that type one, as the form hands them to OnKeyPress after
// the key itself: Backspace, Enter, Esc and Ctrl with a letter, as on the system the program was
// made for. The back ends never send them as text.

namespace platform {

inline constexpr char32_t kBackspaceChar = 8;
inline constexpr char32_t kReturnChar = 13;
inline constexpr char32_t kEscapeChar = 27;

// Ctrl+A is 1, Ctrl+Z 26.
constexpr char32_t ctrlChar(char letter) { return static_cast<char32_t>(letter - 'A' + 1); }

inline constexpr char32_t kCtrlA = ctrlChar('A');  // select all
inline constexpr char32_t kCtrlC = ctrlChar('C');  // copy
inline constexpr char32_t kCtrlV = ctrlChar('V');  // paste
inline constexpr char32_t kCtrlX = ctrlChar('X');  // cut

// C0 and DEL: what is not text to type.
constexpr bool isControlChar(char32_t c) { return c < 0x20 || c == 0x7F; }

}  // namespace platform
