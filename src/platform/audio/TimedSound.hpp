#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/AssetLibrary.hpp"
#include "platform/Services.hpp"
#include "platform/audio/SoundService.hpp"

namespace platform {

// A sound service that plays nothing aloud but keeps time: each sound lasts
// its recipe's length on the given clock and reports completion then. The
// headless game uses it, and so does the desktop game without an audio device.
class TimedSound : public SoundService {
 public:
  TimedSound(AssetLibrary& assets, const Clock& clock);

  struct Started {
    std::string name;
    double startMs;
    int loops;
    double volume;
  };

  ChannelPtr play(const std::string& name, double startMs, int loops, double volume) override;
  bool exists(const std::string& name) const override;
  double lengthMs(const std::string& name) const override;
  void pump() override;

  // Sounds started since the last call, in order.
  std::vector<Started> takeStarted();
  // Channels still playing.
  int playingCount() const;

 private:
  class Channel;
  AssetLibrary& assets_;
  const Clock& clock_;
  mutable std::map<std::string, double> lengths_;
  std::vector<std::shared_ptr<Channel>> playing_;
  std::vector<Started> started_;
};

}  // namespace platform
