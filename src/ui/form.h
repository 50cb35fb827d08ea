// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "ui/compositor.h"
#include "ui/picture.h"
#include "ui/win_control.h"

namespace ui {

class TApplication;
class AccessibleModel;

enum class TFormBorderStyle { bsDialog, bsSizeable, bsNone };
enum class TFormStyle { fsNormal, fsStayOnTop };
enum class TPosition { poDesigned, poDesktopCenter };

// The window. Its Left/Top/Width/Height are its outer bounds on the desktop, frame included;
// its children are placed in its client area. Its compositor composes it off screen and presents
// only what was invalidated.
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

  int ClientWidth() const { return compositor_.client().w; }
  int ClientHeight() const { return compositor_.client().h; }
  void SetClientSize(int width, int height);
  // Outer size: the client area is what the frame leaves of it.
  void SetBounds(int left, int top, int width, int height) override;
  Rect rootClientRect() const override { return {0, 0, ClientWidth(), ClientHeight()}; }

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
  TApplication* application() const { return app_; }
  void doCreate();
  void doDestroy();
  // Makes the window, placed by Position, and shows it; false when it cannot be made.
  bool showFirstTime();
  bool windowOpen() const { return windowOpen_; }
  void hide();
  void handleEvent(const platform::Event& e);
  void invalidateClientRect(const Rect& r);
  // A frame of an animation to be shown where nothing else under it changes: what is composed
  // there for each frame is kept, and shown again as it is the next time round.
  void invalidateAnimationFrame(TControl* c, int frame);
  bool hasInvalid() const { return compositor_.hasInvalid(); }
  std::vector<Rect> invalidRects() const { return compositor_.invalidRects(); }
  // Composes the invalid area off screen and presents it.
  void paintInvalid();
  // Composes the whole client area, without presenting it, into the frame kept between frames.
  void composeAll();
  // Device pixels per layout pixel: decided once, at first show, so that the whole window fits
  // the work area, and larger where the system asks for a higher density. Everything but the
  // composed frame and the mouse's position stays in layout pixels.
  double Scale() const { return compositor_.scale(); }
  // Decides the scale again, as at first show, from what the system reports now; where it
  // differs, the client gets its new device size, the pictures are drawn for the new scale and
  // everything is composed anew. Only a back end that sends Rescale ever asks for it.
  void decideScaleAgain();
  static double fittingScale(Size client, platform::Size frame, platform::Rect workArea, double density);
  // The client area in device pixels, and a layout rectangle as the device pixels it touches.
  Size deviceClient() const { return compositor_.deviceClient(); }
  Rect toDevice(const Rect& r) const { return compositor_.toDevice(r); }
  // The frame composed into, where it is kept between frames (the form's own before the window
  // is made, the back end's where it keeps one): XRGB, deviceClient() in size; null otherwise.
  const std::uint32_t* framePixels() const { return compositor_.framePixels(); }
  int frameStride() const { return compositor_.frameStride(); }
  std::uint32_t framePixel(int x, int y) const { return compositor_.framePixel(x, y); }
  const Compositor& compositor() const { return compositor_; }

  void paint(Painter& p) override;

  // A control that has nothing to do while it cannot be seen (an animation's clock) sleeps:
  // its seenAgain() is called once it can be seen again.
  void sleepUntilSeen(TControl* c);
  // A control going away: the form holds it no longer as hovered, focused, capturing or asleep.
  void forgetControl(TControl* c);
  // Typed character through the key preview, the focused control's handler and the control.
  void typeChar(char32_t c);
  // Once the first frame is shown: the accessibility model, offered to the back end, which
  // carries it to an assistive technology that runs now or starts later.
  void startAccessibility();
  AccessibleModel* accessibility() const { return accessibility_.get(); }
  // The shown, enabled control whose AccessKey is `key`; null when there is none.
  TControl* accessKeyTarget(char key) const;

 protected:
  // Called once the first frame of the window is on the screen.
  virtual void afterFirstFrame() {}
  // Called at first show, before the window is made, when it is shown at another scale than
  // its layout's: pictures drawn for scale 1 may be drawn again for this one.
  virtual void scaleDecided(double) {}
  // Called when the scale changed while the window is shown (decideScaleAgain).
  virtual void scaleChanged(double) {}

 private:
  // What the compositor paints: the ground where the shown page leaves it, then the controls.
  void composeInto(Painter& p, const std::vector<Rect>& rects, const Rect& bounds);
  void mouseEvent(const platform::Event& e);
  void keyDownEvent(const platform::Event& e);
  void updateHover(Point pos);
  void wakeSleepers();

  TApplication* app_ = nullptr;
  Compositor compositor_;
  TWinControl* active_ = nullptr;
  TControl* capture_ = nullptr;
  int captureButton_ = 0;
  TControl* hover_ = nullptr;
  bool shownOnce_ = false;
  bool windowOpen_ = false;
  std::vector<TControl*> sleepers_;
  Picture icon_;
  std::unique_ptr<AccessibleModel> accessibility_;
};

}  // namespace ui
