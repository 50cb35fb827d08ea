// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <span>

#include "app/unit1.h"
#include "ui/declaration.h"

// The window's declaration, in parts, each beside the code that uses it; read like the tables
// of the work's description.
namespace decl {

using ControlDecl = ui::ControlDecl<TmainForm>;
using Handler = ControlDecl::Handler;
using KeyHandler = ControlDecl::KeyHandler;

inline ui::TFont arial(int height, ui::Color color = ui::clWindowText) { return {"Arial", height, color}; }

std::span<const ControlDecl> benchPage();      // GB2 and its children
std::span<const ControlDecl> titlePage();      // GB0 and its children
std::span<const ControlDecl> navigationBar();  // the five buttons
std::span<const ControlDecl> questionsPage();  // GB3 and its children
std::span<const ControlDecl> procedurePage();  // GB1 and its children

}  // namespace decl
