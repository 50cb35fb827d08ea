// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/application.h"

namespace ui {

TApplication* Application = nullptr;

TApplication::TApplication(platform::Backend& backend) : backend_(backend) { Application = this; }

TApplication::~TApplication() {
  for (const auto& [id, fn] : timers_) backend_.stopTimer(id);
  forms_.clear();
  if (Application == this) Application = nullptr;
}

void TApplication::Run() {
  if (!mainForm_) return;
  mainForm_->showFirstTime();
  while (!terminated_) {
    mainForm_->paintInvalid();
    platform::Event e;
    if (!backend_.waitEvent(e)) break;
    dispatch(e);
  }
  mainForm_->paintInvalid();
  mainForm_->hide();
  mainForm_->doDestroy();
}

void TApplication::ProcessMessages() {
  // A timer ticks at most once in a pass: one re-armed from its own tick that is due again at
  // once would otherwise keep the pass from ever ending. Such a tick waits for the next pass.
  std::set<int> ticked;
  platform::Event e;
  while (backend_.pollEvent(e)) {
    if (e.type == platform::Event::Type::Timer && !ticked.insert(e.timerId).second) {
      held_.insert(e.timerId);
      continue;
    }
    dispatch(e);
  }
  std::set<int> held;
  held.swap(held_);
  for (int id : held) backend_.startTimer(id, 0);
  if (mainForm_) mainForm_->paintInvalid();
}

void TApplication::dispatch(const platform::Event& e) {
  ++depth_;
  if (e.type == platform::Event::Type::Timer) {
    auto it = timers_.find(e.timerId);
    if (it != timers_.end()) {
      auto fn = it->second;  // the tick may stop or restart its own timer
      fn();
    }
  } else if (e.type == platform::Event::Type::Invoke) {
    if (e.invoke) e.invoke();
  } else if (mainForm_) {
    mainForm_->handleEvent(e);
  }
  --depth_;
}

int TApplication::createTimer(std::function<void()> onTick) {
  int id = nextTimer_++;
  timers_[id] = std::move(onTick);
  return id;
}

void TApplication::startTimer(int id, int intervalMs) {
  held_.erase(id);
  backend_.startTimer(id, intervalMs);
}

void TApplication::stopTimer(int id) {
  held_.erase(id);
  backend_.stopTimer(id);
}

void TApplication::closeRequested(TForm* form) {
  if (form == mainForm_) Terminate();
}

}  // namespace ui
