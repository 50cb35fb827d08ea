// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstdio>
#include <new>
#include <optional>
#include <string>
#include <system_error>
#include <thread>

#include "app/command_line.h"
#include "app/linux/system_fonts.h"
#include "app/program.h"
#include "platform/x11/x11_backend.h"
#include "ui/font_check.h"
#include "ui/picture.h"

namespace {

void warnOfFonts() {
  for (const std::string& w : ui::fontWarnings(ui::fontsDrawnWith()))
    std::fprintf(stderr, "incline-lab: warning: %s\n", w.c_str());
}

// Asking the font configuration takes some milliseconds; the window does not wait for it, unless
// no thread can be had. Joined on the way out, so nothing of it runs while the program ends.
class FontWarnings {
 public:
  FontWarnings() {
    try {
      thread_ = std::thread(warnOfFonts);
    } catch (const std::system_error&) {
      warnOfFonts();
    }
  }
  ~FontWarnings() {
    if (thread_.joinable()) thread_.join();
  }

 private:
  std::thread thread_;
};

int run() {
  if (const std::string shortage = platform::addressSpaceShortage(); !shortage.empty()) {
    std::fprintf(stderr, "incline-lab: cannot open a window: %s\n", shortage.c_str());
    return 1;
  }
  // The faces are opened where their packages put them, so that no font configuration is read
  // before the first frame. Where one is not there, the font configuration finds them, and says
  // which it lacks.
  std::optional<FontWarnings> fonts;
  if (!registerSystemFonts()) fonts.emplace();
  return startProgram([](std::string* error) { return platform::X11Backend::create(error); });
}

int stop(const std::string& why) {
  std::fprintf(stderr, "incline-lab: cannot go on: %s\n", why.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  platform::keepHeapsSmall();
  // Started again as the guard of a running program's display: that, and nothing else.
  if (const auto status = platform::runAsDisplayGuard()) return *status;
  // --help and --version are answered before anything talks to the display.
  if (const auto status = app::handleCommandLine(argc, argv)) return *status;
  // Under a low memory limit: a line and status 1, the display given back on the way out by
  // the back end's end, not a crash.
  try {
    return run();
  } catch (const ui::PictureFailure& e) {
    return stop(e.what() + platform::memoryLimitNote());
  } catch (const std::bad_alloc&) {
    return stop("out of memory" + platform::memoryLimitNote());
  } catch (const std::system_error& e) {
    return stop(e.what());
  }
}
