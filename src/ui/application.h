// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/backend.h"
#include "ui/form.h"

namespace ui {

// The message loop on the window's one thread, made of passes: one message if there is one,
// then the timers that are due, however much input keeps coming. Run repaints what is invalid
// before each wait. ProcessMessages may be called from inside any handler: it makes passes
// until no message is pending, repaints what is invalid and returns. A close request only sets
// a flag; Run ends once the outermost handler has returned.
//
// The clock is ours: one list of one-shot timer deadlines, of which the back end is only told
// the earliest, as the time its wait for input may end.
class TApplication {
 public:
  explicit TApplication(platform::Backend& backend);
  ~TApplication();
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;

  void Initialize() {}

  // Builds the form, stores it into `ref` and only then runs its creation handler.
  template <class T>
  void CreateForm(T*& ref) {
    auto f = std::make_unique<T>();
    ref = f.get();
    T* raw = f.get();
    forms_.push_back(std::move(f));
    raw->attach(*this);
    raw->doCreate();
    if (!mainForm_) mainForm_ = raw;
  }

  // Shows the main window and handles messages until it is closed; then hides it and runs its
  // destroy handler. Also returns when the back end says no input will ever come. False when
  // the window could not be made (the destroy handler has run all the same).
  bool Run();
  // One pass of Run's loop: repaints what is invalid, waits for a message until the earliest
  // timer deadline, handles it and runs the timers due. False when no message will ever come.
  bool HandleMessage();
  void ProcessMessages();
  void Terminate() { terminated_ = true; }
  bool Terminated() const { return terminated_; }
  void Sleep(int ms) { backend_.sleepMs(ms); }

  // One-shot timers. A tick is handled as a message: at the first pass at or after its
  // deadline, at most once a pass, and only while the thread handles messages. A tick re-arms
  // nothing by itself; starting a started timer moves its deadline.
  int createTimer(std::function<void()> onTick);
  void startTimer(int id, int intervalMs);
  void stopTimer(int id);
  void destroyTimer(int id);
  bool timerArmed(int id) const;
  // The earliest deadline of an armed timer (platform::kNoDeadline when none is).
  std::uint64_t nextDeadline() const;
  // The timers' part of a pump: runs every timer due now, each once, earliest deadline first;
  // timers armed by these ticks wait for the next pass, even if due at once.
  void runDueTimers();

  void closeRequested(TForm* form);
  TForm* MainForm() const { return mainForm_; }
  platform::Backend& backend() { return backend_; }
  // How deeply handlers are nested in message handling right now (0 in the idle loop).
  int dispatchDepth() const { return depth_; }
  // Handles one message (input for the main window or a scripted call).
  void dispatch(const platform::Event& e);

 private:
  struct Timer {
    std::function<void()> onTick;
    std::uint64_t deadline = platform::kNoDeadline;  // kNoDeadline: not armed
    std::uint64_t generation = 0;                    // counts starts and stops
  };
  void paint();

  platform::Backend& backend_;
  std::vector<std::unique_ptr<TForm>> forms_;
  TForm* mainForm_ = nullptr;
  bool terminated_ = false;
  int depth_ = 0;
  int nextTimer_ = 1;
  std::map<int, Timer> timers_;
};

extern TApplication* Application;

}  // namespace ui
