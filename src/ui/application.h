// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "platform/backend.h"
#include "ui/form.h"

namespace ui {

// The message loop on the window's one thread. ProcessMessages may be called from inside any
// handler: it handles every pending message (input, timer ticks), repaints what is invalid and
// returns. A close request only sets a flag; Run ends once the outermost handler has returned.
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
  // destroy handler. Also returns when the back end says no input will ever come.
  void Run();
  void ProcessMessages();
  void Terminate() { terminated_ = true; }
  bool Terminated() const { return terminated_; }
  void Sleep(int ms) { backend_.sleepMs(ms); }

  // One-shot timers whose ticks are handled as messages; a tick re-arms nothing by itself.
  int createTimer(std::function<void()> onTick);
  void startTimer(int id, int intervalMs);
  void stopTimer(int id);

  void closeRequested(TForm* form);
  TForm* MainForm() const { return mainForm_; }
  platform::Backend& backend() { return backend_; }
  // How deeply handlers are nested in message handling right now (0 in the idle loop).
  int dispatchDepth() const { return depth_; }
  // Handles one message (input for the main window, a timer tick or a scripted call).
  void dispatch(const platform::Event& e);

 private:
  platform::Backend& backend_;
  std::vector<std::unique_ptr<TForm>> forms_;
  TForm* mainForm_ = nullptr;
  bool terminated_ = false;
  int depth_ = 0;
  int nextTimer_ = 1;
  std::map<int, std::function<void()>> timers_;
  std::set<int> held_;  // ticks kept back for the next pass
};

extern TApplication* Application;

}  // namespace ui
