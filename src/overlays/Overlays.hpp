#pragma once
#include <memory>
#include <vector>

#include "platform/display/Clip.hpp"
#include "platform/Platform.hpp"

namespace murko {

class AdSlots;
class Appjisha;
class MyUtil;
class OpenerNotice;
class SoundDirector;
class Zengamen;
struct PlayState;
struct VisibleArea;

// The overlays over the game: the full-screen ad, the own-apps page and the
// notice that an address could not be opened. They are children of `layer`
// (the shell's display), below the live scene until each brings itself to the
// front as it opens. They tell this part when they come up, fail or close, and
// it pauses or resumes the small ad slots.
class Overlays {
 public:
  Overlays(platform::Clip& layer, platform::Platform& platform, MyUtil& myUtil, SoundDirector& sound,
           const VisibleArea& visibleArea, AdSlots& ads, PlayState& play);
  ~Overlays();
  Overlays(const Overlays&) = delete;
  Overlays& operator=(const Overlays&) = delete;

  // The overlays themselves, made by the shell at its point of the launch.
  Zengamen* ad_zengamen = nullptr;
  Appjisha* ad_appJisha = nullptr;
  // The line that says an address could not be opened; made the first time.
  OpenerNotice* openerNotice = nullptr;

  // Builds the full-screen ad (its page starts loading at once) or the
  // own-apps page and adds it to the layer.
  void addZengamen(const std::string& domain, int appID, const std::string& vNo);
  void addAppjisha(const std::string& domain, int appID, const std::string& vNo);
  // Shows the notice, adding it to the layer the first time.
  void showOpenerNotice();

  void call_zengamen_ok();
  void call_zengamen_ng();
  void call_zengamen_stop(int flg);
  void call_appJisha_start();
  void call_appJisha_stop(int flg);
  // What every own-apps button does after its click: the page opens over the game.
  void openOwnApps();
  // Takes an overlay off the display for good; it is kept, inert, to the end of the run.
  void retireOverlay(platform::Clip& overlay);

  // What the overlays use of the game.
  platform::Platform& platform() const { return platform_; }
  platform::AssetLibrary& assets() const { return platform_.assets; }
  MyUtil& myUtil() const { return myUtil_; }
  SoundDirector& sound() const { return sound_; }
  const VisibleArea& visibleArea() const { return visibleArea_; }

 private:
  platform::Clip& layer_;
  platform::Platform& platform_;
  MyUtil& myUtil_;
  SoundDirector& sound_;
  const VisibleArea& visibleArea_;
  AdSlots& ads_;
  PlayState& play_;
  std::vector<std::unique_ptr<platform::Clip>> retired_;
};

}  // namespace murko
