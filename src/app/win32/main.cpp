// SPDX-License-Identifier: GPL-3.0-or-later
// The program's entry on Windows.
#include "app/embedded_fonts.h"
#include "app/program.h"
#include "platform/win32/win32_backend.h"

int main() {
  // Started again as the guard of the display: it does nothing else.
  if (auto status = platform::runAsDisplayGuard()) return *status;
  // Before any picture is drawn: the faces come from the program itself, not the system.
  registerEmbeddedFonts();
  // A program of the Windows subsystem has no stderr to say why on: it ends with status 1.
  return startProgram([](std::string*) { return platform::createWin32Backend(); });
}
