// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/unit1.h"

#include <algorithm>

#include "app/declaration.h"
#include "art/program_icon.h"
#include "platform/control_chars.h"
#include "ui/application.h"
#include "ui/screen.h"

TmainForm* mainForm = nullptr;
std::uint16_t SavedScreenWidth = 0;
std::uint16_t SavedScreenHeight = 0;

namespace {

std::unique_ptr<ui::PictureBook>& preparedPictures() {
  static std::unique_ptr<ui::PictureBook> book;
  return book;
}

}  // namespace

void PreparePictures() {
  if (!preparedPictures()) preparedPictures() = std::make_unique<ui::PictureBook>();
  preparedPictures()->start({decl::titlePage()});
}

void SetDisplayMode(std::uint16_t Width, std::uint16_t Height) {
  // Only the size is asked for; depth and refresh are the system's choice. Nothing is reported.
  ui::Application->backend().setDisplayMode(Width, Height);
}

TmainForm::TmainForm() : ui::TForm("mainForm") {
  SetCaption("Лабораторные работы, 7 класс");
  BorderStyle = ui::TFormBorderStyle::bsDialog;
  FormStyle = ui::TFormStyle::fsStayOnTop;
  Position = ui::TPosition::poDesktopCenter;
  KeyPreview = true;
  SetBounds(208, 119, 1584, 682);
  SetClientSize(1584, 682);
  SetColor(ui::clWhite);
  SetFont({"MS Sans Serif", 11, ui::clWindowText});
  SetIcon(art::programIcon(32));
  OnCreate = [this](ui::TObject* s) { FormCreate(s); };
  OnDestroy = [this](ui::TObject* s) { FormDestroy(s); };
  OnKeyPress = [this](ui::TObject* s, char32_t& k) { FormKeyPress(s, k); };

  // Creation order of the window's children: the bench page first, then the title page, the
  // navigation bar, the questions page and the procedure page.
  // Only the title page, shown first, has its pictures before the first frame; the other pages
  // get theirs once it is on the screen (afterFirstFrame).
  PreparePictures();  // unless main has already started them
  pictures_ = std::move(preparedPictures());
  later_ = std::make_unique<ui::DeferredPictures>();
  ui::build(*this, decl::benchPage(), *pictures_, later_.get());
  ui::build(*this, decl::titlePage(), *pictures_);
  ui::build(*this, decl::navigationBar(), *pictures_);
  ui::build(*this, decl::questionsPage(), *pictures_, later_.get());
  ui::build(*this, decl::procedurePage(), *pictures_, later_.get());
  manifest_ = std::make_unique<ui::TXPManifest>("XPManifest1");
  XPManifest1 = manifest_.get();
  DescribeBench(*this);
}

void TmainForm::afterFirstFrame() { givePictures(); }

// Shown larger or smaller than the layout: the title page's pictures are drawn again for that
// scale before the first frame, and the other pages' are drawn for it in the first place.
void TmainForm::scaleDecided(double scale) {
  if (!pictures_) return;
  pictures_ = std::make_unique<ui::PictureBook>(scale);
  pictures_->start({decl::titlePage()});
  ui::givePictures(*this, decl::titlePage(), *pictures_);
}

// A new scale while shown (the other pages have their pictures by then): every page's drawn
// again for it.
void TmainForm::scaleChanged(double scale) {
  ui::PictureBook book(scale);
  book.start({decl::titlePage(), decl::navigationBar(), decl::benchPage(), decl::questionsPage(),
              decl::procedurePage()});
  ui::givePictures(*this, decl::titlePage(), book);
  ui::givePictures(*this, decl::navigationBar(), book);
  ui::givePictures(*this, decl::benchPage(), book);
  ui::givePictures(*this, decl::questionsPage(), book);
  ui::givePictures(*this, decl::procedurePage(), book);
}

void TmainForm::givePictures() {
  if (!pictures_) return;
  pictures_->start({decl::benchPage(), decl::questionsPage(), decl::procedurePage()});
  later_->give(*pictures_);
  pictures_.reset();
  later_.reset();
}

TmainForm::~TmainForm() {
  // Children go before their parents.
  while (!owned_.empty()) owned_.pop_back();
}

void TmainForm::adopt(std::unique_ptr<ui::TControl> c) {
  created_.push_back(c.get());
  owned_.push_back(std::move(c));
}

ui::TControl* TmainForm::findControl(std::string_view name) const {
  auto it =
      std::find_if(created_.begin(), created_.end(), [&](ui::TControl* c) { return c->Name() == name; });
  return it == created_.end() ? nullptr : *it;
}

void TmainForm::FormCreate(ui::TObject*) {
  SavedScreenWidth = static_cast<std::uint16_t>(ui::Screen.Width());
  SavedScreenHeight = static_cast<std::uint16_t>(ui::Screen.Height());
  SetDisplayMode(1600, 900);
  mainForm->SetWidth(1600);
  mainForm->SetHeight(720);
  GB0->SetWidth(1580);
  GB1->SetWidth(0);
  GB2->SetWidth(0);
  GB3->SetWidth(0);
  // The bench's share: the upright ruler rests above the page until a height is measured.
  Img_lin_kor->SetTop(-400);
  GB2->SetDoubleBuffered(true);
  ResetBench();
}

void TmainForm::FormDestroy(ui::TObject*) { SetDisplayMode(SavedScreenWidth, SavedScreenHeight); }

void TmainForm::FormKeyPress(ui::TObject*, char32_t& Key) {
  if (Key == platform::kEscapeChar) Close();
}
