// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Registers the faces compiled into the program (the Windows program and the page carry them:
// cmake/faces.cmake), and the other names the layout asks for them by, for a system that has
// none of them. Call before anything is drawn. False when a face cannot be read.
bool registerEmbeddedFonts();
