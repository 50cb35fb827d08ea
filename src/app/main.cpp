// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstdio>
#include <string>

#include "app/command_line.h"
#include "app/program.h"
#include "app/unit1.h"
#include "platform/sdl/sdl_backend.h"

int main(int argc, char** argv) {
  // --help and --version are answered before anything talks to the display.
  if (const auto status = app::handleCommandLine(argc, argv)) return *status;
  // The pictures are drawn while SDL and the X connection start.
  PreparePictures();
  std::string error;
  auto backend = platform::SdlBackend::create(&error);
  if (!backend) {
    std::fprintf(stderr, "incline-lab: cannot open a window: %s\n", error.c_str());
    return 1;
  }
  return runProgram(*backend);
}
