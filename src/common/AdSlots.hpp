#pragma once
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

#include "platform/Platform.hpp"

namespace murko {

class Ad;
class MyUtil;
struct GameSettings;
struct PlayState;

// The ad numbers: icon slots 1..4, numbered like their frames waku<N>, and the footer.
enum AdSlot : int { kFooter = 10 };

// The five small ad slots, alive for the whole run: the footer, placed at
// once, and icon slots 1..4, which each scene places over its own guides.
// Every slot reports here when its ad comes up or goes away; the report is
// passed on to whoever shows the frames (the live scene).
class AdSlots {
 public:
  AdSlots(platform::Platform& platform, MyUtil& myUtil, const PlayState& play);
  ~AdSlots();
  AdSlots(const AdSlots&) = delete;
  AdSlots& operator=(const AdSlots&) = delete;

  // Makes the footer (placed at the display's foot, a reload every 40 ticks)
  // and the four icon slots; without a server they get no address. The
  // launch makes them once, after the full-screen ad, whose page loads first.
  void make(const GameSettings& settings);

  std::unique_ptr<Ad> ad_fotter;
  std::unique_ptr<Ad> ad_icon1, ad_icon2, ad_icon3, ad_icon4;

  // Shows (true) or hides the frame waku<N> of an icon slot's ad; set by the shell.
  std::function<void(int adNo, bool show)> fanOut;

  // The slot of an ad number (1..4, 10), null for any other.
  Ad* adSlot(int AdNo) const;
  // Places icon slot `adNo` over any guide (its stage position and size) with
  // a reload every 40 ticks and starts it.
  void placeIcon(int adNo, const platform::Clip& guide);
  // Places icon slot N over the guide `icon<N>` of `scene` (or of its news
  // viewer when the scene has none), for each N given; then starts the
  // footer. A number without a guide is skipped.
  void placeIcons(const platform::Clip& scene, const platform::Clip* newsViewer, std::initializer_list<int> adNos);
  // Starts or stops exactly the slots given (1..4 icons, 10 the footer);
  // a scene's _remove stops {10, 1, 2, 3, 4}.
  void startAds(std::initializer_list<int> adNos);
  void stopAds(std::initializer_list<int> adNos);
  // Pauses and resumes every slot (the background, an overlay over the game).
  void ad_chudan_all();
  void ad_active_all();

  void callBackAdOK(int AdNo);
  void callBackAdNG(int AdNo);

  // What the slots use of the game.
  platform::Platform& platform() const { return platform_; }
  MyUtil& myUtil() const { return myUtil_; }
  const PlayState& play() const { return play_; }

 private:
  platform::Platform& platform_;
  MyUtil& myUtil_;
  const PlayState& play_;
};

}  // namespace murko
