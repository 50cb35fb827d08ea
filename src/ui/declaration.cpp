// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/declaration.h"

#include <system_error>

namespace ui {

namespace {

template <class T>
std::future<T> drawAside(T (*draw)(), double scale) {
  auto job = [draw, scale] {
    PictureScale at(scale);
    return draw();
  };
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  // A web page without shared memory has no threads, and its failure to start one is an abort,
  // not an exception.
  return std::async(std::launch::deferred, job);
#else
  try {
    return std::async(std::launch::async, job);
  } catch (const std::system_error&) {
    return std::async(std::launch::deferred, job);  // no thread to be had: drawn when taken
  }
#endif
}

}  // namespace

void PictureBook::start(Picture (*draw)()) {
  if (!pictures_.count(draw)) pictures_.emplace(draw, drawAside(draw, scale_));
}

// An animation's frames are composed pixel by pixel: they stay at scale 1.
void PictureBook::start(Animation (*draw)()) {
  if (!animations_.count(draw)) animations_.emplace(draw, drawAside(draw, 1.0));
}

Picture PictureBook::take(Picture (*draw)()) {
  auto it = pictures_.find(draw);
  if (it != pictures_.end() && it->second.valid()) return it->second.get();
  PictureScale at(scale_);
  return draw();
}

Animation PictureBook::take(Animation (*draw)()) {
  auto it = animations_.find(draw);
  return it != animations_.end() && it->second.valid() ? it->second.get() : draw();
}

void DeferredPictures::give(PictureBook& book) {
  std::vector<std::function<void(PictureBook&)>> pending;
  pending.swap(pending_);
  for (auto& g : pending) g(book);
}

}  // namespace ui
