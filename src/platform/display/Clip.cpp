/*
 * Implements a node of the display tree: it owns its children, places and measures them, holds
 * their content and moves a playhead over numbered frames. Playing and gotos both go through
 * enterFrame(), which first puts the timeline children in place for the new frame and then runs
 * its script or leaves it pending. A timeline child is owned by children_ while shown and by its
 * timeline entry while parked, when it has no parent. Clips that enter or leave the tree carry
 * their needingFrame_ count up or down the whole parent chain, so that count must be adjusted on
 * each such move.
 */
#include "platform/display/Clip.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

#include "platform/display/Stage.hpp"

namespace platform {

Clip::Clip(std::string name) : name_(std::move(name)) {}

Clip::~Clip() = default;

Clip* Clip::root() {
  Clip* c = this;
  while (c->parent_) c = c->parent_;
  return c;
}

// A timeline child parked off its frames has no parent, so it counts as off the stage even when
// its former parent is on it.
bool Clip::onStage() { return dynamic_cast<Stage*>(root()) != nullptr; }

Clip& Clip::addChild(std::unique_ptr<Clip> child) { return addChildAt(std::move(child), numChildren()); }

// The index is clamped only after a re-parented child has left its old place, so within the same
// parent it counts the children without the moved one.
Clip& Clip::addChildAt(std::unique_ptr<Clip> child, int index) {
  if (child->parent_) {
    // Re-parenting: take it from its old place first.
    auto owned = child->parent_->removeChild(*child);
    // Both pointers hold the same clip here; without the release, the assignment below would
    // delete the clip that `owned` is about to hand over.
    static_cast<void>(child.release());  // the same clip, owned now by `owned`
    child = std::move(owned);
  }
  index = std::clamp(index, 0, numChildren());
  child->parent_ = this;
  Clip& ref = *child;
  children_.insert(children_.begin() + index, std::move(child));
  // The child may already be playing or have a script waiting, so its subtree's count joins this
  // clip and every ancestor.
  tallyChild(ref, +1);
  return ref;
}

std::unique_ptr<Clip> Clip::removeChild(Clip& child) {
  int index = getChildIndex(child);
  if (index < 0) return nullptr;
  return removeChildAt(index);
}

// Hands ownership to the caller, with the tallies reduced and the parent cleared; an index out of
// range gives null. Forgetting the timeline entry matters because the entry keeps a raw pointer,
// which a later frame change would still use after the caller destroyed the clip.
std::unique_ptr<Clip> Clip::removeChildAt(int index) {
  if (index < 0 || index >= numChildren()) return nullptr;
  auto owned = std::move(children_[index]);
  children_.erase(children_.begin() + index);
  tallyChild(*owned, -1);
  owned->parent_ = nullptr;
  // Code that takes a timeline child out takes it over from the timeline.
  forgetTimelineChild(owned.get());
  return owned;
}

void Clip::removeAllChildren() {
  while (!children_.empty()) removeChildAt(numChildren() - 1);
  // Only parked children are left in the timeline by now, as removing a shown one drops its entry;
  // clearing the list destroys them.
  timeline_.clear();
  timelineIndexed_ = false;
}

Clip* Clip::getChildAt(int index) const {
  if (index < 0 || index >= numChildren()) return nullptr;
  return children_[index].get();
}

int Clip::getChildIndex(const Clip& child) const {
  for (int i = 0; i < numChildren(); ++i)
    if (children_[i].get() == &child) return i;
  return -1;
}

// The index is the child's final place, counted with the child taken out: moving A to 2 in A B C
// gives B C A. The clip never leaves the tree, so neither the tallies nor its timeline entry
// change.
void Clip::setChildIndex(Clip& child, int index) {
  int from = getChildIndex(child);
  if (from < 0) return;
  index = std::clamp(index, 0, numChildren() - 1);
  auto owned = std::move(children_[from]);
  children_.erase(children_.begin() + from);
  children_.insert(children_.begin() + index, std::move(owned));
}

// With children A B C D and the order D, B, the places held are 1 and 3, and the result is A D C
// B. A clip listed twice keeps its first rank, and null entries are skipped.
void Clip::arrangeChildren(const std::vector<Clip*>& order) {
  // Each clip carries its rank while this runs: one pass over the children
  // finds them, with no search.
  for (int i = 0; i < static_cast<int>(order.size()); ++i)
    if (order[i] && order[i]->parent_ == this && order[i]->arrangeRank_ < 0) order[i]->arrangeRank_ = i;
  // The buffers outlive the call so that their memory is used again. They are shared by all clips
  // of a thread, which works because nothing in here calls out to other code while they are
  // filled.
  static thread_local std::vector<int> places;
  static thread_local std::vector<std::unique_ptr<Clip>> taken;
  places.clear();
  taken.clear();
  taken.resize(order.size());
  for (int i = 0; i < numChildren(); ++i) {
    int rank = children_[i]->arrangeRank_;
    if (rank < 0) continue;
    // The rank must be back at -1 before the next call, which takes any other value as already
    // ranked.
    children_[i]->arrangeRank_ = -1;
    places.push_back(i);
    taken[rank] = std::move(children_[i]);
  }
  std::size_t next = 0;
  for (auto& clip : taken)
    if (clip) children_[places[next++]] = std::move(clip);
  taken.clear();
}

Clip* Clip::getChildByName(std::string_view name) const {
  for (auto& c : children_)
    if (c->name_ == name) return c.get();
  return nullptr;
}

// An empty path gives this clip itself. A child's name is tried before its index, so a child named
// "2" wins over the third child for the path "2".
Clip* Clip::find(std::string_view path) const {
  const Clip* c = this;
  while (c && !path.empty()) {
    auto dot = path.find('.');
    std::string_view part = path.substr(0, dot);
    Clip* next = c->getChildByName(part);
    if (!next && !part.empty() &&
        std::all_of(part.begin(), part.end(), [](char ch) { return ch >= '0' && ch <= '9'; })) {
      int index = 0;
      std::from_chars(part.data(), part.data() + part.size(), index);
      next = c->getChildAt(index);
    }
    c = next;
    path = dot == std::string_view::npos ? std::string_view{} : path.substr(dot + 1);
  }
  return const_cast<Clip*>(c);
}

bool Clip::contains(const Clip& other) const {
  for (const Clip* c = &other; c; c = c->parent_)
    if (c == this) return true;
  return false;
}

// Scales first, then rotates, then moves. At 90 degrees the unscaled point (1, 0) goes to (0, 1)
// before the move.
Matrix Clip::localMatrix() const {
  double rad = rotation * std::numbers::pi / 180.0;
  double cs = std::cos(rad), sn = std::sin(rad);
  if (rotation == 0) cs = 1, sn = 0;
  return {cs * scaleX, sn * scaleX, -sn * scaleY, cs * scaleY, x, y};
}

Matrix Clip::globalMatrix() const {
  Matrix m = localMatrix();
  if (parent_) m = parent_->globalMatrix() * m;
  // This works in stage coordinates, after the parent's matrix. With the default focal length of
  // 528 a clip at z 528 gets k = 0.5 and stands half as far from the centre at half its size.
  if (z != 0) {
    // Perspective: the clip and its children shrink or grow about the stage's
    // projection centre by focal / (focal + z).
    const Clip* top = this;
    while (top->parent_) top = top->parent_;
    const Stage* stage = dynamic_cast<const Stage*>(top);
    Point centre = stage ? stage->projectionCentre() : Point{320, 480};
    double focal = stage ? stage->focalLength() : 528.0;
    double k = focal / (focal + z);
    // A clip level with or behind the viewpoint has no usable factor and keeps its flat matrix.
    if (focal + z > 0) {
      Matrix toCentre{1, 0, 0, 1, -centre.x, -centre.y};
      Matrix back{k, 0, 0, k, centre.x, centre.y};
      m = back * (toCentre * m);
    }
  }
  return m;
}

Point Clip::localToGlobal(Point p) const { return globalMatrix().apply(p); }

Point Clip::globalToLocal(Point p) const { return globalMatrix().inverted().apply(p); }

// The clip's own scale and rotation are left out, while each child's are applied. Parked timeline
// children do not count, but children with `visible` off do.
Rect Clip::ownBounds() const {
  Rect r;
  if (auto* pic = std::get_if<PictureContent>(&content_)) r = pic->place;
  if (auto* txt = std::get_if<TextContent>(&content_)) r = {0, 0, txt->width, txt->height};
  if (auto* shp = std::get_if<ShapeContent>(&content_)) r = shp->rect;
  for (auto& c : children_) r = r.united(c->localMatrix().apply(c->ownBounds()));
  return r;
}

Rect Clip::bounds(const Clip* space) const {
  Rect own = ownBounds();
  if (space == this) return own;
  Matrix toSpace = globalMatrix();
  if (space) toSpace = space->globalMatrix().inverted() * toSpace;
  return toSpace.apply(own);
}

double Clip::width() const { return localMatrix().apply(ownBounds()).width; }
double Clip::height() const { return localMatrix().apply(ownBounds()).height; }

// Solves for the scale from the unscaled width: a clip 200 wide set to 100 gets 0.5, or -0.5 if it
// was mirrored. A clip without width has nothing to scale and is left alone.
void Clip::setWidth(double w) {
  double own = ownBounds().width;
  if (own <= 0) return;
  scaleX = (scaleX < 0 ? -1 : 1) * w / own;
}

void Clip::setHeight(double h) {
  double own = ownBounds().height;
  if (own <= 0) return;
  scaleY = (scaleY < 0 ? -1 : 1) * h / own;
}

void Clip::setPicture(PicturePtr picture) {
  Rect place{0, 0, picture ? picture->width() : 0, picture ? picture->height() : 0};
  setPicture(std::move(picture), place);
}

void Clip::setPicture(PicturePtr picture, Rect place) { content_ = PictureContent{std::move(picture), place}; }

// The incoming version is replaced by the old text's version plus one, so a renderer that compares
// versions sees the change even if the caller built the content afresh.
void Clip::setTextContent(TextContent text) {
  std::uint64_t version = 0;
  if (auto* old = std::get_if<TextContent>(&content_)) version = old->version + 1;
  text.version = version;
  content_ = std::move(text);
}

void Clip::setText(std::string text) {
  if (auto* t = std::get_if<TextContent>(&content_)) {
    // Writing the same text again must not raise the version, or a renderer would rasterise it for
    // nothing.
    if (t->text == text) return;
    t->text = std::move(text);
    ++t->version;
  }
}

const std::string& Clip::text() const {
  static const std::string none;
  auto* t = std::get_if<TextContent>(&content_);
  return t ? t->text : none;
}

void Clip::setTextSize(double size) {
  if (auto* t = std::get_if<TextContent>(&content_); t && t->size != size) {
    t->size = size;
    ++t->version;
  }
}

void Clip::setTextColor(std::uint32_t rgb) {
  if (auto* t = std::get_if<TextContent>(&content_); t && t->color != rgb) {
    t->color = rgb;
    ++t->version;
  }
}

// There is always at least one frame, and the playhead is pulled back if its frame no longer
// exists.
void Clip::setTotalFrames(int frames) {
  totalFrames_ = std::max(1, frames);
  currentFrame_ = std::clamp(currentFrame_, 1, totalFrames_);
  timelineIndexed_ = false;  // the index spans the frames there were
  refreshNeedsFrame();
}

void Clip::play() {
  playing_ = true;
  refreshNeedsFrame();
}

void Clip::stop() {
  playing_ = false;
  refreshNeedsFrame();
}

// Stopping comes before the frame is entered, so a script on that frame that calls play() has the
// last word.
void Clip::gotoAndStop(int frame) {
  stop();
  enterFrame(frame, true);
}

void Clip::gotoAndPlay(int frame) {
  play();
  enterFrame(frame, true);
}

// Stepping stops at the ends instead of looping; at the last frame it enters that frame again and
// runs its script once more.
void Clip::nextFrame() { gotoAndStop(std::min(currentFrame_ + 1, totalFrames_)); }
void Clip::prevFrame() { gotoAndStop(std::max(currentFrame_ - 1, 1)); }

void Clip::addFrameScript(int frame, std::function<void()> script) {
  frameScripts_[frame] = std::move(script);
  // The playhead is already on this frame and will not enter it again by itself, so the script is
  // marked to run later rather than at once.
  if (frame == currentFrame_) pendingScript_ = true;
  refreshNeedsFrame();
}

void Clip::advanceFrame() {
  if (!playing_ || totalFrames_ <= 1) return;
  enterFrame(currentFrame_ >= totalFrames_ ? 1 : currentFrame_ + 1, false);
}

// Reads and clears the mark in one step, so a script is handed out once; the clip may then stop
// needing a frame.
bool Clip::takePendingScript() {
  bool pending = pendingScript_;
  pendingScript_ = false;
  refreshNeedsFrame();
  return pending;
}

void Clip::runFrameScript() {
  auto it = frameScripts_.find(currentFrame_);
  if (it == frameScripts_.end()) return;
  auto script = it->second;  // the script may replace itself
  script();
}

void Clip::enterFrame(int frame, bool runScriptNow) {
  currentFrame_ = std::clamp(frame, 1, totalFrames_);
  // The children must match the new frame before its script runs, as the script may look them up.
  syncTimeline();
  if (runScriptNow) {
    // Cleared before the script runs, so that a script waiting from an earlier step does not run a
    // second time, and a mark set by the script itself survives.
    pendingScript_ = false;
    refreshNeedsFrame();
    runFrameScript();
  } else {
    pendingScript_ = frameScripts_.count(currentFrame_) > 0;
    refreshNeedsFrame();
  }
}

// Each clip's needingFrame_ is its own need plus the counts of its shown children. Only a flip of
// the need moves the counts; calling this again without a change does nothing. For a parked clip
// the walk ends at its own top, and syncEntry() adds the total when it returns.
void Clip::refreshNeedsFrame() {
  const bool needs = (playing_ && totalFrames_ > 1) || pendingScript_;
  if (needs == needsFrame_) return;
  needsFrame_ = needs;
  for (Clip* c = this; c; c = c->parent_) c->needingFrame_ += needs ? 1 : -1;
}

void Clip::tallyChild(const Clip& child, int sign) {
  if (child.needingFrame_ == 0) return;
  for (Clip* c = this; c; c = c->parent_) c->needingFrame_ += sign * child.needingFrame_;
}

void Clip::addTimelineChild(std::unique_ptr<Clip> child, int from, int to, int order, std::vector<ChildKey> keys) {
  TimelineEntry entry;
  entry.clip = child.get();
  entry.from = from;
  entry.to = to;
  entry.order = order;
  child->layoutOrder = order;
  entry.keys = std::move(keys);
  // The child starts out parked, so that the sync below decides whether the current frame shows
  // it.
  entry.parked = std::move(child);
  timeline_.push_back(std::move(entry));
  timelineIndexed_ = false;
  // A layout adds its children one by one: each is put in place at once,
  // and the index waits for the first change of frame.
  syncWholeTimeline();
}

void Clip::forgetTimelineChild(const Clip* child) {
  // A parked entry is kept, since it still owns its clip.
  if (std::erase_if(timeline_, [&](const TimelineEntry& e) { return e.clip == child && !e.parked; }))
    timelineIndexed_ = false;
}

void Clip::syncWholeTimeline() {
  for (auto& entry : timeline_) syncEntry(entry);
  syncedFrame_ = currentFrame_;
}

void Clip::indexTimeline() {
  // Count each frame's entries, turn the counts into starts, then fill each
  // frame's run in the order of the timeline.
  const int entries = static_cast<int>(timeline_.size());
  auto first = [&](int i) { return std::max(timeline_[i].from, 1); };
  auto last = [&](int i) { return std::min(timeline_[i].to, totalFrames_); };
  // With 3 frames, entry 0 on frames 1..2 and entry 1 on 2..3, the counts 0 1 2 1 become the
  // starts 0 1 3 4, and the list reads 0, then 0 1, then 1.
  shownFrom_.assign(totalFrames_ + 1, 0);
  for (int i = 0; i < entries; ++i)
    for (int f = first(i); f <= last(i); ++f) ++shownFrom_[f];
  for (int f = 1; f <= totalFrames_; ++f) shownFrom_[f] += shownFrom_[f - 1];
  shownList_.resize(shownFrom_[totalFrames_]);
  // Holds the next free slot of each frame's run, frame f at f - 1, so that shownFrom_ itself
  // stays as built.
  std::vector<int> filled(shownFrom_.begin(), shownFrom_.end() - 1);
  for (int i = 0; i < entries; ++i)
    for (int f = first(i); f <= last(i); ++f) shownList_[filled[f - 1]++] = i;
  timelineIndexed_ = true;
}

void Clip::syncTimeline() {
  if (timeline_.empty()) {
    syncedFrame_ = currentFrame_;
    return;
  }
  if (!timelineIndexed_) indexTimeline();
  auto inRange = [this](int f) { return f >= 1 && f < static_cast<int>(shownFrom_.size()); };
  // The frame last synced can lie past the end after setTotalFrames() lowered the count; the index
  // has no run for it, so every entry is visited.
  if (!inRange(syncedFrame_) || !inRange(currentFrame_)) return syncWholeTimeline();
  // The entries of the frame left and of the frame entered, merged in the
  // order of the timeline: the same work, in the same order, as a visit of
  // every entry.
  const int* left = shownList_.data() + shownFrom_[syncedFrame_ - 1];
  const int* leftEnd = shownList_.data() + shownFrom_[syncedFrame_];
  const int* entered = shownList_.data() + shownFrom_[currentFrame_ - 1];
  const int* enteredEnd = shownList_.data() + shownFrom_[currentFrame_];
  while (left != leftEnd || entered != enteredEnd) {
    int next;
    if (entered == enteredEnd || (left != leftEnd && *left < *entered)) next = *left++;
    else if (left == leftEnd || *entered < *left) next = *entered++;
    else next = (++left, *entered++);
    syncEntry(timeline_[next]);
  }
  syncedFrame_ = currentFrame_;
}

// Moves a child between its entry and the tree when the frame crosses its range. The same clip
// object goes and comes, so it keeps its state while parked.
void Clip::syncEntry(TimelineEntry& entry) {
  bool wanted = currentFrame_ >= entry.from && currentFrame_ <= entry.to;
  if (wanted && entry.parked) {
    // Stack it above the children that come before it in the layout.
    int index = 0;
    // Children placed by code have order -1 and are passed over. Among orders 0, -1, 5, a child of
    // order 3 goes in at index 1, right above the 0.
    for (int i = 0; i < numChildren(); ++i) {
      int order = children_[i]->layoutOrder;
      if (order >= 0 && order < entry.order) index = i + 1;
    }
    auto child = std::move(entry.parked);
    child->parent_ = this;
    Clip& ref = *child;
    children_.insert(children_.begin() + std::clamp(index, 0, numChildren()), std::move(child));
    tallyChild(ref, +1);
  } else if (!wanted && !entry.parked) {
    int index = getChildIndex(*entry.clip);
    if (index >= 0) {
      entry.parked = std::move(children_[index]);
      children_.erase(children_.begin() + index);
      tallyChild(*entry.parked, -1);
      entry.parked->parent_ = nullptr;
    }
  }
  if (wanted) applyKeys(entry);
}

// The loop relies on keys sorted by frame. Keys at frames 1 and 11 with x 0 and 100 give x 50 on
// frame 6. Before the first key and after the last, that key's values hold. Placement set by code
// on a keyed child is overwritten at its next sync.
void Clip::applyKeys(TimelineEntry& entry) {
  if (entry.keys.empty()) return;
  const ChildKey* before = &entry.keys.front();
  const ChildKey* after = nullptr;
  for (auto& key : entry.keys) {
    if (key.frame <= currentFrame_) before = &key;
    else if (!after) after = &key;
  }
  ChildKey k = *before;
  if (after && before->tween && before->frame <= currentFrame_) {
    double t = double(currentFrame_ - before->frame) / double(after->frame - before->frame);
    auto mix = [t](double a, double b) { return a + (b - a) * t; };
    k.x = mix(before->x, after->x);
    k.y = mix(before->y, after->y);
    k.scaleX = mix(before->scaleX, after->scaleX);
    k.scaleY = mix(before->scaleY, after->scaleY);
    k.alpha = mix(before->alpha, after->alpha);
    // Rotation is mixed as a plain number, so 350 to 10 turns back through 180 instead of going
    // the short way.
    k.rotation = mix(before->rotation, after->rotation);
  }
  Clip& c = *entry.clip;
  c.x = k.x;
  c.y = k.y;
  c.scaleX = k.scaleX;
  c.scaleY = k.scaleY;
  c.alpha = k.alpha;
  c.rotation = k.rotation;
}

namespace {

// Even-odd rule: a point is inside when a ray from it crosses the outline an odd number of times.
bool insideOutline(const std::vector<Point>& outline, Point p) {
  bool inside = false;
  // j trails i and starts at the last point, so the edge from the last point to the first closes
  // the outline.
  for (std::size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
    const Point& a = outline[i];
    const Point& b = outline[j];
    // The first test also rules out level edges, so the division never meets a zero height.
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

}  // namespace

// A clip without content of its own never hits, even with an outline set. Text hits over its whole
// box, not just on its glyphs.
bool Clip::contentHits(Point stagePoint) const {
  Rect r;
  if (auto* pic = std::get_if<PictureContent>(&content_)) r = pic->place;
  else if (auto* txt = std::get_if<TextContent>(&content_)) r = {0, 0, txt->width, txt->height};
  else if (auto* shp = std::get_if<ShapeContent>(&content_)) r = shp->rect;
  else return false;
  Point p = globalToLocal(stagePoint);
  if (!hitOutline.empty()) return insideOutline(hitOutline, p);
  return r.contains(p);
}

Point PointerEvent::local() const {
  // Without a current target there is no clip to convert for, so the stage position is returned as
  // it is.
  if (!currentTarget) return {stageX, stageY};
  return currentTarget->globalToLocal({stageX, stageY});
}

}  // namespace platform
