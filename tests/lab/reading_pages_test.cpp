// SPDX-License-Identifier: GPL-3.0-or-later
// The title, procedure and questions pages and the results table, read back from the frame the
// window presents: where the pictures' parts land on their pages, the wrapped texts inside their
// frames, and pages that stay as declared whatever the pupil does.
#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "lab_fixture.h"
#include "support/pixels.h"
#include "ui/text_layout.h"
#include "ui/theme.h"

namespace {

using platform::Key;
using ui::Color;
using ui::Point;
using ui::Rect;
using namespace pixels;

constexpr Point kPageOrigin{8, 8};  // every page's Left and Top in the client area
ui::TGroupBox* TmainForm::*const kReadingPages[] = {&TmainForm::GB0, &TmainForm::GB1, &TmainForm::GB3};

// Every channel of `c` lies between those of `a` and `b`, and `c` lies nearer to `a`.
bool blendNearer(Color c, Color a, Color b) {
  int dist = 0, span = 0;
  for (int shift : {16, 8, 0}) {
    const int ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF, cc = (c >> shift) & 0xFF;
    if (cc < std::min(ca, cb) - 1 || cc > std::max(ca, cb) + 1) return false;
    dist += std::abs(cc - ca);
    span += std::abs(cb - ca);
  }
  return 2 * dist <= span;
}

bool isAnyInk(Color c) { return c != ui::clWhite; }

class ReadingPages : public LabTest {
 protected:
  void show(ui::TControl* pageButton) {
    click(pageButton);
    pump();
  }
  // What the screen shows at a point of the shown page.
  Color at(int pageX, int pageY) const {
    return backend.framePixel(kPageOrigin.x + pageX, kPageOrigin.y + pageY) & 0xFFFFFF;
  }
  Color atImage(const ui::TImage* im, int x, int y) const { return at(im->Left() + x, im->Top() + y); }
  // The shown page as the screen has it.
  std::vector<std::uint32_t> pageFrame() const {
    std::vector<std::uint32_t> out;
    const Rect r = shownPage()->visibleClientRect();
    for (int y = r.y; y < r.bottom(); ++y)
      for (int x = r.x; x < r.right(); ++x) out.push_back(backend.framePixel(x, y));
    return out;
  }
  ui::TControl* buttonFor(const ui::TGroupBox* page) const {
    if (page == f->GB0) return f->Btn_tit;
    if (page == f->GB1) return f->Btn_teor;
    if (page == f->GB2) return f->Btn_exp1;
    return f->Btn_vopr;
  }
  // The program started afresh and the page `field` shown.
  ui::TGroupBox* showAfresh(ui::TGroupBox* TmainForm::*field) {
    stop();
    start();
    show(buttonFor(f->*field));
    return f->*field;
  }
  bool onReadingPage(const ui::TControl* c) const {
    for (; c; c = c->Parent())
      if (c == f->GB0 || c == f->GB1 || c == f->GB3) return true;
    return false;
  }
};

// ======================= Coordinates =======================

TEST_F(ReadingPages, ClientPositionIsPagePositionPlusThePagesOrigin) {
  struct Case {
    ui::TControl* c;
    ui::TGroupBox* page;
    Rect declared;  // page coordinates
  };
  const Case cases[] = {
      {f->Shape1, f->GB0, {22, 38, 280, 180}},  {f->Image1, f->GB0, {24, 40, 276, 176}},
      {f->Image2, f->GB0, {312, 64, 430, 94}},  {f->Shape3, f->GB1, {24, 52, 745, 125}},
      {f->Shape2, f->GB1, {24, 226, 745, 71}},  {f->Label5, f->GB1, {32, 56, 729, 108}},
      {f->Label6, f->GB1, {792, 56, 702, 297}}, {f->Label7, f->GB1, {32, 232, 729, 54}},
      {f->Label8, f->GB1, {792, 400, 438, 54}}, {f->Image3, f->GB1, {1240, 392, 238, 86}},
      {f->Shape10, f->GB3, {24, 32, 700, 361}}, {f->Label44, f->GB3, {48, 40, 530, 216}},
      {f->Image5, f->GB2, {8, 496, 1222, 99}},
  };
  for (ui::TGroupBox* p : f->pages()) EXPECT_EQ(p->clientOrigin(), kPageOrigin) << p->Name();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.c->Name());
    EXPECT_EQ(c.c->Parent(), c.page);
    EXPECT_EQ(c.c->BoundsRect(), c.declared);
    EXPECT_EQ(c.c->clientOrigin(), (Point{c.declared.x + kPageOrigin.x, c.declared.y + kPageOrigin.y}));
  }
}

// ======================= The results table =======================

// Column rules in page coordinates: the picture's x plus the page position 8 of the picture.
const std::vector<Span> kTableRules = {{8, 9},     {126, 127}, {234, 235},   {441, 442},
                                       {549, 550}, {815, 816}, {1071, 1072}, {1229, 1229}};
constexpr Color kHeadingFill = 0xE9EDF6;
constexpr Color kValueFill = 0xF9FAFE;
constexpr Color kRuleDark = 0x5F7990;
constexpr Color kRuleLight = 0x7CA4C8;

TEST_F(ReadingPages, ResultsTableRowsLandOnTheirPageRows) {
  show(f->Btn_exp1);
  ASSERT_EQ(f->Image5->Height(), 99);
  ASSERT_TRUE(f->Image5->Stretch());
  enum class Kind { Rule, Heading, Value, Pale, Page, EdgeOfRule };
  struct Row {
    int first, last;  // page y
    Kind kind;
    Color nearer = 0, farther = 0;  // EdgeOfRule: a blend nearer the first colour
  };
  // The picture's rows times 99/93: top border 0-1, heading 2-57, rule 58-59, values 60-90,
  // bottom border 91, pale row 92. Where a picture row ends inside a page row, that page row
  // is a blend of the two.
  const Row rows[] = {
      {495, 495, Kind::Page},
      {496, 497, Kind::Rule},
      {498, 498, Kind::EdgeOfRule, kHeadingFill, kRuleDark},
      {499, 556, Kind::Heading},
      {557, 557, Kind::EdgeOfRule, kHeadingFill, kRuleDark},
      {558, 558, Kind::Rule},
      {559, 559, Kind::EdgeOfRule, kRuleLight, kValueFill},
      {560, 591, Kind::Value},
      {592, 592, Kind::EdgeOfRule, kValueFill, kRuleDark},
      {593, 593, Kind::Rule},
      {594, 594, Kind::Pale},
      {595, 596, Kind::Page},
  };
  // Down three columns, clear of the headings' text and of the cells.
  for (int x : {16, 240, 1210}) {
    for (const Row& r : rows) {
      for (int y = r.first; y <= r.last; ++y) {
        const Color c = at(x, y);
        SCOPED_TRACE("page " + std::to_string(x) + "," + std::to_string(y));
        switch (r.kind) {
          case Kind::Rule:
            EXPECT_TRUE(isSteelBlue(c)) << std::hex << c;
            break;
          case Kind::Heading:
            EXPECT_EQ(c, kHeadingFill);
            break;
          case Kind::Value:
            EXPECT_EQ(c, kValueFill);
            break;
          case Kind::Pale:
            EXPECT_TRUE(within(c, 0xC8D4E4, 0xDDE8F4)) << std::hex << c;
            break;
          case Kind::Page:
            EXPECT_EQ(c, ui::clWhite);
            break;
          case Kind::EdgeOfRule:
            EXPECT_TRUE(blendNearer(c, r.nearer, r.farther)) << std::hex << c;
            break;
        }
      }
    }
  }
}

TEST_F(ReadingPages, ResultsTableColumnRulesAndCellsInsideTheirColumns) {
  show(f->Btn_exp1);
  // Across the heading row (above and between its two lines of text) and the value row.
  for (int y : {500, 528, 561, 575, 591}) {
    SCOPED_TRACE("page y " + std::to_string(y));
    const std::vector<Span> found = runs(0, 1240, [&](int x) { return isSteelBlue(at(x, y)); });
    EXPECT_EQ(found, kTableRules) << str(found);
    const Color fill = y < 558 ? kHeadingFill : kValueFill;
    for (const Span& r : kTableRules) {
      if (r.first > 8) {
        EXPECT_EQ(at(r.first - 1, y), fill) << "left of " << r.first;
      }
      if (r.last < 1229) {
        EXPECT_EQ(at(r.last + 1, y), fill) << "right of " << r.last;
      }
    }
    EXPECT_EQ(at(1230, y), ui::clWhite);
  }
  // Each cell lies between the rules of its column and on the value row.
  struct Cell {
    ui::TEdit* edit;
    int column;  // from 0: the cell lies between rules column and column + 1
  };
  const Cell cells[] = {{f->Edit_p, 0}, {f->Edit_h, 1},  {f->Edit_ap, 2}, {f->Edit_F, 3},
                        {f->Edit_s, 4}, {f->Edit_az, 5}, {f->Edit_kpd, 6}};
  for (const Cell& c : cells) {
    SCOPED_TRACE(c.edit->Name());
    EXPECT_EQ(c.edit->Parent(), f->GB2);
    EXPECT_GT(c.edit->Left(), kTableRules[c.column].last);
    EXPECT_LT(c.edit->Left() + c.edit->Width() - 1, kTableRules[c.column + 1].first);
    EXPECT_EQ(c.edit->Top(), 560);
    EXPECT_EQ(c.edit->Top() + c.edit->Height() - 1, 592);
    // The cell is drawn over the picture: its own frame, not the table, at its corners.
    EXPECT_EQ(at(c.edit->Left(), 560), ui::theme::kEditBorder);
    EXPECT_EQ(at(c.edit->Left() + c.edit->Width() - 1, 592), ui::theme::kEditBorder);
  }
}

// ======================= Title page =======================

TEST_F(ReadingPages, IllustrationOpaqueInsideItsFrameWithAOnePixelGap) {
  const ui::TImage* im = f->Image1;
  ASSERT_EQ(shownPage(), f->GB0);
  EXPECT_TRUE(im->Transparent());
  EXPECT_EQ(im->BoundsRect(), (Rect{24, 40, 276, 176}));
  EXPECT_EQ(f->Shape1->BoundsRect(), (Rect{22, 38, 280, 180}));
  // The frame, in the window-frame colour, and the white gap inside it, all the way round.
  struct Ring {
    const char* what;
    Rect r;
    Color c;
  };
  for (const Ring& ring : {Ring{"outline", {22, 38, 280, 180}, ui::clWindowFrame},
                           Ring{"gap", {23, 39, 278, 178}, ui::clWhite}}) {
    SCOPED_TRACE(ring.what);
    const Rect& r = ring.r;
    for (int x = r.x; x < r.right(); ++x) {
      EXPECT_EQ(at(x, r.y), ring.c) << x;
      EXPECT_EQ(at(x, r.bottom() - 1), ring.c) << x;
    }
    for (int y = r.y; y < r.bottom(); ++y) {
      EXPECT_EQ(at(r.x, y), ring.c) << y;
      EXPECT_EQ(at(r.right() - 1, y), ring.c) << y;
    }
  }
  // Every pixel of the picture is shown as it is: nothing of the page shows through.
  const ui::Picture& pic = im->picture();
  ASSERT_EQ(pic.size(), (ui::Size{276, 176}));
  int differing = 0;
  for (int y = 0; y < pic.height(); ++y)
    for (int x = 0; x < pic.width(); ++x) {
      const std::uint32_t p = pic.pixel(x, y);
      ASSERT_EQ(p >> 24, 0xFFu) << "the illustration is an opaque picture, at " << x << "," << y;
      differing += atImage(im, x, y) != (p & 0xFFFFFF);
    }
  EXPECT_EQ(differing, 0);
}

TEST_F(ReadingPages, TitleLetteringRowsAndReachOnThePage) {
  const ui::TImage* im = f->Image2;
  ASSERT_EQ(shownPage(), f->GB0);
  EXPECT_EQ(im->BoundsRect(), (Rect{312, 64, 430, 94}));
  // Rows in picture coordinates: each line from its tallest letters to its lowest descender.
  const Span lines[] = {{3, 29}, {39, 67}, {70, 84}};
  const int reach[] = {422, 294, 315};
  auto rowHasInk = [&](int y) {
    for (int x = 0; x < im->Width(); ++x)
      if (isBlueInk(atImage(im, x, y))) return true;
    return false;
  };
  for (const Span& r : runs(0, im->Height() - 1, rowHasInk)) {
    const bool inALine = std::any_of(std::begin(lines), std::end(lines),
                                     [&](const Span& l) { return r.first >= l.first && r.last <= l.last; });
    EXPECT_TRUE(inALine) << "lettering in rows " << r.first << "-" << r.last;
  }
  for (std::size_t i = 0; i < std::size(lines); ++i) {
    SCOPED_TRACE("line " + std::to_string(i + 1));
    EXPECT_TRUE(rowHasInk(lines[i].first));
    EXPECT_TRUE(rowHasInk(lines[i].last));
    // Each line begins 6 pixels in and reaches as far as its words do.
    const std::vector<Span> cols = runs(0, im->Width() - 1, [&](int x) {
      for (int y = lines[i].first; y <= lines[i].last; ++y)
        if (isBlueInk(atImage(im, x, y))) return true;
      return false;
    });
    ASSERT_FALSE(cols.empty());
    EXPECT_EQ(cols.front().first, 6);
    EXPECT_EQ(cols.back().last, reach[i]);
  }
  // Shown transparent: where the picture has no lettering the page's white shows.
  const ui::Picture& pic = im->picture();
  int notWhite = 0;
  for (int y = 0; y < pic.height(); ++y)
    for (int x = 0; x < pic.width(); ++x) {
      const std::uint32_t p = pic.pixel(x, y);
      const bool clear =
          (p >> 24) == 0 || (pic.transparentColor() && p == (0xFF000000u | *pic.transparentColor()));
      if (clear) notWhite += atImage(im, x, y) != ui::clWhite;
    }
  EXPECT_EQ(notWhite, 0);
}

// ======================= Procedure page =======================

TEST_F(ReadingPages, FormulaPartsInTheirColumns) {
  show(f->Btn_teor);
  const ui::TImage* im = f->Image3;
  EXPECT_EQ(im->BoundsRect(), (Rect{1240, 392, 238, 86}));
  EXPECT_FALSE(im->drawsTransparent());
  struct Part {
    const char* what;
    int first, last;  // picture x
    int top, bottom;  // picture rows its ink stays within
  };
  const Part parts[] = {
      {"eta", 20, 33, 33, 52},         {"equals", 45, 61, 33, 52}, {"fraction", 75, 116, 10, 75},
      {"dot", 129, 132, 33, 52},       {"100", 144, 188, 33, 52},  {"percent", 199, 219, 33, 52},
      {"full stop", 230, 232, 33, 52},
  };
  auto colHas = [&](int x, const std::function<bool(Color)>& is) {
    for (int y = 0; y < im->Height(); ++y)
      if (is(atImage(im, x, y))) return true;
    return false;
  };
  for (const Part& p : parts) {
    SCOPED_TRACE(p.what);
    const std::vector<Span> cols = runs(p.first, p.last, [&](int x) { return colHas(x, isDarkInk); });
    ASSERT_FALSE(cols.empty());
    // A glyph's whole pixels may leave its outermost column only pale.
    EXPECT_LE(cols.front().first, p.first + 1) << str(cols);
    EXPECT_GE(cols.back().last, p.last - 1) << str(cols);
    const std::vector<Span> rows = runs(0, im->Height() - 1, [&](int y) {
      for (int x = p.first; x <= p.last; ++x)
        if (isDarkInk(atImage(im, x, y))) return true;
      return false;
    });
    ASSERT_FALSE(rows.empty());
    EXPECT_GE(rows.front().first, p.top) << str(rows);
    EXPECT_LE(rows.back().last, p.bottom) << str(rows);
  }
  // Between the parts and round them the formula's white ground: not even a pale pixel.
  for (const Span& s : runs(0, im->Width() - 1, [&](int x) { return colHas(x, isAnyInk); })) {
    const bool inAPart = std::any_of(std::begin(parts), std::end(parts),
                                     [&](const Part& p) { return s.first >= p.first && s.last <= p.last; });
    EXPECT_TRUE(inAPart) << "ink at picture x " << s.first << "-" << s.last;
  }
  // The fraction's line at row 39 spans the fraction, numerator above it and denominator below.
  for (int x = 75; x <= 116; ++x) EXPECT_TRUE(isDarkInk(atImage(im, x, 39))) << x;
  const std::vector<Span> fractionRows = runs(0, im->Height() - 1, [&](int y) {
    for (int x = 75; x <= 116; ++x)
      if (isDarkInk(atImage(im, x, y))) return true;
    return false;
  });
  ASSERT_EQ(fractionRows.size(), 3u) << str(fractionRows);
  EXPECT_GE(fractionRows[0].first, 10);
  EXPECT_LE(fractionRows[0].last, 28);
  EXPECT_LE(fractionRows[1].first, 39);
  EXPECT_GE(fractionRows[1].last, 39);
  EXPECT_GE(fractionRows[2].first, 50);
  EXPECT_LE(fractionRows[2].last, 75);
  // Opaque: its ground is painted over the page in its own white.
  EXPECT_EQ(atImage(im, 0, 0), im->picture().colorOverWhite(0, 0));
}

// ======================= Texts =======================

// Rejoins the lines of each paragraph: true when the text was broken only at single spaces
// between words and at its CR LF breaks.
bool brokenOnlyAtSpacesAndBreaks(const std::vector<std::string>& lines, const std::string& caption,
                                 std::string* why) {
  std::vector<std::string> paragraphs;
  std::size_t start = 0;
  while (true) {
    std::size_t nl = caption.find("\r\n", start);
    paragraphs.push_back(caption.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
    if (nl == std::string::npos) break;
    start = nl + 2;
  }
  std::size_t li = 0;
  for (const std::string& para : paragraphs) {
    std::string joined;
    while (li < lines.size() && joined.size() < para.size()) {
      if (!joined.empty()) joined += ' ';
      joined += lines[li++];
    }
    if (para.empty()) {
      if (li >= lines.size() || !lines[li].empty()) {
        *why = "no blank line for an empty paragraph";
        return false;
      }
      ++li;
      continue;
    }
    if (joined != para) {
      *why = "\"" + joined + "\" is not \"" + para + "\"";
      return false;
    }
  }
  if (li != lines.size()) *why = "lines left over";
  return li == lines.size();
}

TEST_F(ReadingPages, WrappedTextsBreakAtSpacesAndGrow27ALine) {
  struct Case {
    ui::TLabel* label;
    int lines;
    std::vector<std::size_t> blank;  // lines, from 0, that stay empty
  };
  const Case cases[] = {
      {f->Label5, 4, {}},
      {f->Label6, 11, {}},
      {f->Label7, 2, {}},
      {f->Label8, 2, {}},
      // Five lines of text, the second and the fourth empty, make eight once the questions wrap.
      {f->Label44, 8, {2, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label->Name());
    const std::vector<std::string>& lines = c.label->lines();
    EXPECT_TRUE(c.label->WordWrap());
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(c.lines));
    EXPECT_EQ(c.label->Height(), 27 * c.lines);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const bool blank = std::find(c.blank.begin(), c.blank.end(), i) != c.blank.end();
      EXPECT_EQ(lines[i].empty(), blank) << "line " << i;
      if (!lines[i].empty()) {
        EXPECT_NE(lines[i].front(), ' ') << "line " << i;
        EXPECT_LE(ui::textWidth(c.label->Font(), lines[i]), c.label->Width()) << "line " << i;
      }
    }
    std::string why;
    EXPECT_TRUE(brokenOnlyAtSpacesAndBreaks(lines, c.label->Caption(), &why)) << why;
  }
  // The questions' own lines, before wrapping.
  const std::string& q = f->Label44->Caption();
  std::vector<std::string> own;
  for (std::size_t start = 0;;) {
    std::size_t nl = q.find("\r\n", start);
    own.push_back(q.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
    if (nl == std::string::npos) break;
    start = nl + 2;
  }
  ASSERT_EQ(own.size(), 5u);
  EXPECT_TRUE(own[1].empty());
  EXPECT_TRUE(own[3].empty());
}

TEST_F(ReadingPages, EachPageDrawsItsTextsInsideTheirFrames) {
  struct Case {
    ui::TControl* pageButton;
    ui::TLabel* label;
    ui::TShape* frame;  // nullptr: a text without a frame
  };
  const Case cases[] = {
      {f->Btn_teor, f->Label5, f->Shape3},   {f->Btn_teor, f->Label7, f->Shape2},
      {f->Btn_teor, f->Label6, nullptr},     {f->Btn_teor, f->Label8, nullptr},
      {f->Btn_vopr, f->Label44, f->Shape10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label->Name());
    show(c.pageButton);
    const Rect l = c.label->BoundsRect();
    const int lh = ui::lineHeight(c.label->Font());
    ASSERT_EQ(lh, 27);
    // Ink in every line's band that has text, none in a blank line's.
    for (std::size_t i = 0; i < c.label->lines().size(); ++i) {
      bool ink = false;
      for (int y = l.y + lh * static_cast<int>(i); y < l.y + lh * static_cast<int>(i + 1) && !ink; ++y)
        for (int x = l.x; x < l.right() && !ink; ++x) ink = isDarkInk(at(x, y));
      EXPECT_EQ(ink, !c.label->lines()[i].empty()) << "line " << i;
    }
    if (!c.frame) continue;
    const Rect s = c.frame->BoundsRect();
    const Rect inner{s.x + 1, s.y + 1, s.w - 2, s.h - 2};
    EXPECT_EQ(l.intersected(inner), l) << "the text's rectangle lies inside the frame";
    // The outline is whole: no text drawn across it.
    for (int x = s.x; x < s.right(); ++x) {
      EXPECT_EQ(at(x, s.y), c.frame->PenColor) << x;
      EXPECT_EQ(at(x, s.bottom() - 1), c.frame->PenColor) << x;
    }
    for (int y = s.y; y < s.bottom(); ++y) {
      EXPECT_EQ(at(s.x, y), c.frame->PenColor) << y;
      EXPECT_EQ(at(s.right() - 1, y), c.frame->PenColor) << y;
    }
    // Inside the frame, nothing but white outside the text's rectangle.
    int stray = 0;
    for (int y = inner.y; y < inner.bottom(); ++y)
      for (int x = inner.x; x < inner.right(); ++x)
        if (!l.contains({x, y})) stray += isAnyInk(at(x, y));
    EXPECT_EQ(stray, 0);
  }
}

// ======================= Nothing changes them =======================

TEST_F(ReadingPages, ShownAgainExactlyAsBeforeWhateverHappenedOnTheBench) {
  for (ui::TGroupBox* TmainForm::*field : kReadingPages) {
    ui::TGroupBox* page = showAfresh(field);
    SCOPED_TRACE(page->Name());
    const std::vector<std::uint32_t> before = pageFrame();
    // Away: the other reading pages, then the whole work on the bench, checked and repeated.
    for (ui::TGroupBox* TmainForm::*other : kReadingPages)
      if (f->*other != page) show(buttonFor(f->*other));
    show(f->Btn_exp1);
    runAllSteps();
    f->Edit_p->SetFocus();
    type("1,8");
    click(f->Btn_prov);
    pump();
    show(buttonFor(page));
    ASSERT_EQ(shownPage(), page);
    EXPECT_TRUE(pageFrame() == before);
  }
}

TEST_F(ReadingPages, ClickingAndTypingChangeNothing) {
  for (ui::TGroupBox* TmainForm::*field : kReadingPages) {
    ui::TGroupBox* page = showAfresh(field);
    SCOPED_TRACE(page->Name());
    ui::TControl* focused = f->ActiveControl();
    const std::vector<std::uint32_t> before = pageFrame();
    struct Snapshot {
      Rect bounds;
      std::string caption;
      bool visible;
      bool operator==(const Snapshot&) const = default;
    };
    std::vector<Snapshot> controls;
    for (ui::TControl* c : page->controls())
      controls.push_back({c->BoundsRect(), c->Caption(), c->Visible()});
    // On every control of the page, on its caption and on empty places of it.
    for (ui::TControl* c : page->controls()) click(c);
    for (Point p : {Point{20, 20}, Point{800, 500}, Point{1500, 580}, Point{100, 300}}) {
      clickAt({p.x + kPageOrigin.x, p.y + kPageOrigin.y});
    }
    type("абв xyz 1,8.");
    for (Key k :
         {Key::Backspace, Key::Delete, Key::Left, Key::Right, Key::Home, Key::End, Key::Up, Key::Down})
      key(k);
    pump();
    EXPECT_EQ(shownPage(), page);
    EXPECT_EQ(f->ActiveControl(), focused);
    std::vector<Snapshot> after;
    for (ui::TControl* c : page->controls()) after.push_back({c->BoundsRect(), c->Caption(), c->Visible()});
    EXPECT_TRUE(after == controls);
    EXPECT_TRUE(pageFrame() == before);
  }
}

TEST_F(ReadingPages, TabNeverStopsOnThem) {
  for (ui::TGroupBox* TmainForm::*field : kReadingPages) {
    ui::TGroupBox* page = f->*field;
    SCOPED_TRACE(page->Name());
    show(buttonFor(page));
    for (ui::TWinControl* c : f->tabOrderList()) EXPECT_FALSE(onReadingPage(c)) << c->Name();
    const std::size_t n = f->tabOrderList().size();
    for (unsigned mods : {0u, static_cast<unsigned>(platform::ModShift)}) {
      for (std::size_t i = 0; i < 2 * n; ++i) {
        key(Key::Tab, mods);
        ASSERT_NE(f->ActiveControl(), nullptr);
        EXPECT_FALSE(onReadingPage(f->ActiveControl())) << f->ActiveControl()->Name();
      }
    }
    // A click on the page does not take the focus to it either.
    click(page);
    EXPECT_FALSE(onReadingPage(f->ActiveControl()));
  }
}

}  // namespace
