// SPDX-License-Identifier: GPL-3.0-or-later
// What the window composes again: which invalid areas are merged and which are kept apart.
#include "ui/damage_list.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using ui::DamageList;
using ui::Rect;

const Rect kWindow{0, 0, 1584, 682};

struct Case {
  const char* name;
  std::vector<Rect> added;
  std::vector<Rect> expected;
};

TEST(DamageList, MergesOnlyWhereTheBoxCostsNoMoreThanBoth) {
  const Case cases[] = {
      {"one area", {{10, 10, 20, 20}}, {{10, 10, 20, 20}}},
      {"cut to the window", {{-10, 670, 30, 30}}, {{0, 670, 20, 12}}},
      {"outside the window: nothing", {{1600, 0, 10, 10}, {0, 0, 0, 50}}, {}},
      // A picture moved by 3 pixels: its old and new place make one box.
      {"a picture's old and new place", {{100, 100, 50, 40}, {100, 103, 50, 40}}, {{100, 100, 50, 43}}},
      {"one inside the other", {{0, 0, 100, 100}, {10, 10, 5, 5}}, {{0, 0, 100, 100}}},
      // Two long bars that overlap at a corner: the box would cost far more than both.
      {"overlapping only at a corner",
       {{0, 0, 200, 10}, {195, 5, 10, 200}},
       {{0, 0, 200, 10}, {195, 5, 10, 200}}},
      {"touching but not overlapping", {{0, 0, 10, 10}, {10, 0, 10, 10}}, {{0, 0, 10, 10}, {10, 0, 10, 10}}},
      // A third area that joins two kept apart merges all three.
      {"a bridge merges a chain", {{0, 0, 10, 10}, {20, 0, 10, 10}, {5, 0, 20, 10}}, {{0, 0, 30, 10}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DamageList d;
    for (const Rect& r : c.added) d.add(r, kWindow);
    EXPECT_EQ(d.rects(), c.expected);
  }
}

TEST(DamageList, ManyScatteredAreasBecomeOneBox) {
  DamageList d;
  for (int i = 0; i < static_cast<int>(DamageList::kMaxRects); ++i) d.add({i * 100, i * 20, 10, 10}, kWindow);
  EXPECT_EQ(d.rects().size(), DamageList::kMaxRects);
  d.add({1500, 600, 10, 10}, kWindow);
  EXPECT_EQ(d.rects(), (std::vector<Rect>{{0, 0, 1510, 610}}));
}

TEST(DamageList, TakeEmptiesTheList) {
  DamageList d;
  d.add({1, 2, 3, 4}, kWindow);
  EXPECT_EQ(d.take(), (std::vector<Rect>{{1, 2, 3, 4}}));
  EXPECT_TRUE(d.empty());
  EXPECT_TRUE(d.take().empty());
}

}  // namespace
