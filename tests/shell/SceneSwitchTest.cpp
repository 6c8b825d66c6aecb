#include <gtest/gtest.h>

#include "GameSession.hpp"
#include "scenes/side/HomeScene.hpp"
#include "shell/GameContext.hpp"
#include "shell/Main.hpp"
#include "shell/Scene.hpp"

namespace {

// A scene of the tests' own, built on the records screen's layout: all a new
// scene needs is its class and one switchTo<> call on the navigator.
struct Counts {
  int started = 0, removed = 0, destroyed = 0;
  bool aliveAfterTheSwitch = false;
};

class TestScene : public murko::Scene {
 public:
  TestScene(murko::GameContext& oya, Counts* counts, int number)
      : Scene(oya, "DataScene"), counts(counts), number(number) {
    auto frame = std::make_unique<platform::Clip>("waku1");
    frame->visible = false;
    frame->setName("waku1");
    add(std::move(frame));
    handles.push_back(need("menu_box.back_btn").onPress.connect([this](platform::PointerEvent&) {
      // A switch from inside the scene's own handler, as every scene does it.
      parentMC->nav.toHome();
      this->counts->aliveAfterTheSwitch = this->counts->destroyed == 0;
    }));
  }
  ~TestScene() override { ++counts->destroyed; }
  const char* sceneClass() const override { return "TestScene"; }
  void _start() override {
    removeLoading();
    ++counts->started;
  }
  void _remove() override {
    handles.clear();
    ++counts->removed;
  }

  Counts* counts;
  int number;
};

}  // namespace

TEST(SceneSwitch, ANewSceneIsItsClassAndOneSwitchWhichTheGateStartsAndTheFrameEndFrees) {
  GameSession g;
  Counts counts;
  const int children = g.main().numChildren();
  auto& scene = g.main().nav().switchTo<TestScene>(&counts, 7);
  EXPECT_EQ(g.main().numChildren(), children) << "the title made way: one live scene";
  EXPECT_EQ(g.main().getChildAt(children - 1), &scene) << "drawn over the overlays";
  EXPECT_EQ(g.main().live<TestScene>(), &scene);
  EXPECT_EQ(g.main().liveScene(), &scene);
  EXPECT_EQ(g.main().live<murko::HomeScene>(), nullptr);
  EXPECT_EQ(scene.number, 7);
  EXPECT_EQ(counts.started, 0) << "started by the gate, not by the switch";
  g.frames(24);
  EXPECT_EQ(counts.started, 1);
  g.frames(24);
  EXPECT_EQ(counts.started, 1) << "started once";

  // The shell's ad fan-out reaches any live scene's frames.
  g.main().ads().callBackAdOK(1);
  EXPECT_TRUE(scene.getChildByName("waku1")->visible);

  g.tapOn("menu_box.back_btn");
  // The scene is gone now: only what it told its counts is read.
  EXPECT_TRUE(counts.aliveAfterTheSwitch) << "freed only once the event is over";
  EXPECT_EQ(counts.destroyed, 1) << "and freed then";
  EXPECT_EQ(counts.removed, 1);
  EXPECT_EQ(g.main().live<TestScene>(), nullptr);
  ASSERT_NE(g.main().live<murko::HomeScene>(), nullptr);
  g.frames(1);
  EXPECT_EQ(counts.destroyed, 1);
  EXPECT_EQ(counts.removed, 1);
}

TEST(SceneSwitch, TwoSwitchesInOneEventLeaveOnlyTheLastSceneLiveAndTheGateStartsItAlone) {
  GameSession g;
  Counts first, second;
  const int children = g.main().numChildren();
  g.main().nav().switchTo<TestScene>(&first, 1);
  auto& last = g.main().nav().switchTo<TestScene>(&second, 2);
  EXPECT_EQ(g.main().numChildren(), children);
  EXPECT_EQ(g.main().live<TestScene>(), &last);
  EXPECT_EQ(first.removed, 1) << "the one passed over is removed at once";
  g.frames(24);
  EXPECT_EQ(first.destroyed, 1);
  EXPECT_EQ(first.started, 0) << "the gate never starts a scene that is gone";
  EXPECT_EQ(second.started, 1);
  EXPECT_EQ(second.destroyed, 0);
}
