#include <gtest/gtest.h>

#include "platform/display/Stage.hpp"

using platform::Clip;
using platform::PointerEvent;
using platform::ShapeContent;

namespace {

struct StageFixture : ::testing::Test {
  double now = 0;
  platform::TimerQueue timers{[this] { return now; }};
  platform::Stage stage{timers};

  Clip& button(Clip& parent, const std::string& name, double x, double y) {
    auto c = std::make_unique<Clip>(name);
    c->setShape(ShapeContent{{0, 0, 100, 100}, 0, 0, 0, 0, false});
    c->x = x;
    c->y = y;
    return parent.add(std::move(c));
  }
};

}  // namespace

TEST_F(StageFixture, OneFrameAdvancesTimelinesThenScriptsThenHandlers) {
  std::vector<std::string> order;
  auto& c = stage.add(std::make_unique<Clip>("c"));
  c.setTotalFrames(2);
  c.play();
  c.addFrameScript(2, [&] { order.push_back("script frame " + std::to_string(c.currentFrame())); });
  auto h1 = stage.onEnterFrame([&] { order.push_back("first"); });
  auto h2 = stage.onEnterFrame([&] { order.push_back("second"); });
  stage.tick();
  EXPECT_EQ(order, (std::vector<std::string>{"script frame 2", "first", "second"}));
  stage.tick();
  EXPECT_EQ(c.currentFrame(), 1);  // a playing clip loops
}

// The frame visits only the subtrees that hold a playing clip or a waiting
// script; clips must be reached however they came to play or to the tree.
TEST_F(StageFixture, AFrameReachesEveryPlayingClipWhereverItJoinedTheTree) {
  auto makeReel = [](const std::string& name) {
    auto c = std::make_unique<Clip>(name);
    c->setTotalFrames(10);
    return c;
  };
  auto& outer = stage.add(std::make_unique<Clip>("outer"));
  auto& inner = outer.add(std::make_unique<Clip>("inner"));
  auto& deep = inner.add(makeReel("deep"));
  deep.play();  // starts once in the tree
  auto detached = std::make_unique<Clip>("detached");
  auto& early = detached->add(makeReel("early"));
  early.play();  // starts before its subtree joins the stage
  auto& side = stage.add(makeReel("side"));
  side.gotoAndPlay(3);
  stage.tick();
  EXPECT_EQ(deep.currentFrame(), 2);
  EXPECT_EQ(side.currentFrame(), 4);

  auto& joined = inner.add(std::move(detached));
  stage.tick();
  EXPECT_EQ(early.currentFrame(), 2);
  EXPECT_EQ(deep.currentFrame(), 3);

  // Moved to another parent, taken out, stopped: followed each time.
  stage.add(inner.removeChild(joined));
  stage.tick();
  EXPECT_EQ(early.currentFrame(), 3);
  EXPECT_EQ(deep.currentFrame(), 4);
  auto out = stage.removeChild(outer);
  stage.tick();
  EXPECT_EQ(deep.currentFrame(), 4);
  side.stop();
  stage.tick();
  EXPECT_EQ(side.currentFrame(), 7);
  EXPECT_EQ(early.currentFrame(), 5);

  // Back in, stopped, with a script added for the frame it stands on: it
  // runs on the next frame, once.
  int ran = 0;
  deep.stop();
  stage.add(std::move(out));
  deep.addFrameScript(4, [&] { ++ran; });
  stage.tick();
  EXPECT_EQ(ran, 1);
  stage.tick();
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(deep.currentFrame(), 4);
}

// A clip that plays only while its parent shows a frame joins the frames with
// its parent's timeline.
TEST_F(StageFixture, APlayingTimelineChildAdvancesOnlyWhileItsFrameIsShown) {
  auto& parent = stage.add(std::make_unique<Clip>("parent"));
  parent.setTotalFrames(3);
  auto reel = std::make_unique<Clip>("reel");
  reel->setTotalFrames(10);
  reel->play();
  Clip& r = *reel;
  parent.addTimelineChild(std::move(reel), 2, 2, 0);
  stage.tick();
  EXPECT_EQ(r.currentFrame(), 1);
  parent.gotoAndStop(2);
  stage.tick();
  stage.tick();
  EXPECT_EQ(r.currentFrame(), 3);
  parent.gotoAndStop(3);
  stage.tick();
  EXPECT_EQ(r.currentFrame(), 3);
  parent.gotoAndStop(2);
  stage.tick();
  EXPECT_EQ(r.currentFrame(), 4);
}

// Scripts entered in the same frame run in tree order, but only for clips
// still on the stage: one taken off by its parent's timeline, or freed by an
// earlier script, never runs its own.
TEST_F(StageFixture, AFrameRunsTheScriptsOfClipsStillOnTheStageOnly) {
  std::vector<std::string> ran;
  auto reel = [&](Clip& parent, const std::string& name) -> Clip& {
    auto c = std::make_unique<Clip>(name);
    c->setTotalFrames(2);
    c->addFrameScript(2, [&ran, name] { ran.push_back(name); });
    c->play();
    return parent.add(std::move(c));
  };
  // First in the tree: a playing clip whose parent's timeline takes it off
  // in the same frame.
  auto& holder = stage.add(std::make_unique<Clip>("holder"));
  holder.setTotalFrames(2);
  auto inner = std::make_unique<Clip>("inner");
  inner->setTotalFrames(2);
  inner->addFrameScript(2, [&] { ran.push_back("inner"); });
  inner->play();
  holder.addTimelineChild(std::move(inner), 1, 1, 0);
  holder.play();
  auto& first = reel(stage, "first");
  reel(stage, "doomed");
  first.addFrameScript(2, [&] {
    ran.push_back("first");
    stage.removeChild(*stage.getChildByName("doomed"));  // frees it at once
  });
  stage.tick();
  EXPECT_EQ(ran, (std::vector<std::string>{"first"}));
  EXPECT_EQ(stage.getChildByName("doomed"), nullptr);
}

TEST_F(StageFixture, FrameRateZeroStopsEverything) {
  int ticks = 0;
  auto& c = stage.add(std::make_unique<Clip>("c"));
  c.setTotalFrames(5);
  c.play();
  auto h = stage.onEnterFrame([&] { ++ticks; });
  stage.setFrameRate(0);
  stage.tick();
  EXPECT_EQ(ticks, 0);
  EXPECT_EQ(c.currentFrame(), 1);
  stage.setFrameRate(24);
  stage.tick();
  EXPECT_EQ(ticks, 1);
}

TEST_F(StageFixture, PressesGoToTheTopmostClipAndBubbleToItsAncestors) {
  auto& menu = stage.add(std::make_unique<Clip>("menu"));
  auto& lower = button(menu, "lower", 0, 0);
  auto& upper = button(menu, "upper", 50, 50);
  std::vector<std::string> got;
  auto a = lower.onPress.connect([&](PointerEvent&) { got.push_back("lower"); });
  auto b =
      upper.onPress.connect([&](PointerEvent& e) { got.push_back("upper local " + std::to_string(int(e.local().x))); });
  auto c = menu.onPress.connect([&](PointerEvent& e) { got.push_back("menu target " + e.target->name()); });
  auto d = stage.onPress.connect([&](PointerEvent&) { got.push_back("stage"); });
  stage.pointerDown(60, 60);
  EXPECT_TRUE(stage.pointerIsDown());
  EXPECT_EQ(got, (std::vector<std::string>{"upper local 10", "menu target upper", "stage"}));
  got.clear();
  stage.pointerDown(500, 500);  // nothing there: the stage itself
  EXPECT_EQ(got, (std::vector<std::string>{"stage"}));
  stage.pointerUp(500, 500);
  EXPECT_FALSE(stage.pointerIsDown());
}

TEST_F(StageFixture, PointerSwitchesAndVisibilityDecideTheTarget) {
  auto& holder = stage.add(std::make_unique<Clip>("holder"));
  auto& child = button(holder, "child", 0, 0);
  auto& cover = button(stage, "cover", 0, 0);
  cover.mouseEnabled = false;  // an overlay that lets presses through
  EXPECT_EQ(stage.hitTest(10, 10), &child);
  holder.mouseChildren = false;
  EXPECT_EQ(stage.hitTest(10, 10), &holder);
  child.visible = false;
  EXPECT_EQ(stage.hitTest(10, 10), &stage);
  child.visible = true;
  child.alpha = 0;  // transparent things still catch presses
  EXPECT_EQ(stage.hitTest(10, 10), &holder);
}

TEST_F(StageFixture, ADetachedHandlerNeverRunsEvenMidDispatch) {
  auto& b = button(stage, "b", 0, 0);
  int second = 0;
  platform::Connection two;
  auto one = b.onPress.connect([&](PointerEvent&) { two.disconnect(); });
  two = b.onPress.connect([&](PointerEvent&) { ++second; });
  stage.pointerDown(10, 10);
  EXPECT_EQ(second, 0);
}

TEST_F(StageFixture, AHandlerMayDropTheSceneItBelongsTo) {
  auto& scene = stage.add(std::make_unique<Clip>("scene"));
  auto& b = button(scene, "b", 0, 0);
  bool bubbled = false;
  auto drop = b.onPress.connect([&](PointerEvent&) { stage.discard(stage.removeChild(scene)); });
  auto after = scene.onPress.connect([&](PointerEvent&) { bubbled = true; });
  stage.pointerDown(10, 10);  // must not touch freed memory (sanitizer build)
  EXPECT_FALSE(bubbled);
  EXPECT_EQ(stage.getChildByName("scene"), nullptr);
}

TEST_F(StageFixture, TimersFireOnTheClockUntilTheirCountIsReached) {
  platform::Timer every(timers, 1000);
  platform::Timer once(timers, 3000, 1);
  int ticks = 0, done = 0;
  auto a = every.onTimer.connect([&] { ++ticks; });
  auto b = once.onComplete.connect([&] { ++done; });
  every.start();
  once.start();
  now = 2999;
  timers.advance();
  EXPECT_EQ(ticks, 2);
  EXPECT_EQ(done, 0);
  now = 5000;
  timers.advance();
  EXPECT_EQ(ticks, 5);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(once.running());
  every.stop();
  now = 9000;
  timers.advance();
  EXPECT_EQ(ticks, 5);
}

TEST_F(StageFixture, ATimerDestroyedByItsOwnHandlerIsNotTouchedAfterwards) {
  auto timer = std::make_unique<platform::Timer>(timers, 10, 2);
  int ticks = 0, after = 0, completed = 0;
  auto a = timer->onTimer.connect([&] {
    if (++ticks == 2) timer.reset();  // the last tick drops it (sanitizer build)
  });
  auto b = timer->onTimer.connect([&] { ++after; });
  auto c = timer->onComplete.connect([&] { ++completed; });
  timer->start();
  now = 100;
  timers.advance();
  EXPECT_EQ(ticks, 2);
  EXPECT_EQ(after, 1) << "the handlers of a destroyed timer stop with it";
  EXPECT_EQ(completed, 0);
  EXPECT_FALSE(timer);
}
