// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/headless/headless_backend.h"

namespace support {

// Hands out a buffer of at most `rows` rows of the asked width, as the X11 back end does (unless
// the window asks for its frame whole), and keeps what is presented from it as the screen.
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
      part_ = {0, 0, client_.w, client_.h};
      buffer_.resize(static_cast<std::size_t>(client_.w) * client_.h, 0xFF00FFu);
      return {buffer_.data(), client_.w * 4, client_, {}};
    }
    part_ = {area.x, area.y, area.w, std::min(area.h, rows_)};
    // Garbage where nothing is composed yet: a part must be composed whole.
    buffer_.assign(static_cast<std::size_t>(part_.w) * part_.h, 0xFF00FFu);
    return {buffer_.data(), part_.w * 4, {part_.w, part_.h}, {part_.x, part_.y}};
  }
  void presentFrame(const platform::Rect* rects, int count) override {
    for (int i = 0; i < count; ++i) {
      const platform::Rect& r = rects[i];
      ASSERT_EQ(r.intersected(part_), r) << "presented outside the part";
      for (int y = r.y; y < r.bottom(); ++y)
        for (int x = r.x; x < r.right(); ++x)
          screen_[static_cast<std::size_t>(y) * client_.w + x] =
              buffer_[static_cast<std::size_t>(y - part_.y) * part_.w + (x - part_.x)] | 0xFF000000u;
    }
  }
  std::uint32_t shown(int x, int y) const { return screen_[static_cast<std::size_t>(y) * client_.w + x]; }
  int parts = 0;

 private:
  int rows_;
  bool whole_ = false;
  platform::Size client_;
  platform::Rect part_;
  std::vector<std::uint32_t> buffer_;
  std::vector<std::uint32_t> screen_;
};

}  // namespace support
