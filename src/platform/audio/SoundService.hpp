#pragma once
#include <memory>
#include <string>

#include "platform/Signal.hpp"

namespace platform {

// A sound that is playing. Completion is reported on the game thread once the
// last of its plays has ended; a stopped channel never completes.
class SoundChannel {
 public:
  virtual ~SoundChannel() = default;
  virtual void stop() = 0;
  virtual void setVolume(double volume) = 0;
  virtual double volume() const = 0;
  virtual bool playing() const = 0;
  Signal<> onComplete;
};

using ChannelPtr = std::shared_ptr<SoundChannel>;

// Plays library sounds by symbol name.
class SoundService {
 public:
  virtual ~SoundService() = default;
  // Starts `name` at `startMs` into the sound, `loops` times in a row, with a
  // gain (1 the sound's own level, above 1 louder). Null when there is no such sound.
  virtual ChannelPtr play(const std::string& name, double startMs, int loops, double volume) = 0;
  virtual bool exists(const std::string& name) const = 0;
  // The length of one play in milliseconds, 0 for an unknown sound.
  virtual double lengthMs(const std::string& name) const = 0;
  // Delivers completions that are due. The backend calls it once a pass of its loop.
  virtual void pump() = 0;
};

}  // namespace platform
