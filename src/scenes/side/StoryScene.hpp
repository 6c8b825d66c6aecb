#pragma once
#include "shell/PlaceholderScene.hpp"

namespace murko {

// Not built yet: stands in so that the shell's switch to it works.
class StoryScene : public PlaceholderScene {
 public:
  StoryScene(Main& oya, int storyNo, int callObjNo = 0, int countryNo = 0) : PlaceholderScene(oya, "StoryScene") { (void)storyNo; (void)callObjNo; (void)countryNo; }

};

}  // namespace murko
