#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/display/Clip.hpp"
#include "platform/Platform.hpp"
#include "platform/Queryable.hpp"
#include "shell/GameContext.hpp"

namespace murko {

class BattleRows;
class PushIOS;

// The root of the game, alive for the whole run: it builds and owns every
// part a scene reaches through its GameContext (the record and its rules, the
// sounds, the ad slots and overlays, the tables, the battle's pictures, the
// one live scene), answers the application's lifecycle and counts the play
// time. The scenes, the overlays and the slots are its display children.
class Main : public platform::Clip, public platform::Queryable {
 public:
  // Runs the whole start-up and ends on the title.
  explicit Main(platform::Platform& platform);
  ~Main() override;

  platform::Platform& platform() { return platform_; }
  platform::Stage& stage() { return platform_.stage; }
  platform::AssetLibrary& assets() { return platform_.assets; }

  // The parts, for the driver, the tests, the bot and the bench.
  GameContext& context() { return *context_; }
  Navigator& nav() { return *nav_; }
  SoundDirector& sound() { return *sound_; }
  AdSlots& ads() { return *ads_; }
  Overlays& overlays() { return *overlays_; }
  Progress& progress() { return *progress_; }
  PlayState& play() { return play_; }
  const GameSettings& settings() const { return settings_; }
  const VisibleArea& visibleArea() const { return visibleArea_; }
  const EnemyTable& enemyTable() const { return *enemyTable_; }
  MyUtil& myUtil() { return myUtil_; }
  MakerServer& server() { return *server_; }
  BattleRows& rows() { return *rows_; }

  // The live scene, and the live scene when it is an S (null otherwise).
  Scene* liveScene() const { return nav_->liveScene(); }
  template <typename S>
  S* live() const {
    return nav_->live<S>();
  }

  // The record itself, for the driver and the tests; the game reads and writes it through progress().
  platform::KeyValueStore* so = nullptr;
  std::unique_ptr<PushIOS> pushIOS;

  // --- driver ---
  std::optional<platform::FieldValue> field(std::string_view name) const override;
  const platform::Queryable* member(std::string_view name) const override;

 private:
  void startLiveScene(Scene& scene);
  void onDeactivate();
  void onActivate();
  void onExiting();
  void addPlayTime();
  bool onIOS() const { return platform_.device.manufacturer.find("iOS") != std::string::npos; }

  platform::Platform& platform_;
  GameSettings settings_;
  PlayState play_;
  VisibleArea visibleArea_;
  MyUtil myUtil_;
  std::unique_ptr<platform::KeyValueStore> record_;
  std::unique_ptr<Progress> progress_;
  std::unique_ptr<EnemyTable> enemyTable_;
  std::unique_ptr<SoundDirector> sound_;
  std::unique_ptr<MakerServer> server_;
  std::unique_ptr<AdSlots> ads_;
  std::unique_ptr<Overlays> overlays_;
  std::unique_ptr<BattleRows> rows_;
  std::unique_ptr<Navigator> nav_;
  std::unique_ptr<GameContext> context_;
  platform::Connection installRequest_;
  std::vector<platform::Connection> handles_;
};

}  // namespace murko
