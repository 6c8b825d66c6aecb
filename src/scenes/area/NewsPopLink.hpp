#pragma once
#include <memory>

#include "platform/Clip.hpp"

namespace murko {

class GameScene;

// What the area scene asks of the news viewer it embeds. The viewer itself is
// built elsewhere; makeNewsPop() is the one place that makes it, so the scene
// never names the viewer's class.
class NewsPopLink {
 public:
  virtual ~NewsPopLink() = default;
  // The viewer's clip; the scene adds it to itself and shows or hides it.
  virtual std::unique_ptr<platform::Clip> takeView() = 0;
  virtual platform::Clip* view() const = 0;
  virtual void _start() = 0;
  virtual void NewsOpen() = 0;
  virtual void autoPlayMode(int playNo) = 0;
  virtual void play_loop() = 0;
  virtual void soundFrameSynchro() = 0;
  virtual void _remove() = 0;
};

// The viewer for area `callObjNo`, hosted by `host` (callScene 1); null while
// the game has no viewer, and the scene then leaves its news steps out.
std::unique_ptr<NewsPopLink> makeNewsPop(GameScene& host, int callScene, int callObjNo);

}  // namespace murko
