/*
 * Builds the game's parts at launch, then reacts to what comes from outside the scenes. The
 * constructor opens the record, creates the parts so that each finds the earlier ones it needs,
 * hooks up lifecycle, key and frame events and ends by switching to the title. A scene is started
 * later, when the navigator's gate calls onStart and so startLiveScene(). onDeactivate() and
 * onActivate() form a pair guarded by play_.chudanFlg: one stops sound and ads and stamps the
 * time, the other restores them or, after a long absence, goes back to the title.
 */
#include "shell/Main.hpp"

#include <cmath>

#include "common/Ad.hpp"
#include "common/PushIOS.hpp"
#include "overlays/Appjisha.hpp"
#include "overlays/Zengamen.hpp"
#include "scenes/area/GameScene.hpp"
#include "scenes/battle/BattleRows.hpp"
#include "scenes/battle/BattleScene.hpp"
#include "scenes/maps/Japan.hpp"
#include "scenes/side/HomeScene.hpp"
#include "services/MyDB.hpp"
#include "shell/KeyMap.hpp"

namespace murko {

Main::Main(platform::Platform& platform)
    : platform::Clip("Main"), platform_(platform), myUtil_(platform.random, platform.urls) {
  // The record first: the sound switch and the defaults below read it.
  record_ = platform_.openStore ? platform_.openStore(settings_.appName) : nullptr;
  // When there is no store to open, or opening gives null, the record lives in memory for this
  // run, so `so` and progress_ have something to work on either way.
  if (!record_) record_ = std::make_unique<platform::MemoryStore>();
  so = record_.get();
  progress_ = std::make_unique<Progress>(*so);
  // Filled in before the server, the ads and the overlays are handed the settings. An empty domain
  // counts as no server, and MakerButtons then dims its buttons.
  settings_.domain = platform_.settings.server;
  settings_.push_domain = platform_.settings.pushServer;
  enemyTable_ = std::make_unique<EnemyTable>();
  sound_ = std::make_unique<SoundDirector>(platform_.sound, *progress_);
  server_ = std::make_unique<MakerServer>(settings_, myUtil_);
  ads_ = std::make_unique<AdSlots>(platform_, myUtil_, play_);
  overlays_ = std::make_unique<Overlays>(*this, platform_, myUtil_, *sound_, visibleArea_, *ads_, play_);
  nav_ = std::make_unique<Navigator>(*this, platform_, *progress_, *enemyTable_, *sound_);
  // The live scene's own track wins over the one a switch names.
  sound_->sceneTrack = [this] {
    // Asked at call time, so the answer follows the scene that is live then; 0 when it is neither
    // a battle nor an area.
    if (auto* battle = nav_->live<BattleScene>()) return battle->selectMusic;
    if (auto* game = nav_->live<GameScene>()) return game->selectMusic;
    return 0;
  };
  // The slots are built before the navigator, so they reach it through this callback. It is in
  // place before make() is called below.
  ads_->fanOut = [this](int adNo, bool show) { nav_->fanOut(adNo, show); };
  nav_->onStart = [this](Scene& scene) { startLiveScene(scene); };

  platform_.lifecycle.keepAwake(true);
  handles_.push_back(platform_.lifecycle.onActivate.connect([this] { onActivate(); }));
  handles_.push_back(platform_.lifecycle.onDeactivate.connect([this] { onDeactivate(); }));
  handles_.push_back(platform_.lifecycle.onExiting.connect([this] { onExiting(); }));
  handles_.push_back(stage().onKeyDown([this](const std::string& key) { KeyMap::press(*this, key); }));

  visibleArea_ = VisibleArea::of(platform_.device);
  // Layouts keep their edge-anchored parts at the display's edges.
  assets().setVisibleArea({0, 0, VisibleArea::kStageWidth, VisibleArea::kStageHeight}, visibleArea_.rect());
  if (platform_.urls.canOpen("twitter://post?message=dummy")) server_->tw_ins = 1;

  // The full-screen ad starts loading now, to be ready by the first scene start.
  overlays_->addZengamen(settings_.domain, settings_.appID, settings_.vNo);
  ads_->make(settings_);

  // A stored 1 gives 1 and any other number gives 0, so the switch holds one of two values from
  // here on.
  sound_->soundNg = progress_->whole(record::soundNg) == 1 ? 1 : 0;
  sound_->soundSet();
  if (onIOS()) platform_.lifecycle.ambientAudio();

  overlays_->addAppjisha(settings_.domain, settings_.appID, settings_.vNo);
  myUtil_.onCannotOpen = [this] { overlays_->showOpenerNotice(); };

  // The zombie pictures are made once and shared by every battle.
  rows_ = std::make_unique<BattleRows>(assets(), *enemyTable_, myUtil_, settings_);

  progress_->applyDefaults(platform_.clock.wallMs());
  handles_.push_back(stage().onEnterFrame([this] { play_.playTick(); }));
  // Each part is dereferenced here, so the context can be built only after the last of them,
  // rows_, exists.
  context_ =
      std::make_unique<GameContext>(GameContext{platform_, *nav_, *sound_, *ads_, *overlays_, *progress_, visibleArea_,
                                                settings_, play_, *enemyTable_, myUtil_, *server_, *rows_});
  // switchTo() dereferences this pointer for each scene it builds, so it has to be set before
  // toHome() below.
  nav_->context = context_.get();
  // The perspective of clips placed in 3D.
  stage().setPerspective(62.410833, {275, 200});
  // Comes last: the title is built at once from the context, while its start waits for the gate
  // and so runs from a later frame.
  nav_->toHome();
}

Main::~Main() {
  // Detached first, because the lifecycle handlers capture this shell and use ads_, which goes
  // next.
  handles_.clear();
  // The slots report to the shell: they go while it is still whole.
  ads_.reset();
}

// Runs when the gate passes. play_.infoDialogFlg counts scene starts, and 0 means the full-screen
// ad is still due. The title and an area show it at 0; any other scene just raises the count, so
// the ad's turn passes. Example: the title starts at 0, shows the ad and leaves 1, so the area
// entered next shows none.
void Main::startLiveScene(Scene& scene) {
  if (auto* homeScene = dynamic_cast<HomeScene*>(&scene)) {
    homeScene->_start();
    if (progress_->whole(record::pushFlg) == 0) {
      // The first launch registers for notifications instead of showing the full-screen ad.
      if (onIOS()) {
        pushIOS = std::make_unique<PushIOS>(settings_.push_app_id, settings_.push_client_id, settings_.push_domain, *so,
                                            platform_.notifications, platform_.http, platform_.clock,
                                            platform_.device.descriptor);
        pushIOS->_regist();
      }
      // Set on every platform, not just iOS, so this branch runs once per record. The flush keeps
      // it from running again should the app be killed soon after.
      progress_->set(record::pushFlg, 1);
      progress_->flush();
      ++play_.infoDialogFlg;
    } else {
      if (play_.infoDialogFlg == 0) overlays_->ad_zengamen->_start();
      ++play_.infoDialogFlg;
    }
    // Repeats at each title start while the record's install entry reads 0. The connection is kept
    // in a member because dropping it would detach its handler.
    if (progress_->whole(record::install) == 0)
      installRequest_ =
          MyDB::_install(platform_.http, myUtil_, settings_.domain, settings_.appName, *so, onIOS() ? 1 : 2);
  } else if (auto* gameScene = dynamic_cast<GameScene*>(&scene)) {
    gameScene->_start();
    if (play_.infoDialogFlg == 0) overlays_->ad_zengamen->_start();
    ++play_.infoDialogFlg;
  } else {
    // The Japan map and every other scene alike.
    ++play_.infoDialogFlg;
    // The count goes up before the start here, and after it in the two branches above.
    scene._start();
  }
}

// --- lifecycle ---

void Main::onDeactivate() {
  // Already in the background: the frame rate kept is the one to come back
  // to, and the battle's step sound is held already.
  if (play_.chudanFlg == 1) return;
  play_.chudanFlg = 1;
  if (sound_->mainChannel) sound_->mainChannel->stop();
  if (auto* battle = nav_->live<BattleScene>()) battle->OnOffSE(0);
  if (sound_->seChannel) {
    sound_->seChannel->stop();
    sound_->sePlayFlg = 0;
  }
  ads_->ad_chudan_all();
  sound_->soundSet(1);
  // The seconds counted so far go into the record now, so that the flush at the end saves them
  // too.
  addPlayTime();
  progress_->set(record::lastAppData, std::floor(platform_.clock.wallMs() / 1000));
  // Must be read before the rate drops to 0. The start gate takes its threshold from the same
  // field, so a scene still waiting to start keeps a sensible one.
  nav_->fps = stage().frameRate();
  stage().setFrameRate(0);
  // Comes last so that the play time and the time stamp are both written; a suspended app may be
  // ended without another call.
  progress_->flush();
}

// Undoes onDeactivate() and does nothing unless that ran first. Frame rate and sound come back in
// either case; the length of the absence then decides between a fresh start at the title and
// carrying on.
void Main::onActivate() {
  if (play_.chudanFlg == 0) return;
  play_.chudanFlg = 0;
  stage().setFrameRate(nav_->fps);
  if (onIOS()) platform_.lifecycle.ambientAudio();
  sound_->soundSet();
  sound_->setMainSound(Music::resume);
  if (auto* battle = nav_->live<BattleScene>()) battle->OnOffSE(1);
  double nowSeconds = std::floor(platform_.clock.wallMs() / 1000);
  double last = progress_->number(record::lastAppData);
  Zengamen* zengamen = overlays_->ad_zengamen;
  Appjisha* appJisha = overlays_->ad_appJisha;
  // Leaving at second 1000 and returning at 1900 gives 900 and goes to the title; returning at
  // 1899 carries on. A stamp of 0 would look like decades away, so it is ruled out. A clock set
  // back gives a negative difference, which counts as a short absence.
  if (last != 0 && nowSeconds - last >= 900) {
    // Makes the full-screen ad due again, so the title's start shows it.
    play_.infoDialogFlg = 0;
    if (zengamen && zengamen->adZengamen->StartFlg == 1) {
      zengamen->adZengamen->_stop();
      // Moved off the stage rather than destroyed: startLiveScene() starts the same clip again
      // later.
      zengamen->x = platform::kOffStage;
    }
    if (appJisha && appJisha->adZengamen->StartFlg == 1) {
      appJisha->adZengamen->_stop();
      appJisha->x = platform::kOffStage;
      // The page is gone: a later area scene must not idle for it.
      play_.osusumeFlg = 0;
    }
    nav_->toHome();
    return;
  }
  bool overlayOpen =
      (zengamen && zengamen->adZengamen->StartFlg == 1) || (appJisha && appJisha->adZengamen->StartFlg == 1);
  // The slots stay paused while either page is running.
  if (!overlayOpen) ads_->ad_active_all();
}

// Moves the counted seconds into the record and zeroes the counter, so that going to the
// background and then exiting counts no second twice. With 3600 stored and 45 counted, the record
// gets 3645. Saving to disk is left to the caller's flush.
void Main::addPlayTime() {
  // In double: a huge stored time plus the seconds since never overflows.
  progress_->set(record::play_jikan, double(progress_->whole(record::play_jikan)) + play_.timerCnt);
  play_.timerCnt = 0;
}

void Main::onExiting() {
  // The time has to be added and flushed before exit(), as nothing after that call can be relied
  // on to run.
  addPlayTime();
  progress_->flush();
  platform_.lifecycle.exit(0);
}

// --- driver ---

std::optional<platform::FieldValue> Main::field(std::string_view name) const {
  using V = platform::FieldValue;
  // Built once and shared: each getter is handed the shell to read instead of capturing one.
  // Numbers and flags are widened to double, and mainChannelVolume is -1 without a channel, to
  // tell that from a volume of 0.
  static const platform::FieldTable<Main> table{{
      {"domain", [](const Main& m) { return V{m.settings_.domain}; }},
      {"appID", [](const Main& m) { return V{double(m.settings_.appID)}; }},
      {"vNo", [](const Main& m) { return V{m.settings_.vNo}; }},
      {"fps", [](const Main& m) { return V{double(m.nav_->fps)}; }},
      {"fpsCnt", [](const Main& m) { return V{double(m.nav_->fpsCnt)}; }},
      {"displayWidth", [](const Main& m) { return V{double(m.visibleArea_.width)}; }},
      {"displaynHeight", [](const Main& m) { return V{double(m.visibleArea_.height)}; }},
      {"tw_ins", [](const Main& m) { return V{double(m.server_->tw_ins)}; }},
      {"chudanFlg", [](const Main& m) { return V{double(m.play_.chudanFlg)}; }},
      {"infoDialogFlg", [](const Main& m) { return V{double(m.play_.infoDialogFlg)}; }},
      {"osusumeFlg", [](const Main& m) { return V{double(m.play_.osusumeFlg)}; }},
      {"eatPopFlg", [](const Main& m) { return V{double(m.play_.eatPopFlg)}; }},
      {"firstplayPopFlg", [](const Main& m) { return V{double(m.play_.firstplayPopFlg)}; }},
      {"frmCnt", [](const Main& m) { return V{double(m.play_.frmCnt)}; }},
      {"timerCnt", [](const Main& m) { return V{double(m.play_.timerCnt)}; }},
      {"clearArea", [](const Main& m) { return V{double(m.play_.clearArea)}; }},
      {"ending_flg", [](const Main& m) { return V{double(m.play_.ending_flg)}; }},
      {"soundNg", [](const Main& m) { return V{double(m.sound_->soundNg)}; }},
      {"mainSoundFlg", [](const Main& m) { return V{double(m.sound_->mainSoundFlg)}; }},
      {"stageSoundFlg", [](const Main& m) { return V{double(m.sound_->stageSoundFlg)}; }},
      {"sePlayFlg", [](const Main& m) { return V{double(m.sound_->sePlayFlg)}; }},
      {"mainTransform", [](const Main& m) { return V{double(m.sound_->mainTransform)}; }},
      {"clickSoundTransform", [](const Main& m) { return V{double(m.sound_->clickSoundTransform)}; }},
      {"frameRate", [](const Main& m) { return V{double(m.platform_.stage.frameRate())}; }},
      {"mainChannelVolume",
       [](const Main& m) { return V{double(m.sound_->mainChannel ? m.sound_->mainChannel->volume() : -1.0)}; }},
  }};
  return table.find(*this, name);
}

// Null means an unknown name or a part that does not exist at the moment. The pointers are
// borrowed, and the live scene's is stale after the next switch, so ask again rather than keep it.
const platform::Queryable* Main::member(std::string_view name) const {
  if (name == "liveScene") return nav_->liveScene();
  if (name == "ad_fotter") return ads_->ad_fotter.get();
  if (name == "ad_icon1") return ads_->ad_icon1.get();
  if (name == "ad_icon2") return ads_->ad_icon2.get();
  if (name == "ad_icon3") return ads_->ad_icon3.get();
  if (name == "ad_icon4") return ads_->ad_icon4.get();
  if (name == "ad_zengamen") return overlays_->ad_zengamen;
  if (name == "ad_appJisha") return overlays_->ad_appJisha;
  return nullptr;
}

}  // namespace murko
