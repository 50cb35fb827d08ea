// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/program.h"

#include <cstdio>

#include "app/unit1.h"
#include "ui/application.h"

int startProgram(const BackendMaker& make) {
  PreparePictures();
  std::string error;
  const std::unique_ptr<platform::Backend> backend = make(&error);
  if (!backend) {
    if (!error.empty()) std::fprintf(stderr, "incline-lab: cannot open a window: %s\n", error.c_str());
    return 1;
  }
  return runProgram(*backend);
}

int runProgram(platform::Backend& backend) {
  // A lesson runs on this display already: its window has come to the front, and that is all.
  if (!backend.claimDisplay()) return 0;
  ui::TApplication app(backend);
  ui::Application->Initialize();
  ui::Application->CreateForm(mainForm);
  if (!ui::Application->Run()) {
    std::fprintf(stderr, "incline-lab: the window could not be made\n");
    return 1;
  }
  return 0;
}
