// SPDX-License-Identifier: GPL-3.0-or-later
// A paced step's pump presents what it composed once, the recording pointer's tick with the
// moved pictures, not each on its own.
#include <algorithm>

#include "lab_fixture.h"

namespace {

class PresentsTest : public BenchPageTest {};

TEST_F(PresentsTest, APacedStepOfThePullPresentsOnce) {
  click(f->Btn_brus);
  // The press is presented in a pump of its own before the release is handled, as on a real
  // back end: the count begins after it.
  press(f->Btn_brus_dviz);
  pump();
  int steps = 0, presentsBefore = backend.presentCount(), most = 0;
  backend.onSleep = [&](int) {
    ++steps;
    most = std::max(most, backend.presentCount() - presentsBefore);
    presentsBefore = backend.presentCount();
  };
  const int atStart = backend.presentCount();
  release(f->Btn_brus_dviz);
  backend.onSleep = nullptr;
  ASSERT_EQ(steps, 92);
  EXPECT_EQ(most, 1) << "a pump presented more than once: " << backend.presentCount() - atStart
                     << " presents for " << steps << " steps";
}

}  // namespace
