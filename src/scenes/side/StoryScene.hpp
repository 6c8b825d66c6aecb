#pragma once
#include "shell/Scene.hpp"

namespace murko {

class Openning;

// Plays story 1, the opening. On the first run it leads to the Japan map with
// the first news queued; replayed from a scene's news viewer it offers a skip
// button and goes back where it came from with the viewer open again.
class StoryScene : public Scene {
 public:
  // callObjNo: 0 first run, 1 Japan map, 2 world map, other: the area scene.
  StoryScene(GameContext& oya, int storyNo, int callObjNo = 0, int countryNo = 0);
  const char* sceneClass() const override { return "StoryScene"; }
  void _start() override;
  void _remove() override;
  std::optional<platform::FieldValue> field(std::string_view name) const override;

  // Called by the opening on its first frame.
  void toPlayStart();
  // Called by the opening on its last frame, by the skip button and by the tap area.
  void toPlayEnd();

  int storyNo;
  int callObjNo;
  int countryNo;
  Openning* openning = nullptr;

 private:
  bool ended_ = false;
};

}  // namespace murko
