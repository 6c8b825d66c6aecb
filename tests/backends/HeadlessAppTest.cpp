#include <gtest/gtest.h>

#include <memory>

#include "backends/headless/HeadlessApp.hpp"
#include "platform/Timer.hpp"

namespace {

// A scene with a timer of its own, as the game's scenes and ads have.
struct TimedScene : platform::Clip {
  TimedScene(platform::TimerQueue& timers, bool& freed) : Clip("scene"), timer(timers, 100, 3), freed(freed) {}
  ~TimedScene() override { freed = true; }
  platform::Timer timer;
  bool& freed;
  int completions = 0;
};

TEST(HeadlessApp, ASceneDroppedOnATimersLastTickIsFreedAfterTheFrame) {
  headless::HeadlessApp app({});
  bool freed = false;
  auto& scene = static_cast<TimedScene&>(app.stage.add(std::make_unique<TimedScene>(app.timers, freed)));
  auto drop = scene.timer.onTimer.connect([&] {
    if (scene.timer.currentCount() == 3) app.stage.discard(app.stage.removeChild(scene));
  });
  // Runs after the drop, in the same frame: the scene must still be there.
  bool aliveAtCompletion = false;
  auto done = scene.timer.onComplete.connect([&] {
    aliveAtCompletion = !freed;
    ++scene.completions;
  });
  scene.timer.start();
  for (int i = 0; i < 12 && !freed; ++i) app.frame();
  EXPECT_TRUE(freed);
  EXPECT_TRUE(aliveAtCompletion);
  EXPECT_EQ(app.stage.getChildByName("scene"), nullptr);
}

// What the game uses while it goes away must still be there.
struct UsesServicesWhenFreed : platform::Clip {
  explicit UsesServicesWhenFreed(headless::HeadlessApp& app) : app(app) {}
  ~UsesServicesWhenFreed() override {
    app.recordingHttp.takeRequests();
    app.sound.takeStarted();
    app.lifecycle.exit(0);
  }
  headless::HeadlessApp& app;
};

TEST(HeadlessApp, TheGameOnTheStageGoesBeforeTheServicesItUses) {
  auto app = std::make_unique<headless::HeadlessApp>(headless::HeadlessOptions{});
  app->stage.add(std::make_unique<UsesServicesWhenFreed>(*app));
  app->frame();
  app.reset();  // the sanitizer build catches a service freed first
  SUCCEED();
}

}  // namespace
