#include "shell/Main.hpp"

#include <cmath>
#include <cstdio>

#include "common/PushIOS.hpp"
#include "overlays/Appjisha.hpp"
#include "overlays/OpenerNotice.hpp"
#include "overlays/Zengamen.hpp"
#include "scenes/battle/BattleScene.hpp"
#include "scenes/battle/ZombieParts.hpp"
#include "scenes/area/GameScene.hpp"
#include "scenes/maps/Japan.hpp"
#include "scenes/maps/World.hpp"
#include "scenes/shop/ItemScene.hpp"
#include "scenes/side/DataScene.hpp"
#include "scenes/side/HomeScene.hpp"
#include "scenes/side/StoryScene.hpp"
#include "services/MyDB.hpp"
#include "services/ShareLinks.hpp"
#include "shell/KeyMap.hpp"

namespace murko {

namespace {

// Music of each code: symbol, start offset in ms. Codes 2 and 3 pick by track.
const char* const kBattleMusic[] = {"", "BattleSound1", "BattleSound2", "BattleSound3"};
const double kBattleOffset[] = {0, 30, 50, 30};
const double kTownOffset[] = {0, 40, 30, 30, 60, 30, 30, 30, 30, 70};

}  // namespace

Main::Main(platform::Platform& platform)
    : platform::Clip("Main"), myUtil(platform.random, platform.urls), platform_(platform) {
  // 1. The record first, then the empty lists.
  record_ = platform_.openStore ? platform_.openStore(appName) : nullptr;
  if (!record_) record_ = std::make_unique<platform::MemoryStore>();
  so = record_.get();
  zombiePictures.resize(41);
  zombiePartsArray.resize(41);
  domain = platform_.settings.server;
  push_domain = platform_.settings.pushServer;

  // 2-6.
  fps = stage().frameRate();
  platform_.lifecycle.keepAwake(true);
  handles_.push_back(platform_.lifecycle.onActivate.connect([this] { onActivate(); }));
  handles_.push_back(platform_.lifecycle.onDeactivate.connect([this] { onDeactivate(); }));
  handles_.push_back(platform_.lifecycle.onExiting.connect([this] { onExiting(); }));
  handles_.push_back(stage().onKeyDown([this](const std::string& key) { KeyMap::press(*this, key); }));

  // 7-8.
  workOutDisplaySize();
  if (platform_.urls.canOpen("twitter://post?message=dummy")) tw_ins = 1;

  // 9. The full-screen ad starts loading now, to be ready by the first scene start.
  auto zengamen = std::make_unique<Zengamen>(*this, stage(), domain, appID, vNo);
  ad_zengamen = zengamen.get();
  addChild(std::move(zengamen));
  // 10-11. Without a server the slots get no address and load nothing.
  auto adAddress = [this](const std::string& path, const std::string& query) {
    return domain.empty() ? std::string{} : domain + path + "?app_id=" + std::to_string(appID) + query;
  };
  ad_fotter = std::make_unique<Ad>(*this, stage(), adAddress("/ad/murko/murko_fotter.php", "&v_no=" + vNo), 10);
  ad_fotter->_setDisplayFotter(40);
  std::unique_ptr<Ad>* icons[] = {&ad_icon1, &ad_icon2, &ad_icon3, &ad_icon4};
  for (int n = 1; n <= 4; ++n) {
    std::string query = "&icon_no=" + std::to_string(n) + "&v_no=" + vNo;
    *icons[n - 1] = std::make_unique<Ad>(*this, stage(), adAddress("/ad/murko/murko_icon.php", query), n);
  }

  // 12-13.
  soundNg = so->whole("soundNg") == 1 ? 1 : 0;
  soundSet();
  if (onIOS()) platform_.lifecycle.ambientAudio();

  // 14.
  auto appJisha = std::make_unique<Appjisha>(*this, stage(), domain, appID, vNo);
  ad_appJisha = appJisha.get();
  addChild(std::move(appJisha));
  myUtil.onCannotOpen = [this] {
    if (!openerNotice) openerNotice = &add(std::make_unique<OpenerNotice>(stage()));
    openerNotice->show();
  };

  // 15. The zombie pictures are made once and shared by every battle.
  for (int n = 1; n <= MaxZombieShurui; ++n) zombiePictures[n] = assets().picture("Z" + std::to_string(n));

  // 16-19.
  applyDefaults();
  handles_.push_back(stage().onEnterFrame([this] { playTick(); }));
  enemyTable = std::make_unique<EnemyTable>();
  // 20. The perspective of clips placed in 3D.
  stage().setPerspective(62.410833, {275, 200});
  toHome();
}

Main::~Main() {
  gate_.disconnect();
  handles_.clear();
  // The slots report to the shell: they go while it is still whole.
  ad_fotter.reset();
  ad_icon1.reset();
  ad_icon2.reset();
  ad_icon3.reset();
  ad_icon4.reset();
}

void Main::applyDefaults() {
  auto absent = [this](const std::string& key) { return !so->has(key); };
  // A value no reader can use (from a damaged or edited record) is stored
  // as every reader takes it: NaN as 0, the infinite and the huge held in range.
  for (const auto& [key, value] : so->entries())
    if (!(value == so->number(key))) so->set(key, so->number(key));
  if (absent("stock")) so->set("stock", 0);
  if (so->whole("Next_Area_Jpn") < 2) {
    so->set("Next_Area_Jpn", 2);
    so->set("standBy1", 1);
  }
  if (absent("Next_Area_Wrd")) so->set("Next_Area_Wrd", 0);
  if (absent("news_playFlg")) so->set("news_playFlg", 0);
  if (absent("LAST_RUSH_TIME")) so->set("LAST_RUSH_TIME", std::floor(now()));
  if (so->whole("Cleared_Area") < 1) so->set("Cleared_Area", 1);
  for (int n = 1; n <= 19; ++n)
    if (absent("Area_Norma" + std::to_string(n))) so->set("Area_Norma" + std::to_string(n), 0);
  for (const char* key : {"play_jikan", "totalZombie", "maxZombie"})
    if (so->number(key) == 0) so->set(key, 0);
  if (so->number("restart_pos") == 0) so->set("restart_pos", 1);
  if (absent("jpn_all_clear")) so->set("jpn_all_clear", 0);
  for (int n = 1; n <= 18; ++n)
    if (absent("Area_Comp" + std::to_string(n))) so->set("Area_Comp" + std::to_string(n), 0);
  for (int n = 1; n <= 18; ++n)
    if (absent("standBy" + std::to_string(n))) so->set("standBy" + std::to_string(n), 0);
  if (absent("rushCounter")) so->set("rushCounter", 0);
  if (so->whole("standBy1") == 0) so->set("standBy1", 1);
  so->flush();
}

void Main::workOutDisplaySize() {
  const auto& d = platform_.device;
  if (d.screenWidth <= 0 || d.screenHeight <= 0) return;
  double r = double(d.screenHeight) / double(d.screenWidth);
  double s = double(stageHeight) / double(stageWidth);
  if (r != s) {
    if (r < s) displayWidth = static_cast<int>(double(d.screenWidth) / double(d.screenHeight) * 960);
    else displaynHeight = static_cast<int>(r * 640);
  }
  if (d.os.find("Windows") != std::string::npos) {
    displayWidth = 640;
    displaynHeight = 960;
  }
}

// --- switching ---

Scene* Main::liveScene() const {
  for (Scene* s : {static_cast<Scene*>(japan), static_cast<Scene*>(gameScene), static_cast<Scene*>(world),
                   static_cast<Scene*>(homeScene), static_cast<Scene*>(battleScene),
                   static_cast<Scene*>(storyScene), static_cast<Scene*>(dataScene), static_cast<Scene*>(itemScene)})
    if (s) return s;
  return nullptr;
}

template <typename S, typename... Args>
S* Main::buildScene(S*& ref, Args... args) {
  fps = stage().frameRate();
  sceneDel();
  auto scene = std::make_unique<S>(*this, args...);
  ref = scene.get();
  addChild(std::move(scene));
  armGate();
  return ref;
}

void Main::toHome() { buildScene(homeScene); }
void Main::toJapan(int callObjNo, int backNewsFlg) { buildScene(japan, callObjNo, backNewsFlg); }
void Main::toWorld(int callObjNo, int backNewsFlg) { buildScene(world, callObjNo, backNewsFlg); }
void Main::toGame(int selectCountry, int backNewsFlg) { buildScene(gameScene, selectCountry, backNewsFlg); }
void Main::toBattle(int callObjNo) {
  // An area without an army has no battle: the scene that asked stays.
  if (!enemyTable->hasArmy(callObjNo)) return;
  buildScene(battleScene, callObjNo);
}
void Main::toShop(int backNo, int countryNo) { buildScene(itemScene, backNo, countryNo); }
void Main::toData(int returnObjNo, int selectCountry) { buildScene(dataScene, returnObjNo, selectCountry); }
void Main::toStory(int storyNo, int callObjNo, int position) { buildScene(storyScene, storyNo, callObjNo, position); }

void Main::toStart() {
  if (so->whole("Next_Area_Jpn") == 2) {
    if (so->number("stock") < 1) {
      so->set("stock", 0);
      so->flush();
    }
    if (so->number("storyView") < 1) {
      toStory(1);
    } else {
      so->flush();
      toJapan();
    }
  } else if (so->whole("standBy10") == 0) {
    toJapan();
  } else {
    toWorld();
  }
}

void Main::sceneDel() {
  auto drop = [this](auto*& ref) {
    if (!ref) return;
    Scene* scene = ref;
    ref = nullptr;
    auto owned = removeChild(*scene);
    scene->_remove();
    // Freed once the current frame or event is over: the caller may be one of its handlers.
    stage().discard(std::move(owned));
  };
  drop(japan);
  drop(gameScene);
  drop(world);
  drop(homeScene);
  drop(battleScene);
  drop(storyScene);
  drop(dataScene);
  stopSE();
  drop(itemScene);
}

void Main::armGate() {
  fpsCheckTime = getTimer();
  fpsCnt = 0;
  if (!gate_.connected()) gate_ = stage().onEnterFrame([this] { fpsCheck(); });
}

void Main::fpsCheck() {
  ++fpsCnt;
  if (fpsCnt >= fps / 2 * 0.8) {
    if (getTimer() - fpsCheckTime <= 500) {
      gate_.disconnect();
      startLiveScene();
    } else {
      fpsCnt = 0;
      fpsCheckTime = getTimer();
    }
  }
}

void Main::startLiveScene() {
  if (homeScene) {
    homeScene->_start();
    if (so->whole("pushFlg") == 0) {
      // The first launch registers for notifications instead of showing the full-screen ad.
      if (onIOS()) {
        pushIOS = std::make_unique<PushIOS>(push_app_id, push_client_id, push_domain, *so, platform_.notifications,
                                            platform_.http, platform_.clock, platform_.device.descriptor);
        pushIOS->_regist();
      }
      so->set("pushFlg", 1);
      so->flush();
      ++infoDialogFlg;
    } else {
      if (infoDialogFlg == 0) ad_zengamen->_start();
      ++infoDialogFlg;
    }
    if (so->whole("install") == 0)
      installRequest_ = MyDB::_install(platform_.http, myUtil, domain, appName, *so, onIOS() ? 1 : 2);
  } else if (gameScene) {
    gameScene->_start();
    if (infoDialogFlg == 0) ad_zengamen->_start();
    ++infoDialogFlg;
  } else if (japan) {
    ++infoDialogFlg;
    japan->_start();
  } else if (Scene* scene = liveScene()) {
    ++infoDialogFlg;
    scene->_start();
  }
}

int Main::checkSO_CA() {
  int value;
  if (so->whole("Next_Area_Jpn") < 10) value = so->whole("Next_Area_Jpn") - 1;
  else if (so->whole("Next_Area_Wrd") > 11) value = 18;
  else value = so->whole("Next_Area_Wrd") - 1 + 9;
  if (so->whole("ALL_COMPLETE") == 1) value = 19;
  clearArea = value;
  return value;
}

void Main::checkENDING_SO() { ending_flg = so->whole("ALL_COMPLETE") == 1 ? 1 : 0; }

void Main::activateBitmapLine(int callobjNo) {
  // Each battle gets four new rows; the rows of an earlier battle are dropped.
  auto kinds = enemyTable->getMapHito(callobjNo);
  for (int r = 1; r <= Lane; ++r) {
    auto row = std::make_unique<ZombieParts>(assets());
    row->so = so;
    row->main = this;
    row->visible = false;
    for (int k = 1; k <= LaneWidth && kinds; ++k) {
      int pos = myUtil.xGetRandom(0, 9);
      int kind = pos < static_cast<int>(kinds->size()) ? (*kinds)[pos] : 0;
      if (kind >= 1 && kind <= MaxZombieShurui) row->slot(k)->show(zombiePictures[kind]);
    }
    zombiePartsArray[r] = std::move(row);
  }
}

// --- lifecycle ---

void Main::onDeactivate() {
  // Already in the background: the frame rate kept is the one to come back
  // to, and the battle's step sound is held already.
  if (chudanFlg == 1) return;
  chudanFlg = 1;
  if (mainChannel) mainChannel->stop();
  if (battleScene) battleScene->OnOffSE(0);
  if (seChannel) {
    seChannel->stop();
    sePlayFlg = 0;
  }
  ad_chudan_all();
  soundSet(1);
  addPlayTime();
  so->set("lastAppData", std::floor(now() / 1000));
  fps = stage().frameRate();
  stage().setFrameRate(0);
  so->flush();
}

void Main::onActivate() {
  if (chudanFlg == 0) return;
  chudanFlg = 0;
  stage().setFrameRate(fps);
  if (onIOS()) platform_.lifecycle.ambientAudio();
  soundSet();
  setMainSound(99);
  if (battleScene) battleScene->OnOffSE(1);
  double nowSeconds = std::floor(now() / 1000);
  double last = so->number("lastAppData");
  if (last != 0 && nowSeconds - last >= 900) {
    infoDialogFlg = 0;
    if (ad_zengamen && ad_zengamen->adZengamen->StartFlg == 1) {
      ad_zengamen->adZengamen->_stop();
      ad_zengamen->x = platform::kOffStage;
    }
    if (ad_appJisha && ad_appJisha->adZengamen->StartFlg == 1) {
      ad_appJisha->adZengamen->_stop();
      ad_appJisha->x = platform::kOffStage;
      // The page is gone: a later area scene must not idle for it.
      osusumeFlg = 0;
    }
    toHome();
    return;
  }
  bool overlayOpen = (ad_zengamen && ad_zengamen->adZengamen->StartFlg == 1) ||
                     (ad_appJisha && ad_appJisha->adZengamen->StartFlg == 1);
  if (!overlayOpen) ad_active_all();
}

void Main::addPlayTime() {
  // In double: a huge stored time plus the seconds since never overflows.
  so->set("play_jikan", double(so->whole("play_jikan")) + timerCnt);
  timerCnt = 0;
}

void Main::onExiting() {
  addPlayTime();
  so->flush();
  platform_.lifecycle.exit(0);
}

void Main::playTick() {
  ++frmCnt;
  if (frmCnt > 24) {
    frmCnt = 0;
    ++timerCnt;
  }
}

// --- ads ---

void Main::fanOut(int AdNo, bool show) {
  if (AdNo == 10) return;
  std::string frame = "waku" + std::to_string(AdNo);
  auto apply = [&](platform::Clip* target) {
    try {
      if (!target) return;
      if (auto* w = target->getChildByName(frame)) w->visible = show;
    } catch (...) {
      // One target's failure never stops the others.
    }
  };
  auto viewer = [](Scene* s) { return s ? s->newsViewer() : nullptr; };
  apply(homeScene);
  apply(gameScene);
  apply(viewer(gameScene));
  apply(world);
  apply(viewer(world));
  apply(japan);
  apply(viewer(japan));
  apply(battleScene);
  apply(storyScene);
  apply(dataScene);
  apply(itemScene);
}

void Main::callBackAdOK(int AdNo) { fanOut(AdNo, true); }
void Main::callBackAdNG(int AdNo) { fanOut(AdNo, false); }
Ad* Main::adSlot(int AdNo) const {
  switch (AdNo) {
    case 1: return ad_icon1.get();
    case 2: return ad_icon2.get();
    case 3: return ad_icon3.get();
    case 4: return ad_icon4.get();
    case 10: return ad_fotter.get();
    default: return nullptr;
  }
}

void Main::placeIcon(int adNo, const platform::Clip& guide) {
  Ad* slot = adNo >= 1 && adNo <= 4 ? adSlot(adNo) : nullptr;
  if (!slot) return;
  platform::Rect r = guide.bounds(nullptr);
  slot->_set(int(r.x), int(r.y), int(r.width), int(r.height), 40);
  slot->_start();
}

void Main::placeIcons(Scene& scene, std::initializer_list<int> adNos) {
  for (int n : adNos) {
    std::string guideName = "icon" + std::to_string(n);
    platform::Clip* guide = scene.maybe(guideName);
    if (!guide)
      if (platform::Clip* viewer = scene.newsViewer()) guide = viewer->find(guideName);
    if (guide) placeIcon(n, *guide);
  }
  if (ad_fotter) ad_fotter->_start();
}

void Main::startAds(std::initializer_list<int> adNos) {
  for (int n : adNos)
    if (Ad* slot = adSlot(n)) slot->_start();
}

void Main::stopAds(std::initializer_list<int> adNos) {
  for (int n : adNos)
    if (Ad* slot = adSlot(n)) slot->_stop();
}

void Main::retireOverlay(platform::Clip& overlay) {
  if (auto* p = overlay.parent()) retired_.push_back(p->removeChild(overlay));
}

void Main::ad_chudan_all() {
  for (Ad* slot : {ad_fotter.get(), ad_icon1.get(), ad_icon2.get(), ad_icon3.get(), ad_icon4.get()})
    if (slot) slot->_chudan();
}

void Main::ad_active_all() {
  for (Ad* slot : {ad_fotter.get(), ad_icon1.get(), ad_icon2.get(), ad_icon3.get(), ad_icon4.get()})
    if (slot) slot->_onActive();
}
void Main::call_zengamen_ok() { ad_chudan_all(); }
void Main::call_zengamen_ng() { ad_active_all(); }
void Main::call_zengamen_stop(int) { ad_active_all(); }
void Main::openOwnApps() {
  osusumeFlg = 1;
  call_appJisha_start();
  if (ad_appJisha) ad_appJisha->_start();
}

void Main::call_appJisha_start() {
  ad_chudan_all();
  osusumeFlg = 1;
}
void Main::call_appJisha_stop(int) {
  ad_active_all();
  osusumeFlg = 0;
}

// --- the maker's server ---

void Main::_review() {
  std::string url = ShareLinks::review(domain, appID);
  if (!url.empty()) myUtil.webOpen(url);
}

void Main::_tw(const std::string& in_msg) {
  std::string url = ShareLinks::twitter(domain, appID, tw_ins, in_msg);
  if (!url.empty()) myUtil.webOpen(url);
}

void Main::_line(const std::string& in_msg) {
  std::string url = ShareLinks::line(domain, appID, in_msg);
  if (!url.empty()) myUtil.webOpen(url);
}

// --- sound ---

platform::ChannelPtr Main::playSound(const std::string& name, double startMs, int loops, double volume) {
  return platform_.sound.play(name, startMs, loops, volume);
}

void Main::setMainSound(int code, int track) {
  if (code == mainSoundFlg) return;
  if (code != 99) mainSoundFlg = code;
  stageSoundFlg = track;
  if (mainChannel) {
    mainChannel->stop();
    mainChannel.reset();
  }
  if (battleScene && battleScene->selectMusic != 0) stageSoundFlg = battleScene->selectMusic;
  if (gameScene && gameScene->selectMusic != 0) stageSoundFlg = gameScene->selectMusic;
  if (mainSoundFlg < 1 || mainSoundFlg > 98) return;
  std::string name;
  double offset = 0, volume = mainTransform;
  int loops = 30000;
  switch (mainSoundFlg) {
    case 1: name = "MapSound"; break;
    case 2:
      if (stageSoundFlg >= 1 && stageSoundFlg <= 3) name = kBattleMusic[stageSoundFlg], offset = kBattleOffset[stageSoundFlg];
      break;
    case 3:
      if (stageSoundFlg >= 1 && stageSoundFlg <= 9) {
        name = "TownSound" + std::to_string(stageSoundFlg);
        offset = kTownOffset[stageSoundFlg];
        if (stageSoundFlg == 7) volume = soundTransform100;
      }
      break;
    case 4: name = "RushSound", offset = 50; break;
    case 5: name = "ShopSound", offset = 50; break;
    case 6: name = "NewsBGSound", offset = 50; break;
    case 97: name = "E4Sound", offset = 50, loops = 1000; break;
    default: break;  // 98 is silence; other codes start nothing
  }
  if (!name.empty()) mainChannel = playSound(name, offset, loops, volume);
}

void Main::stopSE() {
  seComplete_.disconnect();
  if (seChannel) {
    seChannel->stop();
    seChannel.reset();
  }
  sePlayFlg = 0;
}

void Main::playSE(const std::string& name, double startMs, double volume) {
  if (seChannel) stopSE();
  startSE(name, startMs, volume);
}

void Main::startSE(const std::string& name, double startMs, double volume) {
  seChannel = playSound(name, startMs, 1, volume);
  // A sound that could not start must not leave the viewer waiting for its end.
  if (!seChannel) {
    sePlayFlg = 0;
    return;
  }
  seComplete_ = seChannel->onComplete.connect([this] { onSoundComplete(); });
  sePlayFlg = 1;
}

void Main::playTextSE() { playSE("TextWriteSound", 600, soundTransform150); }
void Main::_noticeSE() { playSE("NoticeSound", 0, soundTransform100); }
void Main::deadEnemy() { playSE("DeadSound", 0, soundTransform150); }
void Main::newsSokuhou() { playSE("NewsSound", 0, soundTransform70); }
void Main::loseSE() { playSE("GameOverSound", 0, soundTransform150); }
void Main::winSE() { playSE("ShouriSound", 0, soundTransform150); }

void Main::sunaArashiSE(int playFlg) {
  if (playFlg == 1) {
    if (sePlayFlg == 1 && seChannel) stopSE();
    startSE("NoiseSound", 1000, soundTransform150);
  } else {
    stopSE();
  }
}

void Main::onSoundComplete() {
  seComplete_.disconnect();
  sePlayFlg = 0;
}

void Main::clickSE() { playSound("ClickSound", 0, 1, clickSoundTransform); }
void Main::buySE() { playSound("BuySound", 0, 1, clickSoundTransform); }
void Main::untouchSE() { playSound("UntouchSound", 0, 1, clickSoundTransform); }

void Main::soundSet(int chudan) {
  bool on = soundNg == 0 && chudan == 0;
  soundTransform200 = on ? 2 : 0;
  soundTransform150 = on ? 1.5 : 0;
  soundTransform100 = on ? 1 : 0;
  soundTransform70 = on ? 0.7 : 0;
  soundTransform50 = on ? 0.5 : 0;
  soundTransform30 = on ? 0.3 : 0;
  clickSoundTransform = on ? 1 : 0;
  mainTransform = on ? 0.5 : 0;
  hoshokuSoundTransform = on ? 0.5 : 0;
  so->set("soundNg", soundNg);
  so->flush();
  if (mainChannel) mainChannel->setVolume(mainTransform);
}

void Main::flipSound(platform::Clip* button) {
  soundNg = soundNg == 0 ? 1 : 0;
  if (button) button->gotoAndStop(soundNg == 0 ? 1 : 2);
  soundSet();
}

// --- driver ---

std::optional<platform::FieldValue> Main::field(std::string_view name) const {
  static const platform::FieldTable<Main> table{{
      {"domain", &Main::domain},
      {"appID", &Main::appID},
      {"vNo", &Main::vNo},
      {"fps", &Main::fps},
      {"fpsCnt", &Main::fpsCnt},
      {"displayWidth", &Main::displayWidth},
      {"displaynHeight", &Main::displaynHeight},
      {"tw_ins", &Main::tw_ins},
      {"chudanFlg", &Main::chudanFlg},
      {"infoDialogFlg", &Main::infoDialogFlg},
      {"osusumeFlg", &Main::osusumeFlg},
      {"eatPopFlg", &Main::eatPopFlg},
      {"firstplayPopFlg", &Main::firstplayPopFlg},
      {"frmCnt", &Main::frmCnt},
      {"timerCnt", &Main::timerCnt},
      {"clearArea", &Main::clearArea},
      {"ending_flg", &Main::ending_flg},
      {"soundNg", &Main::soundNg},
      {"mainSoundFlg", &Main::mainSoundFlg},
      {"stageSoundFlg", &Main::stageSoundFlg},
      {"sePlayFlg", &Main::sePlayFlg},
      {"mainTransform", &Main::mainTransform},
      {"clickSoundTransform", &Main::clickSoundTransform},
      {"frameRate", [](const Main& m) { return platform::FieldValue{m.platform_.stage.frameRate()}; }},
      {"mainChannelVolume",
       [](const Main& m) { return platform::FieldValue{m.mainChannel ? m.mainChannel->volume() : -1.0}; }},
  }};
  return table.find(*this, name);
}

const platform::Queryable* Main::member(std::string_view name) const {
  if (name == "liveScene") return liveScene();
  if (name == "ad_fotter") return ad_fotter.get();
  if (name == "ad_icon1") return ad_icon1.get();
  if (name == "ad_icon2") return ad_icon2.get();
  if (name == "ad_icon3") return ad_icon3.get();
  if (name == "ad_icon4") return ad_icon4.get();
  if (name == "ad_zengamen") return ad_zengamen;
  if (name == "ad_appJisha") return ad_appJisha;
  return nullptr;
}

}  // namespace murko
