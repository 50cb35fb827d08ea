// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

#include "ui/control.h"
#include "ui/picture.h"

namespace art {

// Image5: the bench's empty results table with its seven headings. 1222 x 93, opaque.
ui::Picture resultsTable();
// Its seven columns with their headings as read aloud ("Вес тела P, Н"), in its own x.
std::vector<ui::TControl::AccessibleColumn> resultsTableColumns();

}  // namespace art
