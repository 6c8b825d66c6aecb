/*
 * Checks how clips form a tree, measure and place themselves, and change with their timeline. The
 * tests hand clips to a parent as unique pointers and keep the reference that add returns, which
 * stays usable while the tree or the caller owns the clip. Most need only a bare root clip; those
 * on playing and on depth put the clip on a stage, because the stage's tick advances frames and
 * its perspective shapes the coordinates.
 */
#include <gtest/gtest.h>

#include "platform/display/Clip.hpp"
#include "platform/display/Stage.hpp"

using platform::Clip;
using platform::Rect;
using platform::ShapeContent;

namespace {

// Gives the clip a size of its own: the rectangle becomes its content bounds, in local
// coordinates. The caller owns the clip until it is added to a parent.
std::unique_ptr<Clip> box(const std::string& name, Rect r) {
  auto c = std::make_unique<Clip>(name);
  c->setShape(ShapeContent{r, 0xff000000u, 0, 0, 0, false});
  return c;
}

}  // namespace

TEST(Clip, FindsChildrenByDottedPathAndByIndex) {
  Clip root("root");
  auto& menu = root.add(std::make_unique<Clip>("menu_box"));
  menu.add(std::make_unique<Clip>("shop_btn"));
  menu.add(std::make_unique<Clip>("help_btn"));
  EXPECT_EQ(root.find("menu_box.shop_btn")->name(), "shop_btn");
  // A step that is a number picks a child by its place, counted from 0.
  EXPECT_EQ(root.find("menu_box.1")->name(), "help_btn");
  EXPECT_EQ(root.find("menu_box.nothing"), nullptr);
  EXPECT_EQ(root.find("nothing.shop_btn"), nullptr);
}

TEST(Clip, KeepsChildOrderWhenAddingAtAnIndexAndMoving) {
  Clip root;
  auto& a = root.add(std::make_unique<Clip>("a"));
  root.add(std::make_unique<Clip>("b"));
  // The order goes from a b to c a b here, then c b a after the move, c b after the removal and b
  // c after the swap.
  root.addChildAt(std::make_unique<Clip>("c"), 0);
  EXPECT_EQ(root.getChildAt(0)->name(), "c");
  root.setChildIndex(a, 2);
  EXPECT_EQ(root.getChildAt(2)->name(), "a");
  auto taken = root.removeChild(a);
  ASSERT_TRUE(taken);
  EXPECT_EQ(taken->parent(), nullptr);
  EXPECT_EQ(root.numChildren(), 2);
  // The clip is no longer a child, so removing it again gives null and leaves the tree alone. The
  // reference is still valid because taken owns the clip.
  EXPECT_EQ(root.removeChild(*taken), nullptr);
  root.swapChildrenAt(0, 1);
  EXPECT_EQ(root.getChildAt(0)->name(), "b");
  root.swapChildrenAt(1, 2);  // out of range: nothing moves
  EXPECT_EQ(root.getChildAt(1)->name(), "c");
}

// Restacking takes the places the given children hold, lowest first, and
// leaves every other child where it was; strangers and repeats change nothing.
TEST(Clip, ArrangesSomeChildrenAmongThePlacesTheyHold) {
  Clip root, other;
  std::vector<Clip*> c;
  // The pointers keep the order of creation, so c[4] is r wherever it is stacked later.
  for (const char* name : {"bg", "p", "menu", "q", "r", "top"}) c.push_back(&root.add(std::make_unique<Clip>(name)));
  Clip& stranger = other.add(std::make_unique<Clip>("x"));
  root.arrangeChildren({c[4], &stranger, c[1], c[4], c[3]});  // r, p, q into the places of p, q, r
  std::string order;
  for (auto& child : root.children()) order += child->name() + " ";
  EXPECT_EQ(order, "bg r menu p q top ");
  EXPECT_EQ(other.numChildren(), 1);
  // Restacking must not detach a child or change its parent.
  for (auto& child : root.children()) EXPECT_EQ(child->parent(), &root);
  root.arrangeChildren({c[4], c[1], c[3]});  // already in order: nothing moves
  order.clear();
  for (auto& child : root.children()) order += child->name() + " ";
  EXPECT_EQ(order, "bg r menu p q top ");
}

TEST(Clip, SizeFollowsContentBoundsTimesScaleAndSettingItScales) {
  Clip root;
  auto& c = root.add(box("c", {-10, -20, 100, 40}));
  c.add(box("inner", {80, 0, 50, 10}));  // widens the bounds to 140
  EXPECT_DOUBLE_EQ(c.width(), 140);
  EXPECT_DOUBLE_EQ(c.height(), 40);
  c.scaleX = -1;  // mirroring keeps the size
  EXPECT_DOUBLE_EQ(c.width(), 140);
  // The bounds run from -10 to 130, so 70 / 140 gives a scale of 0.5, and the mirroring's minus
  // sign is kept.
  c.setWidth(70);
  EXPECT_DOUBLE_EQ(c.scaleX, -0.5);
  c.setHeight(80);
  EXPECT_DOUBLE_EQ(c.scaleY, 2);
}

TEST(Clip, ConvertsBetweenLocalAndStageCoordinates) {
  Clip root;
  auto& parent = root.add(std::make_unique<Clip>("p"));
  parent.x = 100;
  parent.y = 50;
  parent.scaleX = 2;
  auto& child = parent.add(std::make_unique<Clip>("c"));
  child.x = 10;
  // The child's place is added first, then the parent's scale and place: (5 + 10) * 2 + 100 = 130,
  // and 5 + 50 = 55.
  auto g = child.localToGlobal({5, 5});
  EXPECT_DOUBLE_EQ(g.x, 130);
  EXPECT_DOUBLE_EQ(g.y, 55);
  auto back = child.globalToLocal(g);
  EXPECT_NEAR(back.x, 5, 1e-9);
  EXPECT_NEAR(back.y, 5, 1e-9);
}

TEST(Clip, TimelineChildrenExistOnlyOnTheirFrames) {
  Clip c;
  c.setTotalFrames(3);
  // The numbers are the first and last frame, both included, and the stacking order. A new clip
  // stands on frame 1, so this child isn't in the tree yet.
  c.addTimelineChild(std::make_unique<Clip>("only2"), 2, 2, 0);
  c.addTimelineChild(std::make_unique<Clip>("always"), 1, 3, 1);
  EXPECT_EQ(c.getChildByName("only2"), nullptr);
  c.gotoAndStop(2);
  ASSERT_NE(c.getChildByName("only2"), nullptr);
  // The other child was there first, so adding the newcomer on top would give index 1.
  EXPECT_EQ(c.getChildIndex(*c.getChildByName("only2")), 0);  // stacked below by its order
  c.gotoAndStop(3);
  EXPECT_EQ(c.getChildByName("only2"), nullptr);
  EXPECT_NE(c.getChildByName("always"), nullptr);
}

// Whatever the order of frames entered, and as the number of frames and the
// timeline change, the children in the tree are those of the frame shown,
// stacked by their place in the layout.
TEST(Clip, TimelineChildrenFollowAnyWalkThroughTheFrames) {
  struct Span {
    int from, to;
  };
  // Includes spans that reach past the last frame, begin before frame 1, or are empty, as 4 to 3
  // is, and so never show.
  const std::vector<Span> spans = {{1, 1}, {2, 2}, {1, 12}, {3, 7}, {5, 5}, {6, 40}, {0, 2}, {9, 12}, {4, 3}, {12, 12}};
  Clip c;
  c.setTotalFrames(6);
  for (int i = 0; i < static_cast<int>(spans.size()); ++i)
    c.addTimelineChild(std::make_unique<Clip>("e" + std::to_string(i)), spans[i].from, spans[i].to, i);
  std::vector<bool> gone(spans.size(), false);
  // Works out the answer from the spans alone, in layout order, so it doesn't depend on the path
  // taken to the frame.
  auto expected = [&] {
    std::vector<std::string> names;
    for (int i = 0; i < static_cast<int>(spans.size()); ++i)
      if (!gone[i] && c.currentFrame() >= spans[i].from && c.currentFrame() <= spans[i].to)
        names.push_back("e" + std::to_string(i));
    return names;
  };
  auto shown = [&] {
    std::vector<std::string> names;
    for (auto& child : c.children()) names.push_back(child->name());
    return names;
  };
  unsigned seed = 12345;
  // A small generator with a fixed seed makes the same walk in each run, so a failing step can be
  // repeated. The unsigned arithmetic wraps by design, and the higher bits are used because the
  // low ones repeat quickly.
  auto next = [&](int n) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 16) % n);
  };
  for (int step = 0; step < 300; ++step) {
    if (step == 100) c.setTotalFrames(12);
    if (step == 150) c.setTotalFrames(5);  // may cut the frame shown
    if (step == 180) c.setTotalFrames(12);
    if (step == 200) {
      // Code takes over a child shown now: the timeline lets it go for good.
      for (int i = 0; i < static_cast<int>(spans.size()); ++i)
        if (auto* child = c.getChildByName("e" + std::to_string(i)); child && !gone[i]) {
          EXPECT_NE(c.removeChild(*child), nullptr);
          // From now on expected() leaves this child out, even when its frames come round again.
          gone[i] = true;
          break;
        }
    }
    switch (next(3)) {
      case 0:
        // Picks 1 to 13, so it also asks for frames beyond the end, as there are never more than
        // 12.
        c.gotoAndStop(1 + next(13));
        break;
      case 1:
        c.nextFrame();
        break;
      case 2:
        c.prevFrame();
        break;
    }
    // Compares names in child order, so wrong stacking fails as well as a missing or extra child.
    ASSERT_EQ(shown(), expected()) << "step " << step << ", frame " << c.currentFrame();
  }
}

TEST(Clip, KeysMoveATimelineChildBetweenFrames) {
  Clip c;
  c.setTotalFrames(11);
  c.addTimelineChild(std::make_unique<Clip>("k"), 1, 11, 0,
                     {{1, 0, 0, 1, 1, 1, 0, true}, {11, 100, 50, 1, 1, 0, 0, true}});
  // Frame 6 is halfway between the keys, (6 - 1) / (11 - 1) = 0.5, so place and alpha are halfway
  // too.
  c.gotoAndStop(6);
  auto* k = c.getChildByName("k");
  EXPECT_DOUBLE_EQ(k->x, 50);
  EXPECT_DOUBLE_EQ(k->y, 25);
  EXPECT_DOUBLE_EQ(k->alpha, 0.5);
}

TEST(Clip, FrameScriptsRunAtOnceOnGotoAndLaterWhenPlayedInto) {
  // The clock stands still at 0; frames advance only through the calls to tick.
  platform::TimerQueue timers([] { return 0.0; });
  platform::Stage stage(timers);
  auto& c = stage.add(std::make_unique<Clip>("c"));
  c.setTotalFrames(3);
  std::vector<int> ran;
  c.addFrameScript(2, [&] { ran.push_back(2); });
  c.addFrameScript(3, [&] {
    ran.push_back(3);
    c.stop();
  });
  c.gotoAndStop(2);
  // The script ran inside gotoAndStop, before a single tick.
  EXPECT_EQ(ran, std::vector<int>({2}));
  c.play();
  stage.tick();  // enters 3, whose script stops the clip
  // Had the script not stopped the clip, this tick would take it off frame 3.
  stage.tick();
  EXPECT_EQ(ran, std::vector<int>({2, 3}));
  EXPECT_EQ(c.currentFrame(), 3);
}

TEST(Clip, DepthUnderThePerspectiveShrinksTowardTheCentre) {
  platform::TimerQueue timers([] { return 0.0; });
  platform::Stage stage(timers);
  stage.setPerspective(62.410833, {275, 200});
  auto& c = stage.add(std::make_unique<Clip>("c"));
  c.x = 375;
  c.y = 200;
  EXPECT_DOUBLE_EQ(c.localToGlobal({0, 0}).x, 375);  // depth 0 draws as 2D
  c.z = stage.focalLength();                         // twice as far: half the distance
  // The distance from the centre shrinks from 100 to 50, and 275 + 50 = 325.
  EXPECT_NEAR(c.localToGlobal({0, 0}).x, 325, 1e-9);
}
