#include "platform/display/Stage.hpp"

#include <cmath>
#include <numbers>

namespace platform {

namespace {

// The clips a frame has work for, parents before children. A clip left out
// would neither advance nor have a script to run.
void collect(Clip& clip, std::vector<Clip*>& out) {
  if (clip.needsFrame()) out.push_back(&clip);
  for (auto& child : clip.children())
    if (child->subtreeNeedsFrame()) collect(*child, out);
}

Clip* hit(Clip& clip, Point p) {
  if (!clip.visible) return nullptr;
  const auto& kids = clip.children();
  for (int i = static_cast<int>(kids.size()) - 1; i >= 0; --i) {
    if (Clip* t = hit(*kids[i], p)) {
      if (clip.mouseChildren) return t;
      if (clip.mouseEnabled) return &clip;
      return nullptr;
    }
  }
  if (clip.mouseEnabled && clip.contentHits(p)) return &clip;
  return nullptr;
}

// Whether `c` is in the tree under `root`, found without touching `c`, which
// a handler may have freed.
bool inTree(const Clip& root, const Clip* c) {
  if (&root == c) return true;
  for (auto& child : root.children())
    if (inTree(*child, c)) return true;
  return false;
}

}  // namespace

Stage::Stage(TimerQueue& timers, double frameRate) : Clip("stage"), timers_(timers), frameRate_(frameRate) {
  setShape(ShapeContent{{0, 0, kWidth, kHeight}, 0, 0, 0, 0, false});
}

void Stage::setPerspective(double fieldOfViewDegrees, Point centre) {
  centre_ = centre;
  double half = fieldOfViewDegrees * std::numbers::pi / 360.0;
  focal_ = (kWidth / 2) / std::tan(half);
}

DeferFrees::DeferFrees(Stage& stage) : stage_(stage) { ++stage_.depth_; }

DeferFrees::~DeferFrees() {
  --stage_.depth_;
  stage_.flushDiscarded();
}

void Stage::tick() {
  if (frameRate_ <= 0) return;
  DeferFrees frame(*this);
  // The lists keep their room from one frame to the next.
  std::vector<Clip*> clips, pending;
  clips.swap(clipsBuffer_);
  pending.swap(pendingBuffer_);
  clips.clear();
  pending.clear();
  collect(*this, clips);
  for (Clip* c : clips) c->advanceFrame();
  // Scripts may change the tree: only clips still on the stage run theirs.
  for (Clip* c : clips)
    if (c->takePendingScript()) pending.push_back(c);
  // Until a script has run nothing was freed, and a clip can say itself
  // whether it is still on the stage; after one, only a search from the
  // stage is safe.
  bool scriptRan = false;
  for (Clip* c : pending) {
    if (!(scriptRan ? inTree(*this, c) : c->root() == this)) continue;
    c->runFrameScript();
    scriptRan = true;
  }
  clips.swap(clipsBuffer_);
  pending.swap(pendingBuffer_);
  enterFrame_.emit();
}

Clip* Stage::hitTest(double x, double y) {
  Clip* t = hit(*this, {x, y});
  return t ? t : this;
}

void Stage::dispatch(PointerType type, double x, double y) { dispatchTo(type, hitTest(x, y), x, y); }

void Stage::dispatchTo(PointerType type, Clip* target, double x, double y) {
  DeferFrees bubbling(*this);
  std::vector<Clip*> path;
  for (Clip* c = target; c; c = c->parent()) path.push_back(c);
  PointerEvent event;
  event.type = type;
  event.stageX = x;
  event.stageY = y;
  event.target = target;
  for (Clip* c : path) {
    // A handler may have taken an ancestor off the stage: stop bubbling there.
    if (!inTree(*this, c)) break;
    event.currentTarget = c;
    switch (type) {
      case PointerType::Press:
        c->onPress.emit(event);
        break;
      case PointerType::Release:
        c->onRelease.emit(event);
        break;
      case PointerType::Move:
        c->onMove.emit(event);
        break;
    }
    if (event.propagationStopped) break;
  }
}

void Stage::pointerDown(double x, double y) {
  pointerInput_.emit(PointerType::Press, x, y);
  pointerDown_ = true;
  dispatch(PointerType::Press, x, y);
}

void Stage::pointerUp(double x, double y) {
  pointerInput_.emit(PointerType::Release, x, y);
  pointerDown_ = false;
  dispatch(PointerType::Release, x, y);
}

void Stage::pointerMove(double x, double y) {
  pointerInput_.emit(PointerType::Move, x, y);
  dispatch(PointerType::Move, x, y);
}

void Stage::tapOn(Clip& target) {
  Point at = target.localToGlobal({0, 0});
  Rect r = target.bounds(nullptr);
  if (r.width > 0 || r.height > 0) at = {r.x + r.width / 2, r.y + r.height / 2};
  DeferFrees tap(*this);  // the press may drop the target: it is freed only after the release
  pointerDown_ = true;
  dispatchTo(PointerType::Press, &target, at.x, at.y);
  pointerDown_ = false;
  // The release goes to the same clip, unless the press took it off the stage.
  if (inTree(*this, &target)) dispatchTo(PointerType::Release, &target, at.x, at.y);
}

void Stage::keyDown(const std::string& name) {
  DeferFrees key(*this);
  keyDown_.emit(name);
}

void Stage::discard(std::unique_ptr<Clip> clip) {
  if (clip) discarded_.push_back(std::move(clip));
  flushDiscarded();
}

void Stage::flushDiscarded() {
  if (depth_ > 0) return;
  // Freeing a scene may discard more clips: take turns until none are left.
  while (!discarded_.empty()) {
    auto batch = std::move(discarded_);
    discarded_.clear();
    batch.clear();
  }
}

}  // namespace platform
