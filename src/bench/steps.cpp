// SPDX-License-Identifier: GPL-3.0-or-later
// The six measurement steps. Each is a counted loop of paced steps inside its button's click
// handler; in every pause all pending messages run, nested, so a pupil's clicks, typing and page
// switches are handled while the pictures move. A second click on a running step's button runs
// the step again inside the first one's pause; at most kMaxStepRuns runs are under way at once,
// and a click beyond that does nothing, so a stuck mouse button cannot pile up runs without end.
#include "app/unit1.h"
#include "ui/application.h"

namespace {

void pacedPause() {
  ui::Application->ProcessMessages();
  ui::Application->Sleep(50);
}

void addTop(ui::TControl* c, int dy) { c->SetTop(c->Top() + dy); }

}  // namespace

// One run of a step, counted while it is under way.
class TmainForm::StepRun {
 public:
  explicit StepRun(TmainForm& f) : f_(f), admitted_(f.stepRuns_ < kMaxStepRuns) {
    if (admitted_) ++f_.stepRuns_;
  }
  ~StepRun() {
    if (admitted_) --f_.stepRuns_;
  }
  StepRun(const StepRun&) = delete;
  StepRun& operator=(const StepRun&) = delete;
  explicit operator bool() const { return admitted_; }

 private:
  TmainForm& f_;
  bool admitted_;
};

void TmainForm::Btn_brusClick(ui::TObject*) {
  StepRun run(*this);
  if (!run) return;
  Img_brus->SetTop(414);
  for (int i = 0; i < 24; ++i) {
    Img_pruz->SetHeight(Img_pruz->Height() + 3);
    addTop(Img_ukaz, 3);
    addTop(Img_brus, 3);
    pacedPause();
  }
  Rx_zapis->SetAnimate(true);
  Rx_zapis->SetVisible(true);
  Btn_brus->SetEnabled(false);
  Btn_brus_dviz->SetEnabled(true);
  AnnounceReading(Image4);
}

void TmainForm::Btn_brus_dvizClick(ui::TObject*) {
  StepRun run(*this);
  if (!run) return;
  int c = 0;
  // The block travels 2 up for every 10.318 right: the board's slope.
  auto along = [](int rise) { return static_cast<int>(rise * 5.159); };
  for (int i = 0; i < 92; ++i) {
    c += 2;
    Img_din->SetVisible(true);
    pacedPause();
    Img_din->SetTop(248 - c);
    Img_brus_n->SetTop(310 - c);
    int t = along(c);
    Img_din->SetLeft(168 + t);
    Img_brus_n->SetLeft(15 + t);
  }
  int t = along(c);
  Img_brus_n->SetLeft(16 + t);
  Img_din->SetLeft(169 + t);
  Btn_brus_dviz->SetEnabled(false);
  Rx_zapis->SetLeft(460);
  Btn_h->SetEnabled(true);
  AnnounceReading(Img_din);
}

void TmainForm::Btn_hClick(ui::TObject*) {
  StepRun run(*this);
  if (!run) return;
  Img_lin_kor->SetTop(-400);
  for (int i = 0; i < 21; ++i) {
    addTop(Img_lin_kor, 20);
    pacedPause();
  }
  Img_lin_kor->SetTop(23);
  Rx_zapis->SetLeft(146);
  Btn_h->SetEnabled(false);
  Btn_h_v->SetEnabled(true);
  AnnounceReading(Img_lin_kor);
}

void TmainForm::Btn_h_vClick(ui::TObject*) {
  StepRun run(*this);
  if (!run) return;
  for (int i = 0; i < 21; ++i) {
    addTop(Img_lin_kor, -20);
    pacedPause();
  }
  Img_lin_kor->SetTop(-400);
  Btn_h->SetEnabled(false);
  Btn_h_v->SetEnabled(false);
  Btn_s->SetEnabled(true);
}

void TmainForm::Btn_sClick(ui::TObject*) {
  StepRun run(*this);
  if (!run) return;
  Img_lin->SetTop(600);
  for (int i = 0; i < 20; ++i) {
    addTop(Img_lin, -20);
    pacedPause();
  }
  Rx_zapis->SetLeft(680);
  Btn_s->SetEnabled(false);
  Btn_s_v->SetEnabled(true);
  AnnounceReading(Img_lin);
}

void TmainForm::Btn_s_vClick(ui::TObject*) {
  StepRun run(*this);
  if (!run) return;
  for (int i = 0; i < 20; ++i) {
    addTop(Img_lin, 20);
    pacedPause();
  }
  Rx_zapis->SetLeft(48);
  Rx_zapis->SetVisible(false);
  Lbl_rez->SetVisible(true);
  Btn_s->SetEnabled(false);
  Btn_s_v->SetEnabled(false);
  Btn_prov->SetEnabled(true);
}

void TmainForm::Btn_povtClick(ui::TObject*) { ResetBench(); }
