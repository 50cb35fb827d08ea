#include "app/declaration.h"

#include <type_traits>

namespace decl {

namespace {

template <class C>
void configure(TmainForm& f, C& c, const ControlDecl& d) {
  if constexpr (std::is_same_v<C, ui::TImage>) {
    c.SetTransparent(d.transparent);
    c.SetStretch(d.stretch);
    if (d.picture) c.SetPicture(d.picture());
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
  } else if constexpr (std::is_same_v<C, ui::TRxGIFAnimator>) {
    if (d.animation) c.SetImage(d.animation());
  }
  if constexpr (std::is_base_of_v<ui::TWinControl, C>) {
    c.SetTabOrder(d.tabOrder);
    c.SetCtl3D(d.ctl3d);
    if (d.onKeyPress) c.OnKeyPress = [&f, h = d.onKeyPress](ui::TObject* s, char32_t& k) { (f.*h)(s, k); };
  }
  if (d.onClick) c.OnClick = [&f, h = d.onClick](ui::TObject* s) { (f.*h)(s); };
}

}  // namespace

void build(TmainForm& f, std::span<const ControlDecl> decls) {
  for (const ControlDecl& d : decls) {
    ui::TWinControl* parent = d.parent ? static_cast<ui::TWinControl*>(f.*(d.parent)) : &f;
    std::visit(
        [&](auto field) {
          using C = std::remove_pointer_t<std::remove_reference_t<decltype(f.*field)>>;
          auto owned = std::make_unique<C>(parent, d.name);
          C& c = *owned;
          f.*field = &c;
          f.adopt(std::move(owned));
          c.SetColor(d.color);
          c.SetFont(d.font);
          configure(f, c, d);
          c.SetBounds(d.left, d.top, d.width, d.height);
          c.SetCaption(d.caption);
          c.SetVisible(d.visible);
          c.SetEnabled(d.enabled);
        },
        d.field);
  }
}

}  // namespace decl
