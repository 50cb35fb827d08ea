// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures drawn for a window shown smaller or larger than its layout, at every hundredth of a
// scale from 0.5 to 3: a line one layout pixel wide still takes a device pixel of its own.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "art/apparatus.h"
#include "art/formula.h"
#include "support/pixels.h"
#include "ui/picture.h"

namespace {

using ui::Color;
using ui::Picture;

Color devicePixel(const Picture& p, int x, int y) {
  return p.data()[static_cast<std::size_t>(y) * (p.stride() / 4) + x] & 0xFFFFFFu;
}

// Runs of device rows down device column x, over the layout rows [top, bottom), where `is` holds.
template <class Is>
int runsDown(const Picture& p, int x, double top, double bottom, Is is) {
  const double s = p.scale();
  int runs = 0;
  bool in = false;
  for (int y = static_cast<int>(std::ceil(top * s)); y < std::min<int>(bottom * s, p.pixelHeight()); ++y) {
    const bool now = is(devicePixel(p, x, y));
    runs += now && !in;
    in = now;
  }
  return runs;
}

// Device columns whose centres lie in the layout columns [left, right).
std::vector<int> columns(const Picture& p, double left, double right) {
  std::vector<int> out;
  for (int x = 0; x < p.pixelWidth(); ++x)
    if ((x + 0.5) / p.scale() >= left && (x + 0.5) / p.scale() < right) out.push_back(x);
  return out;
}

std::vector<double> everyScale() {
  std::vector<double> s;
  for (int h = 50; h <= 300; ++h) s.push_back(h / 100.0);
  return s;
}

bool black(Color c) { return pixels::maxChannel(c) <= 0x40; }

// The "=" as two bars (rows 36 and 42, x 45-61) and the fraction line (row 39, x 75-116), in
// black; at scale 0.8 the bars used to merge into a minus, at 0.63 the line was gone.
TEST(ScaledPictures, TheFormulaKeepsBothBarsAndItsFractionLine) {
  std::vector<double> equalsLost, lineLost;
  for (double s : everyScale()) {
    const ui::PictureScale at(s);
    const Picture f = art::formula();
    ASSERT_DOUBLE_EQ(f.scale(), s);
    bool equals = true, line = true;
    for (int x : columns(f, 46, 61)) equals = equals && runsDown(f, x, 33, 46, black) == 2;
    for (int x : columns(f, 77, 115)) line = line && runsDown(f, x, 33, 46, black) == 1;
    if (!equals) equalsLost.push_back(s);
    if (!line) lineLost.push_back(s);
  }
  EXPECT_EQ(equalsLost, std::vector<double>{}) << "scales where the \"=\" is not two bars";
  EXPECT_EQ(lineLost, std::vector<double>{}) << "scales where the fraction line is not one line";
}

// The upright ruler's marks, all of them: down its column x 20 (beyond the millimetre marks'
// 16 pixels) the 21 half and whole centimetres from 0.5 to 10.5 cm (rows 375 to 0, the last at
// the top edge); down x 28 (beyond the half centimetres' 24) the ten centimetres.
TEST(ScaledPictures, TheUprightRulerKeepsEveryMark) {
  std::vector<double> lost;
  for (double s : everyScale()) {
    const ui::PictureScale at(s);
    const Picture r = art::uprightRuler();
    bool all = true;
    for (int x : columns(r, 20, 21)) all = all && runsDown(r, x, 0, 390, pixels::isInk) == 21;
    for (int x : columns(r, 28, 29)) all = all && runsDown(r, x, 0, 390, pixels::isInk) == 10;
    if (!all) lost.push_back(s);
  }
  EXPECT_EQ(lost, std::vector<double>{}) << "scales where a mark is lost or merged";
}

}  // namespace
