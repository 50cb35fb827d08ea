// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/declaration.h"

#include <system_error>
#include <type_traits>

namespace decl {

namespace {

// Makes the form's controls from declaration tables and gives them pictures that may be drawn on
// other threads. PictureBook::start launches the drawings, build creates the controls and sets
// their properties, and take waits for a drawing or makes it on the spot. With a DeferredPictures,
// build only queues the pictures, and give hands them over later; givePictures serves controls
// that already exist. The control's class is known at compile time from the field's member
// pointer, so a setter is compiled only for the classes that have it.
template <class C>
void givePicture(C& c, const ControlDecl& d, PictureBook& book) {
  if constexpr (std::is_same_v<C, ui::TImage>) {
    if (d.picture) c.SetPicture(book.take(d.picture));
  } else if constexpr (std::is_same_v<C, ui::TRxGIFAnimator>) {
    if (d.animation) c.SetImage(book.take(d.animation));
  }
}

template <class C>
void configure(TmainForm& f, C& c, const ControlDecl& d, PictureBook& book, DeferredPictures* later) {
  if (d.picture || d.animation) {
    // The queued call keeps references to the control and to its declaration, so both must still
    // exist when give runs.
    if (later)
      later->add([&c, &d](PictureBook& b) { givePicture(c, d, b); });
    else
      givePicture(c, d, book);
  }
  if constexpr (std::is_same_v<C, ui::TImage>) {
    c.SetTransparent(d.transparent);
    c.SetStretch(d.stretch);
    c.SetAutoSize(d.autoSize);
  } else if constexpr (std::is_same_v<C, ui::TLabel>) {
    c.SetWordWrap(d.wordWrap);
    c.SetTransparent(d.transparent);
  } else if constexpr (std::is_same_v<C, ui::TShape>) {
    c.BrushColor = d.brushColor;
    c.BrushStyle = d.brushStyle;
    c.PenColor = d.penColor;
  } else if constexpr (std::is_same_v<C, ui::TEdit>) {
    c.SetMaxLength(d.maxLength);
  }
  if constexpr (std::is_base_of_v<ui::TWinControl, C>) {
    c.SetTabOrder(d.tabOrder);
    c.SetCtl3D(d.ctl3d);
    if (d.onKeyPress) c.OnKeyPress = [&f, h = d.onKeyPress](ui::TObject* s, char32_t& k) { (f.*h)(s, k); };
  }
  if (d.onClick) c.OnClick = [&f, h = d.onClick](ui::TObject* s) { (f.*h)(s); };
}

}  // namespace

namespace {

template <class T>
std::future<T> drawAside(T (*draw)(), double scale) {
  // The scale goes into the job by value and is set around the drawing there, on whichever thread
  // ends up running it.
  auto job = [draw, scale] {
    ui::PictureScale at(scale);
    return draw();
  };
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  // A web page without shared memory has no threads, and its failure to start one is an abort,
  // not an exception.
  return std::async(std::launch::deferred, job);
#else
  try {
    return std::async(std::launch::async, job);
  } catch (const std::system_error&) {
    return std::async(std::launch::deferred, job);  // no thread to be had: drawn when taken
  }
#endif
}

}  // namespace

void PictureBook::start(std::initializer_list<std::span<const ControlDecl>> parts) {
  for (auto part : parts) {
    for (const ControlDecl& d : part) {
      // The draw function is the key: two controls that name the same one start a single job.
      if (d.picture && !pictures_.count(d.picture)) pictures_.emplace(d.picture, drawAside(d.picture, scale_));
      // The pointer's frames are composed pixel by pixel: they stay at scale 1.
      if (d.animation && !animations_.count(d.animation)) animations_.emplace(d.animation, drawAside(d.animation, 1.0));
    }
  }
}

void DeferredPictures::give(PictureBook& book) {
  std::vector<std::function<void(PictureBook&)>> pending;
  // Swapped out first, so a second give repeats nothing, and a picture queued by a running call
  // waits for the next give instead of growing the vector being walked.
  pending.swap(pending_);
  for (auto& g : pending) g(book);
}

ui::Picture PictureBook::take(ui::Picture (*draw)()) {
  auto it = pictures_.find(draw);
  // Reading a std::future empties it, so a later take of the same function finds it invalid and
  // draws again on the calling thread, as it does for a function never started.
  if (it != pictures_.end() && it->second.valid()) return it->second.get();
  ui::PictureScale at(scale_);
  return draw();
}

ui::Animation PictureBook::take(ui::Animation (*draw)()) {
  auto it = animations_.find(draw);
  return it != animations_.end() && it->second.valid() ? it->second.get() : draw();
}

void build(TmainForm& f, std::span<const ControlDecl> decls, PictureBook& book, DeferredPictures* later) {
  for (const ControlDecl& d : decls) {
    // The parent's field is read now, so a container must be built before its children. A row
    // without a parent goes on the form itself.
    ui::TWinControl* parent = d.parent ? static_cast<ui::TWinControl*>(f.*(d.parent)) : &f;
    std::visit(
        [&](auto field) {
          using C = std::remove_pointer_t<std::remove_reference_t<decltype(f.*field)>>;
          auto owned = std::make_unique<C>(parent, d.name);
          // Refers to the control, not to the pointer, so it stays good after the move into adopt
          // below.
          C& c = *owned;
          f.*field = &c;
          f.adopt(std::move(owned));
          c.SetColor(d.color);
          c.SetFont(d.font);
          configure(f, c, d, book, later);
          // The bounds follow the font, AutoSize and a picture given at once, so the declared size
          // is the last one set here; a deferred picture arrives after it.
          c.SetBounds(d.left, d.top, d.width, d.height);
          c.SetCaption(d.caption);
          c.SetVisible(d.visible);
          c.SetEnabled(d.enabled);
        },
        d.field);
  }
}

void givePictures(TmainForm& f, std::span<const ControlDecl> decls, PictureBook& book) {
  for (const ControlDecl& d : decls) {
    if (!d.picture && !d.animation) continue;
    std::visit(
        [&](auto field) {
          if (auto* c = f.*field) givePicture(*c, d, book);
        },
        d.field);
  }
}

}  // namespace decl
