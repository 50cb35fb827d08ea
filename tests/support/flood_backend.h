// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "platform/headless/events.h"
#include "platform/headless/headless_backend.h"

namespace support {

// A back end that never runs dry while a flood lasts: every wait, however near its deadline,
// takes a pointer motion at once, as a real back end does while input comes faster than it is
// handled; the clock runs on a millisecond a motion. Then the script as on the headless one.
class FloodBackend : public platform::HeadlessBackend {
 public:
  // Motions at `at`, one a millisecond, from now for `ms` milliseconds.
  void flood(int ms, platform::Point at) {
    floodEnd_ = ticksMs() + static_cast<std::uint64_t>(ms);
    at_ = at;
  }
  int motions = 0;  // handed out so far

  using HeadlessBackend::waitEvent;
  platform::WaitResult waitEvent(platform::Event& e, std::uint64_t deadlineMs) override {
    if (ticksMs() >= floodEnd_) return HeadlessBackend::waitEvent(e, deadlineMs);
    sleepMs(1);
    e = platform::events::mouse(platform::Event::Type::MouseMove, at_);
    ++motions;
    return platform::WaitResult::Event;
  }

 private:
  std::uint64_t floodEnd_ = 0;
  platform::Point at_;
};

}  // namespace support
