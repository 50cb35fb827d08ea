// SPDX-License-Identifier: GPL-3.0-or-later
// The lesson as a web page: the same program on the web back end, drawing with the faces it
// carries, since a browser lends its own fonts to no one.
#include <memory>
#include <string>

#include "app/embedded_fonts.h"
#include "app/program.h"
#include "app/web/page_questions.h"
#include "platform/web/web_backend.h"

int main() {
  registerEmbeddedFonts();
  return startProgram([](std::string*) {
    auto backend = std::make_unique<platform::WebBackend>();
    backend->setQueryHandler(
        [b = backend.get()](const std::string& question) { return answerPageQuestion(*b, question); });
    return backend;
  });
}
