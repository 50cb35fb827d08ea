// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/unit1.h"
#include "platform/backend.h"
#include "ui/application.h"

namespace perf {

// The program's window on a back end, shown on its title page.
struct LabWindow {
  ui::TApplication app;
  explicit LabWindow(platform::Backend& backend) : app(backend) {
    app.CreateForm(mainForm);
    mainForm->showFirstTime();
  }
  ~LabWindow() { mainForm = nullptr; }
  LabWindow(const LabWindow&) = delete;
  LabWindow& operator=(const LabWindow&) = delete;
};

// The moves of one paced step of the pull up the board, the step after `c` (2 pixels up a
// step, round and round the 92 steps); the pump that composes and presents them is the caller's.
inline void movePullOneStep(TmainForm& f, int& c) {
  c = c >= 184 ? 2 : c + 2;
  f.Img_din->SetTop(248 - c);
  f.Img_brus_n->SetTop(310 - c);
  const int t = static_cast<int>(c * 5.159);
  f.Img_din->SetLeft(168 + t);
  f.Img_brus_n->SetLeft(15 + t);
}

}  // namespace perf
