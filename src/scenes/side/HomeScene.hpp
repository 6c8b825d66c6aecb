#pragma once
#include "shell/Scene.hpp"

namespace murko {

// The title: a town panning behind a zombie that walks to and fro, and the
// start button, which works even before the scene has started.
class HomeScene : public Scene {
 public:
  explicit HomeScene(GameContext& oya);
  const char* sceneClass() const override { return "HomeScene"; }
  void _start() override;
  void _remove() override;
  std::optional<platform::FieldValue> field(std::string_view name) const override;

  int muki = 1;  // 1 while the town moves right, 0 while it moves left

 private:
  void pan();
  void onStart();

  platform::Clip* haikei_;
  platform::Clip* zombie_;
};

}  // namespace murko
