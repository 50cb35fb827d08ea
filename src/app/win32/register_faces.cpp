// SPDX-License-Identifier: GPL-3.0-or-later
// For the programs besides the window itself (the tests, the scripted runner): the faces are
// registered before main, so before any test draws.
#include "app/embedded_fonts.h"

[[maybe_unused]] static const bool registered = registerEmbeddedFonts();
