// SPDX-License-Identifier: GPL-3.0-or-later
// The navigation bar: four buttons that pick a page and the exit button.
#include "app/declaration.h"

namespace decl {

// Declarations keep the layout of the tables they transcribe.
// clang-format off
namespace {

using F = TmainForm;

ControlDecl navButton(ui::TButton* F::* field, const char* name, int left, const char* caption, int tabOrder,
                      Handler onClick) {
  return {.field = field, .name = name, .left = left, .top = 620, .width = 190, .height = 28, .caption = caption,
          .tabOrder = tabOrder, .onClick = onClick};
}

}  // namespace

std::span<const ControlDecl> navigationBar() {
  static const std::vector<ControlDecl> d = {
      navButton(&F::Btn_tit, "Btn_tit", 12, "титульный лист", 1, &F::Btn_titClick),
      navButton(&F::Btn_teor, "Btn_teor", 212, "ход работы", 2, &F::Btn_teorClick),
      navButton(&F::Btn_exp1, "Btn_exp1", 412, "задание", 3, &F::Btn_exp1Click),
      navButton(&F::Btn_vopr, "Btn_vopr", 612, "вопросы", 4, &F::Btn_voprClick),
      navButton(&F::Btn_close, "Btn_close", 1388, "выход", 5, &F::Btn_closeClick),
  };
  return d;
}

// clang-format on

}  // namespace decl

namespace {

// The shown page is the one with width 1580; the others have width 0 and cover nothing.
void showPage(TmainForm& f, ui::TGroupBox* page) {
  for (ui::TGroupBox* p : f.pages()) p->SetWidth(p == page ? 1580 : 0);
}

}  // namespace

void TmainForm::Btn_titClick(ui::TObject*) { showPage(*this, GB0); }
void TmainForm::Btn_teorClick(ui::TObject*) { showPage(*this, GB1); }
void TmainForm::Btn_exp1Click(ui::TObject*) { showPage(*this, GB2); }
void TmainForm::Btn_voprClick(ui::TObject*) { showPage(*this, GB3); }

void TmainForm::Btn_closeClick(ui::TObject*) {
  if (GB0->Width() == 1580)
    Close();
  else
    Btn_tit->Click();
}
