#pragma once
#include "platform/Services.hpp"

namespace desktop {

// The window's life as the game sees it. Focus and minimising come in as
// several SDL events for one change; this passes each change on exactly once,
// so the game never sees two deactivations in a row.
class DesktopLifecycle : public platform::Lifecycle {
 public:
  void exit(int code) override {
    exitRequested_ = true;
    exitCode_ = code;
  }
  void keepAwake(bool on) override;
  void ambientAudio() override {}  // an iOS audio mode; the desktop has none

  void activate();
  void deactivate();
  bool active() const { return active_; }
  bool exitRequested() const { return exitRequested_; }
  int exitCode() const { return exitCode_; }

 private:
  bool active_ = true;
  bool exitRequested_ = false;
  int exitCode_ = 0;
};

}  // namespace desktop
