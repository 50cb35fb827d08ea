// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace art {

// The pictures' one source of chance: xorshift32 from a fixed seed, so that every run draws the
// same pixels.
class Rng {
 public:
  explicit Rng(std::uint32_t seed) : s_(seed ? seed : 0x9E3779B9u) {}
  std::uint32_t next() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 17;
    s_ ^= s_ << 5;
    return s_;
  }
  // In [0, 1).
  double uniform() { return next() / 4294967296.0; }
  double range(double a, double b) { return a + (b - a) * uniform(); }
  int below(int n) { return static_cast<int>(uniform() * n); }

 private:
  std::uint32_t s_;
};

}  // namespace art
