// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/win32/translate.h"

// Needs <windows.h> before it.
#include <windowsx.h>

#include <algorithm>

#include "platform/control_chars.h"
#include "platform/utf8.h"

namespace platform::win32 {

Event makeEvent(Event::Type type) {
  Event e;
  e.type = type;
  return e;
}

Event mouseEvent(Event::Type type, LPARAM lp, int button) {
  Event e = makeEvent(type);
  e.x = GET_X_LPARAM(lp);
  e.y = GET_Y_LPARAM(lp);
  e.button = button;
  return e;
}

unsigned currentMods() {
  unsigned m = 0;
  if (GetKeyState(VK_SHIFT) < 0) m |= ModShift;
  if (GetKeyState(VK_CONTROL) < 0) m |= ModCtrl;
  if (GetKeyState(VK_MENU) < 0) m |= ModAlt;
  return m;
}

Key keyOfVirtualKey(WPARAM vk, char* letter) {
  switch (vk) {
    case VK_TAB:
      return Key::Tab;
    case VK_RETURN:
      return Key::Enter;
    case VK_ESCAPE:
      return Key::Escape;
    case VK_SPACE:
      return Key::Space;
    case VK_BACK:
      return Key::Backspace;
    case VK_DELETE:
      return Key::Delete;
    case VK_INSERT:
      return Key::Insert;
    case VK_LEFT:
      return Key::Left;
    case VK_RIGHT:
      return Key::Right;
    case VK_UP:
      return Key::Up;
    case VK_DOWN:
      return Key::Down;
    case VK_HOME:
      return Key::Home;
    case VK_END:
      return Key::End;
    case VK_F4:
      return Key::F4;
    default:
      break;
  }
  if (vk >= 'A' && vk <= 'Z') {
    *letter = static_cast<char>(vk);
    return Key::Letter;
  }
  return Key::Other;
}

char digitAtScanCode(LPARAM lp) {
  if (lp & (1 << 24)) return 0;  // an extended key: not of the main block
  const unsigned scan = (static_cast<unsigned>(lp) >> 16) & 0xFF;
  if (scan >= 2 && scan <= 10) return static_cast<char>('1' + (scan - 2));
  return scan == 11 ? '0' : 0;
}

Event keyDown(WPARAM vk, LPARAM lp, unsigned mods, bool* accessKey) {
  Event e = makeEvent(Event::Type::KeyDown);
  e.key = keyOfVirtualKey(vk, &e.letter);
  e.mods = mods;
  const char digit = digitAtScanCode(lp);
  *accessKey = digit && (mods & ModAlt);
  if (*accessKey) {
    e.key = Key::Letter;
    e.letter = digit;
  }
  return e;
}

std::optional<Event> TypedText::unit(wchar_t unit, unsigned mods) {
  char32_t c = static_cast<char16_t>(unit);
  if (c >= 0xD800 && c < 0xDC00) {
    highSurrogate_ = unit;
    return std::nullopt;
  }
  if (c >= 0xDC00 && c < 0xE000) {
    if (!highSurrogate_) return std::nullopt;
    c = 0x10000 + ((static_cast<char16_t>(highSurrogate_) - 0xD800u) << 10) + (c - 0xDC00);
  }
  highSurrogate_ = 0;
  if (isControlChar(c)) return std::nullopt;
  // Ctrl without Alt is a shortcut; Ctrl with Alt is AltGr, which types.
  if ((mods & ModCtrl) && !(mods & ModAlt)) return std::nullopt;
  Event e = makeEvent(Event::Type::Text);
  utf8::append(e.text, c);
  return e;
}

std::string toUtf8(const wchar_t* w, std::size_t n, std::size_t maxBytes) {
  std::string out;
  for (std::size_t i = 0; i < n && w[i]; ++i) {
    char32_t c = static_cast<char16_t>(w[i]);
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < n && w[i + 1] >= 0xDC00 && w[i + 1] < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<char16_t>(w[i + 1]) - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c < 0xE000) {
      c = 0xFFFD;
    }
    if (out.size() + utf8::size(c) > maxBytes) break;
    utf8::append(out, c);
  }
  return out;
}

std::wstring toUtf16(const std::string& s) {
  if (s.empty()) return {};
  int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
  std::wstring w(static_cast<std::size_t>(std::max(n, 0)), L'\0');
  if (n > 0) MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), w.data(), n);
  return w;
}

}  // namespace platform::win32
