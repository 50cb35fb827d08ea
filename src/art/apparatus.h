// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/picture.h"

// The eleven pictures that make up the bench. Sizes are the pictures' own; pictures with a
// transparent ground carry black as their transparent colour (and an alpha ground where edges
// are anti-aliased), except the upright ruler, which is opaque and has no transparent colour.
namespace art {

ui::Picture dynamometerBody();     // Image4, 75 x 262
ui::Picture spring();              // Img_pruz, 17 x 79, opaque, shown stretched
ui::Picture pointerWithHook();     // Img_ukaz, 48 x 177
ui::Picture hangingBlock();        // Img_brus, 171 x 74
ui::Picture stand();               // Image6, 275 x 407
ui::Picture board();               // Image7, 1194 x 266
ui::Picture boardBlock();          // Img_brus_n, 167 x 93
ui::Picture startLine();           // Image9, 13 x 48
ui::Picture uprightRuler();        // Img_lin_kor, 76 x 395, opaque
ui::Picture pullingDynamometer();  // Img_din, 324 x 118
ui::Picture longRuler();           // Img_lin, 995 x 271

// What the dynamometers read, in fifths of a newton (the scale's smallest division): the
// hanging one's mark nearest its pointer, the pointer picture's top `pointerTop` rows below the
// body's; the pulling one's, drawn with its pointer held.
int hangingDynamometerFifths(int pointerTop);
int pullingDynamometerFifths();

}  // namespace art
