// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <future>
#include <initializer_list>
#include <map>
#include <span>
#include <variant>
#include <vector>

#include "app/unit1.h"
#include "ui/animation.h"

// The window is declared as data: one entry per control, in creation order, read like the
// tables of the work's description. The field a control is bound to gives its class.
namespace decl {

using Handler = void (TmainForm::*)(ui::TObject*);
using KeyHandler = void (TmainForm::*)(ui::TObject*, char32_t&);
using Field = std::variant<ui::TGroupBox* TmainForm::*, ui::TButton* TmainForm::*, ui::TSpeedButton* TmainForm::*,
                           ui::TEdit* TmainForm::*, ui::TLabel* TmainForm::*, ui::TShape* TmainForm::*,
                           ui::TImage* TmainForm::*, ui::TRxGIFAnimator* TmainForm::*>;

inline ui::TFont arial(int height, ui::Color color = ui::clWindowText) { return {"Arial", height, color}; }

struct ControlDecl {
  Field field;
  const char* name;
  ui::TGroupBox* TmainForm::* parent = nullptr;  // none: the window itself
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  const char* caption = "";
  ui::TFont font = arial(24);
  int tabOrder = 0;
  bool visible = true;
  bool enabled = true;
  ui::Color color = ui::clWhite;
  // Pictures.
  ui::Picture (*picture)() = nullptr;
  ui::Animation (*animation)() = nullptr;
  bool autoSize = false;
  bool stretch = false;
  bool transparent = false;
  // Labels.
  bool wordWrap = false;
  // Shapes.
  ui::Color brushColor = ui::clWhite;
  ui::TBrushStyle brushStyle = ui::TBrushStyle::bsSolid;
  ui::Color penColor = ui::clBlack;
  // Edit boxes and pages.
  int maxLength = 0;
  bool ctl3d = true;
  Handler onClick = nullptr;
  KeyHandler onKeyPress = nullptr;
};

// The declared pictures, drawn side by side on worker threads: drawing them one after another
// would be most of the start-up time. Where no thread can be started, a picture is drawn when
// it is taken.
class PictureBook {
 public:
  // Still pictures are drawn at `scale` device pixels per layout pixel (see ui::PictureScale).
  explicit PictureBook(double scale = 1.0) : scale_(scale) {}
  // Starts drawing the pictures of these parts that are not under way yet.
  void start(std::initializer_list<std::span<const ControlDecl>> parts);
  ui::Picture take(ui::Picture (*draw)());
  ui::Animation take(ui::Animation (*draw)());

 private:
  double scale_;
  std::map<ui::Picture (*)(), std::future<ui::Picture>> pictures_;
  std::map<ui::Animation (*)(), std::future<ui::Animation>> animations_;
};

// Pictures of controls that were built before their pictures were wanted, given to them later
// (the pages that are not shown first).
class DeferredPictures {
 public:
  void add(std::function<void(PictureBook&)> give) { pending_.push_back(std::move(give)); }
  bool empty() const { return pending_.empty(); }
  // Waits for each picture and gives it to its control.
  void give(PictureBook& book);

 private:
  std::vector<std::function<void(PictureBook&)>> pending_;
};

// Creates the declared controls on the form, binds them to their fields and handlers. With
// `later`, the controls get their pictures only when `later` gives them.
void build(TmainForm& form, std::span<const ControlDecl> decls, PictureBook& pictures,
           DeferredPictures* later = nullptr);

// Gives the controls built from `decls` their pictures again, from `pictures`.
void givePictures(TmainForm& form, std::span<const ControlDecl> decls, PictureBook& pictures);

// The parts of the declaration, each in its own place.
std::span<const ControlDecl> benchPage();          // GB2 and its children
std::span<const ControlDecl> titlePage();          // GB0 and its children
std::span<const ControlDecl> navigationBar();      // the five buttons
std::span<const ControlDecl> questionsPage();      // GB3 and its children
std::span<const ControlDecl> procedurePage();      // GB1 and its children

}  // namespace decl
