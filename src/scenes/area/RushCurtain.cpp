/*
 * Slides two frames over the scene and back while a backdrop fades. open() and close() pick the
 * direction and zero the shared counter, and play_loop() then does one step per call. In between,
 * keepTickerClearOf() may shift the bottom frame by lift_; raised_ remembers this so that the end
 * of slideOut() can undo it. A clip the scene lacks stays null and is skipped.
 */
#include "scenes/area/RushCurtain.hpp"

namespace murko {

RushCurtain::RushCurtain(platform::Clip& scene)
    : scene_(scene), frames_{scene.find("mirror1"), scene.find("mirror2")}, backdrop_(scene.find("rush_BG")) {
  // Must be measured before the frames are moved up below. A top frame at 0 with height 100 and a
  // bottom frame at 700 give 600.
  if (frames_[0] && frames_[1]) lift_ = frames_[1]->y - (frames_[0]->y + frames_[0]->height());
  for (auto* m : {frames_[0], frames_[1], backdrop_})
    if (m) {
      m->mouseEnabled = false;
      m->mouseChildren = false;
    }
  for (auto* m : frames_)
    if (m) {
      m->y -= m->height();
      m->gotoAndStop(1);
      m->visible = false;
    }
  if (backdrop_) backdrop_->visible = false;
}

void RushCurtain::open() {
  mirrorInFlg = 1;
  mirrorOutFlg = 0;
  mirrorCnt = 0;
}

void RushCurtain::close() {
  mirrorInFlg = 0;
  mirrorOutFlg = 1;
  mirrorCnt = 0;
}

void RushCurtain::play_loop() {
  if (mirrorInFlg) slideIn();
  else if (mirrorOutFlg) slideOut();
}

namespace {
bool overlap(const platform::Rect& a, const platform::Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}
}  // namespace

void RushCurtain::keepTickerClearOf(const platform::Rect& zombie) {
  platform::Clip* ticker = frames_[1];
  if (!ticker || !ticker->visible || lift_ <= 0) return;
  const platform::Rect here = ticker->bounds(&scene_);
  if (!overlap(here, zombie)) return;
  platform::Rect there = here;
  there.y += raised_ ? lift_ : -lift_;
  // When the zombie overlaps both places the line stays put, as it would otherwise jump on
  // successive calls.
  if (overlap(there, zombie)) return;
  ticker->y += raised_ ? lift_ : -lift_;
  raised_ = !raised_;
}

void RushCurtain::slideIn() {
  auto* bg = backdrop_;
  if (mirrorCnt == 0) {
    for (auto* m : frames_)
      if (m) {
        m->gotoAndPlay(1);
        m->visible = true;
      }
    if (bg) {
      bg->visible = true;
      bg->alpha = 0;
    }
  }
  // The frames take 71 steps: at height 144 that is 2 a step, 142 in all. slideOut() takes 71
  // equal steps back.
  if (++mirrorCnt < 72) {
    for (auto* m : frames_)
      if (m) m->y += m->height() / 72;
    if (bg && bg->alpha <= 1) bg->alpha += 0.02;
  } else {
    mirrorInFlg = 0;
    mirrorCnt = 0;
    if (bg) bg->alpha = 1;
  }
}

void RushCurtain::slideOut() {
  auto* bg = backdrop_;
  if (++mirrorCnt < 72) {
    for (auto* m : frames_)
      if (m) m->y -= m->height() / 72;
    if (bg) bg->alpha *= 0.98;
  } else {
    for (auto* m : frames_)
      if (m) {
        m->gotoAndStop(1);
        m->visible = false;
      }
    if (raised_ && frames_[1]) frames_[1]->y += lift_;
    raised_ = false;
    if (bg) {
      bg->visible = false;
      bg->alpha = 0;
    }
    mirrorOutFlg = 0;
    mirrorCnt = 0;
  }
}

}  // namespace murko
