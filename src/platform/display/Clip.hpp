#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/display/ColorTransform.hpp"
#include "platform/display/Geometry.hpp"
#include "platform/display/Picture.hpp"
#include "platform/display/PointerEvent.hpp"
#include "platform/Signal.hpp"

namespace platform {

enum class TextAlign { Left, Center, Right };

// What a text field shows. The box (width, height) is the field's bounds,
// whatever the text; `version` grows on every change so that a renderer
// rasterises the text again only when it changed.
struct TextContent {
  std::string text;
  double size = 24;
  std::uint32_t color = 0xffffff;  // 0xRRGGBB
  TextAlign align = TextAlign::Left;
  double width = 100;
  double height = 30;
  bool bold = false;
  std::uint32_t outline = 0;  // 0xRRGGBB of a rim around the glyphs
  double outlineWidth = 0;
  // The size a text shrunk to fit its box starts from again when it changes:
  // the layout's own size, kept by the first fitted write (0 until then).
  double fitFrom = 0;
  std::uint64_t version = 0;
};

// A picture placed in the clip's own coordinates.
struct PictureContent {
  PicturePtr picture;
  Rect place;  // where and how large the picture is drawn
};

// A flat shape, also used for invisible hit areas and placeholders.
struct ShapeContent {
  Rect rect;
  std::uint32_t fill = 0;  // 0xAARRGGBB; alpha 0 draws nothing but still hits
  std::uint32_t stroke = 0;
  double strokeWidth = 0;
  double radius = 0;
  bool ellipse = false;
};

// A keyframe of a timeline child: where the child stands on that frame. Between
// two keys the values are interpolated linearly.
struct ChildKey {
  int frame = 1;
  double x = 0, y = 0, scaleX = 1, scaleY = 1, alpha = 1, rotation = 0;
  bool tween = true;  // false: hold the values until the next key
};

// Where a clip waits off the stage, unseen but still running: how the game
// hides its pop-ups, pages and number pops between uses.
inline constexpr double kOffStage = -3000;

// A node of the display tree: a movie clip with numbered frames from 1, an
// optional content (picture, text or shape) drawn below its children, and
// children that the parent owns. Children may belong to a range of frames of
// their parent; they are in the tree only while the parent shows one of those
// frames.
class Clip {
  // A frame reads these of every child it passes: first, they share a line
  // of memory with the placement, which the game reads of the same clips.
  int needingFrame_ = 0;  // clips of this subtree, this one included, that need a frame
  bool needsFrame_ = false;

 public:
  explicit Clip(std::string name = {});
  virtual ~Clip();
  Clip(const Clip&) = delete;
  Clip& operator=(const Clip&) = delete;

  // --- identity and tree ---
  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  Clip* parent() const { return parent_; }
  Clip* root();
  bool onStage();

  Clip& addChild(std::unique_ptr<Clip> child);
  Clip& addChildAt(std::unique_ptr<Clip> child, int index);
  template <typename T>
  T& add(std::unique_ptr<T> child) {
    T& ref = *child;
    addChild(std::move(child));
    return ref;
  }
  // Takes the child out of the tree and hands it back; null when it is not ours.
  std::unique_ptr<Clip> removeChild(Clip& child);
  std::unique_ptr<Clip> removeChildAt(int index);
  void removeAllChildren();
  int numChildren() const { return static_cast<int>(children_.size()); }
  Clip* getChildAt(int index) const;
  int getChildIndex(const Clip& child) const;
  void setChildIndex(Clip& child, int index);
  // Swaps two children's places; nothing when either index is out of range.
  void swapChildrenAt(int a, int b) {
    if (a >= 0 && b >= 0 && a < numChildren() && b < numChildren()) std::swap(children_[a], children_[b]);
  }
  // Restacks some of the children among the places they hold: the lowest of
  // those places gets the first of `order`, the next the second, and so on.
  // Clips that are not children are left out. One pass, however many.
  void arrangeChildren(const std::vector<Clip*>& order);
  Clip* getChildByName(std::string_view name) const;
  // A dotted path of names ("menu_box.shop_btn"); a number picks a child by index.
  Clip* find(std::string_view path) const;
  bool contains(const Clip& other) const;
  const std::vector<std::unique_ptr<Clip>>& children() const { return children_; }

  // --- placement ---
  double x = 0, y = 0;
  // Moves the clip off the stage (x only; y stays where it was).
  void park() { x = kOffStage; }
  double z = 0;  // depth under the stage perspective; 0 draws as 2D
  double scaleX = 1, scaleY = 1;
  double rotation = 0;  // degrees, clockwise
  double alpha = 1;
  bool visible = true;
  ColorTransform colorTransform;

  Matrix localMatrix() const;
  // From this clip's coordinates to the stage's (perspective included).
  Matrix globalMatrix() const;
  Point localToGlobal(Point p) const;
  Point globalToLocal(Point p) const;
  // Bounds of the content and all children, in the coordinates of `space`
  // (null: the stage's), or in the clip's own when space is this.
  Rect bounds(const Clip* space) const;
  Rect ownBounds() const;  // unscaled, in the clip's own coordinates
  // Size in the parent's coordinates; setting it scales the clip.
  double width() const;
  double height() const;
  void setWidth(double w);
  void setHeight(double h);

  // --- content ---
  void setPicture(PicturePtr picture);  // placed at (0, 0) with its own size
  void setPicture(PicturePtr picture, Rect place);
  void setShape(ShapeContent shape) { content_ = shape; }
  void setTextContent(TextContent text);
  bool isText() const { return std::holds_alternative<TextContent>(content_); }
  // Text fields: the text and its size. On a clip without text they do nothing
  // and read empty.
  void setText(std::string text);
  const std::string& text() const;
  void setTextSize(double size);
  void setTextColor(std::uint32_t rgb);
  const TextContent* textContent() const { return std::get_if<TextContent>(&content_); }
  const PictureContent* pictureContent() const { return std::get_if<PictureContent>(&content_); }
  const ShapeContent* shapeContent() const { return std::get_if<ShapeContent>(&content_); }

  // --- frames ---
  int currentFrame() const { return currentFrame_; }
  int totalFrames() const { return totalFrames_; }
  bool isPlaying() const { return playing_; }
  void setTotalFrames(int frames);
  void play();
  void stop();
  void gotoAndStop(int frame);
  void gotoAndPlay(int frame);
  void nextFrame();
  void prevFrame();
  // The script runs whenever the playhead enters that frame: at once for a
  // goto, in the stage's script phase for a frame reached by playing.
  void addFrameScript(int frame, std::function<void()> script);
  // A child that exists only on frames from..to of this clip, at the stacking
  // place of `order` among the timeline children. Keys, when given, move it.
  void addTimelineChild(std::unique_ptr<Clip> child, int from, int to, int order, std::vector<ChildKey> keys = {});
  // Where a child stands in its parent's layout (-1: placed by code). Children
  // that come and go with frames go back in above the layout children before them.
  int layoutOrder = -1;
  // Advances a playing clip by one frame, looping after the last. Called by the stage.
  void advanceFrame();
  bool takePendingScript();
  void runFrameScript();
  // Whether a frame of the stage has work here: the clip plays through more
  // than one frame, or a script of the frame it entered waits to run. The
  // stage visits only the subtrees that hold such a clip.
  bool needsFrame() const { return needsFrame_; }
  bool subtreeNeedsFrame() const { return needingFrame_ > 0; }

  // --- pointer input ---
  bool mouseEnabled = true;   // the clip itself can be the target
  bool mouseChildren = true;  // its children can be targets
  Signal<PointerEvent&> onPress;
  Signal<PointerEvent&> onRelease;
  Signal<PointerEvent&> onMove;
  // Whether the content (not the children) covers a point given in stage units.
  bool contentHits(Point stagePoint) const;
  // When set, a press hits the content only inside this outline (in the
  // clip's own coordinates): a hit area in the shape of what is drawn.
  std::vector<Point> hitOutline;

 private:
  struct TimelineEntry {
    Clip* clip = nullptr;
    std::unique_ptr<Clip> parked;  // held here while off its frames
    int from = 1, to = 1, order = 0;
    std::vector<ChildKey> keys;
  };
  void enterFrame(int frame, bool runScriptNow);
  void syncTimeline();
  void syncWholeTimeline();
  void syncEntry(TimelineEntry& entry);
  void indexTimeline();
  void applyKeys(TimelineEntry& entry);
  void forgetTimelineChild(const Clip* child);
  void refreshNeedsFrame();
  // Counts a child's subtree in (+1) or out (-1) of this clip's ancestors' tallies.
  void tallyChild(const Clip& child, int sign);

  // What a change of frame reads, together.
  Clip* parent_ = nullptr;
  std::vector<std::unique_ptr<Clip>> children_;
  bool playing_ = false;
  bool pendingScript_ = false;
  bool timelineIndexed_ = false;
  int currentFrame_ = 1;
  int totalFrames_ = 1;
  int syncedFrame_ = 1;   // the frame the timeline children were last put in place for
  int arrangeRank_ = -1;  // only while arrangeChildren runs
  std::map<int, std::function<void()>> frameScripts_;
  std::vector<TimelineEntry> timeline_;
  // The entries each frame shows, by their place in timeline_, lowest first:
  // frame f's are shownList_[shownFrom_[f - 1] .. shownFrom_[f]). Built on the
  // first frame change after the timeline changed, so that a frame change
  // visits only the entries shown on the frame left and the frame entered;
  // every other entry is parked and stays so.
  std::vector<int> shownFrom_, shownList_;
  std::string name_;
  std::variant<std::monostate, PictureContent, TextContent, ShapeContent> content_;
};

}  // namespace platform
