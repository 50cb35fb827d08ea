// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "ui/font.h"
#include "ui/geometry.h"

namespace ui {

class Painter;
class TWinControl;
class TForm;
class TApplication;

class TObject {
 public:
  virtual ~TObject() = default;
};

using TNotifyEvent = std::function<void(TObject* Sender)>;
// Key is the typed character; a handler may replace it or set it to 0 to drop the keystroke.
using TKeyPressEvent = std::function<void(TObject* Sender, char32_t& Key)>;

struct MouseEvent {
  Point pos;  // in the control's own coordinates
  int button = 1;
  int clicks = 1;
  unsigned mods = 0;
};

// The base of every control: a named rectangle relative to its parent that paints itself.
// Setters invalidate the old and the new area; painting happens at the next pump.
class TControl : public TObject {
 public:
  TControl(TWinControl* parent, std::string name);
  ~TControl() override;
  TControl(const TControl&) = delete;
  TControl& operator=(const TControl&) = delete;

  virtual const char* ClassName() const = 0;
  // Windowed controls take the focus and lie above their parent's graphic controls.
  virtual bool isWindowed() const { return false; }

  const std::string& Name() const { return name_; }
  TWinControl* Parent() const { return parent_; }
  TForm* form() const;
  // The application the control's window runs in (none before the window is attached to one).
  TApplication* application() const;

  int Left() const { return bounds_.x; }
  int Top() const { return bounds_.y; }
  int Width() const { return bounds_.w; }
  int Height() const { return bounds_.h; }
  Rect BoundsRect() const { return bounds_; }
  void SetLeft(int v) { SetBounds(v, bounds_.y, bounds_.w, bounds_.h); }
  void SetTop(int v) { SetBounds(bounds_.x, v, bounds_.w, bounds_.h); }
  void SetWidth(int v) { SetBounds(bounds_.x, bounds_.y, v, bounds_.h); }
  void SetHeight(int v) { SetBounds(bounds_.x, bounds_.y, bounds_.w, v); }
  virtual void SetBounds(int left, int top, int width, int height);

  bool Visible() const { return visible_; }
  void SetVisible(bool v);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool v);

  const TFont& Font() const { return font_; }
  void SetFont(const TFont& f);
  void SetFontColor(Color c);
  ui::Color Color() const { return color_; }
  void SetColor(ui::Color c);

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& s);

  // Position of the control's top left corner in the window's client area.
  Point clientOrigin() const;
  // The part of the control that can be seen: its rectangle cut by every parent's, in client
  // coordinates. Empty for a hidden control or one on a page of width 0.
  Rect visibleClientRect() const;
  // Visible itself and all its parents.
  bool isShowing() const;
  // Enabled itself and all its parents.
  bool isEffectivelyEnabled() const;

  // For the window itself: its client area.
  virtual Rect rootClientRect() const { return {0, 0, bounds_.w, bounds_.h}; }

  void Invalidate();
  void InvalidateRect(const Rect& local);

  // Painting in the control's own coordinates, already clipped to what may be painted.
  virtual void paint(Painter&) {}
  // Whether paint() covers every pixel of the control, so that what lies beneath need not be
  // painted first.
  virtual bool paintsOpaque() const { return false; }

  virtual void mouseDown(const MouseEvent&) {}
  virtual void mouseUp(const MouseEvent&) {}
  virtual void mouseMove(const MouseEvent&) {}
  virtual void mouseEnter() {}
  virtual void mouseLeave() {}
  virtual platform::Cursor cursor() const { return platform::Cursor::Arrow; }
  // Called once a control that slept while it could not be seen can be seen again.
  virtual void seenAgain() {}

  TNotifyEvent OnClick;
  // What a click does: runs OnClick. Buttons call it on a completed click.
  virtual void Click();

  // --- What the accessibility model (ui/accessibility.h) says of the control ---
  // Its name where the caption is not one (a picture's short description); empty: the caption.
  std::string AccessibleName;
  // What is seen in it beyond its name, asked when wanted (an instrument's reading).
  std::function<std::string()> AccessibleDescription;
  // A picture that is a table, by its columns (x from the picture's left, inclusive): the
  // windowed controls of its parent lying on it are its cells, one a column.
  struct AccessibleColumn {
    int left;
    int right;
    std::string heading;
  };
  std::vector<AccessibleColumn> AccessibleColumns;
  // Alt and this key ('0'..'9' or 'A'..'Z') click the control while it can be seen and enabled.
  char AccessKey = 0;

 protected:
  virtual void enabledChanged() {}
  virtual void textChanged() {}
  virtual void fontChanged() {}

  std::string caption_;

 private:
  TWinControl* parent_;
  std::string name_;
  Rect bounds_;
  bool visible_ = true;
  bool enabled_ = true;
  TFont font_;
  ui::Color color_ = clWhite;
};

}  // namespace ui
