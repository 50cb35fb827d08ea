// SPDX-License-Identifier: GPL-3.0-or-later
// The lesson as a web page: the same program on the web back end, drawing with the faces it
// carries, since a browser lends its own fonts to no one.
#include "app/embedded_fonts.h"
#include "app/program.h"
#include "app/state_dump.h"
#include "app/unit1.h"
#include "platform/web/web_backend.h"
#include "ui/font_registry.h"

int main() {
  for (const EmbeddedFont& f : embeddedFonts()) ui::registerFont(f.family, f.bold, f.italic, f.data, f.size);
  for (const EmbeddedFontAlias& a : embeddedFontAliases()) ui::registerFontAlias(a.alias, a.family);
  PreparePictures();
  platform::WebBackend backend;
  // The page's tests read the window's state as the scripted runner writes it.
  backend.setQueryHandler([&backend](const std::string& question) {
    return question == "state" ? stateJson(backend) : std::string();
  });
  return runProgram(backend);
}
