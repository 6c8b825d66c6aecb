#pragma once
#include "shell/Scene.hpp"

namespace murko {

// A scene that is not built yet: it names itself and offers the way back to
// the title, so that every switch of the shell leads somewhere real.
class PlaceholderScene : public Scene {
 public:
  PlaceholderScene(Main& oya, const char* name);
  const char* sceneClass() const override { return name_; }
  void _start() override;
  void _remove() override;

 private:
  const char* name_;
};

}  // namespace murko
