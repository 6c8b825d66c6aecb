#pragma once
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "backends/desktop/Mixer.hpp"
#include "platform/AssetLibrary.hpp"
#include "platform/Services.hpp"
#include "platform/SoundService.hpp"

namespace desktop {

// Library sounds played aloud through SDL_mixer. Every sound is synthesised
// from its recipe once and kept: a helper thread renders the library in the
// background from the start, so that a first play seldom waits; a sound asked
// for before the thread reached it is rendered there and then. SDL_mixer opens the
// device and runs our Mixer as its music hook: its own channels replay a chunk
// whole, which cannot give a first play from an offset followed by whole
// plays, nor gains above 1. Completions are noted on the audio thread and
// delivered on the game thread by pump().
class SdlSound : public platform::SoundService {
 public:
  // The desktop's sound service: SdlSound on an audio device, or, when none can
  // be opened (or only SDL's silent drivers are there), a TimedSound that keeps
  // time without sound; that case is said once on stderr.
  static std::unique_ptr<platform::SoundService> open(platform::AssetLibrary& assets, const platform::Clock& clock);
  // Starts SDL's audio on a helper thread, while the window and its renderer
  // are made: finding that there is no audio device can take longer than
  // both. open() waits for it.
  static void startAudio();
  ~SdlSound() override;

  platform::ChannelPtr play(const std::string& name, double startMs, int loops, double volume) override;
  bool exists(const std::string& name) const override;
  double lengthMs(const std::string& name) const override;
  void pump() override;

 private:
  class Channel;
  SdlSound(platform::AssetLibrary& assets, int sampleRate);
  Mixer::Samples samples(const std::string& name);

  void renderAhead(std::vector<std::pair<std::string, std::string>> sounds);

  platform::AssetLibrary& assets_;
  Mixer mixer_;
  std::mutex renderedMutex_;  // shared with the helper thread
  std::map<std::string, Mixer::Samples> rendered_;
  std::atomic<bool> stopping_{false};
  std::thread ahead_;
  mutable std::map<std::string, double> lengths_;
  std::map<int, std::shared_ptr<Channel>> playing_;
};

}  // namespace desktop
