// SPDX-License-Identifier: GPL-3.0-or-later
// A window whose system keeps its pixels itself is composed a part at a time, into a small
// buffer: what reaches the screen must be the same, pixel for pixel, as composing into a frame
// kept whole, at every scale, and for repaints of small areas as much as for the first frame.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/headless/headless_backend.h"
#include "support/parts_backend.h"
#include "ui/application.h"
#include "ui/form.h"
#include "ui/group_box.h"
#include "ui/image.h"
#include "ui/label.h"
#include "ui/painter.h"
#include "ui/shape.h"
#include "ui/speed_button.h"

namespace {

using support::PartsBackend;

// Text, frames, a picture with soft edges and a shape: all that may be cut at a part's edge.
class PartsForm : public ui::TForm {
 public:
  PartsForm() : TForm("PartsForm") {
    SetClientSize(320, 200);
    page.SetBounds(6, 6, 300, 180);
    page.SetCaption("Страница с рамкой");
    button.SetBounds(12, 30, 140, 24);
    button.SetCaption("движение тела");
    label.SetBounds(12, 64, 280, 20);
    label.SetCaption("Определение КПД наклонной плоскости");
    shape.SetBounds(170, 30, 100, 30);
    shape.BrushColor = 0x3060C0;
    image.SetBounds(20, 92, 200, 80);
    image.SetPicture(ui::Picture::draw(200, 80, [](ui::Painter& p) {
      p.setColor(0xA05020, 0.8);
      p.newPath();
      p.roundedRect(3.3, 7.6, 190.2, 41.1, 9);
      p.fill();
    }));
  }
  ui::TGroupBox page{this, "Page"};
  ui::TSpeedButton button{&page, "Button"};
  ui::TLabel label{&page, "Label"};
  ui::TShape shape{&page, "Shape"};
  ui::TImage image{&page, "Image"};
};

struct ScaleCase {
  double density;
  platform::Size workArea;
  int rows;  // the buffer's height
};

struct Shown {
  Shown(platform::HeadlessBackend& be, const ScaleCase& c) : app(be) {
    be.setDisplayScale(c.density);
    be.setWorkArea({0, 0, c.workArea.w, c.workArea.h});
    app.CreateForm(form);
    form->showFirstTime();
    app.ProcessMessages();
  }
  ui::TApplication app;
  PartsForm* form = nullptr;
};

class FrameParts : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(FrameParts, ComposedInPartsAsWhole) {
  platform::HeadlessBackend whole;
  PartsBackend parts(GetParam().rows);
  Shown a(whole, GetParam());
  Shown b(parts, GetParam());
  ASSERT_EQ(a.form->Scale(), b.form->Scale());
  const ui::Size dev = a.form->deviceClient();
  // The first frame, then repaints of small areas: a hovered button, a moved shape.
  auto expectSame = [&](const char* when) {
    int differing = 0;
    for (int y = 0; y < dev.h; ++y)
      for (int x = 0; x < dev.w; ++x) differing += whole.framePixel(x, y) != parts.shown(x, y);
    EXPECT_EQ(differing, 0) << when << " at scale " << a.form->Scale();
  };
  expectSame("first frame");
  if (a.form->Scale() == 1.0) {
    EXPECT_GE(parts.parts, dev.h / GetParam().rows) << "the first frame came in bands";
  }
  for (Shown* s : {&a, &b}) {
    s->form->shape.SetLeft(181);
    s->form->button.SetEnabled(false);
    s->app.ProcessMessages();
  }
  expectSame("after small repaints");
}

INSTANTIATE_TEST_SUITE_P(Scales, FrameParts,
                         ::testing::Values(ScaleCase{1.0, {2000, 2000}, 37}, ScaleCase{1.0, {2000, 2000}, 1},
                                           ScaleCase{1.0, {2000, 2000}, 500},
                                           ScaleCase{1.25, {2000, 2000}, 29}, ScaleCase{1.0, {272, 170}, 23},
                                           ScaleCase{1.5, {2000, 2000}, 200}));

}  // namespace
