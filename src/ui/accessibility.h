// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/accessibility.h"
#include "platform/backend.h"

namespace ui {

class TControl;
class TForm;

// The window as an assistive technology sees it, read from the controls themselves: a role from
// the control's class, a name from its caption (or its AccessibleName; a table cell's from its
// column's heading), states from its visibility, enabled state, focus and font colour. Children
// are in reading order: the left half of the window top to bottom, then the right half. Shapes
// are frames and lines and are left out; a label lying in a table's column heading is read as
// part of the heading.
//
// Built once the first frame is shown, and only told of changes while a bridge runs: without an
// assistive technology each setter costs one test of a null pointer.
class AccessibleModel final : public platform::AccessibleTree {
 public:
  using Change = platform::AccessibleEvents::Change;

  explicit AccessibleModel(TForm& form);
  ~AccessibleModel() override;
  AccessibleModel(const AccessibleModel&) = delete;
  AccessibleModel& operator=(const AccessibleModel&) = delete;

  // Offers the model to the back end; true when a bridge took it (the model is then told of
  // changes until it is destroyed). A back end may also start one later (bridgeStarted).
  bool start(platform::Backend& backend);
  bool live() const { return live_ == this; }

  // From the controls' setters.
  static void tell(const TControl* c, Change what) {
    if (live_) live_->changed(c, what);
  }
  static void shown(const TControl* c) {
    if (live_) live_->controlShown(c);
  }
  static void focusMoved(const TControl* from, const TControl* to) {
    if (live_) live_->moveFocus(from, to);
  }
  // Says `text` to the pupil at once, where a bridge runs.
  static void announce(const std::string& text) {
    if (live_) live_->events_->announce(text);
  }

  Node nodeOf(const TControl* c) const;  // -1: not in the tree
  TControl* control(Node n) const { return nodes_[static_cast<std::size_t>(n)]; }
  int size() const { return static_cast<int>(nodes_.size()); }

  // --- platform::AccessibleTree ---
  int childCount(Node n) override { return static_cast<int>(children_[idx(n)].size()); }
  Node child(Node n, int index) override;
  Node parent(Node n) override { return parents_[idx(n)]; }
  int indexInParent(Node n) override;
  platform::AccessibleRole role(Node n) override;
  std::string id(Node n) override;
  std::string name(Node n) override;
  std::string description(Node n) override;
  unsigned states(Node n) override;
  platform::Rect bounds(Node n) override;
  std::string text(Node n) override;
  int caret(Node n) override;
  std::string keyBinding(Node n) override;
  bool press(Node n) override;
  bool focus(Node n) override;
  std::string columnHeading(Node table, int column) override;
  void bridgeStarted(platform::AccessibleEvents* events) override;

 private:
  static std::size_t idx(Node n) { return static_cast<std::size_t>(n); }
  Node add(TControl* c, Node parent);
  void addChildren(Node n);
  void changed(const TControl* c, Change what);
  void controlShown(const TControl* c);
  void moveFocus(const TControl* from, const TControl* to);
  // Compares the states of n and those under it with what was last told, telling the changes.
  void restate(Node n);

  TForm& form_;
  std::vector<TControl*> nodes_;
  std::vector<Node> parents_;
  std::vector<std::vector<Node>> children_;
  std::vector<std::string> headings_;  // a cell's column heading, else empty
  std::vector<unsigned> told_;         // the states last told
  std::unordered_map<const TControl*, Node> index_;
  std::vector<TControl*> pressed_;  // presses waiting for their message
  int pressTimer_ = 0;
  platform::AccessibleEvents* events_ = nullptr;
  static AccessibleModel* live_;
};

}  // namespace ui
