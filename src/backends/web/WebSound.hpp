#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "backends/desktop/Mixer.hpp"
#include "platform/AssetLibrary.hpp"
#include "platform/Services.hpp"
#include "platform/audio/SoundService.hpp"

namespace web {

// Library sounds through SDL's audio on Web Audio, mixed by the desktop's
// Mixer. A page has no threads: each sound is synthesised from its recipe on
// the game's thread, one between two frames, the one asked for first. Until
// a sound is heard its channel keeps time on the game's clock; once its
// samples are there it joins the mix where the clock says it is by now. The
// browser starts the audio only after the first tap or key: before that
// every channel still keeps time, silently.
class WebSound : public platform::SoundService {
 public:
  WebSound(platform::AssetLibrary& assets, const platform::Clock& clock);
  ~WebSound() override;
  WebSound(const WebSound&) = delete;
  WebSound& operator=(const WebSound&) = delete;

  platform::ChannelPtr play(const std::string& name, double startMs, int loops, double volume) override;
  bool exists(const std::string& name) const override;
  double lengthMs(const std::string& name) const override;
  void pump() override;
  // Opens the browser's audio (Web Audio's context and its node), once; the
  // channels played before it keep time and join the mix where they are then.
  void openDevice();
  // Between frames: synthesises the next sound wanted, if any. True when it did.
  bool renderOne();

 private:
  class Channel;
  void voice(const std::shared_ptr<Channel>& channel, const desktop::Mixer::Samples& samples, double now);

  platform::AssetLibrary& assets_;
  const platform::Clock& clock_;
  bool opened_ = false;
  std::uint32_t device_ = 0;
  std::unique_ptr<desktop::Mixer> mixer_;
  std::deque<std::string> wanted_;
  std::map<std::string, desktop::Mixer::Samples> rendered_;
  mutable std::map<std::string, double> lengths_;
  std::vector<std::shared_ptr<Channel>> timed_;
  std::map<int, std::shared_ptr<Channel>> voiced_;
};

}  // namespace web
