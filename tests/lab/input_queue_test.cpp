// SPDX-License-Identifier: GPL-3.0-or-later
// The tests' input takes the way a real back end's does: through the queue, each event handled
// by a pass of the pump that repaints first.
#include <cstdint>
#include <vector>

#include "lab_fixture.h"

namespace {

class InputQueueTest : public LabTest {
 protected:
  // The button's pixels as they are on the screen.
  std::vector<std::uint32_t> shown(const ui::TControl* c) const {
    std::vector<std::uint32_t> px;
    const ui::Point o = c->clientOrigin();
    for (int y = 0; y < c->Height(); ++y)
      for (int x = 0; x < c->Width(); ++x) px.push_back(backend.framePixel(o.x + x, o.y + y));
    return px;
  }
};

TEST_F(InputQueueTest, APressIsOnTheScreenBeforeItsReleaseIsHandledAtThePumpsLevel) {
  ui::TControl* b = f->Btn_exp1;
  // The pointer on the button first, so that only the press can change its look.
  deliver(std::array{platform::events::mouse(platform::Event::Type::MouseMove, centre(b))});
  pump();
  const std::vector<std::uint32_t> hovered = shown(b);
  std::vector<std::uint32_t> atClick;
  int depth = -1;
  auto onClick = b->OnClick;
  b->OnClick = [&](ui::TObject* sender) {
    atClick = shown(b);
    depth = app->dispatchDepth();
    onClick(sender);
  };
  click(b);
  EXPECT_NE(atClick, hovered) << "the pressed button was not presented before the release";
  EXPECT_EQ(depth, 1) << "a click's handler runs in the message the pump dispatched, as Run's is";
  EXPECT_EQ(shownPage(), f->GB2);
}

TEST_F(InputQueueTest, AClickQueuedByACallKeepsThatCallsPlaceAmongEventsDueWithIt) {
  ui::TGroupBox* seen = nullptr;
  int depth = -1;
  const std::uint64_t t = backend.ticksMs() + 100;
  clickLater(t, f->Btn_exp1);
  at(t, [&] {
    seen = shownPage();
    depth = app->dispatchDepth();
  });
  clickLater(t, f->Btn_vopr);
  pump();
  ASSERT_EQ(seen, nullptr) << "nothing is due yet";
  app->Sleep(100);
  pump();
  EXPECT_EQ(seen, f->GB2) << "the call after the first click saw it handled";
  EXPECT_EQ(depth, 1);
  EXPECT_EQ(shownPage(), f->GB3);
}

}  // namespace
