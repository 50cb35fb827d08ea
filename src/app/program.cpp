// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/program.h"

#include "app/unit1.h"
#include "ui/application.h"

int runProgram(platform::Backend& backend) {
  ui::TApplication app(backend);
  ui::Application->Initialize();
  ui::Application->CreateForm(mainForm);
  ui::Application->Run();
  return 0;
}
