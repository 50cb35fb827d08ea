// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstdio>
#include <string>

#include "app/program.h"
#include "app/unit1.h"
#include "platform/x11/x11_backend.h"

int main() {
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
