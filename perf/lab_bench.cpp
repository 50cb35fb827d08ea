// SPDX-License-Identifier: GPL-3.0-or-later
// Speed of drawing and of the work a paced step does besides its sleep, on the headless back
// end (composition off screen and the copy of the presented area, without a real screen).
//   build/release/incline-bench --benchmark_filter='Lab|Art'
#include <benchmark/benchmark.h>

#include "app/unit1.h"
#include "art/apparatus.h"
#include "art/arrow.h"
#include "art/formula.h"
#include "art/program_icon.h"
#include "art/results_table.h"
#include "art/title_art.h"
#include "lab_window.h"
#include "platform/headless/headless_backend.h"
#include "ui/application.h"

namespace {

struct Window {
  platform::HeadlessBackend backend;
  perf::LabWindow lab{backend};
  ui::TApplication& app = lab.app;
};

void LabFullRepaint(benchmark::State& state) {
  Window w;
  mainForm->Btn_exp1->Click();
  for (auto _ : state) {
    mainForm->invalidateClientRect({0, 0, mainForm->ClientWidth(), mainForm->ClientHeight()});
    mainForm->paintInvalid();
  }
}
BENCHMARK(LabFullRepaint)->Unit(benchmark::kMillisecond);

void LabSmallRectPresent(benchmark::State& state) {
  Window w;
  mainForm->Btn_exp1->Click();
  for (auto _ : state) {
    mainForm->invalidateClientRect({56, 464, 42, 38});
    mainForm->paintInvalid();
  }
}
BENCHMARK(LabSmallRectPresent)->Unit(benchmark::kMicrosecond);

// One paced step of the pull up the board: the moves, then the pump that composes and presents
// what they invalidated. The sleep is what the virtual clock leaves out.
void LabPacedStepOfThePull(benchmark::State& state) {
  Window w;
  TmainForm& f = *mainForm;
  f.Btn_exp1->Click();
  f.Img_din->SetVisible(true);
  int c = 0;
  for (auto _ : state) {
    perf::movePullOneStep(f, c);
    w.app.ProcessMessages();
  }
}
BENCHMARK(LabPacedStepOfThePull)->Unit(benchmark::kMicrosecond);

// One paced step of the weighing: the stretched spring is scaled anew for every height.
void LabPacedStepOfTheWeighing(benchmark::State& state) {
  Window w;
  TmainForm& f = *mainForm;
  f.Btn_exp1->Click();
  int i = 0;
  for (auto _ : state) {
    i = (i + 1) % 24;
    f.Img_pruz->SetHeight(43 + 3 * i);
    f.Img_ukaz->SetTop(248 + 3 * i);
    f.Img_brus->SetTop(414 + 3 * i);
    w.app.ProcessMessages();
  }
}
BENCHMARK(LabPacedStepOfTheWeighing)->Unit(benchmark::kMicrosecond);

void LabPacedStepOfTheUprightRuler(benchmark::State& state) {
  Window w;
  TmainForm& f = *mainForm;
  f.Btn_exp1->Click();
  int i = 0;
  for (auto _ : state) {
    i = (i + 1) % 21;
    f.Img_lin_kor->SetTop(-380 + 20 * i);
    w.app.ProcessMessages();
  }
}
BENCHMARK(LabPacedStepOfTheUprightRuler)->Unit(benchmark::kMicrosecond);

void LabCreateWindow(benchmark::State& state) {
  for (auto _ : state) {
    Window w;
    benchmark::DoNotOptimize(mainForm);
  }
}
BENCHMARK(LabCreateWindow)->Unit(benchmark::kMillisecond);

void ArtStandalonePictures(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(art::illustration());
    benchmark::DoNotOptimize(art::titleLettering());
    benchmark::DoNotOptimize(art::formula());
    benchmark::DoNotOptimize(art::resultsTable());
    benchmark::DoNotOptimize(art::programIcon(32));
  }
}
BENCHMARK(ArtStandalonePictures)->Unit(benchmark::kMillisecond);

void ArtApparatusPictures(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(art::dynamometerBody());
    benchmark::DoNotOptimize(art::spring());
    benchmark::DoNotOptimize(art::pointerWithHook());
    benchmark::DoNotOptimize(art::hangingBlock());
    benchmark::DoNotOptimize(art::stand());
    benchmark::DoNotOptimize(art::board());
    benchmark::DoNotOptimize(art::boardBlock());
    benchmark::DoNotOptimize(art::startLine());
    benchmark::DoNotOptimize(art::uprightRuler());
    benchmark::DoNotOptimize(art::pullingDynamometer());
    benchmark::DoNotOptimize(art::longRuler());
  }
}
BENCHMARK(ArtApparatusPictures)->Unit(benchmark::kMillisecond);

}  // namespace
