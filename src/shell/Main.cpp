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
  // The record first: the sound switch and the defaults below read it.
  record_ = platform_.openStore ? platform_.openStore(appName) : nullptr;
  if (!record_) record_ = std::make_unique<platform::MemoryStore>();
  so = record_.get();
  progress_ = std::make_unique<Progress>(*so);
  zombiePictures.resize(41);
  zombiePartsArray.resize(41);
  domain = platform_.settings.server;
  push_domain = platform_.settings.pushServer;

  fps = stage().frameRate();
  platform_.lifecycle.keepAwake(true);
  handles_.push_back(platform_.lifecycle.onActivate.connect([this] { onActivate(); }));
  handles_.push_back(platform_.lifecycle.onDeactivate.connect([this] { onDeactivate(); }));
  handles_.push_back(platform_.lifecycle.onExiting.connect([this] { onExiting(); }));
  handles_.push_back(stage().onKeyDown([this](const std::string& key) { KeyMap::press(*this, key); }));

  workOutDisplaySize();
  if (platform_.urls.canOpen("twitter://post?message=dummy")) tw_ins = 1;

  // The full-screen ad starts loading now, to be ready by the first scene start.
  auto zengamen = std::make_unique<Zengamen>(*this, stage(), domain, appID, vNo);
  ad_zengamen = zengamen.get();
  addChild(std::move(zengamen));
  // Without a server the slots get no address and load nothing.
  auto adAddress = [this](const std::string& path, const std::string& query) {
    return domain.empty() ? std::string{} : domain + path + "?app_id=" + std::to_string(appID) + query;
  };
  ad_fotter = std::make_unique<Ad>(*this, stage(), adAddress("/ad/murko/murko_fotter.php", "&v_no=" + vNo), kFooter);
  ad_fotter->_setDisplayFotter(40);
  std::unique_ptr<Ad>* icons[] = {&ad_icon1, &ad_icon2, &ad_icon3, &ad_icon4};
  for (int n = 1; n <= 4; ++n) {
    std::string query = "&icon_no=" + std::to_string(n) + "&v_no=" + vNo;
    *icons[n - 1] = std::make_unique<Ad>(*this, stage(), adAddress("/ad/murko/murko_icon.php", query), n);
  }

  soundNg = progress_->whole(record::soundNg) == 1 ? 1 : 0;
  soundSet();
  if (onIOS()) platform_.lifecycle.ambientAudio();

  auto appJisha = std::make_unique<Appjisha>(*this, stage(), domain, appID, vNo);
  ad_appJisha = appJisha.get();
  addChild(std::move(appJisha));
  myUtil.onCannotOpen = [this] {
    if (!openerNotice) openerNotice = &add(std::make_unique<OpenerNotice>(stage()));
    openerNotice->show();
  };

  // The zombie pictures are made once and shared by every battle.
  for (int n = 1; n <= MaxZombieShurui; ++n) zombiePictures[n] = assets().picture("Z" + std::to_string(n));

  applyDefaults();
  handles_.push_back(stage().onEnterFrame([this] { playTick(); }));
  enemyTable = std::make_unique<EnemyTable>();
  // The perspective of clips placed in 3D.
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

void Main::applyDefaults() { progress_->applyDefaults(now()); }

void Main::workOutDisplaySize() {
  visibleArea = VisibleArea::of(platform_.device);
  displayWidth = visibleArea.width;
  displaynHeight = visibleArea.height;
  // Layouts keep their edge-anchored parts at the display's edges.
  assets().setVisibleArea({0, 0, VisibleArea::kStageWidth, VisibleArea::kStageHeight}, visibleArea.rect());
}

// --- switching ---

void Main::toHome() { switchTo<HomeScene>(); }
void Main::toJapan(int callObjNo, int backNewsFlg) { switchTo<Japan>(callObjNo, backNewsFlg); }
void Main::toWorld(int callObjNo, int backNewsFlg) { switchTo<World>(callObjNo, backNewsFlg); }
void Main::toGame(int selectCountry, int backNewsFlg) { switchTo<GameScene>(selectCountry, backNewsFlg); }
void Main::toBattle(int callObjNo) {
  // An area without an army has no battle: the scene that asked stays.
  if (!enemyTable->hasArmy(callObjNo)) return;
  switchTo<BattleScene>(callObjNo);
}
void Main::toShop(int backNo, int countryNo) { switchTo<ItemScene>(backNo, countryNo); }
void Main::toData(int returnObjNo, int selectCountry) { switchTo<DataScene>(returnObjNo, selectCountry); }
void Main::toStory(int storyNo, int callObjNo, int position) { switchTo<StoryScene>(storyNo, callObjNo, position); }

void Main::toStart() {
  if (progress_->whole(record::Next_Area_Jpn) == 2) {
    if (progress_->number(record::stock) < 1) {
      progress_->set(record::stock, 0);
      progress_->flush();
    }
    if (progress_->number(record::storyView) < 1) {
      toStory(1);
    } else {
      progress_->flush();
      toJapan();
    }
  } else if (progress_->whole(record::standBy, 10) == 0) {
    toJapan();
  } else {
    toWorld();
  }
}

void Main::sceneDel() {
  if (Scene* scene = live_) {
    live_ = nullptr;
    auto owned = removeChild(*scene);
    scene->_remove();
    // Freed once the current frame or event is over: the caller may be one of its handlers.
    stage().discard(std::move(owned));
  }
  stopSE();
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
  if (auto* homeScene = live<HomeScene>()) {
    homeScene->_start();
    if (progress_->whole(record::pushFlg) == 0) {
      // The first launch registers for notifications instead of showing the full-screen ad.
      if (onIOS()) {
        pushIOS = std::make_unique<PushIOS>(push_app_id, push_client_id, push_domain, *so, platform_.notifications,
                                            platform_.http, platform_.clock, platform_.device.descriptor);
        pushIOS->_regist();
      }
      progress_->set(record::pushFlg, 1);
      progress_->flush();
      ++infoDialogFlg;
    } else {
      if (infoDialogFlg == 0) ad_zengamen->_start();
      ++infoDialogFlg;
    }
    if (progress_->whole(record::install) == 0)
      installRequest_ = MyDB::_install(platform_.http, myUtil, domain, appName, *so, onIOS() ? 1 : 2);
  } else if (auto* gameScene = live<GameScene>()) {
    gameScene->_start();
    if (infoDialogFlg == 0) ad_zengamen->_start();
    ++infoDialogFlg;
  } else if (auto* japan = live<Japan>()) {
    ++infoDialogFlg;
    japan->_start();
  } else if (Scene* scene = live_) {
    ++infoDialogFlg;
    scene->_start();
  }
}

int Main::checkSO_CA() {
  clearArea = progress_->clearedArea();
  return clearArea;
}

void Main::checkENDING_SO() { ending_flg = progress_->whole(record::ALL_COMPLETE) == 1 ? 1 : 0; }

void Main::activateBitmapLine(int callobjNo) {
  // Each battle gets four new rows; the rows of an earlier battle are dropped.
  auto kinds = enemyTable->getMapHito(callobjNo);
  for (int r = 1; r <= Lane; ++r) {
    auto row = std::make_unique<ZombieParts>(assets());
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
  if (auto* battle = live<BattleScene>()) battle->OnOffSE(0);
  if (seChannel) {
    seChannel->stop();
    sePlayFlg = 0;
  }
  ad_chudan_all();
  soundSet(1);
  addPlayTime();
  progress_->set(record::lastAppData, std::floor(now() / 1000));
  fps = stage().frameRate();
  stage().setFrameRate(0);
  progress_->flush();
}

void Main::onActivate() {
  if (chudanFlg == 0) return;
  chudanFlg = 0;
  stage().setFrameRate(fps);
  if (onIOS()) platform_.lifecycle.ambientAudio();
  soundSet();
  setMainSound(Music::resume);
  if (auto* battle = live<BattleScene>()) battle->OnOffSE(1);
  double nowSeconds = std::floor(now() / 1000);
  double last = progress_->number(record::lastAppData);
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
  progress_->set(record::play_jikan, double(progress_->whole(record::play_jikan)) + timerCnt);
  timerCnt = 0;
}

void Main::onExiting() {
  addPlayTime();
  progress_->flush();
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
  if (AdNo == kFooter) return;
  std::string frame = "waku" + std::to_string(AdNo);
  auto apply = [&](platform::Clip* target) {
    try {
      if (!target) return;
      if (auto* w = target->getChildByName(frame)) w->visible = show;
    } catch (...) {
      // One target's failure never stops the others.
    }
  };
  // The scene's own frame and its news viewer's, which has the same frames.
  apply(live_);
  apply(live_ ? live_->newsViewer() : nullptr);
}

void Main::callBackAdOK(int AdNo) { fanOut(AdNo, true); }
void Main::callBackAdNG(int AdNo) { fanOut(AdNo, false); }
Ad* Main::adSlot(int AdNo) const {
  switch (AdNo) {
    case 1: return ad_icon1.get();
    case 2: return ad_icon2.get();
    case 3: return ad_icon3.get();
    case 4: return ad_icon4.get();
    case kFooter: return ad_fotter.get();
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

void Main::setMainSound(Music music, int track) {
  const int code = static_cast<int>(music);
  if (code == mainSoundFlg) return;
  if (music != Music::resume) mainSoundFlg = code;
  stageSoundFlg = track;
  if (mainChannel) {
    mainChannel->stop();
    mainChannel.reset();
  }
  if (auto* battle = live<BattleScene>(); battle && battle->selectMusic != 0) stageSoundFlg = battle->selectMusic;
  if (auto* game = live<GameScene>(); game && game->selectMusic != 0) stageSoundFlg = game->selectMusic;
  if (mainSoundFlg < 1 || mainSoundFlg > 98) return;
  std::string name;
  double offset = 0, volume = mainTransform;
  int loops = 30000;
  switch (static_cast<Music>(mainSoundFlg)) {
    case Music::map: name = "MapSound"; break;
    case Music::battle:
      if (stageSoundFlg >= 1 && stageSoundFlg <= 3) name = kBattleMusic[stageSoundFlg], offset = kBattleOffset[stageSoundFlg];
      break;
    case Music::town:
      if (stageSoundFlg >= 1 && stageSoundFlg <= 9) {
        name = "TownSound" + std::to_string(stageSoundFlg);
        offset = kTownOffset[stageSoundFlg];
        if (stageSoundFlg == 7) volume = soundTransform100;
      }
      break;
    case Music::rush: name = "RushSound", offset = 50; break;
    case Music::shop: name = "ShopSound", offset = 50; break;
    case Music::news: name = "NewsBGSound", offset = 50; break;
    case Music::opening: name = "E4Sound", offset = 50, loops = 1000; break;
    default: break;  // silence, and any other code, start nothing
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
  progress_->set(record::soundNg, soundNg);
  progress_->flush();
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
