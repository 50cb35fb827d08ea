// SPDX-License-Identifier: GPL-3.0-or-later
// Image5: the empty results table on the bench. The edit cells of the value row and the
// "%" label of the last heading are laid over it by the bench, so every rule has to land on
// the exact pixel rows and columns they are placed against: rules are drawn unsmoothed.
#include "art/results_table.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "ui/painter.h"

namespace art {

namespace {

constexpr int kWidth = 1222;
constexpr int kHeight = 93;

constexpr ui::Color kRuleDark = 0x5F7990;
constexpr ui::Color kRuleLight = 0x7CA4C8;
constexpr ui::Color kUnderline = 0xD3E0EE;  // the pale row under the bottom border
constexpr ui::Color kHeadingFill = 0xE9EDF6;
constexpr ui::Color kValueFill = 0xF9FAFE;
constexpr ui::Color kInk = 0x000000;

constexpr std::string_view kFace = "Liberation Sans";
constexpr double kTextSize = 20;  // capitals 14 px high; "б" and "h" one row more
constexpr double kSubSize = 14;
constexpr double kSubDrop = 5;
constexpr double kItalicGap = 1;  // keeps a slanted symbol off the upright comma after it
constexpr double kBaseline1 = 24;
constexpr double kBaseline2 = 48;

// Pairs of columns taken by the six inner rules.
constexpr std::array<int, 6> kColumnRules = {118, 226, 433, 541, 807, 1063};

enum class Style { Upright, Italic, Sub };

struct Run {
  std::string_view text;
  Style style = Style::Upright;
};

struct Heading {
  int left;   // inner x range of the column
  int right;  // inclusive
  std::initializer_list<Run> line1;
  std::initializer_list<Run> line2;
};

void selectFont(ui::Painter& p, Style s) {
  switch (s) {
    case Style::Upright:
      p.setFont(kFace, kTextSize);
      break;
    case Style::Italic:
      p.setFont(kFace, kTextSize, ui::FontStyle::Italic);
      break;
    case Style::Sub:
      p.setFont(kFace, kSubSize, ui::FontStyle::Italic);
      break;
  }
}

enum class Pass { Measure, Draw };

// Lays out one line of runs, and draws it in the Draw pass. Returns the ink's left and right
// relative to the pen start.
std::pair<double, double> layoutLine(ui::Painter& p, std::initializer_list<Run> runs, double x0,
                                     double baseline, Pass pass) {
  double pen = x0;
  double inkLeft = 1e9, inkRight = -1e9;
  const Run* prev = nullptr;
  for (const Run& r : runs) {
    if (prev && prev->style != Style::Upright && r.style == Style::Upright) pen += kItalicGap;
    selectFont(p, r.style);
    const ui::TextExtents e = p.textExtents(r.text);
    const double y = r.style == Style::Sub ? baseline + kSubDrop : baseline;
    inkLeft = std::min(inkLeft, pen + e.xBearing);
    inkRight = std::max(inkRight, pen + e.xBearing + e.inkWidth);
    if (pass == Pass::Draw) p.showText(pen, y, r.text);
    pen += e.width;
    prev = &r;
  }
  return {inkLeft - x0, inkRight - x0};
}

void centredLine(ui::Painter& p, const Heading& h, std::initializer_list<Run> runs, double baseline) {
  if (runs.size() == 0) return;
  const auto [l, r] = layoutLine(p, runs, 0, baseline, Pass::Measure);
  const double colCentre = (h.left + h.right + 1) / 2.0;
  const double x0 = std::round(colCentre - (l + r) / 2);
  p.setColor(kInk);
  layoutLine(p, runs, x0, baseline, Pass::Draw);
}

const Heading kHeadings[] = {
    {2, 117, {{"Вес тела"}}, {{"P", Style::Italic}, {", Н"}}},
    {120, 225, {{"Высота"}}, {{"h", Style::Italic}, {", м"}}},
    {228, 432, {{"Полезная работа"}}, {{"A", Style::Italic}, {"п", Style::Sub}, {", Дж"}}},
    {435, 540, {{"Сила"}}, {{"F", Style::Italic}, {", Н"}}},
    {543, 806, {{"Перемещение бруска"}}, {{"S", Style::Italic}, {", м"}}},
    {809, 1062, {{"Затраченная работа"}}, {{"A", Style::Italic}, {"з", Style::Sub}, {", Дж"}}},
    // The second line stays empty: the bench puts its "%" label there.
    {1065, 1220, {{"КПД", Style::Italic}}, {}},
};

}  // namespace

std::vector<ui::TControl::AccessibleColumn> resultsTableColumns() {
  std::vector<ui::TControl::AccessibleColumn> cols;
  for (const Heading& h : kHeadings) {
    std::string text;
    for (auto line : {h.line1, h.line2}) {
      if (line.size() && !text.empty()) text += ' ';
      for (const Run& r : line) text += r.text;
    }
    cols.push_back({h.left, h.right, text});
  }
  return cols;
}

ui::Picture resultsTable() {
  return ui::Picture::draw(
      kWidth, kHeight,
      [](ui::Painter& p) {
        p.setAntialias(false);
        p.fillRect(0, 2, kWidth, 56, kHeadingFill);

        // Two-pixel rules get a dark and a light pixel: a hint of relief, as on a ruled form.
        p.fillRect(0, 0, kWidth, 1, kRuleDark);
        p.fillRect(0, 1, kWidth, 1, kRuleLight);
        p.fillRect(0, 58, kWidth, 1, kRuleDark);
        p.fillRect(0, 59, kWidth, 1, kRuleLight);
        p.fillRect(0, 91, kWidth, 1, kRuleDark);
        p.fillRect(0, 92, kWidth, 1, kUnderline);
        p.fillRect(0, 0, 1, 92, kRuleDark);
        p.fillRect(1, 0, 1, 92, kRuleLight);
        p.fillRect(kWidth - 1, 0, 1, 92, kRuleDark);
        for (int x : kColumnRules) {
          p.fillRect(x, 0, 1, 92, kRuleDark);
          p.fillRect(x + 1, 0, 1, 92, kRuleLight);
        }

        p.setAntialias(true);
        for (const Heading& h : kHeadings) {
          p.save();
          p.clipRect(h.left, 2, h.right - h.left + 1, 56);
          centredLine(p, h, h.line1, kBaseline1);
          centredLine(p, h, h.line2, kBaseline2);
          p.restore();
        }
      },
      kValueFill);
}

}  // namespace art
