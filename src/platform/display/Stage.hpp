#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/display/Clip.hpp"
#include "platform/Timer.hpp"

namespace platform {

// The root of the display tree: 640 by 960 units, a nominal frame rate, the
// per-frame tick and the pointer. A backend owns one stage and calls tick()
// once a frame and the pointer operations between frames.
//
// One frame, in this order:
//   1. every playing clip on the stage advances one frame (parents before children);
//   2. the frame scripts of the frames entered in step 1 run;
//   3. the per-frame handlers run, in registration order;
//   4. clips discarded during the frame are freed.
// Timers fire when the backend advances the timer queue, between frames
// (the whole frame, timers and services included, is platform::runFrame).
// Pointer events are dispatched between frames; clips discarded by a handler
// are freed after the event has finished bubbling.
// With a frame rate of 0 tick() does nothing at all.
class Stage;

// While one lives, clips discarded on the stage are kept; the outermost one
// frees them when it goes. Every call into the game (a frame, an event, a
// timer, an answer, a lifecycle change, a web view's report) runs under one,
// so that a handler may drop the scene it belongs to.
class DeferFrees {
 public:
  explicit DeferFrees(Stage& stage);
  ~DeferFrees();
  DeferFrees(const DeferFrees&) = delete;
  DeferFrees& operator=(const DeferFrees&) = delete;

 private:
  Stage& stage_;
};

class Stage : public Clip {
 public:
  static constexpr double kWidth = 640;
  static constexpr double kHeight = 960;

  explicit Stage(TimerQueue& timers, double frameRate = 24);

  double frameRate() const { return frameRate_; }
  void setFrameRate(double fps) { frameRate_ = fps; }
  TimerQueue& timers() { return timers_; }

  [[nodiscard]] Connection onEnterFrame(std::function<void()> handler) {
    return enterFrame_.connect(std::move(handler));
  }
  void tick();

  void pointerDown(double x, double y);
  void pointerUp(double x, double y);
  void pointerMove(double x, double y);
  bool pointerIsDown() const { return pointerDown_; }
  // Every pointer event as it arrives, before it is dispatched: for a
  // recorder of what came in, not for the game.
  [[nodiscard]] Connection onPointerInput(std::function<void(PointerType, double, double)> handler) {
    return pointerInput_.connect(std::move(handler));
  }
  // The clip a press at (x, y) would reach first; the stage when nothing else.
  Clip* hitTest(double x, double y);
  // A press and a release on `target` itself, bubbling as a tap on it would,
  // whatever lies over it: how keys and the driver reach a button.
  void tapOn(Clip& target);

  // A key went down, by SDL's name for it ("Escape", "Space", "Return", "M",
  // "F1"). Every key, from the keyboard, a controller or a script, passes
  // through here, like the pointer through pointerDown, between frames.
  void keyDown(const std::string& name);
  [[nodiscard]] Connection onKeyDown(std::function<void(const std::string&)> handler) {
    return keyDown_.connect(std::move(handler));
  }

  // Keeps a clip alive until the current frame or event is over, so that a
  // handler may drop the scene it belongs to.
  void discard(std::unique_ptr<Clip> clip);

  void setPerspective(double fieldOfViewDegrees, Point centre);
  Point projectionCentre() const { return centre_; }
  double focalLength() const { return focal_; }

 private:
  friend class DeferFrees;
  void dispatch(PointerType type, double x, double y);
  void dispatchTo(PointerType type, Clip* target, double x, double y);
  void flushDiscarded();

  TimerQueue& timers_;
  double frameRate_;
  Signal<> enterFrame_;
  Signal<const std::string&> keyDown_;
  Signal<PointerType, double, double> pointerInput_;
  bool pointerDown_ = false;
  std::vector<std::unique_ptr<Clip>> discarded_;
  std::vector<Clip*> clipsBuffer_, pendingBuffer_;
  Point centre_{320, 480};
  double focal_ = 528.0;
  int depth_ = 0;  // nesting of tick/dispatch, so frees wait for the outermost
};

}  // namespace platform
