// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <future>
#include <initializer_list>
#include <map>
#include <span>
#include <variant>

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

// The declared pictures, drawn side by side on worker threads while the window is being built:
// drawing them one after another would be most of the start-up time.
class PictureBook {
 public:
  explicit PictureBook(std::initializer_list<std::span<const ControlDecl>> parts);
  ui::Picture take(ui::Picture (*draw)());
  ui::Animation take(ui::Animation (*draw)());

 private:
  std::map<ui::Picture (*)(), std::future<ui::Picture>> pictures_;
  std::map<ui::Animation (*)(), std::future<ui::Animation>> animations_;
};

// Creates the declared controls on the form, binds them to their fields and handlers.
void build(TmainForm& form, std::span<const ControlDecl> decls, PictureBook& pictures);

// The parts of the declaration, each in its own place.
std::span<const ControlDecl> benchPage();          // GB2 and its children
std::span<const ControlDecl> titlePage();          // GB0 and its children
std::span<const ControlDecl> navigationBar();      // the five buttons
std::span<const ControlDecl> questionsPage();      // GB3 and its children
std::span<const ControlDecl> procedurePage();      // GB1 and its children

}  // namespace decl
