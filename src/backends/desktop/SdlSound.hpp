#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "backends/desktop/Mixer.hpp"
#include "platform/AssetLibrary.hpp"
#include "platform/Services.hpp"
#include "platform/audio/SoundService.hpp"

namespace desktop {

// Library sounds played aloud through an SDL audio device. The device's
// callback runs our Mixer, which can give a first play from an offset
// followed by whole plays, and gains above 1. Completions are noted on the
// audio thread and delivered on the game thread by pump().
//
// The game never waits on sound. The device is opened on a helper thread
// (finding that there is none can take longer than making the window), and
// each sound is synthesised from its recipe once, on a helper thread too,
// which renders the whole library from the moment the device plays, a sound
// the game asks for first. Until a sound is heard, its channel keeps time on
// the game's clock, as TimedSound does; once its samples and the device are
// there it joins the mix where the clock says it is by now. Without a device
// (or with only SDL's silent drivers) every channel keeps time that way,
// nothing is rendered, and that is said once on stderr.
class SdlSound : public platform::SoundService {
 public:
  SdlSound(platform::AssetLibrary& assets, const platform::Clock& clock);
  ~SdlSound() override;
  SdlSound(const SdlSound&) = delete;
  SdlSound& operator=(const SdlSound&) = delete;

  // Starts opening the audio device on a helper thread; called once.
  void openDevice();
  // Waits until the device plays or is known to be missing; true when it plays.
  bool waitForDevice();

  platform::ChannelPtr play(const std::string& name, double startMs, int loops, double volume) override;
  bool exists(const std::string& name) const override;
  double lengthMs(const std::string& name) const override;
  void pump() override;

  // Where a sound that started `elapsedMs` ago from `startMs` into its first
  // of `loops` plays, each `playMs` long, is now: the offset into the play
  // under way and the plays left, that one included (0: it has ended).
  struct Resume {
    double startMs;
    int loops;
  };
  static Resume resumeAt(double startMs, int loops, double elapsedMs, double playMs);

 private:
  class Channel;
  enum class Device { Closed, Opening, Playing, Missing };
  // The samples of a sound when they are rendered, else null.
  Mixer::Samples rendered(const std::string& name);
  void want(const std::string& name);
  void voice(const std::shared_ptr<Channel>& channel, Mixer::Samples samples, double now);
  void renderAhead(std::vector<std::pair<std::string, std::string>> sounds);
  void open();

  platform::AssetLibrary& assets_;
  const platform::Clock& clock_;
  Mixer mixer_;
  // Shared with the rendering thread.
  std::mutex renderedMutex_;
  std::condition_variable wanted_;
  std::deque<std::pair<std::string, std::string>> asked_;  // name, path: rendered first
  std::map<std::string, Mixer::Samples> rendered_;
  bool stopping_ = false;
  std::thread ahead_;
  std::atomic<Device> device_{Device::Closed};
  std::thread opener_;
  std::uint32_t deviceId_ = 0;  // SDL_AudioDeviceID
  bool audioStarted_ = false;   // SDL's audio subsystem, which the destructor stops
  std::string missing_;         // why there is no device, said once by pump()
  bool told_ = false;
  mutable std::map<std::string, double> lengths_;
  std::vector<std::shared_ptr<Channel>> timed_;     // not heard yet: ended by the clock
  std::map<int, std::shared_ptr<Channel>> voiced_;  // in the mix, by voice id
};

}  // namespace desktop
