// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/state_dump.h"

#include <cstdio>
#include <sstream>

#include "app/unit1.h"
#include "ui/application.h"

namespace {

// Writes the form and its controls out as one JSON object. stateJson reads the global mainForm, so
// the form must exist before the call; time and screen size come from the backend. Names and texts
// pass through jsonString, which escapes quotes, backslashes and control characters and leaves
// UTF-8 bytes as they are.
std::string jsonString(const std::string& s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

std::string colorHex(ui::Color c) {
  // '#', six digits and the closing zero fill the eight bytes exactly. The mask keeps it so by
  // dropping the top byte: 0xFF123456 gives #123456.
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%06X", c & 0xFFFFFFu);
  return buf;
}

std::string controlText(ui::TControl* c) {
  // An edit field reports what is typed in it; other controls report their caption.
  if (auto* e = dynamic_cast<ui::TEdit*>(c)) return e->Text();
  return c->Caption();
}

}  // namespace

std::string stateJson(platform::Backend& backend) {
  TmainForm& f = *mainForm;
  std::ostringstream o;
  std::string page;
  for (ui::TGroupBox* p : f.pages())
    if (p->Width() == 1580) page = p->Name();
  ui::TWinControl* focus = f.ActiveControl();
  platform::Size display = backend.primaryScreenSize();
  o << "{\"time_ms\": " << backend.ticksMs() << ", \"page\": " << jsonString(page)
    << ", \"focus\": " << (focus ? jsonString(focus->Name()) : "null") << ", \"display\": [" << display.w
    << ", " << display.h << "], \"window\": [" << f.Left() << ", " << f.Top()
    << "], \"closed\": " << (ui::Application->Terminated() ? "true" : "false")
    << ", \"steps_running\": " << f.stepRunsInProgress() << ", \"controls\": [";
  bool first = true;
  for (ui::TControl* c : f.allControls()) {
    o << (first ? "\n  " : ",\n  ");
    first = false;
    o << "{\"name\": " << jsonString(c->Name()) << ", \"class\": " << jsonString(c->ClassName())
      << ", \"parent\": " << jsonString(c->Parent() ? c->Parent()->Name() : "") << ", \"left\": " << c->Left()
      << ", \"top\": " << c->Top() << ", \"width\": " << c->Width() << ", \"height\": " << c->Height()
      << ", \"visible\": " << (c->Visible() ? "true" : "false")
      << ", \"enabled\": " << (c->Enabled() ? "true" : "false")
      << ", \"text\": " << jsonString(controlText(c))
      << ", \"font_color\": " << jsonString(colorHex(c->Font().Color)) << "}";
  }
  o << "\n]}\n";
  return o.str();
}
