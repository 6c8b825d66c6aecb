#pragma once
#include <functional>
#include <string>

#include "platform/Signal.hpp"
#include "platform/audio/SoundService.hpp"

namespace platform {
class Clip;
}

namespace murko {

class Progress;

// The music codes setMainSound takes; mainSoundFlg keeps the last one asked for.
enum class Music : int {
  map = 1,     // the title and the maps
  battle = 2,  // a battle, by its track
  town = 3,    // an area, by its track
  rush = 4,
  shop = 5,
  news = 6,
  opening = 97,  // the opening's theme, played through once
  silence = 98,
  resume = 99,  // the last code's music again, as the game comes back from the background
};

// Every sound of the game: the one music channel, the one effect channel, the
// clicks that play over both, and the volumes, which the player's sound switch
// (kept in the record) and the background set.
class SoundDirector {
 public:
  SoundDirector(platform::SoundService& sound, Progress& progress);
  SoundDirector(const SoundDirector&) = delete;
  SoundDirector& operator=(const SoundDirector&) = delete;

  int soundNg = 0;
  int mainSoundFlg = 0;
  int stageSoundFlg = 0;
  int sePlayFlg = 0;
  platform::ChannelPtr mainChannel;
  platform::ChannelPtr seChannel;
  double mainTransform = 0.5, clickSoundTransform = 1, hoshokuSoundTransform = 0.5;
  double soundTransform30 = 0.3, soundTransform50 = 0.5, soundTransform70 = 0.7;
  double soundTransform100 = 1, soundTransform150 = 1.5, soundTransform200 = 2;

  // The live scene's own track (its selectMusic), 0 when it has none: it wins
  // over the track a caller names.
  std::function<int()> sceneTrack;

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
  // Cuts off the effect channel; a scene switch does it.
  void stopSE();

 private:
  // The effect channel: playSE cuts off what plays there, startSE only starts.
  void playSE(const std::string& name, double startMs, double volume);
  void startSE(const std::string& name, double startMs, double volume);

  platform::SoundService& sound_;
  Progress& progress_;
  platform::Connection seComplete_;
};

}  // namespace murko
