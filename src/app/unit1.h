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

namespace decl {
class PictureBook;
class DeferredPictures;
}  // namespace decl

// The program's one window: the four pages, the navigation bar and the bench.
class TmainForm : public ui::TForm {
 public:
  TmainForm();
  ~TmainForm() override;

  ui::TXPManifest* XPManifest1 = nullptr;
  ui::TGroupBox* GB0 = nullptr;
  ui::TButton* Btn_tit = nullptr;
  ui::TButton* Btn_teor = nullptr;
  ui::TButton* Btn_exp1 = nullptr;
  ui::TButton* Btn_vopr = nullptr;
  ui::TButton* Btn_close = nullptr;
  ui::TGroupBox* GB3 = nullptr;
  ui::TImage* Image1 = nullptr;
  ui::TShape* Shape1 = nullptr;
  ui::TImage* Image2 = nullptr;
  ui::TLabel* Label44 = nullptr;
  ui::TShape* Shape10 = nullptr;
  ui::TLabel* Label1 = nullptr;
  ui::TGroupBox* GB2 = nullptr;
  ui::TEdit* Edit_p = nullptr;
  ui::TEdit* Edit_h = nullptr;
  ui::TEdit* Edit_ap = nullptr;
  ui::TEdit* Edit_F = nullptr;
  ui::TGroupBox* GB1 = nullptr;
  ui::TShape* Shape2 = nullptr;
  ui::TShape* Shape3 = nullptr;
  ui::TLabel* Label2 = nullptr;
  ui::TLabel* Label3 = nullptr;
  ui::TLabel* Label4 = nullptr;
  ui::TLabel* Label5 = nullptr;
  ui::TLabel* Label6 = nullptr;
  ui::TLabel* Label7 = nullptr;
  ui::TLabel* Label8 = nullptr;
  ui::TImage* Image3 = nullptr;
  ui::TImage* Image4 = nullptr;
  ui::TImage* Image5 = nullptr;
  ui::TLabel* Lbl_rez = nullptr;
  ui::TShape* Shape4 = nullptr;
  ui::TImage* Img_pruz = nullptr;
  ui::TImage* Img_ukaz = nullptr;
  ui::TSpeedButton* Btn_brus = nullptr;
  ui::TImage* Img_brus = nullptr;
  ui::TImage* Image6 = nullptr;
  ui::TImage* Image7 = nullptr;
  ui::TImage* Img_brus_n = nullptr;
  ui::TSpeedButton* Btn_brus_dviz = nullptr;
  ui::TImage* Img_lin = nullptr;
  ui::TImage* Image9 = nullptr;
  ui::TImage* Img_lin_kor = nullptr;
  ui::TSpeedButton* Btn_h = nullptr;
  ui::TSpeedButton* Btn_h_v = nullptr;
  ui::TRxGIFAnimator* Rx_zapis = nullptr;
  ui::TImage* Img_din = nullptr;
  ui::TEdit* Edit_s = nullptr;
  ui::TEdit* Edit_az = nullptr;
  ui::TEdit* Edit_kpd = nullptr;
  ui::TSpeedButton* Btn_prov = nullptr;
  ui::TSpeedButton* Btn_s = nullptr;
  ui::TSpeedButton* Btn_s_v = nullptr;
  ui::TSpeedButton* Btn_povt = nullptr;
  ui::TLabel* Lbl_gotov = nullptr;
  ui::TLabel* Label9 = nullptr;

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

 private:
  class StepRun;
  int stepRuns_ = 0;
  std::unique_ptr<decl::PictureBook> pictures_;
  std::unique_ptr<decl::DeferredPictures> later_;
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
