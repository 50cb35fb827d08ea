// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/unit1.h"

// Puts the bench into its start state. Runs to its end without letting any input in between.
void ResetBench() {
  TmainForm& f = *mainForm;
  f.Btn_brus->SetEnabled(true);
  f.Btn_brus_dviz->SetEnabled(false);
  f.Btn_h->SetEnabled(false);
  f.Btn_h_v->SetEnabled(false);
  f.Btn_s->SetEnabled(false);
  f.Btn_s_v->SetEnabled(false);
  f.Img_din->SetVisible(false);
  f.Img_din->SetLeft(168);
  f.Img_din->SetTop(248);
  f.Img_brus_n->SetLeft(15);
  f.Img_brus_n->SetTop(310);
  f.Img_lin->SetTop(600);
  f.Rx_zapis->SetLeft(48);
  f.Rx_zapis->SetVisible(false);
  f.Btn_prov->SetEnabled(false);
  f.Lbl_rez->SetVisible(false);
  f.Lbl_gotov->SetVisible(false);
  f.Btn_povt->SetEnabled(false);
  // The cells keep the colours of the last check.
  for (ui::TEdit* cell : {f.Edit_p, f.Edit_h, f.Edit_ap, f.Edit_F, f.Edit_s, f.Edit_az, f.Edit_kpd})
    cell->SetText("");
  f.Img_pruz->SetHeight(43);
  f.Img_ukaz->SetTop(248);
  f.Img_brus->SetTop(470);
}
