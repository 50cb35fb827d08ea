// SPDX-License-Identifier: GPL-3.0-or-later
// Presenting in the real window, on the X11 back end: a frame's rectangles put through shared
// memory, and one paced step of the pull up the board as the program does it there (the moves,
// then the pump that composes and presents them). The step's sleep is left out, so caches stay
// warm, or slept as the program sleeps it but not timed (...AfterSleep), which leaves them as
// cold as the machine does. Needs a display; run it in an Xvfb, whose one mode stays when the
// program's window asks for 1600 x 900:
//   Xvfb :77 -screen 0 1920x1080x24 & DISPLAY=:77 build/release/incline-bench --benchmark_filter=X11
// Without a display the benchmarks report an error and do not run.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "lab_window.h"
#include "platform/x11/x11_backend.h"

namespace {

std::unique_ptr<platform::X11Backend> connect(benchmark::State& state) {
  std::string error;
  auto b = platform::X11Backend::create(&error);
  if (!b) state.SkipWithError(("no display: " + error).c_str());
  return b;
}

// A window of the program's size, white, with a grey band for the navigation bar.
void present(benchmark::State& state, platform::Rect r) {
  auto b = connect(state);
  if (!b) return;
  platform::WindowSpec request;
  request.caption = "incline-bench";
  request.client = {1600, 720};
  if (!b->openWindow(request)) {
    state.SkipWithError("no window");
    return;
  }
  for (auto _ : state) {
    // The rectangle in bands as the buffer holds them, each filled before it is put.
    for (platform::Rect rest = r; !rest.empty();) {
      platform::Frame f = b->acquireFrame(rest);
      if (!f) break;
      for (int y = 0; y < f.size.h; ++y)
        for (int x = 0; x < f.size.w; ++x)
          f.pixels[y * f.stride / 4 + x] =
              f.origin.y + y >= 616 && f.origin.y + y < 648 ? 0xE1E1E1 : 0xFFFFFF;
      const platform::Rect part = f.rect();
      b->presentFrame(&part, 1);
      rest.y += part.h;
      rest.h -= part.h;
    }
  }
}

// One small rectangle, the size of a navigation button.
void X11PresentSmallRect(benchmark::State& state) { present(state, {212, 620, 190, 28}); }
BENCHMARK(X11PresentSmallRect)->Unit(benchmark::kMicrosecond);

// The whole client area, as after an expose.
void X11PresentFullFrame(benchmark::State& state) { present(state, {0, 0, 1600, 720}); }
BENCHMARK(X11PresentFullFrame)->Unit(benchmark::kMicrosecond);

// Paced steps of the pull in the real window. `sleeping`: as the program paces them, the
// presented parts going out (the flush the sleep begins with), then 50 ms of sleep outside the
// timing.
void pacedSteps(benchmark::State& state, bool sleeping) {
  auto b = connect(state);
  if (!b) return;
  perf::LabWindow w(*b);
  TmainForm& f = *mainForm;
  f.Btn_exp1->Click();
  f.Img_din->SetVisible(true);
  w.app.ProcessMessages();
  int c = 0;
  for (auto _ : state) {
    perf::movePullOneStep(f, c);
    w.app.ProcessMessages();
    if (!sleeping) continue;
    b->sleepMs(0);
    state.PauseTiming();
    b->sleepMs(50);
    state.ResumeTiming();
  }
}

void X11PacedStepOfThePull(benchmark::State& state) { pacedSteps(state, false); }
BENCHMARK(X11PacedStepOfThePull)->Unit(benchmark::kMicrosecond);

// 92 steps, one pull, a repetition.
void X11PacedStepOfThePullAfterSleep(benchmark::State& state) { pacedSteps(state, true); }
BENCHMARK(X11PacedStepOfThePullAfterSleep)->Unit(benchmark::kMicrosecond)->Iterations(92)->Repetitions(5);

}  // namespace
