// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/headless/headless_backend.h"

#include <cairo.h>

#include <algorithm>
#include <limits>
#include <utility>

#include "platform/utf8.h"

namespace platform {

HeadlessBackend::HeadlessBackend() = default;

// The script stays sorted by time, then by posting order, so waitEvent need only look at its
// front. A time already past is allowed: the event is taken at the next wait.
void HeadlessBackend::post(std::uint64_t atMs, Event e) {
  Scripted s{atMs, seq_++, std::move(e)};
  auto pos = std::upper_bound(script_.begin(), script_.end(), s, [](const Scripted& a, const Scripted& b) {
    return a.at != b.at ? a.at < b.at : a.seq < b.seq;
  });
  script_.insert(pos, std::move(s));
}

// The request is recorded even when the display refuses it, so a test can see what was asked for.
void HeadlessBackend::setDisplayMode(int width, int height) {
  modeRequests_.push_back({width, height});
  if (!acceptsModes_) return;
  primary_ = {width, height};
  desktop_ = {0, 0, width, height};
}

bool HeadlessBackend::openWindow(const WindowSpec& request) {
  if (!canOpen_) return false;
  ++opened_;
  caption_ = request.caption;
  // A negative size would become a huge count once converted to size_t, hence the clamp.
  client_ = {std::max(request.client.w, 0), std::max(request.client.h, 0)};
  const std::size_t n = static_cast<std::size_t>(client_.w) * client_.h;
  compose_.assign(n, 0);
  screen_.assign(n, 0xFF000000u);
  shown_ = true;
  left_ = request.position.x;
  top_ = request.position.y;
  return true;
}

void HeadlessBackend::resizeClient(Size s) {
  client_ = {std::max(s.w, 0), std::max(s.h, 0)};
  const std::size_t n = static_cast<std::size_t>(client_.w) * client_.h;
  compose_.assign(n, 0);
  screen_.assign(n, 0xFF000000u);
}

// The requested area is ignored and the whole client returned, so earlier composition persists
// between frames. An empty buffer, before opening or for a zero-sized client, gives a null frame.
Frame HeadlessBackend::acquireFrame(const Rect&) {
  if (compose_.empty()) return {};
  return {compose_.data(), client_.w * 4, client_, {}};
}

void HeadlessBackend::presentFrame(const Rect* rects, int count) {
  ++presents_;
  for (int i = 0; i < count; ++i) {
    const Rect r = rects[i].intersected({0, 0, client_.w, client_.h});
    for (int y = r.y; y < r.bottom(); ++y) {
      const std::size_t row = static_cast<std::size_t>(y) * client_.w;
      // The top byte of an RGB24 pixel carries no meaning, so it is forced to opaque here.
      for (int x = r.x; x < r.right(); ++x) screen_[row + x] = compose_[row + x] | 0xFF000000u;
    }
  }
}

std::uint32_t HeadlessBackend::framePixel(int x, int y) const {
  // Presented pixels are opaque, so 0 can only mean a point outside the client.
  if (x < 0 || y < 0 || x >= client_.w || y >= client_.h) return 0;
  return screen_[static_cast<std::size_t>(y) * client_.w + x];
}

bool HeadlessBackend::writeFramePng(const std::string& path) const {
  if (client_.w <= 0 || client_.h <= 0) return false;
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, client_.w, client_.h);
  cairo_surface_flush(s);
  unsigned char* data = cairo_image_surface_get_data(s);
  int stride = cairo_image_surface_get_stride(s);
  // Copied row by row because cairo chooses the stride, which need not equal the width times 4.
  for (int y = 0; y < client_.h; ++y)
    std::copy(screen_.begin() + static_cast<std::size_t>(y) * client_.w,
              screen_.begin() + static_cast<std::size_t>(y + 1) * client_.w,
              reinterpret_cast<std::uint32_t*>(data + y * stride));
  cairo_surface_mark_dirty(s);
  bool ok = cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(s);
  return ok;
}

WaitResult HeadlessBackend::waitEvent(Event& e, std::uint64_t deadlineMs) {
  if (!next_.empty()) {
    e = std::move(next_.front());
    next_.pop_front();
    return WaitResult::Event;
  }
  auto take = [&] {
    e = std::move(script_.front().event);
    script_.pop_front();
    return WaitResult::Event;
  };
  if (!script_.empty() && script_.front().at <= now_) return take();
  if (deadlineMs <= now_) return WaitResult::Deadline;
  // Idle: the clock runs on to whatever comes next, as long as the script still has something
  // to say. A deadline alone (an animation) would run for ever.
  if (script_.empty()) return WaitResult::Finished;
  if (deadlineMs < script_.front().at) {
    now_ = deadlineMs;
    return WaitResult::Deadline;
  }
  now_ = std::max(now_, script_.front().at);
  return take();
}

void HeadlessBackend::sleepMs(int ms) {
  if (onSleep) onSleep(ms);
  // Events that fall due during the sleep stay queued for the next wait.
  now_ += static_cast<std::uint64_t>(std::max(ms, 0));
}

std::string HeadlessBackend::clipboardText(std::size_t maxBytes) {
  clipLimit_ = maxBytes;
  return clipboard_.substr(0, utf8::cut(clipboard_, maxBytes));
}

AccessibleEvents* HeadlessBackend::startAccessibility(AccessibleTree& tree) {
  tree_ = &tree;
  return assistive_ ? &recorder_ : nullptr;
}

void HeadlessBackend::Recorder::changed(AccessibleTree::Node n, Change what) {
  static constexpr const char* kNames[] = {"name", "description", "text", "states", "children"};
  log.push_back(std::string(kNames[static_cast<int>(what)]) + " " + std::to_string(n));
}

}  // namespace platform
