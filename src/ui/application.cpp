// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/application.h"

#include <algorithm>

namespace ui {

// Runs the program's messages on one thread: Run paints, waits for input until the earliest timer
// deadline, then dispatches an event or runs the due timers. ProcessMessages does the same work
// without waiting and may be nested inside a handler. Timers live in a map by id, and a generation
// counter tells a running pass which of them its own ticks have changed.
TApplication* Application = nullptr;

TApplication::TApplication(platform::Backend& backend) : backend_(backend) { Application = this; }

TApplication::~TApplication() {
  // Members are destroyed in reverse order, which would take timers_ before forms_; clearing here
  // lets the forms go while the timers still exist.
  forms_.clear();
  // A later instance may have taken the global over, and then it keeps it.
  if (Application == this) Application = nullptr;
}

bool TApplication::Run() {
  if (!mainForm_) return true;
  const bool shown = mainForm_->showFirstTime();
  if (shown) mainForm_->startAccessibility();
  while (shown && !terminated_ && HandleMessage()) {
  }
  paint();
  mainForm_->hide();
  mainForm_->doDestroy();
  return shown;
}

bool TApplication::HandleMessage() {
  paint();
  platform::Event e;
  const platform::WaitResult r = backend_.waitEvent(e, nextDeadline());
  if (r == platform::WaitResult::Finished) return false;
  if (r == platform::WaitResult::Event) dispatch(e);
  // Every pass, not only when the wait ran out: input that keeps coming (a pointer moved
  // without pause) would otherwise hold every clock still for as long as it lasts.
  if (!terminated_) runDueTimers();
  return true;
}

void TApplication::ProcessMessages() {
  // Passes of the pump as Run makes them: one pending message, then the timers due; the last
  // pass finds nothing pending.
  platform::Event e;
  for (bool more = true; more;) {
    more = backend_.pollEvent(e);
    if (more) dispatch(e);
    runDueTimers();
  }
  paint();
}

void TApplication::paint() {
  if (mainForm_) mainForm_->paintInvalid();
}

void TApplication::dispatch(const platform::Event& e) {
  ++depth_;
  if (e.type == platform::Event::Type::Invoke) {
    if (e.invoke) e.invoke();
  } else if (mainForm_) {
    mainForm_->handleEvent(e);
  }
  --depth_;
}

void TApplication::runDueTimers() {
  // One reading of the clock serves the whole pass, so slow ticks don't pull further timers into
  // it.
  const std::uint64_t now = backend_.ticksMs();
  struct Due {
    std::uint64_t deadline;
    int id;
    std::uint64_t generation;
    // Equal deadlines run in id order: timers 3 and 2 due at 90 and timer 1 due at 100 run as 2,
    // 3, 1.
    bool operator<(const Due& o) const { return deadline != o.deadline ? deadline < o.deadline : id < o.id; }
  };
  std::vector<Due> due;
  for (auto& [id, t] : timers_) {
    if (t.deadline > now) continue;
    // Unlinked before any runs: a tick that arms its own timer again, even due at once, waits
    // for the next pass.
    due.push_back({t.deadline, id, t.generation});
    // The generation is left alone, so only a start or stop made by a tick fails the check below.
    t.deadline = platform::kNoDeadline;
  }
  std::sort(due.begin(), due.end());
  for (const Due& d : due) {
    auto it = timers_.find(d.id);
    // Stopped, restarted or dropped by an earlier tick of this pass.
    if (it == timers_.end() || it->second.generation != d.generation) continue;
    auto fn = it->second.onTick;  // the tick may stop, restart or drop its own timer
    ++depth_;
    fn();
    --depth_;
  }
}

int TApplication::createTimer(std::function<void()> onTick) {
  // Ids only count up, so a dropped timer's id isn't handed to a new one during a pass.
  int id = nextTimer_++;
  timers_[id] = {std::move(onTick), platform::kNoDeadline};
  return id;
}

void TApplication::startTimer(int id, int intervalMs) {
  auto it = timers_.find(id);
  if (it == timers_.end()) return;
  // A negative interval counts as 0 and is due at once.
  it->second.deadline = backend_.ticksMs() + static_cast<std::uint64_t>(std::max(intervalMs, 0));
  ++it->second.generation;
}

void TApplication::stopTimer(int id) {
  auto it = timers_.find(id);
  if (it == timers_.end()) return;
  it->second.deadline = platform::kNoDeadline;
  ++it->second.generation;
}

void TApplication::destroyTimer(int id) { timers_.erase(id); }

bool TApplication::timerArmed(int id) const {
  auto it = timers_.find(id);
  return it != timers_.end() && it->second.deadline != platform::kNoDeadline;
}

std::uint64_t TApplication::nextDeadline() const {
  std::uint64_t next = platform::kNoDeadline;
  // Unarmed timers take part too; they don't matter because kNoDeadline is the value min starts
  // from.
  for (const auto& [id, t] : timers_) next = std::min(next, t.deadline);
  return next;
}

void TApplication::closeRequested(TForm* form) {
  if (form == mainForm_) Terminate();
}

}  // namespace ui
