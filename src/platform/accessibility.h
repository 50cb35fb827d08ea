// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "platform/geometry.h"

// The accessibility tree as a bridge to a system's assistive technologies reads it: kept once,
// above the back ends, by the widget layer (ui/accessibility.h), and read on the window's thread
// only. Nodes are numbers; 0 is the window, and no node comes or goes while it lives.
namespace platform {

enum class AccessibleRole { Window, Page, StaticText, Picture, PushButton, EditableText, Table };

enum AccessibleState : unsigned {
  StateShowing = 1,  // on the shown page and in view
  StateEnabled = 2,
  StateFocusable = 4,
  StateFocused = 8,
  StateEditable = 16,
  StateRight = 32,  // a results cell marked right by the last check
  StateWrong = 64,  // a results cell marked wrong by it
};

class AccessibleEvents;

class AccessibleTree {
 public:
  using Node = int;
  virtual ~AccessibleTree() = default;

  virtual int childCount(Node n) = 0;
  virtual Node child(Node n, int index) = 0;
  virtual Node parent(Node n) = 0;  // -1 for the window
  virtual int indexInParent(Node n) = 0;
  virtual AccessibleRole role(Node n) = 0;
  // The control's name in the program ("Btn_brus"): the same on every system, for tests.
  virtual std::string id(Node n) = 0;
  virtual std::string name(Node n) = 0;
  virtual std::string description(Node n) = 0;
  virtual unsigned states(Node n) = 0;
  // In device pixels of the window's client area.
  virtual Rect bounds(Node n) = 0;
  // An editable text's text (a static text's is its name), and where in it the caret is, in
  // characters (-1: none).
  virtual std::string text(Node n) = 0;
  virtual int caret(Node n) = 0;
  // The one action a push button has, as the keys that do it ("Alt+1"); empty when it has none.
  virtual std::string keyBinding(Node n) = 0;
  // Presses a push button as a click would, as a message of its own after this call has
  // returned (a measurement step runs for seconds). False when it cannot be pressed now.
  virtual bool press(Node n) = 0;
  virtual bool focus(Node n) = 0;
  // A table's columns; its children are its cells, one row of them, left to right.
  virtual std::string columnHeading(Node table, int column) = 0;
  // A bridge that began after the start (a screen reader started while the lesson runs): from
  // now on the tree's changes are told to `events`.
  virtual void bridgeStarted(AccessibleEvents* events) = 0;
};

// What a bridge is told as it happens.
class AccessibleEvents {
 public:
  enum class Change { Name, Description, Text, States, Children };
  virtual ~AccessibleEvents() = default;
  virtual void changed(AccessibleTree::Node n, Change what) = 0;
  virtual void focused(AccessibleTree::Node n) = 0;
  // Something said to the pupil at once: a step's end, a check's result.
  virtual void announce(const std::string& text) = 0;
};

}  // namespace platform
