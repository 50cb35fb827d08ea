// SPDX-License-Identifier: GPL-3.0-or-later
// The recording pointer while the program idles on the bench: what one frame of the bob costs,
// from the due tick to the presented 42 x 38 repaint, on the headless back end.

#include <benchmark/benchmark.h>

#include "art/arrow.h"
#include "platform/headless/headless_backend.h"
#include "support/animator_form.h"
#include "ui/application.h"

namespace {

// The window's size and the arrow's place on the experiment page.
using BenchForm = AnimatorForm<AnimatorPlaces{{1600, 682}, {8, 8, 1580, 600}, {48, 456, 42, 38}}>;

struct Bobbing {
  platform::HeadlessBackend backend;
  ui::TApplication app{backend};
  BenchForm* form = nullptr;

  Bobbing() {
    app.CreateForm(form);
    form->rx.SetImage(art::recordingPointer());
    form->rx.SetVisible(true);
    form->rx.SetAnimate(true);
    form->composeAll();
    app.ProcessMessages();
  }
};

// One tick: the clock comes due, the pump hands it to the animator, which steps the frame,
// invalidates its rectangle and re-arms; then the repaint of that rectangle and its present.
void AnimatorTickAndRepaint(benchmark::State& state) {
  Bobbing b;
  for (auto _ : state) {
    b.app.Sleep(100);
    b.app.ProcessMessages();
  }
  benchmark::DoNotOptimize(b.form->rx.FrameIndex());
}
BENCHMARK(AnimatorTickAndRepaint)->Unit(benchmark::kMicrosecond);

// A pump when nothing is due: what the message loop costs between ticks.
void AnimatorIdlePump(benchmark::State& state) {
  Bobbing b;
  for (auto _ : state) {
    b.app.Sleep(1);
    b.app.ProcessMessages();
  }
}
BENCHMARK(AnimatorIdlePump);

}  // namespace
