#include "shell/Main.hpp"

#include <cmath>
#include <cstdio>

#include "scenes/battle/BattleScene.hpp"
#include "scenes/area/GameScene.hpp"
#include "scenes/maps/Japan.hpp"
#include "scenes/maps/World.hpp"
#include "scenes/shop/ItemScene.hpp"
#include "scenes/side/DataScene.hpp"
#include "scenes/side/HomeScene.hpp"
#include "scenes/side/StoryScene.hpp"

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

  // 7-8.
  workOutDisplaySize();
  if (platform_.urls.canOpen("twitter://post?message=dummy")) tw_ins = 1;

  // 12-13.
  soundNg = so->whole("soundNg") == 1 ? 1 : 0;
  soundSet();
  if (platform_.device.manufacturer.find("iOS") != std::string::npos) platform_.lifecycle.ambientAudio();

  // 15. The zombie pictures are made once and shared by every battle.
  for (int n = 1; n <= MaxZombieShurui; ++n) zombiePictures[n] = assets().picture("Z" + std::to_string(n));

  // 16-19.
  applyDefaults();
  handles_.push_back(stage().onEnterFrame([this] { playTick(); }));
  enterFrameOrderNote();
  enemyTable = std::make_unique<EnemyTable>();
  // 20. The perspective of clips placed in 3D.
  stage().setPerspective(62.410833, {275, 200});
  toHome();
}

Main::~Main() {
  gate_.disconnect();
  handles_.clear();
}

void Main::enterFrameOrderNote() {}

void Main::applyDefaults() {
  auto absent = [this](const std::string& key) { return !so->has(key); };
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
  for (Scene* s : std::initializer_list<Scene*>{reinterpret_cast<Scene*>(0)}) (void)s;
  if (homeScene) return reinterpret_cast<Scene*>(homeScene);
  return nullptr;
}

}  // namespace murko
