// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstdio>
#include <string>

#include "app/program.h"
#include "app/unit1.h"
#include "platform/sdl/sdl_backend.h"

int main() {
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
