// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/unit1.h"
#include "platform/headless/events.h"
#include "platform/headless/headless_backend.h"
#include "ui/application.h"

// The real window on the headless back end: virtual time, input by control name.
class LabTest : public ::testing::Test {
 protected:
  void SetUp() override { start(); }
  void TearDown() override { stop(); }

  // Builds the window (FormCreate runs) and shows it, as the program's start does.
  void start() {
    app = std::make_unique<ui::TApplication>(backend);
    app->CreateForm(mainForm);
    f = mainForm;
    f->showFirstTime();
  }
  void stop() {
    app.reset();
    mainForm = nullptr;
    f = nullptr;
  }

  static ui::Point centre(ui::TControl* c) {
    ui::Point o = c->clientOrigin();
    return {o.x + c->Width() / 2, o.y + c->Height() / 2};
  }
  // Input as a real back end delivers it: queued, then handled by passes of the pump, each
  // repainting first, so a press is painted before its release is handled and a click's handler
  // runs at the pump's level. Inside a handler (a call queued with at()) it is only queued, ahead
  // of everything else due: the pump that runs that handler takes it next.
  template <class Events>
  void deliver(const Events& events) {
    for (const platform::Event& e : events) backend.postNext(e);
    if (app->dispatchDepth() == 0)
      while (backend.nextPending()) app->HandleMessage();
  }
  // Runs `fn` once the input delivered before it has been handled: at once outside a handler,
  // as the next message inside one.
  void afterInput(std::function<void()> fn) {
    if (app->dispatchDepth() == 0)
      fn();
    else
      backend.postNext(platform::events::invoke(std::move(fn)));
  }
  // A click at a control's centre; outside a handler, returns when its handler has finished.
  void click(ui::TControl* c) { clickAt(centre(c)); }
  void clickAt(ui::Point p) { deliver(platform::events::click(p)); }
  // A click in two halves: the pointer comes onto the control and presses; it lets go.
  void press(ui::TControl* c) {
    deliver(std::array{platform::events::mouse(platform::Event::Type::MouseMove, centre(c)),
                       platform::events::mouse(platform::Event::Type::MouseDown, centre(c))});
  }
  void release(ui::TControl* c) {
    deliver(std::array{platform::events::mouse(platform::Event::Type::MouseUp, centre(c))});
  }
  // Queues something to happen at a virtual time: handled in the first pump at or after it.
  void at(std::uint64_t ms, std::function<void()> fn) {
    backend.post(ms, platform::events::invoke(std::move(fn)));
  }
  void clickLater(std::uint64_t ms, ui::TControl* c) {
    at(ms, [this, c] { click(c); });
  }
  void key(platform::Key k, unsigned mods = 0, char letter = 0) {
    deliver(std::array{platform::events::key(k, mods, letter)});
  }
  void type(const std::string& utf8) { deliver(platform::events::typed(utf8)); }
  void pump() { app->ProcessMessages(); }

  // Runs the six measurement steps in order.
  void runAllSteps() {
    for (ui::TControl* b :
         {static_cast<ui::TControl*>(f->Btn_brus), static_cast<ui::TControl*>(f->Btn_brus_dviz),
          static_cast<ui::TControl*>(f->Btn_h), static_cast<ui::TControl*>(f->Btn_h_v),
          static_cast<ui::TControl*>(f->Btn_s), static_cast<ui::TControl*>(f->Btn_s_v)})
      click(b);
  }
  ui::TGroupBox* shownPage() const {
    ui::TGroupBox* shown = nullptr;
    for (ui::TGroupBox* p : f->pages())
      if (p->Width() == 1580) shown = p;
    return shown;
  }
  // The results table's cells, from the weight to the efficiency.
  std::vector<ui::TEdit*> cells() const {
    return {f->Edit_p, f->Edit_h, f->Edit_ap, f->Edit_F, f->Edit_s, f->Edit_az, f->Edit_kpd};
  }
  int pagesShown() const {
    int n = 0;
    for (ui::TGroupBox* p : f->pages()) n += p->Width() == 1580;
    return n;
  }

  platform::HeadlessBackend backend;
  std::unique_ptr<ui::TApplication> app;
  TmainForm* f = nullptr;
};

// The same, with the experiment page shown.
class BenchPageTest : public LabTest {
 protected:
  void SetUp() override {
    LabTest::SetUp();
    click(f->Btn_exp1);
  }
};
