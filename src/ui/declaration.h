// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <future>
#include <initializer_list>
#include <map>
#include <memory>
#include <span>
#include <type_traits>
#include <variant>
#include <vector>

#include "ui/animation.h"
#include "ui/button.h"
#include "ui/edit.h"
#include "ui/group_box.h"
#include "ui/image.h"
#include "ui/label.h"
#include "ui/rx_gif_animator.h"
#include "ui/shape.h"
#include "ui/speed_button.h"

// A window declared as data: one entry per control, in creation order, each naming the field
// of the window class it is bound to (which gives its class), its geometry, texts, font,
// picture and handlers. `Form` is the window class; it keeps what is built through
// `adopt(std::unique_ptr<TControl>)`.
namespace ui {

template <class Form>
struct ControlDecl {
  using Handler = void (Form::*)(TObject*);
  using KeyHandler = void (Form::*)(TObject*, char32_t&);
  using Field = std::variant<TGroupBox * Form::*, TButton * Form::*, TSpeedButton * Form::*, TEdit * Form::*,
                             TLabel * Form::*, TShape * Form::*, TImage * Form::*, TRxGIFAnimator * Form::*>;

  Field field;
  const char* name;
  TGroupBox* Form::*parent = nullptr;  // none: the window itself
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  const char* caption = "";
  TFont font = {"Arial", 24, clWindowText};
  int tabOrder = 0;
  bool visible = true;
  bool enabled = true;
  Color color = clWhite;
  // Pictures.
  Picture (*picture)() = nullptr;
  Animation (*animation)() = nullptr;
  bool autoSize = false;
  bool stretch = false;
  bool transparent = false;
  // Labels.
  bool wordWrap = false;
  // Shapes.
  Color brushColor = clWhite;
  TBrushStyle brushStyle = TBrushStyle::bsSolid;
  Color penColor = clBlack;
  // Edit boxes and pages.
  int maxLength = 0;
  bool ctl3d = true;
  Handler onClick = nullptr;
  KeyHandler onKeyPress = nullptr;
  // What an assistive technology reads where the caption says nothing (a picture), and the key
  // that clicks the control with Alt.
  const char* accessibleName = "";
  char accessKey = 0;
};

// The declared pictures, drawn side by side on worker threads: drawing them one after another
// would be most of the start-up time. Where no thread can be started, a picture is drawn when
// it is taken.
class PictureBook {
 public:
  // Still pictures are drawn at `scale` device pixels per layout pixel (see PictureScale).
  explicit PictureBook(double scale = 1.0) : scale_(scale) {}
  // Starts drawing the pictures of these parts of a declaration that are not under way yet.
  template <class Form>
  void start(std::initializer_list<std::span<const ControlDecl<Form>>> parts) {
    for (auto part : parts)
      for (const auto& d : part) {
        if (d.picture) start(d.picture);
        if (d.animation) start(d.animation);
      }
  }
  void start(Picture (*draw)());
  void start(Animation (*draw)());
  Picture take(Picture (*draw)());
  Animation take(Animation (*draw)());

 private:
  double scale_;
  std::map<Picture (*)(), std::future<Picture>> pictures_;
  std::map<Animation (*)(), std::future<Animation>> animations_;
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

namespace declaration_detail {

template <class C, class D>
void givePicture(C& c, const D& d, PictureBook& book) {
  if constexpr (std::is_same_v<C, TImage>) {
    if (d.picture) c.SetPicture(book.take(d.picture));
  } else if constexpr (std::is_same_v<C, TRxGIFAnimator>) {
    if (d.animation) c.SetImage(book.take(d.animation));
  }
}

template <class Form, class C>
void configure(Form& f, C& c, const ControlDecl<Form>& d, PictureBook& book, DeferredPictures* later) {
  if (d.picture || d.animation) {
    if (later)
      later->add([&c, &d](PictureBook& b) { givePicture(c, d, b); });
    else
      givePicture(c, d, book);
  }
  if constexpr (std::is_same_v<C, TImage>) {
    c.SetTransparent(d.transparent);
    c.SetStretch(d.stretch);
    c.SetAutoSize(d.autoSize);
  } else if constexpr (std::is_same_v<C, TLabel>) {
    c.SetWordWrap(d.wordWrap);
    c.SetTransparent(d.transparent);
  } else if constexpr (std::is_same_v<C, TShape>) {
    c.BrushColor = d.brushColor;
    c.BrushStyle = d.brushStyle;
    c.PenColor = d.penColor;
  } else if constexpr (std::is_same_v<C, TEdit>) {
    c.SetMaxLength(d.maxLength);
  }
  if constexpr (std::is_base_of_v<TWinControl, C>) {
    c.SetTabOrder(d.tabOrder);
    c.SetCtl3D(d.ctl3d);
    if (d.onKeyPress) c.OnKeyPress = [&f, h = d.onKeyPress](TObject* s, char32_t& k) { (f.*h)(s, k); };
  }
  if (d.onClick) c.OnClick = [&f, h = d.onClick](TObject* s) { (f.*h)(s); };
}

}  // namespace declaration_detail

// Creates the declared controls on the form, binds them to their fields and handlers. With
// `later`, the controls get their pictures only when `later` gives them.
template <class Form>
void build(Form& f, std::span<const ControlDecl<Form>> decls, PictureBook& book,
           DeferredPictures* later = nullptr) {
  for (const ControlDecl<Form>& d : decls) {
    TWinControl* parent = d.parent ? static_cast<TWinControl*>(f.*(d.parent)) : &f;
    std::visit(
        [&](auto field) {
          using C = std::remove_pointer_t<std::remove_reference_t<decltype(f.*field)>>;
          auto owned = std::make_unique<C>(parent, d.name);
          C& c = *owned;
          f.*field = &c;
          f.adopt(std::move(owned));
          c.SetColor(d.color);
          c.SetFont(d.font);
          declaration_detail::configure(f, c, d, book, later);
          c.SetBounds(d.left, d.top, d.width, d.height);
          c.SetCaption(d.caption);
          c.SetVisible(d.visible);
          c.SetEnabled(d.enabled);
          c.AccessibleName = d.accessibleName;
          c.AccessKey = d.accessKey;
        },
        d.field);
  }
}

// Gives the controls built from `decls` their pictures again, from `book`.
template <class Form>
void givePictures(Form& f, std::span<const ControlDecl<Form>> decls, PictureBook& book) {
  for (const ControlDecl<Form>& d : decls) {
    if (!d.picture && !d.animation) continue;
    std::visit(
        [&](auto field) {
          if (auto* c = f.*field) declaration_detail::givePicture(*c, d, book);
        },
        d.field);
  }
}

}  // namespace ui
