/*
 * Plays sounds in time only: no samples are rendered, and a playing sound is just a channel with
 * an end time on the clock. play() works out that time from the recipe's length, and pump()
 * compares it with the clock and emits onComplete, so nothing completes between pumps. Successful
 * plays are also logged until takeStarted() hands the log over.
 */
#include "platform/audio/TimedSound.hpp"

#include <algorithm>

#include "platform/audio/SoundRecipe.hpp"

namespace platform {

class TimedSound::Channel : public SoundChannel {
 public:
  explicit Channel(double endsAt, double volume) : endsAt_(endsAt), volume_(volume) {}
  void stop() override { playing_ = false; }
  void setVolume(double v) override { volume_ = v; }
  double volume() const override { return volume_; }
  bool playing() const override { return playing_; }
  double endsAt() const { return endsAt_; }
  void finish() { playing_ = false; }

 private:
  double endsAt_;
  double volume_;
  bool playing_ = true;
};

TimedSound::TimedSound(AssetLibrary& assets, const Clock& clock) : assets_(assets), clock_(clock) {}

bool TimedSound::exists(const std::string& name) const { return assets_.hasSound(name); }

double TimedSound::lengthMs(const std::string& name) const {
  if (auto it = lengths_.find(name); it != lengths_.end()) return it->second;
  double length = 0;
  if (assets_.hasSound(name)) {
    if (auto recipe = SoundRecipe::load(assets_.soundPath(name))) length = recipe->lengthMs();
  }
  // Failures are cached as 0 too, so a recipe is read at most once per name.
  return lengths_[name] = length;
}

ChannelPtr TimedSound::play(const std::string& name, double startMs, int loops, double volume) {
  if (!exists(name)) return nullptr;
  // With length 1000, startMs 400 and loops 3, total is 600 + 2000 = 2600 ms.
  double length = lengthMs(name);
  // The first play starts at the offset, each further play from the beginning.
  double total = std::max(0.0, length - startMs) + length * std::max(0, loops - 1);
  auto channel = std::make_shared<Channel>(clock_.sinceStartMs() + total, volume);
  playing_.push_back(channel);
  started_.push_back({name, startMs, loops, volume});
  return channel;
}

void TimedSound::pump() {
  double now = clock_.sinceStartMs();
  std::erase_if(playing_, [](auto& c) { return !c->playing(); });
  // Completion handlers may start sounds: work on the ones due now.
  std::vector<std::shared_ptr<Channel>> due;
  for (auto& c : playing_)
    if (c->endsAt() <= now) due.push_back(c);
  std::sort(due.begin(), due.end(), [](auto& a, auto& b) { return a->endsAt() < b->endsAt(); });
  for (auto& c : due) {
    // An earlier handler in this pass may have stopped this channel, and a stopped channel must
    // not complete.
    if (!c->playing()) continue;
    // Cleared before emitting, so handlers see the channel as ended and a nested pump() cannot
    // complete it twice.
    c->finish();
    c->onComplete.emit();
  }
  std::erase_if(playing_, [](auto& c) { return !c->playing(); });
}

std::vector<TimedSound::Started> TimedSound::takeStarted() {
  auto out = std::move(started_);
  started_.clear();
  return out;
}

int TimedSound::playingCount() const {
  // Stopped channels stay in the list until the next pump(), so its size would overcount.
  return static_cast<int>(std::count_if(playing_.begin(), playing_.end(), [](auto& c) { return c->playing(); }));
}

}  // namespace platform
