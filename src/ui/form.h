// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "ui/picture.h"
#include "ui/win_control.h"

typedef struct _cairo_surface cairo_surface_t;

namespace ui {

class TApplication;

enum class TFormBorderStyle { bsDialog, bsSizeable, bsNone };
enum class TFormStyle { fsNormal, fsStayOnTop };
enum class TPosition { poDesigned, poDesktopCenter };

// The window. Its Left/Top/Width/Height are its outer bounds on the desktop, frame included;
// its children are placed in its client area. It composes itself off screen and presents only
// what was invalidated.
class TForm : public TWinControl {
 public:
  explicit TForm(std::string name);
  ~TForm() override;
  const char* ClassName() const override { return "TForm"; }

  TFormBorderStyle BorderStyle = TFormBorderStyle::bsDialog;
  TFormStyle FormStyle = TFormStyle::fsNormal;
  TPosition Position = TPosition::poDesigned;
  bool KeyPreview = true;
  TNotifyEvent OnCreate;
  TNotifyEvent OnDestroy;

  int ClientWidth() const { return client_.w; }
  int ClientHeight() const { return client_.h; }
  void SetClientSize(int width, int height);
  // Outer size: the client area is what the frame leaves of it.
  void SetBounds(int left, int top, int width, int height) override;
  Rect rootClientRect() const override { return {0, 0, client_.w, client_.h}; }

  void Close();
  // The program's icon, for the window manager and the task bar.
  void SetIcon(const Picture& icon);
  TWinControl* ActiveControl() const { return active_; }
  void focusControl(TWinControl* c, bool byTab);
  void selectNext(bool forward);
  // The controls that Tab visits, in order.
  std::vector<TWinControl*> tabOrderList() const;
  TControl* hoverControl() const { return hover_; }
  TControl* captureControl() const { return capture_; }

  // --- Driven by the application ---
  void attach(TApplication& app);
  void doCreate();
  void doDestroy();
  // Makes the window, placed by Position, and shows it; false when it cannot be made.
  bool showFirstTime();
  bool windowOpen() const { return windowOpen_; }
  void hide();
  void handleEvent(const platform::Event& e);
  void invalidateClientRect(const Rect& r);
  bool hasInvalid() const { return !dirty_.empty(); }
  const std::vector<Rect>& invalidRects() const { return dirty_; }
  // Composes the invalid area off screen and presents it.
  void paintInvalid();
  // Composes the whole client area (without presenting it) into the off-screen frame.
  void composeAll();
  // The off-screen frame: premultiplied ARGB, ClientWidth x ClientHeight.
  const std::uint32_t* framePixels() const;
  int frameStride() const;
  std::uint32_t framePixel(int x, int y) const;

  void paint(Painter& p) override;

  // A control that has nothing to do while it cannot be seen (an animation's clock) sleeps:
  // its seenAgain() is called once it can be seen again.
  void sleepUntilSeen(TControl* c);
  // A control going away: the form holds it no longer as hovered, focused, capturing or asleep.
  void forgetControl(TControl* c);
  // Typed character through the key preview, the focused control's handler and the control.
  void typeChar(char32_t c);

 protected:
  // Called once the first frame of the window is on the screen.
  virtual void afterFirstFrame() {}

 private:
  void composeRects(const std::vector<Rect>& rects);
  void ensureSurface();
  void mouseEvent(const platform::Event& e);
  void keyDownEvent(const platform::Event& e);
  void updateHover(Point pos);
  void wakeSleepers();

  TApplication* app_ = nullptr;
  Size client_;
  std::vector<Rect> dirty_;
  cairo_surface_t* surface_ = nullptr;
  std::uint32_t* surfaceData_ = nullptr;  // the back end's buffer when composing into it
  TWinControl* active_ = nullptr;
  TControl* capture_ = nullptr;
  int captureButton_ = 0;
  TControl* hover_ = nullptr;
  bool shownOnce_ = false;
  bool windowOpen_ = false;
  std::vector<TControl*> sleepers_;
  Picture icon_;
};

}  // namespace ui
