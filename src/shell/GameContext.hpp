#pragma once
#include <string>

#include "common/AdSlots.hpp"
#include "common/GameSettings.hpp"
#include "common/MyUtil.hpp"
#include "common/PlayState.hpp"
#include "common/Progress.hpp"
#include "common/SoundDirector.hpp"
#include "common/VisibleArea.hpp"
#include "overlays/Overlays.hpp"
#include "platform/Platform.hpp"
#include "services/MakerServer.hpp"
#include "shell/Navigator.hpp"
#include "tables/EnemyTable.hpp"

namespace murko {

class BattleRows;

// What a scene may use of the game, as references to the parts the shell
// builds and owns for the whole run: the moves between scenes, the sounds,
// the ad slots and the overlays, the record's rules, the display's shape, the
// settings, the run's own state, the tables and the maker's pages.
struct GameContext {
  platform::Platform& platform;
  Navigator& nav;
  SoundDirector& sound;
  AdSlots& ads;
  Overlays& overlays;
  Progress& progress;
  const VisibleArea& visibleArea;
  const GameSettings& settings;
  PlayState& play;
  const EnemyTable& enemyTable;
  MyUtil& myUtil;
  MakerServer& server;
  BattleRows& rows;

  platform::Stage& stage() const { return platform.stage; }
  platform::AssetLibrary& assets() const { return platform.assets; }
  // Where the player has keys to press (the help sheets say which).
  bool hasKeyboard() const { return platform.device.keyboard; }
  // Milliseconds since the runtime started.
  double getTimer() const { return platform.clock.sinceStartMs(); }
  // Milliseconds since 1 January 1970.
  double now() const { return platform.clock.wallMs(); }

  // The cleared areas (19 once everything is) into play.clearArea, and returned.
  int checkSO_CA() {
    play.clearArea = progress.clearedArea();
    return play.clearArea;
  }
  // Whether the game has been completed, into play.ending_flg.
  void checkENDING_SO() { play.ending_flg = progress.whole(record::ALL_COMPLETE) == 1 ? 1 : 0; }
};

}  // namespace murko
