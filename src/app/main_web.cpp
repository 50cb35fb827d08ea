// SPDX-License-Identifier: GPL-3.0-or-later
// The lesson as a web page: the same program on the web back end, drawing with the faces it
// carries, since a browser lends its own fonts to no one.
#include <string_view>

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
  // "state": the whole window as JSON; "enabled NAME": whether that control is enabled, cheap
  // enough to be asked every few milliseconds while a step runs.
  backend.setQueryHandler([&backend](const std::string& question) -> std::string {
    if (question == "state") return stateJson(backend);
    constexpr std::string_view kEnabled = "enabled ";
    if (question.starts_with(kEnabled))
      if (ui::TControl* c = mainForm->findControl(std::string_view(question).substr(kEnabled.size())))
        return c->Enabled() ? "true" : "false";
    return {};
  });
  return runProgram(backend);
}
