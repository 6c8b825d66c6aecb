/*
 * Plays the music on one channel and the effects on another, while clicks start outside both and
 * so cut nothing off. setMainSound turns a code and a track into a sound name, an offset, a loop
 * count and a volume, then replaces the music channel. playSE and startSE run the effect channel
 * and keep sePlayFlg at 1 until the effect ends or is stopped. The volumes they pass on are
 * derived by soundSet from soundNg, which it also saves in the record.
 */
#include "common/SoundDirector.hpp"

#include "common/Progress.hpp"
#include "platform/display/Clip.hpp"

namespace murko {

namespace {

// Music of each code: symbol, start offset in ms. Codes 2 and 3 pick by track.
const char* const kBattleMusic[] = {"", "BattleSound1", "BattleSound2", "BattleSound3"};
// Indexed by track number, which starts at 1; slot 0 only fills the place.
const double kBattleOffset[] = {0, 30, 50, 30};
const double kTownOffset[] = {0, 40, 30, 30, 60, 30, 30, 30, 30, 70};

}  // namespace

SoundDirector::SoundDirector(platform::SoundService& sound, Progress& progress) : sound_(sound), progress_(progress) {}

platform::ChannelPtr SoundDirector::playSound(const std::string& name, double startMs, int loops, double volume) {
  return sound_.play(name, startMs, loops, volume);
}

void SoundDirector::setMainSound(Music music, int track) {
  const int code = static_cast<int>(music);
  // The same code again leaves the music running, whatever track is named. This method never
  // stores 99, so a resume gets past this check.
  if (code == mainSoundFlg) return;
  // Resume keeps the stored code: after battle (2), a call with 99 goes on with 2 and picks the
  // battle music again. Its track still comes from the argument or from sceneTrack.
  if (music != Music::resume) mainSoundFlg = code;
  stageSoundFlg = track;
  if (mainChannel) {
    mainChannel->stop();
    mainChannel.reset();
  }
  if (int own = sceneTrack ? sceneTrack() : 0; own != 0) stageSoundFlg = own;
  // The code is still 0 when a resume comes before any music was asked for.
  if (mainSoundFlg < 1 || mainSoundFlg > 98) return;
  std::string name;
  double offset = 0, volume = mainTransform;
  int loops = 30000;
  switch (static_cast<Music>(mainSoundFlg)) {
    case Music::map:
      name = "MapSound";
      break;
    case Music::battle:
      // A track outside 1 to 3 leaves the name empty, so nothing starts and the table is not read
      // past its end.
      if (stageSoundFlg >= 1 && stageSoundFlg <= 3)
        name = kBattleMusic[stageSoundFlg], offset = kBattleOffset[stageSoundFlg];
      break;
    case Music::town:
      if (stageSoundFlg >= 1 && stageSoundFlg <= 9) {
        name = "TownSound" + std::to_string(stageSoundFlg);
        offset = kTownOffset[stageSoundFlg];
        // With the sound on, this track starts at 1 instead of the usual 0.5; with it off, both
        // are 0.
        if (stageSoundFlg == 7) volume = soundTransform100;
      }
      break;
    case Music::rush:
      name = "RushSound", offset = 50;
      break;
    case Music::shop:
      name = "ShopSound", offset = 50;
      break;
    case Music::news:
      name = "NewsBGSound", offset = 50;
      break;
    case Music::opening:
      name = "E4Sound", offset = 50, loops = 1000;
      break;
    default:
      break;  // silence, and any other code, start nothing
  }
  if (!name.empty()) mainChannel = playSound(name, offset, loops, volume);
}

void SoundDirector::stopSE() {
  // The listener goes first, so that onSoundComplete cannot run for a sound being cut off.
  seComplete_.disconnect();
  if (seChannel) {
    seChannel->stop();
    seChannel.reset();
  }
  sePlayFlg = 0;
}

void SoundDirector::playSE(const std::string& name, double startMs, double volume) {
  if (seChannel) stopSE();
  startSE(name, startMs, volume);
}

void SoundDirector::startSE(const std::string& name, double startMs, double volume) {
  seChannel = playSound(name, startMs, 1, volume);
  // A sound that could not start must not leave the viewer waiting for its end.
  if (!seChannel) {
    sePlayFlg = 0;
    return;
  }
  seComplete_ = seChannel->onComplete.connect([this] { onSoundComplete(); });
  sePlayFlg = 1;
}

void SoundDirector::playTextSE() { playSE("TextWriteSound", 600, soundTransform150); }
void SoundDirector::_noticeSE() { playSE("NoticeSound", 0, soundTransform100); }
void SoundDirector::deadEnemy() { playSE("DeadSound", 0, soundTransform150); }
void SoundDirector::newsSokuhou() { playSE("NewsSound", 0, soundTransform70); }
void SoundDirector::loseSE() { playSE("GameOverSound", 0, soundTransform150); }
void SoundDirector::winSE() { playSE("ShouriSound", 0, soundTransform150); }

void SoundDirector::sunaArashiSE(int playFlg) {
  if (playFlg == 1) {
    // An effect that has already ended needs no stop; startSE just replaces its channel.
    if (sePlayFlg == 1 && seChannel) stopSE();
    startSE("NoiseSound", 1000, soundTransform150);
  } else {
    stopSE();
  }
}

// seChannel stays set after the end, so the next playSE still passes through stopSE before it
// starts.
void SoundDirector::onSoundComplete() {
  seComplete_.disconnect();
  sePlayFlg = 0;
}

void SoundDirector::clickSE() { playSound("ClickSound", 0, 1, clickSoundTransform); }
void SoundDirector::buySE() { playSound("BuySound", 0, 1, clickSoundTransform); }
void SoundDirector::untouchSE() { playSound("UntouchSound", 0, 1, clickSoundTransform); }

void SoundDirector::soundSet(int chudan) {
  // chudan is not stored: soundSet(1) brings every volume to 0, and a later soundSet() with
  // soundNg at 0 restores them, mainTransform to 0.5.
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
  progress_.set(record::soundNg, soundNg);
  progress_.flush();
  if (mainChannel) mainChannel->setVolume(mainTransform);
}

void SoundDirector::flipSound(platform::Clip* button) {
  soundNg = soundNg == 0 ? 1 : 0;
  if (button) button->gotoAndStop(soundNg == 0 ? 1 : 2);
  soundSet();
}

}  // namespace murko
