// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/web/web_backend.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string_view>
#include <utility>

// The page's half lives in web_page.js (Module.inclineWeb); these are the calls across. Their
// bodies are JavaScript, which clang-format would lay out as C++.
// clang-format off
EM_JS(int, web_take_event, (int* fields, char* text, int textCap), {
  return Module.inclineWeb.take(fields, text, textCap);
});

EM_ASYNC_JS(void, web_wait, (double ms), {
  await new Promise((resolve) => Module.inclineWeb.wait(ms, resolve));
});

// Until the browser has painted (an animation frame, then what comes after it), or a moment at
// most: a page in a hidden tab gets no animation frames.
EM_ASYNC_JS(void, web_wait_painted, (), {
  await new Promise((resolve) => {
    setTimeout(resolve, 100);
    requestAnimationFrame(() => setTimeout(resolve, 0));
  });
});

EM_JS(void, web_open, (const char* caption, int width, int height), {
  Module.inclineWeb.open(UTF8ToString(caption), width, height);
});

EM_JS(void, web_ended, (), { Module.inclineWeb.ended(); });

// `rgba` holds the rectangles' pixels one after another, each `w` x `h`, in the canvas's order.
EM_JS(void, web_present, (const std::uint8_t* rgba, const int* rects, int count), {
  Module.inclineWeb.present(rgba, rects, count);
});

EM_JS(void, web_set_icon, (const std::uint32_t* argb, int width, int height, int stride), {
  Module.inclineWeb.setIcon(argb, width, height, stride);
});

EM_JS(void, web_set_cursor, (int text), { Module.inclineWeb.setCursor(text); });

EM_JS(int, web_pasted_size, (), { return lengthBytesUTF8(Module.inclineWeb.pasted()); });

EM_JS(void, web_pasted_copy, (char* out, int cap), {
  stringToUTF8(Module.inclineWeb.pasted(), out, cap);
});

EM_JS(void, web_copy, (const char* text), { Module.inclineWeb.copy(UTF8ToString(text)); });

EM_JS(int, web_screen_width, (), { return screen.width | 0; });

// The device pixels the page gives the lesson: its room in CSS pixels at the device's ratio.
EM_JS(void, web_room, (int* wh), {
  const r = Module.inclineWeb.room();
  HEAP32[wh >> 2] = r.width;
  HEAP32[(wh >> 2) + 1] = r.height;
});

EM_JS(void, web_resize, (int width, int height), { Module.inclineWeb.resize(width, height); });

EM_JS(int, web_screen_height, (), { return screen.height | 0; });

// One node of the accessibility mirror, made or brought up to date; the device pixels it covers.
EM_JS(void, web_a11y_node, (int n, int parent, int role, const char* id, const char* name, const char* description,
                            unsigned states, int x, int y, int w, int h, const char* text, const char* keys), {
  Module.inclineWeb.mirror.node(n, parent, role, UTF8ToString(id), UTF8ToString(name), UTF8ToString(description),
                                states, x, y, w, h, UTF8ToString(text), UTF8ToString(keys));
});

EM_JS(void, web_a11y_built, (), { Module.inclineWeb.mirror.built(); });

EM_JS(void, web_a11y_focus, (int n), { Module.inclineWeb.mirror.focus(n); });

EM_JS(void, web_a11y_say, (const char* text), { Module.inclineWeb.mirror.say(UTF8ToString(text)); });
// clang-format on

namespace platform {

namespace {

// What web_page.js puts into the fields of an event, in this order.
enum Field { kKind, kX, kY, kButton, kClicks, kLetter, kMods, kFieldCount };
// Its kinds of event.
// kPress and kFocus come from the accessibility mirror: an assistive technology presses or
// focuses the node in kX.
enum Kind { kMove = 1, kDown, kUp, kLeave, kKey, kText, kExpose, kRescale, kPress, kFocus };

constexpr int kTextCap = 256;

std::function<std::string(const std::string&)>& queryHandler() {
  static std::function<std::string(const std::string&)> handler;
  return handler;
}

// KeyboardEvent.key of the keys the widget layer knows by name. Letters are known by their
// place (KeyboardEvent.code), whatever the layout.
Key namedKey(std::string_view key) {
  static const std::map<std::string_view, Key> keys = {
      {"Tab", Key::Tab},
      {"Enter", Key::Enter},
      {"Escape", Key::Escape},
      {" ", Key::Space},
      {"Backspace", Key::Backspace},
      {"Delete", Key::Delete},
      {"Insert", Key::Insert},
      {"ArrowLeft", Key::Left},
      {"ArrowRight", Key::Right},
      {"ArrowUp", Key::Up},
      {"ArrowDown", Key::Down},
      {"Home", Key::Home},
      {"End", Key::End},
      {"F4", Key::F4},
  };
  auto it = keys.find(key);
  return it == keys.end() ? Key::Other : it->second;
}

}  // namespace

// The page asks the program about its state (for the page's tests); the answer stays valid
// until the next question.
extern "C" EMSCRIPTEN_KEEPALIVE const char* incline_query(const char* question) {
  static std::string answer;
  answer = queryHandler() ? queryHandler()(question) : std::string();
  return answer.c_str();
}

WebBackend::WebBackend() = default;

void WebBackend::setQueryHandler(std::function<std::string(const std::string&)> answer) {
  queryHandler() = std::move(answer);
}

Size WebBackend::primaryScreenSize() { return {web_screen_width(), web_screen_height()}; }

Rect WebBackend::desktopRect() {
  Size s = primaryScreenSize();
  return {0, 0, s.w, s.h};
}

Rect WebBackend::workArea() {
  int wh[2] = {};
  web_room(wh);
  return {0, 0, std::max(wh[0], 1) + kFrame.w, std::max(wh[1], 1) + kFrame.h};
}

void WebBackend::resizeClient(Size device) {
  client_ = {std::max(device.w, 1), std::max(device.h, 1)};
  pixels_.assign(static_cast<std::size_t>(client_.w) * client_.h, 0);
  web_resize(client_.w, client_.h);
  // Every node's place is in device pixels.
  markAllStale();
}

bool WebBackend::openWindow(const WindowSpec& request) {
  client_ = {std::max(request.client.w, 1), std::max(request.client.h, 1)};
  pixels_.assign(static_cast<std::size_t>(client_.w) * client_.h, 0);
  web_open(request.caption.c_str(), client_.w, client_.h);
  return true;
}

void WebBackend::hideWindow() { web_ended(); }

void WebBackend::setIcon(const std::uint32_t* argb, int width, int height, int stride) {
  web_set_icon(argb, width, height, stride);
}

void WebBackend::setCursor(Cursor c) {
  if (c == cursor_) return;
  cursor_ = c;
  web_set_cursor(c == Cursor::IBeam);
}

Frame WebBackend::acquireFrame(const Rect&) {
  if (pixels_.empty()) return {};
  return {pixels_.data(), client_.w * 4, client_, {}};
}

void WebBackend::presentFrame(const Rect* rects, int count) {
  if (pixels_.empty() || count <= 0) return;
  // Each rectangle is handed over as an image of its own size: the browser copies a small image
  // much faster than a part of a client-sized one.
  rects_.clear();
  std::size_t need = 0;
  for (int i = 0; i < count; ++i) {
    Rect c = rects[i].intersected({0, 0, client_.w, client_.h});
    if (c.empty()) continue;
    rects_.insert(rects_.end(), {c.x, c.y, c.w, c.h});
    need += static_cast<std::size_t>(c.w) * c.h;
  }
  if (rects_.empty()) return;
  if (rgba_.size() < need) rgba_.resize(need);
  std::uint32_t* out = rgba_.data();
  for (std::size_t i = 0; i < rects_.size(); i += 4) {
    const int x = rects_[i], y = rects_[i + 1], w = rects_[i + 2], h = rects_[i + 3];
    for (int row = y; row < y + h; ++row) {
      const std::uint32_t* in = pixels_.data() + static_cast<std::size_t>(row) * client_.w + x;
      // cairo's 0x00RRGGBB to the bytes R, G, B, A of a little-endian word.
      for (int k = 0; k < w; ++k) {
        const std::uint32_t p = in[k];
        out[k] = 0xFF000000u | (p & 0xFFu) << 16 | (p & 0xFF00u) | (p >> 16 & 0xFFu);
      }
      out += w;
    }
  }
  web_present(reinterpret_cast<const std::uint8_t*>(rgba_.data()), rects_.data(),
              static_cast<int>(rects_.size() / 4));
  flushMirror();
}

void WebBackend::waitUntilShown() { web_wait_painted(); }

bool WebBackend::takeEvent(Event& e) {
  int f[kFieldCount] = {};
  char text[kTextCap];
  if (!web_take_event(f, text, kTextCap)) return false;
  e = Event{};
  e.x = f[kX];
  e.y = f[kY];
  e.button = f[kButton];
  e.clicks = f[kClicks];
  e.mods = static_cast<unsigned>(f[kMods]);
  static const std::map<int, Event::Type> plain = {
      {kMove, Event::Type::MouseMove},      {kDown, Event::Type::MouseDown},
      {kUp, Event::Type::MouseUp},          {kLeave, Event::Type::MouseLeave},
      {kExpose, Event::Type::PresentAgain}, {kRescale, Event::Type::Rescale},
  };
  if (auto it = plain.find(f[kKind]); it != plain.end()) {
    e.type = it->second;
  } else if (f[kKind] == kText) {
    e.type = Event::Type::Text;
    e.text = text;
  } else if ((f[kKind] == kPress || f[kKind] == kFocus) && tree_ && f[kX] >= 0 &&
             f[kX] < static_cast<int>(parents_.size())) {
    // Done as a message of its own, as the pump takes input.
    e.type = Event::Type::Invoke;
    AccessibleTree* tree = tree_;
    const AccessibleTree::Node n = f[kX];
    if (f[kKind] == kPress)
      e.invoke = [tree, n] { tree->press(n); };
    else
      e.invoke = [tree, n] { tree->focus(n); };
  } else if (f[kKind] == kKey) {
    e.type = Event::Type::KeyDown;
    e.key = f[kLetter] ? Key::Letter : namedKey(text);
    e.letter = static_cast<char>(f[kLetter]);
  } else {
    return false;
  }
  return true;
}

WaitResult WebBackend::waitEvent(Event& e, std::uint64_t deadlineMs) {
  for (;;) {
    if (takeEvent(e)) return WaitResult::Event;
    const double now = emscripten_get_now();
    if (deadlineMs != kNoDeadline && now >= static_cast<double>(deadlineMs)) return WaitResult::Deadline;
    flushMirror();
    // Back to the browser until input comes or the deadline passes; -1 waits for input only.
    web_wait(deadlineMs == kNoDeadline ? -1.0 : std::ceil(static_cast<double>(deadlineMs) - now));
  }
}

std::uint64_t WebBackend::ticksMs() { return static_cast<std::uint64_t>(emscripten_get_now()); }

void WebBackend::sleepMs(int ms) {
  ms = std::max(ms, 0);
  const double now = emscripten_get_now();
  // A pause asked for right after the last one ended goes on with its schedule; any other
  // starts one from now.
  if (now - lastWake_ > ms) due_ = now;
  due_ += ms;
  // Behind the schedule (a timer of a hidden tab fires a second late, or later): no wait until
  // it is caught up.
  if (due_ > now) emscripten_sleep(static_cast<unsigned>(std::ceil(due_ - now)));
  lastWake_ = emscripten_get_now();
}

std::string WebBackend::clipboardText(std::size_t maxBytes) {
  const std::size_t size = static_cast<std::size_t>(web_pasted_size());
  const std::size_t want = std::min(size, maxBytes);
  std::string out(want + 1, '\0');
  // Cut where a whole character ends.
  web_pasted_copy(out.data(), static_cast<int>(want + 1));
  out.resize(std::strlen(out.c_str()));
  return out;
}

void WebBackend::setClipboardText(const std::string& text) { web_copy(text.c_str()); }

// --- Accessibility ---

AccessibleEvents* WebBackend::startAccessibility(AccessibleTree& tree) {
  if (tree_) return this;
  tree_ = &tree;
  // Parents before their children, as the DOM is built.
  std::vector<std::pair<AccessibleTree::Node, AccessibleTree::Node>> todo{{0, -1}};
  for (std::size_t i = 0; i < todo.size(); ++i) {
    const auto [n, parent] = todo[i];
    if (static_cast<std::size_t>(n) >= parents_.size()) parents_.resize(static_cast<std::size_t>(n) + 1, -1);
    parents_[static_cast<std::size_t>(n)] = parent;
    for (int k = 0, count = tree.childCount(n); k < count; ++k) todo.emplace_back(tree.child(n, k), n);
  }
  stale_.assign(parents_.size(), 0);
  for (const auto& [n, parent] : todo) mirrorNode(n, parent);
  web_a11y_built();
  return this;
}

void WebBackend::mirrorNode(AccessibleTree::Node n, AccessibleTree::Node parent) {
  AccessibleTree& t = *tree_;
  const Rect b = t.bounds(n);
  web_a11y_node(n, parent, static_cast<int>(t.role(n)), t.id(n).c_str(), t.name(n).c_str(),
                t.description(n).c_str(), t.states(n), b.x, b.y, b.w, b.h, t.text(n).c_str(),
                t.keyBinding(n).c_str());
}

void WebBackend::changed(AccessibleTree::Node n, Change) {
  if (n < 0 || static_cast<std::size_t>(n) >= stale_.size() || stale_[static_cast<std::size_t>(n)]) return;
  stale_[static_cast<std::size_t>(n)] = 1;
  staleList_.push_back(n);
}

void WebBackend::markAllStale() {
  for (AccessibleTree::Node n = 0; n < static_cast<int>(stale_.size()); ++n) changed(n, Change::States);
}

void WebBackend::flushMirror() {
  if (staleList_.empty()) return;
  std::vector<AccessibleTree::Node> now;
  now.swap(staleList_);
  for (AccessibleTree::Node n : now) {
    stale_[static_cast<std::size_t>(n)] = 0;
    mirrorNode(n, parents_[static_cast<std::size_t>(n)]);
  }
}

void WebBackend::focused(AccessibleTree::Node n) {
  flushMirror();
  web_a11y_focus(n);
}

void WebBackend::announce(const std::string& text) {
  // A step has ended: the pictures that moved are in their new places.
  markAllStale();
  flushMirror();
  web_a11y_say(text.c_str());
}

}  // namespace platform
