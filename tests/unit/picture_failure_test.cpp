// SPDX-License-Identifier: GPL-3.0-or-later
// A picture whose pixels cannot be had is an error where it is made, not a drawing into nothing:
// a size beyond what can be drawn, and a copy made for withPixels when memory has run out.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
// The address sanitizer's own reservations do not fit under an address-space limit.
#if defined(__linux__) && !defined(__SANITIZE_ADDRESS__)
#define INCLINE_LIMITS_APPLY 1
#include <sys/resource.h>
#include <unistd.h>
#endif

#include "ui/painter.h"
#include "ui/picture.h"

namespace {

TEST(PictureFailureTest, ASizeBeyondWhatCanBeDrawnIsAnError) {
  EXPECT_THROW(ui::Picture(40000, 10), ui::PictureFailure);
  // Layout pixels within bounds, device pixels beyond them.
  ui::PictureScale huge(500.0);
  EXPECT_THROW(ui::Picture::draw(100, 10, [](ui::Painter&) {}), ui::PictureFailure);
}

#ifdef INCLINE_LIMITS_APPLY
// The process's address space now, in bytes.
long long addressSpace() {
  long long pages = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%lld", &pages) != 1) pages = 0;
    std::fclose(f);
  }
  return pages * sysconf(_SC_PAGESIZE);
}

// In a child: withPixels under an address-space limit that leaves `spare` bytes; status 3 when it
// was refused as it should be, 0 when it handed a copy out.
[[noreturn]] void copyUnderLimit(const ui::Picture& pic, long long spare) {
  const rlimit r{static_cast<rlim_t>(addressSpace() + spare), RLIM_INFINITY};
  setrlimit(RLIMIT_AS, &r);
  try {
    pic.withPixels([](ui::PixelEditor& e) { e.setPixel(0, 0, 0); });
  } catch (const ui::PictureFailure&) {
    _exit(3);
  }
  _exit(0);
}

TEST(PictureFailureTest, WithPixelsOutOfMemoryIsAnError) {
  // 36 MB of pixels; with 8 MB of address space to spare, their copy cannot be made.
  const ui::Picture big = ui::Picture::draw(
      3000, 3000, [](ui::Painter&) {}, 0xFFFFFF);
  ASSERT_FALSE(big.isNull());
  EXPECT_EXIT(copyUnderLimit(big, 8 << 20), ::testing::ExitedWithCode(3), "");
  // The fixture's own check: with room for it, the copy is made.
  EXPECT_EXIT(copyUnderLimit(big, 256 << 20), ::testing::ExitedWithCode(0), "");
}
#endif

}  // namespace
