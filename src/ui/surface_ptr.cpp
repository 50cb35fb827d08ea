// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/surface_ptr.h"

#include <cairo.h>

namespace ui {

void SurfaceDeleter::operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }

}  // namespace ui
