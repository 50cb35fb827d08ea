// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/headless/headless_backend.h"

#include <cairo.h>

#include <algorithm>
#include <limits>

namespace platform {

HeadlessBackend::HeadlessBackend() = default;

void HeadlessBackend::post(std::uint64_t atMs, Event e) {
  Scripted s{atMs, seq_++, std::move(e)};
  auto pos = std::upper_bound(script_.begin(), script_.end(), s, [](const Scripted& a, const Scripted& b) {
    return a.at != b.at ? a.at < b.at : a.seq < b.seq;
  });
  script_.insert(pos, std::move(s));
}

void HeadlessBackend::setDisplayMode(int width, int height) {
  modeRequests_.push_back({width, height});
  if (!acceptsModes_) return;
  primary_ = {width, height};
  desktop_ = {0, 0, width, height};
}

bool HeadlessBackend::createWindow(const std::string& caption, int clientWidth, int clientHeight) {
  caption_ = caption;
  created_ = true;
  setClientSize(clientWidth, clientHeight);
  return true;
}

void HeadlessBackend::setClientSize(int width, int height) {
  client_ = {std::max(width, 0), std::max(height, 0)};
  pixels_.assign(static_cast<std::size_t>(client_.w) * client_.h, 0xFF000000u);
}

void HeadlessBackend::showWindow(int left, int top) {
  shown_ = true;
  left_ = left;
  top_ = top;
}

void HeadlessBackend::present(const std::uint32_t* argb, int width, int height, int stride,
                              const Rect* rects, int count) {
  ++presents_;
  for (int i = 0; i < count; ++i) {
    Rect r = rects[i];
    int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
    int x1 = std::min({r.x + r.w, width, client_.w}), y1 = std::min({r.y + r.h, height, client_.h});
    for (int y = y0; y < y1; ++y) {
      const std::uint32_t* src =
          reinterpret_cast<const std::uint32_t*>(reinterpret_cast<const std::uint8_t*>(argb) + y * stride);
      std::copy(src + x0, src + x1, pixels_.begin() + static_cast<std::size_t>(y) * client_.w + x0);
    }
  }
}

std::uint32_t HeadlessBackend::framePixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= client_.w || y >= client_.h) return 0;
  return pixels_[static_cast<std::size_t>(y) * client_.w + x];
}

bool HeadlessBackend::writeFramePng(const std::string& path) const {
  if (client_.w <= 0 || client_.h <= 0) return false;
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, client_.w, client_.h);
  cairo_surface_flush(s);
  unsigned char* data = cairo_image_surface_get_data(s);
  int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < client_.h; ++y)
    std::copy(pixels_.begin() + static_cast<std::size_t>(y) * client_.w,
              pixels_.begin() + static_cast<std::size_t>(y + 1) * client_.w,
              reinterpret_cast<std::uint32_t*>(data + y * stride));
  cairo_surface_mark_dirty(s);
  bool ok = cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(s);
  return ok;
}

bool HeadlessBackend::pollEvent(Event& e) {
  if (!script_.empty() && script_.front().at <= now_) {
    e = std::move(script_.front().event);
    script_.erase(script_.begin());
    return true;
  }
  // Due timers, earliest first.
  auto due = timers_.end();
  for (auto it = timers_.begin(); it != timers_.end(); ++it)
    if (it->second <= now_ && (due == timers_.end() || it->second < due->second)) due = it;
  if (due != timers_.end()) {
    e = Event{};
    e.type = Event::Type::Timer;
    e.timerId = due->first;
    timers_.erase(due);
    return true;
  }
  return false;
}

bool HeadlessBackend::waitEvent(Event& e) {
  if (pollEvent(e)) return true;
  // Idle: the clock runs on to whatever comes next, as long as the script still has something
  // to say. Timers alone (an animation) would run for ever.
  if (script_.empty()) return false;
  std::uint64_t next = script_.front().at;
  for (const auto& [id, at] : timers_) next = std::min(next, at);
  now_ = std::max(now_, next);
  return pollEvent(e);
}

void HeadlessBackend::sleepMs(int ms) {
  if (onSleep) onSleep(ms);
  now_ += static_cast<std::uint64_t>(std::max(ms, 0));
}

void HeadlessBackend::startTimer(int id, int intervalMs) {
  timers_[id] = now_ + static_cast<std::uint64_t>(std::max(intervalMs, 0));
}

}  // namespace platform
