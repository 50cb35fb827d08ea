// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/geometry.h"
#include "ui/form.h"
#include "ui/group_box.h"
#include "ui/rx_gif_animator.h"

// A form with one page and an animator on it, as the bench holds the recording pointer; the
// window's size and the places are the caller's (a small window in the tests, the experiment
// page's in the benchmark).
struct AnimatorPlaces {
  platform::Size client;
  platform::Rect page, rx;
};

template <AnimatorPlaces P>
class AnimatorForm : public ui::TForm {
 public:
  AnimatorForm() : TForm("AnimForm") {
    SetClientSize(P.client.w, P.client.h);
    page.SetBounds(P.page.x, P.page.y, P.page.w, P.page.h);
    rx.SetBounds(P.rx.x, P.rx.y, P.rx.w, P.rx.h);
  }
  ui::TGroupBox page{this, "GB2"};
  ui::TRxGIFAnimator rx{&page, "Rx_zapis"};
};
