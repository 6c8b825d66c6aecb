#pragma once
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "common/Ad.hpp"

#include "common/MyUtil.hpp"
#include "common/Progress.hpp"
#include "common/VisibleArea.hpp"
#include "platform/Clip.hpp"
#include "platform/Queryable.hpp"
#include "platform/Platform.hpp"
#include "shell/Scene.hpp"
#include "tables/EnemyTable.hpp"

namespace murko {

class PushIOS;
class Zengamen;
class Appjisha;

// The music codes setMainSound takes; mainSoundFlg keeps the last one asked for.
enum class Music : int {
  map = 1,       // the title and the maps
  battle = 2,    // a battle, by its track
  town = 3,      // an area, by its track
  rush = 4,
  shop = 5,
  news = 6,
  opening = 97,  // the opening's theme, played through once
  silence = 98,
  resume = 99,   // the last code's music again, as the game comes back from the background
};

// The ad numbers: icon slots 1..4, numbered like their frames waku<N>, and the footer.
enum AdSlot : int { kFooter = 10 };
class OpenerNotice;

// The root of the game, alive for the whole run: it owns the record, every
// sound and volume, the tables and the zombie pictures, and at most one live
// scene. Scenes move on only through the switch operations below; a switch
// removes the live scene and builds the next before it returns, so it is
// always the last step of a scene's handler.
class Main : public platform::Clip, public platform::Queryable {
 public:
  // Runs the whole start-up and ends on the title.
  explicit Main(platform::Platform& platform);
  ~Main() override;

  platform::Platform& platform() { return platform_; }
  platform::Stage& stage() { return platform_.stage; }
  platform::AssetLibrary& assets() { return platform_.assets; }
  // Milliseconds since the runtime started.
  double getTimer() const { return platform_.clock.sinceStartMs(); }
  // Milliseconds since 1 January 1970.
  double now() const { return platform_.clock.wallMs(); }

  // --- settings ---
  std::string domain;       // the maker's app server, "" when none is set
  const int appID = 49;
  const std::string vNo = "1.1.0";
  const std::string appName = "murko";
  std::string push_domain;  // the maker's push server, "" when none is set
  const std::string push_app_id = "xq-murko";
  const std::string push_client_id = "1";
  const int MaxZombieShurui = 40;
  const int Lane = 4;
  const int LaneWidth = 9;
  const int stageWidth = 640;
  const int stageHeight = 960;

  // --- state ---
  // The record itself, for the driver and the tests; the game reads and writes it through progress().
  platform::KeyValueStore* so = nullptr;
  Progress& progress() { return *progress_; }
  double fps = 24;
  int fpsCnt = 0;
  double fpsCheckTime = 0;
  // The display in stage units, worked out once at launch; displayWidth and
  // displaynHeight are its size by the game's own names.
  VisibleArea visibleArea;
  int displayWidth = 640;
  int displaynHeight = 960;
  int tw_ins = 0;
  int chudanFlg = 0;
  int infoDialogFlg = 0;
  int osusumeFlg = 0;
  int eatPopFlg = 0;
  int firstplayPopFlg = 0;
  int frmCnt = 0;
  int timerCnt = 0;
  int clearArea = 0;
  int ending_flg = 0;
  std::unique_ptr<EnemyTable> enemyTable;
  MyUtil myUtil;
  // Entry N (1..40) is the picture of zombie kind N; entry 0 stays empty.
  std::vector<platform::PicturePtr> zombiePictures;
  // Entries 1..Lane: the rows of the current battle.
  std::vector<std::unique_ptr<platform::Clip>> zombiePartsArray;

  // The one live scene, null only while a switch builds the next.
  Scene* liveScene() const { return live_; }
  // The live scene when it is an S, null otherwise.
  template <typename S>
  S* live() const {
    return dynamic_cast<S*>(live_);
  }

  // --- scene switches ---
  // Removes the live scene (its _remove runs at once, its memory is freed
  // once the current frame or event is over), builds S(*this, args...) in its
  // place and arms the gate that starts it. A new scene needs nothing more
  // here than a switch operation of its own that calls this.
  template <typename S, typename... Args>
  S& switchTo(Args... args);
  void toHome();
  void toJapan(int callObjNo = 1, int backNewsFlg = 0);
  void toWorld(int callObjNo = 1, int backNewsFlg = 0);
  void toGame(int selectCountry, int backNewsFlg = 0);
  void toBattle(int callObjNo);
  void toShop(int backNo, int countryNo = 0);
  void toData(int returnObjNo, int selectCountry = 0);
  void toStory(int storyNo, int callObjNo = 0, int position = 0);
  void toStart();
  void sceneDel();

  int checkSO_CA();
  void checkENDING_SO();
  void activateBitmapLine(int callobjNo);

  // --- ads ---
  // The footer (ad number 10) and the icon slots 1..4; they live as long as the shell.
  std::unique_ptr<Ad> ad_fotter;
  std::unique_ptr<Ad> ad_icon1, ad_icon2, ad_icon3, ad_icon4;
  // The two overlays, children of the shell; a switch adds scenes above them,
  // so each brings itself to the front when it opens.
  Zengamen* ad_zengamen = nullptr;
  Appjisha* ad_appJisha = nullptr;
  // The line that says an address could not be opened; made the first time.
  OpenerNotice* openerNotice = nullptr;
  // The slot of an ad number (1..4, 10), null for any other.
  Ad* adSlot(int AdNo) const;
  // For a scene's _start: places icon slot N over the scene's guide `icon<N>`
  // (looked up in the scene, then in its news viewer; its stage position and
  // size) with a reload every 40 ticks and starts it, for each N given; then
  // starts the footer. A number without a guide is skipped.
  void placeIcons(Scene& scene, std::initializer_list<int> adNos);
  // Places icon slot `adNo` over any guide (a pop-up's, the news viewer's) and starts it.
  void placeIcon(int adNo, const platform::Clip& guide);
  // Starts or stops exactly the slots given (1..4 icons, 10 the footer);
  // a scene's _remove stops {10, 1, 2, 3, 4}.
  void startAds(std::initializer_list<int> adNos);
  void stopAds(std::initializer_list<int> adNos);
  // Takes an overlay off the display for good; it is kept, inert, to the end of the run.
  void retireOverlay(platform::Clip& overlay);

  void callBackAdOK(int AdNo);
  void callBackAdNG(int AdNo);
  void ad_chudan_all();
  void ad_active_all();
  void call_zengamen_ok();
  void call_zengamen_ng();
  void call_zengamen_stop(int flg);
  void call_appJisha_start();
  // What every own-apps button does after its click: the page opens over the game.
  void openOwnApps();
  void call_appJisha_stop(int flg);

  // --- the maker's server ---
  void _review();
  void _tw(const std::string& in_msg);
  void _line(const std::string& in_msg);
  std::unique_ptr<PushIOS> pushIOS;

  // --- sound ---
  int soundNg = 0;
  int mainSoundFlg = 0;
  int stageSoundFlg = 0;
  int sePlayFlg = 0;
  platform::ChannelPtr mainChannel;
  platform::ChannelPtr seChannel;
  double mainTransform = 0.5, clickSoundTransform = 1, hoshokuSoundTransform = 0.5;
  double soundTransform30 = 0.3, soundTransform50 = 0.5, soundTransform70 = 0.7;
  double soundTransform100 = 1, soundTransform150 = 1.5, soundTransform200 = 2;

  void setMainSound(Music code, int track = 0);
  void playTextSE();
  void sunaArashiSE(int playFlg = 0);
  void _noticeSE();
  void deadEnemy();
  void newsSokuhou();
  void loseSE();
  void winSE();
  void clickSE();
  void buySE();
  void untouchSE();
  void onSoundComplete();
  void soundSet(int chudan = 0);
  // The player's sound switch: flips soundNg, shows it on `button` (frame 1
  // on, 2 off) and applies it. The caller plays the click first.
  void flipSound(platform::Clip* button);
  // A library sound played by a scene itself, with one of the volume settings.
  platform::ChannelPtr playSound(const std::string& name, double startMs, int loops, double volume);

  // --- driver ---
  std::optional<platform::FieldValue> field(std::string_view name) const override;
  const platform::Queryable* member(std::string_view name) const override;

 private:
  void armGate();
  void fpsCheck();
  void startLiveScene();
  void applyDefaults();
  void workOutDisplaySize();
  void onDeactivate();
  void onActivate();
  void onExiting();
  void addPlayTime();
  void playTick();
  // The effect channel: playSE cuts off what plays there, startSE only starts.
  void playSE(const std::string& name, double startMs, double volume);
  void startSE(const std::string& name, double startMs, double volume);
  void stopSE();
  void fanOut(int AdNo, bool show);
  bool onIOS() const { return platform_.device.manufacturer.find("iOS") != std::string::npos; }

  platform::Platform& platform_;
  std::unique_ptr<platform::KeyValueStore> record_;
  std::unique_ptr<Progress> progress_;
  platform::Connection gate_;
  platform::Connection seComplete_;
  platform::Connection installRequest_;
  std::vector<platform::Connection> handles_;
  std::vector<std::unique_ptr<platform::Clip>> retired_;
  Scene* live_ = nullptr;  // a child of the shell, which owns it
};

template <typename S, typename... Args>
S& Main::switchTo(Args... args) {
  fps = stage().frameRate();
  sceneDel();
  auto scene = std::make_unique<S>(*this, args...);
  S& built = *scene;
  live_ = &built;
  addChild(std::move(scene));
  armGate();
  return built;
}

}  // namespace murko
