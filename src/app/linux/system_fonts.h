// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Registers the faces the layout was drawn with from the files where the system's font packages
// install them, and the other names the layout asks for them by, so that drawing needs no font
// configuration read first (some milliseconds at every start). False, and nothing registered,
// when a file is not there or the user has a font configuration of their own (FONTCONFIG_FILE,
// FONTCONFIG_PATH): then the font configuration finds the faces, and says which are missing.
// Call before anything is drawn.
bool registerSystemFonts();
