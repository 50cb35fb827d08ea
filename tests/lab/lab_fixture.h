// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/unit1.h"
#include "platform/headless/headless_backend.h"
#include "ui/application.h"
#include "ui/text_layout.h"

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
  static platform::Event mouse(platform::Event::Type t, ui::Point p) {
    platform::Event e;
    e.type = t;
    e.x = p.x;
    e.y = p.y;
    return e;
  }
  // A click at a control's centre, handled now; returns when its handler has finished.
  void click(ui::TControl* c) { clickAt(centre(c)); }
  void clickAt(ui::Point p) {
    f->handleEvent(mouse(platform::Event::Type::MouseMove, p));
    f->handleEvent(mouse(platform::Event::Type::MouseDown, p));
    f->handleEvent(mouse(platform::Event::Type::MouseUp, p));
  }
  // Queues something to happen at a virtual time: handled in the first pump at or after it.
  void at(std::uint64_t ms, std::function<void()> fn) {
    platform::Event e;
    e.type = platform::Event::Type::Invoke;
    e.invoke = std::move(fn);
    backend.post(ms, std::move(e));
  }
  void clickLater(std::uint64_t ms, ui::TControl* c) {
    at(ms, [this, c] { click(c); });
  }
  void key(platform::Key k, unsigned mods = 0, char letter = 0) {
    platform::Event e;
    e.type = platform::Event::Type::KeyDown;
    e.key = k;
    e.mods = mods;
    e.letter = letter;
    f->handleEvent(e);
  }
  void type(const std::string& utf8) {
    for (char32_t c : ui::toUtf32(utf8)) {
      platform::Event e;
      e.type = platform::Event::Type::Text;
      e.text = ui::toUtf8(c);
      f->handleEvent(e);
    }
  }
  void pump() { app->ProcessMessages(); }

  // Runs the six measurement steps in order.
  void runAllSteps() {
    for (ui::TControl* b : {static_cast<ui::TControl*>(f->Btn_brus), static_cast<ui::TControl*>(f->Btn_brus_dviz),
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
  int pagesShown() const {
    int n = 0;
    for (ui::TGroupBox* p : f->pages()) n += p->Width() == 1580;
    return n;
  }

  platform::HeadlessBackend backend;
  std::unique_ptr<ui::TApplication> app;
  TmainForm* f = nullptr;
};
