// SPDX-License-Identifier: GPL-3.0-or-later
// Presenting on the real back end: the copy into SDL's window surface and the round trip that
// puts it on the X server. Needs a display and leaves the display mode alone, e.g.
//   Xvfb :77 -screen 0 1920x1080x24 & DISPLAY=:77 build/release/incline-bench --benchmark_filter=SdlPresent
// Without a display the benchmarks report an error and do not run.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdl/sdl_backend.h"

namespace {

constexpr int kWidth = 1600, kHeight = 720;

struct SdlWindow {
  std::unique_ptr<platform::SdlBackend> backend;
  std::string error;
  std::vector<std::uint32_t> frame;

  SdlWindow() {
    backend = platform::SdlBackend::create(&error);
    if (!backend) return;
    if (!backend->createWindow("incline-bench", kWidth, kHeight)) {
      error = "no window";
      backend.reset();
      return;
    }
    // Something like a page: white, with a grey band for the navigation bar.
    frame.assign(static_cast<std::size_t>(kWidth) * kHeight, 0xFFFFFFFFu);
    for (int y = 616; y < 648; ++y)
      for (int x = 0; x < kWidth; ++x) frame[static_cast<std::size_t>(y) * kWidth + x] = 0xFFE1E1E1u;
    backend->showWindow(0, 0);
    present({0, 0, kWidth, kHeight});
    platform::Event e;
    while (backend->pollEvent(e)) {
    }
  }

  void present(platform::Rect r) { backend->present(frame.data(), kWidth, kHeight, kWidth * 4, &r, 1); }
};

SdlWindow& sdlWindow() {
  static SdlWindow w;
  return w;
}

bool ready(benchmark::State& state) {
  if (sdlWindow().backend) return true;
  state.SkipWithError(("no display: " + sdlWindow().error).c_str());
  return false;
}

// One small invalid rectangle, the size of a navigation button.
void SdlPresentSmallRect(benchmark::State& state) {
  if (!ready(state)) return;
  for (auto _ : state) sdlWindow().present({212, 620, 190, 28});
}
BENCHMARK(SdlPresentSmallRect)->Unit(benchmark::kMicrosecond);

// The whole client area, as after an expose.
void SdlPresentFullFrame(benchmark::State& state) {
  if (!ready(state)) return;
  for (auto _ : state) sdlWindow().present({0, 0, kWidth, kHeight});
}
BENCHMARK(SdlPresentFullFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
