#pragma once
#include <functional>
#include <memory>

#include "platform/display/Clip.hpp"
#include "platform/Platform.hpp"
#include "platform/Signal.hpp"
#include "shell/Scene.hpp"

namespace murko {

class EnemyTable;
class Progress;
class SoundDirector;
struct GameContext;

// The one live scene and the moves between scenes. A switch removes the live
// scene (its _remove runs at once, its memory is freed once the current frame
// or event is over), builds the next on top of `layer` (the shell's display)
// and arms the gate that starts it once the frame rate holds. A switch is
// always the last step of a scene's handler.
class Navigator {
 public:
  Navigator(platform::Clip& layer, platform::Platform& platform, Progress& progress, const EnemyTable& enemyTable,
            SoundDirector& sound);
  Navigator(const Navigator&) = delete;
  Navigator& operator=(const Navigator&) = delete;
  ~Navigator();

  // What every scene is built with; set once, before the first switch.
  GameContext* context = nullptr;
  // Runs the start of the live scene when the gate passes (its _start and
  // whatever the shell does around it).
  std::function<void(Scene&)> onStart;

  // The gate's frame rate and its window: the nominal rate taken at each
  // switch, the frames counted and the window's start in ms.
  double fps = 24;
  int fpsCnt = 0;
  double fpsCheckTime = 0;

  // The one live scene, null only while a switch builds the next.
  Scene* liveScene() const { return live_; }
  // The live scene when it is an S, null otherwise.
  template <typename S>
  S* live() const {
    return dynamic_cast<S*>(live_);
  }

  // Builds S(context, args...) in place of the live scene. A new scene needs
  // nothing here beyond, at most, a switch operation of its own calling this.
  template <typename S, typename... Args>
  S& switchTo(Args... args);
  void toHome();
  void toJapan(int callObjNo = 1, int backNewsFlg = 0);
  void toWorld(int callObjNo = 1, int backNewsFlg = 0);
  void toGame(int selectCountry, int backNewsFlg = 0);
  void toBattle(int callObjNo);
  void toShop(int backNo, int countryNo = 0);
  void toData(int returnObjNo, int selectCountry = 0);
  void toStory(int storyNo, int callObjNo = 0, int position = 0);
  // The first play scene, chosen from the record (the title's start button).
  void toStart();
  void sceneDel();

  // Shows or hides the frame waku<N> of icon slot N in the live scene and in
  // its news viewer; the footer (10) has none.
  void fanOut(int AdNo, bool show);

 private:
  void armGate();
  void fpsCheck();
  void place(std::unique_ptr<Scene> scene);

  platform::Clip& layer_;
  platform::Platform& platform_;
  Progress& progress_;
  const EnemyTable& enemyTable_;
  SoundDirector& sound_;
  platform::Connection gate_;
  Scene* live_ = nullptr;  // a child of the layer, which owns it as it owns everything drawn
};

template <typename S, typename... Args>
S& Navigator::switchTo(Args... args) {
  fps = platform_.stage.frameRate();
  sceneDel();
  auto scene = std::make_unique<S>(*context, args...);
  S& built = *scene;
  place(std::move(scene));
  return built;
}

}  // namespace murko
