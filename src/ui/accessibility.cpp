// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/accessibility.h"

#include <algorithm>
#include <cstring>

#include "ui/application.h"
#include "ui/edit.h"
#include "ui/form.h"
#include "ui/theme.h"

namespace ui {

using platform::AccessibleRole;

AccessibleModel* AccessibleModel::live_ = nullptr;

namespace {

bool isShape(const TControl* c) { return std::strcmp(c->ClassName(), "TShape") == 0; }
bool isEdit(const TControl* c) { return std::strcmp(c->ClassName(), "TEdit") == 0; }
bool isButton(const TControl* c) {
  return std::strcmp(c->ClassName(), "TButton") == 0 || std::strcmp(c->ClassName(), "TSpeedButton") == 0;
}

bool within(const Rect& inner, const Rect& outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

// The column of `table` under the middle of `r` (both in the parent's coordinates); -1: none.
int columnUnder(const TControl* table, const Rect& r) {
  const int x = r.x + r.w / 2 - table->Left();
  const auto& cols = table->AccessibleColumns;
  for (std::size_t i = 0; i < cols.size(); ++i)
    if (x >= cols[i].left && x <= cols[i].right) return static_cast<int>(i);
  return -1;
}

}  // namespace

AccessibleModel::AccessibleModel(TForm& form) : form_(form) {
  add(&form, -1);
  addChildren(0);
  told_.assign(nodes_.size(), 0);
  for (Node n = 0; n < size(); ++n) told_[idx(n)] = states(n);
}

AccessibleModel::~AccessibleModel() {
  if (live_ == this) live_ = nullptr;
  if (pressTimer_ && form_.application()) form_.application()->destroyTimer(pressTimer_);
}

bool AccessibleModel::start(platform::Backend& backend) {
  if (platform::AccessibleEvents* e = backend.startAccessibility(*this)) bridgeStarted(e);
  return live();
}

void AccessibleModel::bridgeStarted(platform::AccessibleEvents* events) {
  events_ = events;
  live_ = this;
  for (Node n = 0; n < size(); ++n) told_[idx(n)] = states(n);
}

AccessibleModel::Node AccessibleModel::add(TControl* c, Node parent) {
  const Node n = size();
  nodes_.push_back(c);
  parents_.push_back(parent);
  children_.emplace_back();
  headings_.emplace_back();
  index_[c] = n;
  if (parent >= 0) children_[idx(parent)].push_back(n);
  return n;
}

void AccessibleModel::addChildren(Node n) {
  if (!control(n)->isWindowed()) return;
  const auto& all = static_cast<TWinControl*>(control(n))->controls();
  std::vector<TControl*> kids;
  std::vector<TControl*> tables;
  for (TControl* c : all)
    if (!isShape(c)) kids.push_back(c);
  for (TControl* c : kids)
    if (!c->AccessibleColumns.empty()) tables.push_back(c);
  // Cells and the labels of headings go under their table.
  struct Cell {
    TControl* table;
    TControl* cell;
    int column;
  };
  std::vector<Cell> cells;
  std::vector<std::pair<int, TControl*>> headingParts;  // (column, label in its heading)
  std::erase_if(kids, [&](TControl* c) {
    for (TControl* t : tables) {
      if (c == t || !within(c->BoundsRect(), t->BoundsRect())) continue;
      const int col = columnUnder(t, c->BoundsRect());
      if (col < 0) continue;
      if (c->isWindowed())
        cells.push_back({t, c, col});
      else
        headingParts.emplace_back(col, c);
      return true;
    }
    return false;
  });
  // Reading order: what lies in the right half of the window after what lies in the left, each
  // top to bottom by the middle of its height; a control wider than half the window is in the
  // left half. Pages, all in one place, by name.
  const int half = form_.ClientWidth() / 2;
  auto band = [half](const TControl* c) { return c->Width() < half && c->Left() + c->Width() / 2 >= half; };
  auto middle = [](const TControl* c) { return 2 * c->Top() + c->Height(); };
  std::stable_sort(kids.begin(), kids.end(), [&](const TControl* a, const TControl* b) {
    if (band(a) != band(b)) return band(b);
    if (middle(a) != middle(b)) return middle(a) < middle(b);
    if (a->Left() != b->Left()) return a->Left() < b->Left();
    return a->Name() < b->Name();
  });
  for (TControl* c : kids) {
    const Node k = add(c, n);
    auto it = std::find(tables.begin(), tables.end(), c);
    if (it == tables.end()) {
      addChildren(k);
      continue;
    }
    std::vector<Cell> mine;
    for (const Cell& cell : cells)
      if (cell.table == c) mine.push_back(cell);
    std::sort(mine.begin(), mine.end(), [](const Cell& a, const Cell& b) { return a.column < b.column; });
    for (const Cell& cell : mine) {
      std::string heading = c->AccessibleColumns[static_cast<std::size_t>(cell.column)].heading;
      for (const auto& [col, label] : headingParts)
        if (col == cell.column) heading += ", " + label->Caption();
      const Node k2 = add(cell.cell, k);
      headings_[idx(k2)] = heading;
    }
  }
}

AccessibleModel::Node AccessibleModel::nodeOf(const TControl* c) const {
  auto it = index_.find(c);
  return it == index_.end() ? -1 : it->second;
}

AccessibleModel::Node AccessibleModel::child(Node n, int index) {
  const auto& k = children_[idx(n)];
  return index >= 0 && index < static_cast<int>(k.size()) ? k[static_cast<std::size_t>(index)] : -1;
}

int AccessibleModel::indexInParent(Node n) {
  const Node p = parent(n);
  if (p < 0) return -1;
  const auto& k = children_[idx(p)];
  return static_cast<int>(std::find(k.begin(), k.end(), n) - k.begin());
}

AccessibleRole AccessibleModel::role(Node n) {
  const TControl* c = control(n);
  if (n == 0) return AccessibleRole::Window;
  if (!c->AccessibleColumns.empty()) return AccessibleRole::Table;
  if (isEdit(c)) return AccessibleRole::EditableText;
  if (isButton(c)) return AccessibleRole::PushButton;
  if (std::strcmp(c->ClassName(), "TGroupBox") == 0) return AccessibleRole::Page;
  if (std::strcmp(c->ClassName(), "TLabel") == 0) return AccessibleRole::StaticText;
  return AccessibleRole::Picture;
}

std::string AccessibleModel::id(Node n) { return control(n)->Name(); }

std::string AccessibleModel::name(Node n) {
  const TControl* c = control(n);
  if (!headings_[idx(n)].empty()) return headings_[idx(n)];
  std::string s = c->AccessibleName.empty() ? c->Caption() : c->AccessibleName;
  if (c->AccessKey) s += " (" + keyBinding(n) + ")";
  return s;
}

std::string AccessibleModel::description(Node n) {
  const TControl* c = control(n);
  if (c->AccessibleDescription) return c->AccessibleDescription();
  const unsigned s = states(n);
  if (s & platform::StateRight) return "верно";
  if (s & platform::StateWrong) return "ошибка";
  return {};
}

unsigned AccessibleModel::states(Node n) {
  const TControl* c = control(n);
  unsigned s = 0;
  const bool open = form_.windowOpen();
  if (n == 0 ? open : open && !c->visibleClientRect().empty()) s |= platform::StateShowing;
  if (c->isEffectivelyEnabled()) s |= platform::StateEnabled;
  if (c->isWindowed() && n != 0) {
    const auto* w = static_cast<const TWinControl*>(c);
    if (w->TabStop() && w->canFocus()) s |= platform::StateFocusable;
    if (form_.ActiveControl() == w) s |= platform::StateFocused;
  }
  if (isEdit(c)) {
    s |= platform::StateEditable;
    if (c->Font().Color == clGreen) s |= platform::StateRight;
    if (c->Font().Color == clRed) s |= platform::StateWrong;
  }
  return s;
}

platform::Rect AccessibleModel::bounds(Node n) {
  const TControl* c = control(n);
  if (n == 0) return form_.toDevice({0, 0, form_.ClientWidth(), form_.ClientHeight()});
  const Point o = c->clientOrigin();
  return form_.toDevice({o.x, o.y, c->Width(), c->Height()});
}

std::string AccessibleModel::text(Node n) {
  const TControl* c = control(n);
  if (isEdit(c)) return static_cast<const TEdit*>(c)->Text();
  return role(n) == AccessibleRole::StaticText ? c->Caption() : std::string();
}

int AccessibleModel::caret(Node n) {
  const TControl* c = control(n);
  return isEdit(c) ? static_cast<const TEdit*>(c)->CaretPos() : -1;
}

std::string AccessibleModel::keyBinding(Node n) {
  const char k = control(n)->AccessKey;
  return k ? std::string("Alt+") + k : std::string();
}

bool AccessibleModel::press(Node n) {
  TControl* c = control(n);
  TApplication* app = form_.application();
  if (!app || role(n) != AccessibleRole::PushButton || !c->isEffectivelyEnabled()) return false;
  // As a message of its own: the bridge's call returns before a step's seconds of pauses.
  if (!pressTimer_)
    pressTimer_ = app->createTimer([this] {
      std::vector<TControl*> now;
      now.swap(pressed_);
      for (TControl* p : now)
        if (p->isEffectivelyEnabled()) p->Click();
    });
  pressed_.push_back(c);
  app->startTimer(pressTimer_, 0);
  return true;
}

bool AccessibleModel::focus(Node n) {
  TControl* c = control(n);
  if (!(states(n) & platform::StateFocusable)) return false;
  form_.focusControl(static_cast<TWinControl*>(c), false);
  return true;
}

std::string AccessibleModel::columnHeading(Node table, int column) {
  const Node cell = child(table, column);
  return cell < 0 ? std::string() : headings_[idx(cell)];
}

void AccessibleModel::changed(const TControl* c, Change what) {
  const Node n = nodeOf(c);
  if (n < 0) return;
  if (what == Change::States) {
    restate(n);
    return;
  }
  // A cell's name is its heading, whatever its caption; a labels' caption change is its text too.
  if (what == Change::Name && !headings_[idx(n)].empty()) return;
  events_->changed(n, what);
}

void AccessibleModel::restate(Node n) {
  const unsigned s = states(n);
  if (s != told_[idx(n)]) {
    told_[idx(n)] = s;
    events_->changed(n, Change::States);
  }
  for (Node k : children_[idx(n)]) restate(k);
}

void AccessibleModel::controlShown(const TControl* c) {
  const Node n = nodeOf(c);
  // A label that comes into view is a message to the pupil ("Готово").
  if (n >= 0 && role(n) == AccessibleRole::StaticText && (states(n) & platform::StateShowing))
    events_->announce(c->Caption());
}

void AccessibleModel::moveFocus(const TControl* from, const TControl* to) {
  if (from) changed(from, Change::States);
  if (to) changed(to, Change::States);
  if (const Node n = to ? nodeOf(to) : -1; n >= 0) events_->focused(n);
}

}  // namespace ui
