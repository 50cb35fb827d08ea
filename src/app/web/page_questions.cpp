// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/web/page_questions.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <string_view>

#include "app/state_dump.h"
#include "app/unit1.h"
#include "ui/edit.h"

namespace {

// A cell the pupil can type into, as the device pixels it covers ({"x", "y", "w", "h"} and its
// name), or nothing: where the page puts its text field.
std::string cellJson(ui::TControl* c) {
  auto* edit = dynamic_cast<ui::TEdit*>(c);
  if (!edit || !edit->Visible() || !edit->Enabled()) return {};
  const ui::Rect r = mainForm->toDevice(edit->visibleClientRect());
  if (r.empty()) return {};
  std::ostringstream o;
  o << R"({"name": ")" << edit->Name() << R"(", "x": )" << r.x << R"(, "y": )" << r.y << R"(, "w": )" << r.w
    << R"(, "h": )" << r.h << "}";
  return o.str();
}

// The control under a device pixel of the client.
ui::TControl* controlAtDevice(std::string_view where) {
  std::istringstream in{std::string(where)};
  double x = 0, y = 0;
  if (!(in >> x >> y)) return nullptr;
  const double s = mainForm->Scale();
  return mainForm->controlAt({static_cast<int>(std::floor(x / s)), static_cast<int>(std::floor(y / s))});
}

// Every control under `w`, depth first.
template <class F>
void eachControl(const ui::TWinControl* w, const F& f) {
  for (ui::TControl* c : w->controls()) {
    f(c);
    if (c->isWindowed()) eachControl(static_cast<const ui::TWinControl*>(c), f);
  }
}

// Whether any cell holds text: leaving the page then asks first.
bool anyCellTyped() {
  bool typed = false;
  eachControl(mainForm, [&](ui::TControl* c) {
    if (auto* edit = dynamic_cast<ui::TEdit*>(c); edit && !edit->Text().empty()) typed = true;
  });
  return typed;
}

// What a finger can press: a button or a cell, shown and enabled.
bool pressable(const ui::TControl* c) {
  if (!c || !c->Visible() || !c->Enabled()) return false;
  const std::string_view k = c->ClassName();
  return k == "TButton" || k == "TSpeedButton" || k == "TEdit";
}

// "X Y R", a finger's device pixel and reach: a tap beside a button or a cell, on nothing that
// takes a press, goes to the nearest one within R device pixels, at its centre ({"x", "y"}); a
// tap on one, or far from all, stays where it is (nothing).
std::string tapTarget(std::string_view question) {
  std::istringstream in{std::string(question)};
  int x = 0, y = 0, reach = 0;
  if (!(in >> x >> y >> reach)) return {};
  const double s = mainForm->Scale();
  if (pressable(
          mainForm->controlAt({static_cast<int>(std::floor(x / s)), static_cast<int>(std::floor(y / s))})))
    return {};
  ui::Rect best;
  int bestDistance = reach + 1;
  eachControl(mainForm, [&](ui::TControl* c) {
    if (!pressable(c)) return;
    const ui::Rect r = mainForm->toDevice(c->visibleClientRect());
    if (r.empty()) return;
    const int dx = std::max({r.x - x, 0, x - (r.right() - 1)}),
              dy = std::max({r.y - y, 0, y - (r.bottom() - 1)});
    const int d = std::max(dx, dy);
    if (d < bestDistance) {
      bestDistance = d;
      best = r;
    }
  });
  if (best.empty()) return {};
  std::ostringstream o;
  o << R"({"x": )" << best.x + best.w / 2 << R"(, "y": )" << best.y + best.h / 2 << "}";
  return o.str();
}

// Where the focus stands in the Tab cycle: "first", "last", "only" or nothing. Tab past either
// end leaves the lesson to the browser.
std::string tabEdge() {
  const auto list = mainForm->tabOrderList();
  ui::TWinControl* a = mainForm->ActiveControl();
  if (list.empty() || !a) return {};
  if (list.size() == 1 && list.front() == a) return "only";
  if (list.front() == a) return "first";
  if (list.back() == a) return "last";
  return {};
}

}  // namespace

std::string answerPageQuestion(platform::Backend& backend, const std::string& question) {
  if (question == "state") return stateJson(backend);
  if (question == "field") return cellJson(mainForm->ActiveControl());
  if (question == "scale") return std::to_string(mainForm->Scale());
  if (question == "typed") return anyCellTyped() ? "true" : "false";
  if (question == "tab edge") return tabEdge();
  constexpr std::string_view kCell = "cell ";
  if (question.starts_with(kCell))
    return cellJson(controlAtDevice(std::string_view(question).substr(kCell.size())));
  constexpr std::string_view kTarget = "target ";
  if (question.starts_with(kTarget)) return tapTarget(std::string_view(question).substr(kTarget.size()));
  constexpr std::string_view kEnabled = "enabled ";
  if (question.starts_with(kEnabled))
    if (ui::TControl* c = mainForm->findControl(std::string_view(question).substr(kEnabled.size())))
      return c->Enabled() ? "true" : "false";
  return {};
}
