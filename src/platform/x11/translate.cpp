// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/x11/translate.h"

#include <X11/keysym.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/control_chars.h"
#include "platform/utf8.h"

namespace platform::x11 {

// Keypad symbols fold into the same keys as the main block. *letter is written only when the
// result is Key::Letter, so the caller gives it a value beforehand.
Key keyOfSymbol(std::uint32_t keysym, char* letter) {
  switch (keysym) {
    case XK_Tab:
    case XK_ISO_Left_Tab:  // Shift+Tab under XKB
    case XK_KP_Tab:
      return Key::Tab;
    case XK_Return:
    case XK_KP_Enter:
      return Key::Enter;
    case XK_Escape:
      return Key::Escape;
    case XK_space:
    case XK_KP_Space:
      return Key::Space;
    case XK_BackSpace:
      return Key::Backspace;
    case XK_Delete:
    case XK_KP_Delete:
      return Key::Delete;
    case XK_Insert:
    case XK_KP_Insert:
      return Key::Insert;
    case XK_Left:
    case XK_KP_Left:
      return Key::Left;
    case XK_Right:
    case XK_KP_Right:
      return Key::Right;
    case XK_Up:
    case XK_KP_Up:
      return Key::Up;
    case XK_Down:
    case XK_KP_Down:
      return Key::Down;
    case XK_Home:
    case XK_KP_Home:
      return Key::Home;
    case XK_End:
    case XK_KP_End:
      return Key::End;
    case XK_F4:
      return Key::F4;
    default:
      break;
  }
  if (char c = latinLetter(keysym)) {
    *letter = c;
    return Key::Letter;
  }
  return Key::Other;
}

char latinLetter(std::uint32_t keysym) {
  // Both cases give the capital: XK_c is XK_a + 2, and 'A' + 2 is 'C'. The 0 for no letter lets
  // callers test the result directly.
  if (keysym >= XK_a && keysym <= XK_z) return static_cast<char>('A' + (keysym - XK_a));
  if (keysym >= XK_A && keysym <= XK_Z) return static_cast<char>('A' + (keysym - XK_A));
  return 0;
}

char letterAtKeycode(unsigned keycode) {
  // The three letter rows of a PC keyboard, by scancode (keycode - 8).
  static constexpr struct {
    unsigned first;
    const char* letters;
  } rows[] = {{24, "QWERTYUIOP"}, {38, "ASDFGHJKL"}, {52, "ZXCVBNM"}};
  // Keycode 40 lies in the second row, 38 to 46, and gives index 2, 'D'. Keycode 34 lies between
  // two rows and gives 0.
  for (const auto& r : rows) {
    const unsigned n = static_cast<unsigned>(std::char_traits<char>::length(r.letters));
    if (keycode >= r.first && keycode < r.first + n) return r.letters[keycode - r.first];
  }
  return 0;
}

char digitAtKeycode(unsigned keycode) {
  // The digit row of a PC keyboard, 1 to 0, by scancode (keycode - 8).
  if (keycode >= 10 && keycode <= 18) return static_cast<char>('1' + (keycode - 10));
  return keycode == 19 ? '0' : 0;
}

char shortcutLetter(std::uint32_t shownKeysym, std::span<const std::uint32_t> groupKeysyms,
                    unsigned keycode) {
  if (char c = latinLetter(shownKeysym)) return c;
  // The earliest group with a Latin letter wins, so the caller's order of groups matters.
  for (std::uint32_t s : groupKeysyms)
    if (char c = latinLetter(s)) return c;
  return letterAtKeycode(keycode);
}

namespace {

// The byte of ISO 8859-5's right half for a code point, or 0.
int iso8859_5(long cp) {
  // These ranges keep the order of the Unicode block, so one offset serves: 0x416 becomes 0xB6.
  // The gaps 0x40D, 0x450 and 0x45D would land on 0xAD, 0xF0 and 0xFD, which the set gives to
  // other characters.
  if ((cp >= 0x401 && cp <= 0x40C) || (cp >= 0x40E && cp <= 0x44F) || (cp >= 0x451 && cp <= 0x45C) ||
      cp == 0x45E || cp == 0x45F)
    return static_cast<int>(cp - 0x401 + 0xA1);
  if (cp == 0x2116) return 0xF0;  // №
  if (cp == 0xA7) return 0xFD;    // §
  return 0;
}

}  // namespace

std::optional<std::string> compoundText(std::string_view utf8) {
  // ASCII stays in G0 throughout; the right half (G1) is Latin-1 at first and switched to
  // ISO 8859-5 and back by an escape sequence where the text changes script.
  enum class Half { Latin1, Cyrillic } half = Half::Latin1;
  std::string out;
  for (std::string_view rest = utf8; !rest.empty();) {
    const utf8::Decoded d = utf8::decode(rest);
    if (!d.valid) return std::nullopt;
    rest.remove_prefix(d.size);
    const long cp = static_cast<long>(d.cp);
    if (cp < 0x80) {
      if (cp >= 0x20 || cp == '\t' || cp == '\n') out.push_back(static_cast<char>(cp));
      continue;
    }
    Half want = Half::Latin1;
    int byte = 0;
    if (cp >= 0xA0 && cp <= 0xFF) {
      byte = static_cast<int>(cp);
    } else if ((byte = iso8859_5(cp)) != 0) {
      want = Half::Cyrillic;
    } else {
      return std::nullopt;
    }
    if (want != half) {
      out += want == Half::Cyrillic ? "\x1b-L" : "\x1b-A";
      half = want;
    }
    out.push_back(static_cast<char>(byte));
  }
  return out;
}

std::string printableText(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (char ch : utf8) {
    const auto c = static_cast<unsigned char>(ch);
    if (isControlChar(c)) continue;
    out.push_back(ch);
  }
  return out;
}

double scaleFromResources(std::string_view res) {
  // One "name:\tvalue" a line; the last setting of a name wins, as in Xrm.
  double scale = 1.0;
  while (!res.empty()) {
    std::size_t eol = res.find('\n');
    std::string_view line = res.substr(0, eol);
    res = eol == std::string_view::npos ? std::string_view{} : res.substr(eol + 1);
    constexpr std::string_view key = "Xft.dpi:";
    // Each line skipped from here on leaves the scale of an earlier valid setting in force.
    if (line.substr(0, key.size()) != key) continue;
    // strtod needs a terminated string, which a view into the resources is not, hence the copy. It
    // skips the blanks after the colon itself.
    std::string value(line.substr(key.size()));
    char* end = nullptr;
    double dpi = std::strtod(value.c_str(), &end);
    if (end == value.c_str()) continue;
    while (*end == ' ' || *end == '\t') ++end;
    // The range is tested in the positive and then negated so that a NaN, which strtod accepts, is
    // refused too.
    if (*end != '\0' || !(dpi >= 24 && dpi <= 960)) continue;
    scale = dpi / 96.0;
  }
  return scale;
}

std::vector<unsigned long> netWmIcon(const std::uint32_t* argb, int width, int height, int stride) {
  std::vector<unsigned long> out;
  // setIconProperty takes the empty result as a request to remove the icon.
  if (!argb || width <= 0 || height <= 0) return out;
  out.reserve(2 + static_cast<std::size_t>(width) * height);
  out.push_back(static_cast<unsigned long>(width));
  out.push_back(static_cast<unsigned long>(height));
  for (int y = 0; y < height; ++y) {
    // stride counts bytes, not pixels, so the row is found through a byte pointer.
    auto* row = reinterpret_cast<const std::uint32_t*>(reinterpret_cast<const std::uint8_t*>(argb) +
                                                       static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < width; ++x) {
      std::uint32_t p = row[x], a = p >> 24;
      // Full transparency is handled apart because the division below would be by zero.
      if (a == 0) {
        p = 0;
      } else if (a != 255) {
        // Adding a / 2 rounds to nearest: with a = 128, c = 64 gives (16320 + 64) / 128 = 128. The
        // cap at 255 keeps a channel larger than its alpha from spilling into the next channel's
        // bits.
        auto un = [a](std::uint32_t c) { return std::min<std::uint32_t>((c * 255 + a / 2) / a, 255); };
        p = (a << 24) | (un((p >> 16) & 255) << 16) | (un((p >> 8) & 255) << 8) | un(p & 255);
      }
      out.push_back(p);
    }
  }
  return out;
}

int ClickCounter::press(int button, int x, int y, unsigned long timeMs) {
  // Asking for a count of 1 makes the third quick press a single click again. After a press at
  // 1000, one at 1500 still pairs and one at 1501 does not. A time earlier than the last wraps to
  // a huge unsigned difference and counts as a single click.
  const bool again = count_ == 1 && button == button_ && timeMs - time_ <= kIntervalMs &&
                     std::abs(x - x_) <= kSlop && std::abs(y - y_) <= kSlop;
  count_ = again ? 2 : 1;
  button_ = button;
  x_ = x;
  y_ = y;
  time_ = timeMs;
  return count_;
}

}  // namespace platform::x11
