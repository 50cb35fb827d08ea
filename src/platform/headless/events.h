// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/backend.h"
#include "platform/utf8.h"

// Input as the tests and the scripted runner make it for the headless back end, spelled one way:
// each builder gives the events a real back end would send for the same act.
namespace platform::events {

inline Event mouse(Event::Type type, Point at, int button = 1, int clicks = 1, unsigned mods = 0) {
  Event e;
  e.type = type;
  e.x = at.x;
  e.y = at.y;
  e.button = button;
  e.clicks = clicks;
  e.mods = mods;
  return e;
}

// The pointer moves onto `at`, presses there and lets go: a pupil's click.
inline std::array<Event, 3> click(Point at) {
  return {mouse(Event::Type::MouseMove, at), mouse(Event::Type::MouseDown, at),
          mouse(Event::Type::MouseUp, at)};
}

inline Event key(Key k, unsigned mods = 0, char letter = 0) {
  Event e;
  e.type = Event::Type::KeyDown;
  e.key = k;
  e.mods = mods;
  e.letter = letter;
  return e;
}

// Ctrl with the letter key at that place on a Latin layout.
inline Event ctrl(char letter, unsigned extraMods = 0) {
  return key(Key::Letter, ModCtrl | extraMods, letter);
}

inline Event text(std::string utf8) {
  Event e;
  e.type = Event::Type::Text;
  e.text = std::move(utf8);
  return e;
}

// One Text event a character, as a keyboard types them.
inline std::vector<Event> typed(std::string_view chars) {
  std::vector<Event> out;
  while (!chars.empty()) {
    const std::size_t n = utf8::decode(chars).size;
    out.push_back(text(std::string(chars.substr(0, n))));
    chars.remove_prefix(n);
  }
  return out;
}

// A call run as a message, in turn with the input around it.
inline Event invoke(std::function<void()> fn) {
  Event e;
  e.type = Event::Type::Invoke;
  e.invoke = std::move(fn);
  return e;
}

// The close box.
inline Event close() {
  Event e;
  e.type = Event::Type::Close;
  return e;
}

}  // namespace platform::events
