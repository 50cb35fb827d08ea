// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "ui/button.h"
#include "ui/edit.h"
#include "ui/form.h"
#include "ui/group_box.h"
#include "ui/image.h"
#include "ui/label.h"
#include "ui/rx_gif_animator.h"
#include "ui/shape.h"
#include "ui/speed_button.h"
#include "ui/xp_manifest.h"

namespace ui {
class PictureBook;
class DeferredPictures;
}  // namespace ui

// The program's one window: the four pages, the navigation bar and the bench. Its fields are
// its controls, in declared order; they are built from the declaration tables when the window
// is created and never freed or made anew while it lives.
//
// Where things are:
//   app/unit1.cpp        the window's creation, FormCreate, FormDestroy, FormKeyPress (Esc),
//                        SetDisplayMode, and the pictures given to the pages
//   app/navigation.cpp   the navigation bar's declaration and its five Click handlers
//   bench/bench_page.cpp the bench's declaration
//   bench/reset.cpp      ResetBench, the bench's start state
//   bench/steps.cpp      the six steps' Click handlers, their bound on nesting, Btn_povtClick
//   bench/answer_check.cpp  Edit_pKeyPress (the weight cell's filter) and Btn_provClick
//   bench/description.cpp   the bench as an assistive technology reads it
//   pages/reading_pages.cpp the title, procedure and questions pages' declarations and texts
class TmainForm : public ui::TForm {
 public:
  TmainForm();
  ~TmainForm() override;

  // clang-format off
  ui::TXPManifest* XPManifest1 = nullptr;  // the manifest component: does nothing while the program runs
  ui::TGroupBox* GB0 = nullptr;            // page: the title page
  ui::TButton* Btn_tit = nullptr;          // navigation: "титульный лист", shows the title page
  ui::TButton* Btn_teor = nullptr;         // navigation: "ход работы", shows the procedure page
  ui::TButton* Btn_exp1 = nullptr;         // navigation: "задание", shows the bench
  ui::TButton* Btn_vopr = nullptr;         // navigation: "вопросы", shows the questions page
  ui::TButton* Btn_close = nullptr;        // navigation: "выход", closes from the title page, else goes to it
  ui::TGroupBox* GB3 = nullptr;            // page: the control questions
  ui::TImage* Image1 = nullptr;            // title page: the illustration (a pirate rolling a barrel up a plank)
  ui::TShape* Shape1 = nullptr;            // title page: the frame around the illustration
  ui::TImage* Image2 = nullptr;            // title page: the lettering of the work's title
  ui::TLabel* Label44 = nullptr;           // questions page: the three questions
  ui::TShape* Shape10 = nullptr;           // questions page: the box behind the questions
  ui::TLabel* Label1 = nullptr;            // title page: the author line
  ui::TGroupBox* GB2 = nullptr;            // page: the bench, where the experiment is done
  ui::TEdit* Edit_p = nullptr;             // results cell: the weight P (digits and one comma only)
  ui::TEdit* Edit_h = nullptr;             // results cell: the height h
  ui::TEdit* Edit_ap = nullptr;            // results cell: the useful work
  ui::TEdit* Edit_F = nullptr;             // results cell: the pulling force F
  ui::TGroupBox* GB1 = nullptr;            // page: the procedure (aim, equipment, steps, formula)
  ui::TShape* Shape2 = nullptr;            // procedure page: the frame around the equipment
  ui::TShape* Shape3 = nullptr;            // procedure page: the frame around the aim
  ui::TLabel* Label2 = nullptr;            // procedure page: heading "Цель работы"
  ui::TLabel* Label3 = nullptr;            // procedure page: heading "Оборудование"
  ui::TLabel* Label4 = nullptr;            // procedure page: heading "Ход работы"
  ui::TLabel* Label5 = nullptr;            // procedure page: the aim
  ui::TLabel* Label6 = nullptr;            // procedure page: the steps of the work
  ui::TLabel* Label7 = nullptr;            // procedure page: the equipment
  ui::TLabel* Label8 = nullptr;            // procedure page: the line before the formula
  ui::TImage* Image3 = nullptr;            // procedure page: the efficiency formula
  ui::TImage* Image4 = nullptr;            // bench: the hanging dynamometer's body and scale
  ui::TImage* Image5 = nullptr;            // bench: the results table's picture, behind the cells
  ui::TLabel* Lbl_rez = nullptr;           // bench: the prompt to fill in the table, shown after the last step
  ui::TShape* Shape4 = nullptr;            // bench: the table top the stand and the board stand on
  ui::TImage* Img_pruz = nullptr;          // bench: the hanging dynamometer's spring, stretched by the weighing
  ui::TImage* Img_ukaz = nullptr;          // bench: the hanging dynamometer's pointer and hook
  ui::TSpeedButton* Btn_brus = nullptr;    // step 1: "вес бруска", weighs the block
  ui::TImage* Img_brus = nullptr;          // bench: the block hanging on the dynamometer
  ui::TImage* Image6 = nullptr;            // bench: the stand with its clamp
  ui::TImage* Image7 = nullptr;            // bench: the inclined board
  ui::TImage* Img_brus_n = nullptr;        // bench: the block on the board, pulled up it in step 2
  ui::TSpeedButton* Btn_brus_dviz = nullptr; // step 2: "движение тела", pulls the block up the board
  ui::TImage* Img_lin = nullptr;           // bench: the long ruler laid along the board (path)
  ui::TImage* Image9 = nullptr;            // bench: the start line at the board's foot
  ui::TImage* Img_lin_kor = nullptr;       // bench: the upright ruler (height); rests above the page
  ui::TSpeedButton* Btn_h = nullptr;       // step 3: "высота", slides the upright ruler in
  ui::TSpeedButton* Btn_h_v = nullptr;     // step 4: "убрать линейку", takes the upright ruler out
  ui::TRxGIFAnimator* Rx_zapis = nullptr;  // bench: the recording pointer, bobbing above the column to fill in
  ui::TImage* Img_din = nullptr;           // bench: the pulling dynamometer, hooked to the block in step 2
  ui::TEdit* Edit_s = nullptr;             // results cell: the path s
  ui::TEdit* Edit_az = nullptr;            // results cell: the spent work
  ui::TEdit* Edit_kpd = nullptr;           // results cell: the efficiency, in per cent
  ui::TSpeedButton* Btn_prov = nullptr;    // "проверить": checks the seven cells
  ui::TSpeedButton* Btn_s = nullptr;       // step 5: "пройденный путь", slides the long ruler in
  ui::TSpeedButton* Btn_s_v = nullptr;     // step 6: "убрать линейку", takes the long ruler out
  ui::TSpeedButton* Btn_povt = nullptr;    // "повторить": puts the bench back into its start state
  ui::TLabel* Lbl_gotov = nullptr;         // bench: "Готово", shown when all seven cells are right
  ui::TLabel* Label9 = nullptr;            // bench: the per-cent sign after the efficiency cell
  // clang-format on

  void FormCreate(ui::TObject* Sender);
  void Btn_titClick(ui::TObject* Sender);
  void Btn_teorClick(ui::TObject* Sender);
  void Btn_exp1Click(ui::TObject* Sender);
  void Btn_voprClick(ui::TObject* Sender);
  void Btn_closeClick(ui::TObject* Sender);
  void Edit_pKeyPress(ui::TObject* Sender, char32_t& Key);
  void FormKeyPress(ui::TObject* Sender, char32_t& Key);
  void Btn_brusClick(ui::TObject* Sender);
  void Btn_brus_dvizClick(ui::TObject* Sender);
  void Btn_sClick(ui::TObject* Sender);
  void Btn_s_vClick(ui::TObject* Sender);
  void Btn_hClick(ui::TObject* Sender);
  void Btn_h_vClick(ui::TObject* Sender);
  void Btn_povtClick(ui::TObject* Sender);
  void Btn_provClick(ui::TObject* Sender);
  void FormDestroy(ui::TObject* Sender);

  // Every control of the window in the order it was created.
  const std::vector<ui::TControl*>& allControls() const { return created_; }
  ui::TControl* findControl(std::string_view name) const;
  // The pages, in the order page selection sets their widths.
  std::vector<ui::TGroupBox*> pages() const { return {GB0, GB1, GB2, GB3}; }

  // How many runs of measurement steps may be under way at once, nested in each other's pauses.
  static constexpr int kMaxStepRuns = 16;
  int stepRunsInProgress() const { return stepRuns_; }

  // Used while building the window from its declaration.
  void adopt(std::unique_ptr<ui::TControl> c);
  // Gives the pages that are not shown first their pictures, waiting for them to be drawn;
  // done once the first frame is on the screen, or by whoever needs them sooner.
  void givePictures();

 protected:
  void afterFirstFrame() override;
  void scaleDecided(double scale) override;
  void scaleChanged(double scale) override;

 private:
  class StepRun;
  int stepRuns_ = 0;
  std::unique_ptr<ui::PictureBook> pictures_;
  std::unique_ptr<ui::DeferredPictures> later_;
  std::unique_ptr<ui::TXPManifest> manifest_;
  std::vector<std::unique_ptr<ui::TControl>> owned_;
  std::vector<ui::TControl*> created_;
};

extern TmainForm* mainForm;
extern std::uint16_t SavedScreenWidth;
extern std::uint16_t SavedScreenHeight;

void SetDisplayMode(std::uint16_t Width, std::uint16_t Height);
// Starts drawing the window's pictures on worker threads, so that the work overlaps whatever the
// program does before it builds the window (starting the window system). Optional: building the
// window starts it when nobody has.
void PreparePictures();
void ResetBench();
// The bench for an assistive technology: the table's columns, the instruments' readings.
void DescribeBench(TmainForm& f);
// Says what `instrument` reads, and the check's result, where an assistive technology runs.
void AnnounceReading(ui::TControl* instrument);
void AnnounceCheck();
