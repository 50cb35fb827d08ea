// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/headless/headless_backend.h"

namespace support {

// Hands out parts of a buffer of `rows` rows of the client's width, as the X11 back end does
// (unless the window asks for its frame whole): one after another until it is full, then a null
// frame until those are presented. Keeps what is presented from them as the screen.
class PartsBackend : public platform::HeadlessBackend {
 public:
  explicit PartsBackend(int rows) : rows_(rows) {}

  bool openWindow(const platform::WindowSpec& request) override {
    if (!HeadlessBackend::openWindow(request)) return false;
    client_ = request.client;
    whole_ = request.wholeFrame;
    screen_.assign(static_cast<std::size_t>(client_.w) * client_.h, 0);
    return true;
  }
  platform::Frame acquireFrame(const platform::Rect& area) override {
    ++parts;
    if (whole_) {
      parts_.assign(1, {{0, 0, client_.w, client_.h}, {}});
      wholeBuffer_.resize(static_cast<std::size_t>(client_.w) * client_.h, 0xFF00FFu);
      return {wholeBuffer_.data(), client_.w * 4, client_, {}};
    }
    const long capacity = static_cast<long>(rows_) * client_.w;
    if (parts_.empty()) used_ = 0;
    int fit = static_cast<int>(std::min<long>(area.h, (capacity - used_) / std::max(area.w, 1)));
    if (fit < area.h && !parts_.empty()) return {};  // present those first
    if (fit <= 0) return {};
    Part p{{area.x, area.y, area.w, fit}, {}};
    // Garbage where nothing is composed yet: a part must be composed whole.
    p.pixels.assign(static_cast<std::size_t>(area.w) * fit, 0xFF00FFu);
    used_ += static_cast<long>(area.w) * fit;
    parts_.push_back(std::move(p));
    Part& q = parts_.back();
    return {q.pixels.data(), q.rect.w * 4, {q.rect.w, q.rect.h}, {q.rect.x, q.rect.y}};
  }
  void presentFrame(const platform::Rect* rects, int count) override {
    ++presents;
    for (int i = 0; i < count; ++i) {
      const platform::Rect& r = rects[i];
      // From the last part handed out that holds it whole.
      auto from = std::find_if(parts_.rbegin(), parts_.rend(),
                               [&](const Part& p) { return p.rect.intersected(r) == r; });
      ASSERT_NE(from, parts_.rend()) << "presented outside the parts";
      const std::uint32_t* px = whole_ ? wholeBuffer_.data() : from->pixels.data();
      for (int y = r.y; y < r.bottom(); ++y)
        for (int x = r.x; x < r.right(); ++x)
          screen_[static_cast<std::size_t>(y) * client_.w + x] =
              px[static_cast<std::size_t>(y - from->rect.y) * from->rect.w + (x - from->rect.x)] |
              0xFF000000u;
    }
    if (!whole_) parts_.clear();
  }
  std::uint32_t shown(int x, int y) const { return screen_[static_cast<std::size_t>(y) * client_.w + x]; }
  int parts = 0;
  int presents = 0;

 private:
  struct Part {
    platform::Rect rect;
    std::vector<std::uint32_t> pixels;
  };
  int rows_;
  bool whole_ = false;
  platform::Size client_;
  std::vector<Part> parts_;  // handed out since the last present
  long used_ = 0;            // pixels of the buffer they take
  std::vector<std::uint32_t> wholeBuffer_;
  std::vector<std::uint32_t> screen_;
};

}  // namespace support
