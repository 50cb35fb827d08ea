// SPDX-License-Identifier: GPL-3.0-or-later
// The program's entry on Windows.
#include "app/embedded_fonts.h"
#include "app/program.h"
#include "app/unit1.h"
#include "platform/win32/win32_backend.h"

int main() {
  // Started again as the guard of the display: it does nothing else.
  if (auto status = platform::runAsDisplayGuard()) return *status;
  // Before any picture is drawn: the faces come from the program itself, not the system.
  registerEmbeddedFonts();
  PreparePictures();
  auto backend = platform::createWin32Backend();
  if (!backend) return 1;
  return runProgram(*backend);
}
