#pragma once
#include <string>

#include "platform/display/Clip.hpp"
#include "platform/Signal.hpp"
#include "platform/display/Stage.hpp"

namespace murko {

// A line over the game when an address could not be opened outside it (no
// browser to open it with): the player pressed レビュー or a link and would
// otherwise see nothing happen. It takes no presses and goes by itself.
class OpenerNotice : public platform::Clip {
 public:
  static constexpr int kShownFrames = 72;  // three seconds
  static constexpr const char* kText = "ページを開けませんでした";
  static constexpr const char* kReason = "ページを開くブラウザが見つかりません";

  explicit OpenerNotice(platform::Stage& stage);
  OpenerNotice(const OpenerNotice&) = delete;
  OpenerNotice& operator=(const OpenerNotice&) = delete;

  // Shows the line above whatever else is on the stage.
  void show();
  bool shown() const { return framesLeft_ > 0; }

 private:
  void tick();

  int framesLeft_ = 0;
  platform::Connection frame_;
};

}  // namespace murko
