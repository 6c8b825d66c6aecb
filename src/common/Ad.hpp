#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/Geometry.hpp"
#include "platform/Queryable.hpp"
#include "platform/Services.hpp"
#include "platform/Signal.hpp"
#include "platform/display/Stage.hpp"
#include "platform/Timer.hpp"

namespace murko {

class AdSlots;

// One ad page of the maker's server in a web view over the stage: the footer
// (ad number 10) or an icon (1 to 4). It loads when first placed, reloads every
// `reload_sec` ticks while started (`reload_sec_ng` after a failure), judges a
// page by its title and tells its slots after every change whether its ad is on
// screen. It never takes the view away: it parks it above the stage.
class Ad : public platform::Queryable {
 public:
  // Nothing is loaded yet. An empty `url` (no server) makes a slot that never loads.
  Ad(AdSlots& oya, platform::Stage& target_stage, std::string url, int AdNo);
  ~Ad() override;
  Ad(const Ad&) = delete;
  Ad& operator=(const Ad&) = delete;

  // Placement: stores the rectangle, parks, and loads when nothing good was tried yet.
  void _set(int x, int y, int width, int height, int reload_sec);
  // Stores and parks only.
  void _setOnly(int x, int y, int width, int height, int reload_sec);
  void _setStageHeader(int reload_sec);
  void _setOnlyStageHeader(int reload_sec);
  void _setStageFotter(int reload_sec);
  void _setOnlyStageFotter(int reload_sec);
  void _setDisplayHeader(int reload_sec);
  void _setOnlyDisplayHeader(int reload_sec);
  void _setDisplayFotter(int reload_sec);
  void _setOnlyDisplayFotter(int reload_sec);
  void _setDisplayBanner(int y, int reload_sec);
  void _setOnlyDisplayBanner(int y, int reload_sec);

  // The placements' rectangles for this device; `display` picks the variant
  // that reaches the real screen edge on a tall screen.
  platform::Rect headerRect(bool display) const;
  platform::Rect fotterRect(bool display) const;
  platform::Rect bannerRect(int y) const;

  void _start();     // a scene wants the ad shown
  void _stop();      // it no longer does
  void _chudan();    // the shell pauses every slot (background, full-screen page)
  void _onActive();  // and resumes them
  void _reload();
  void _changeURl(const std::string& url);

  std::unique_ptr<platform::WebView> webView;
  std::string adUrl;
  std::string adUrl_ram;
  int ngFlg = 99;  // 99 nothing loaded yet, 0 loaded or loading, 1 the last load failed
  int compFlg = 0;
  int StartFlg = 0;
  int timerFlg = 0;
  std::unique_ptr<platform::Timer> timer;
  int timerCnt = 0;
  int reload_sec = 0;
  int reload_sec_ng = 10;
  int adX = 0, adY = 0, adW = 0, adH = 0;
  int setFlg = 0;
  int AdNo;
  AdSlots* oya;
  platform::Stage* stage;

  std::optional<platform::FieldValue> field(std::string_view name) const override;

 private:
  void show();
  void park();
  void reportOK();
  void reportNG();
  void load();
  void onComplete(const std::string& title);
  void onError();
  void onLocationChanging(const std::string& location, bool byUser, bool& allow);
  void onTick();

  // Where the view is: the last address loaded, or where a link took it.
  std::string location_;
  std::vector<platform::Connection> viewHandles_;
  platform::Connection tick_;
};

// A title that marks an error page: empty, or holding "404", "Not" or "ページが".
bool isErrorTitle(const std::string& title);
// `url` up to "&xram=", when that occurs after its first character.
std::string withoutRandom(const std::string& url);

// Whether a move of a web view from `current` to `location` is a tap on a link
// of this page's completed load (`adUrl`, last loaded as `adUrl_ram`), which the
// game opens outside itself instead of inside the view. Only a move the player
// started (`byUser`) is a tap: a page that moves by itself must never open the
// browser, however often it does.
bool isLinkTap(const std::string& current, const std::string& location, const std::string& adUrl,
               const std::string& adUrl_ram, int compFlg, bool byUser);

}  // namespace murko
