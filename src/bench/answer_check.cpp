// SPDX-License-Identifier: GPL-3.0-or-later
// The results table: the weight cell's key filter and the check against the answer key.
#include "app/unit1.h"
#include "bench/answer_key.h"
#include "platform/control_chars.h"

void TmainForm::Edit_pKeyPress(ui::TObject*, char32_t& Key) {
  if (Key == platform::kBackspaceChar) return;
  if (Key == U',' || Key == U'.') {
    Key = U',';
    // One comma at most, wherever the caret or the selection is.
    if (Edit_p->Text().find(',') != std::string::npos) Key = 0;
    return;
  }
  if (Key >= U'0' && Key <= U'9') return;
  Key = 0;
}

void TmainForm::Btn_provClick(ui::TObject*) {
  ui::TEdit* cells[] = {Edit_p, Edit_h, Edit_ap, Edit_F, Edit_s, Edit_az, Edit_kpd};
  bool allRight = true;
  for (std::size_t i = 0; i < std::size(cells); ++i) {
    if (cells[i]->Text() == bench::kAnswerKey[i]) {
      cells[i]->SetFontColor(ui::clGreen);
    } else {
      cells[i]->SetFontColor(ui::clRed);
      cells[i]->SetText(std::string(bench::kWrongMark));
      allRight = false;
    }
  }
  AnnounceCheck();
  if (!allRight) return;
  Btn_prov->SetEnabled(false);
  Btn_povt->SetEnabled(true);
  Lbl_gotov->SetVisible(true);
}
