// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstdio>
#include <string>

#include "app/command_line.h"
#include "app/program.h"
#include "app/unit1.h"
#include "platform/x11/x11_backend.h"

int main(int argc, char** argv) {
  // --help and --version are answered before anything talks to the display.
  if (const auto status = app::handleCommandLine(argc, argv)) return *status;
  // The title page's pictures are drawn while the X connection starts.
  PreparePictures();
  std::string error;
  auto backend = platform::X11Backend::create(&error);
  if (!backend) {
    std::fprintf(stderr, "incline-lab: cannot open a window: %s\n", error.c_str());
    return 1;
  }
  return runProgram(*backend);
}
