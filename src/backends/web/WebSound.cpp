/*
 * Plays each sound through a channel that sits in one of two lists. A channel whose sound is not
 * yet synthesised, or that has no audio device, waits in timed_ and is ended by the clock; one
 * being mixed sits in voiced_ under its voice id and is ended by the mixer's report. play() picks
 * the list, renderOne() moves waiting channels into the mix, and pump() empties both lists and
 * fires onComplete. Without a device the game still gets its completions, because timed_ needs no
 * mixer.
 */
#include "backends/web/WebSound.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/audio/SoundRecipe.hpp"

namespace web {

class WebSound::Channel : public platform::SoundChannel {
 public:
  Channel(WebSound& owner, std::string name, double startMs, int loops, double volume, double now)
      : owner_(owner), name(std::move(name)), startMs(startMs), loops(loops), volume_(volume), startedAt(now) {}
  // Fires no onComplete: pump() sees playing_ false and drops the channel from its list silently.
  void stop() override {
    if (!playing_) return;
    playing_ = false;
    if (voice && owner_.mixer_) owner_.mixer_->stop(voice);
  }
  void setVolume(double v) override {
    volume_ = v;
    if (voice && owner_.mixer_) owner_.mixer_->setGain(voice, v);
  }
  double volume() const override { return volume_; }
  bool playing() const override { return playing_; }
  void ended() { playing_ = false; }

  WebSound& owner_;
  std::string name;
  double startMs;
  int loops;
  // Kept here as well as in the mixer, so a volume set while the channel waits is the one voice()
  // starts it with.
  double volume_;
  double startedAt;
  // 0 until the mixer has started it; renderOne() reads 0 as still waiting.
  int voice = 0;
  bool playing_ = true;
};

namespace {

void mixInto(void* user, Uint8* stream, int bytes) {
  auto* mixer = static_cast<desktop::Mixer*>(user);
  mixer->mix(reinterpret_cast<float*>(stream), bytes / int(2 * sizeof(float)));
}

// Where a sound started elapsedMs ago now is: the offset into the play under
// way, and the plays left with it (0: it has ended).
void resumeAt(double startMs, int loops, double elapsedMs, double playMs, double* offset, int* left) {
  // A sound without a length counts as ended, which also keeps the division below from a zero.
  if (playMs <= 0) {
    *offset = 0;
    *left = 0;
    return;
  }
  double at = startMs + elapsedMs;
  // With plays of 1000 ms, startMs 500, 3 loops and 2000 ms elapsed, at is 2500: 2 plays are done,
  // 1 is left, and the offset is 500. From 3000 on, none is left.
  int done = int(std::floor(at / playMs));
  *left = std::max(0, loops - done);
  *offset = *left ? at - done * playMs : 0;
}

}  // namespace

WebSound::WebSound(platform::AssetLibrary& assets, const platform::Clock& clock) : assets_(assets), clock_(clock) {}

void WebSound::openDevice() {
  if (opened_) return;
  // Set before anything can fail, so a failed opening is not tried again though WebApp calls this
  // every frame.
  opened_ = true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    std::fprintf(stderr, "murko: no sound: %s\n", SDL_GetError());
    return;
  }
  SDL_AudioSpec want{}, got{};
  want.freq = 48000;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 2048;
  want.callback = nullptr;
  // The mixer is made for the rate the browser gives: opened first, paused.
  want.callback = mixInto;
  auto mixer = std::make_unique<desktop::Mixer>(48000);
  want.userdata = mixer.get();
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
  if (!device_) {
    std::fprintf(stderr, "murko: no sound: %s\n", SDL_GetError());
    return;
  }
  if (got.freq != 48000) {
    // Closed before the mixer is replaced, as the callback holds a bare pointer to the old one.
    SDL_CloseAudioDevice(device_);
    mixer = std::make_unique<desktop::Mixer>(got.freq);
    want = got;
    want.callback = mixInto;
    want.userdata = mixer.get();
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
    if (!device_) return;
  }
  mixer_ = std::move(mixer);
  SDL_PauseAudioDevice(device_, 0);
  // What began before the device was there is made now, and joins where it is by then.
  for (auto& c : timed_)
    if (std::find(wanted_.begin(), wanted_.end(), c->name) == wanted_.end()) wanted_.push_back(c->name);
}

WebSound::~WebSound() {
  // The callback must stop before mixer_ is destroyed with the members.
  if (device_) SDL_CloseAudioDevice(device_);
}

bool WebSound::exists(const std::string& name) const { return assets_.hasSound(name); }

double WebSound::lengthMs(const std::string& name) const {
  if (auto it = lengths_.find(name); it != lengths_.end()) return it->second;
  double ms = 0;
  if (auto recipe = platform::SoundRecipe::load(assets_.soundPath(name))) ms = recipe->lengthMs();
  // A recipe that fails to load is remembered as 0, so its channel ends at the next pump().
  return lengths_[name] = ms;
}

platform::ChannelPtr WebSound::play(const std::string& name, double startMs, int loops, double volume) {
  if (!exists(name)) return nullptr;
  double now = clock_.sinceStartMs();
  auto channel = std::make_shared<Channel>(*this, name, std::max(0.0, startMs), std::max(1, loops), volume, now);
  auto it = rendered_.find(name);
  if (mixer_ && it != rendered_.end()) {
    voice(channel, it->second, now);
  } else {
    timed_.push_back(channel);
    // Before the device opens nothing is queued; openDevice() queues the names still waiting in
    // timed_.
    if (mixer_ && std::find(wanted_.begin(), wanted_.end(), name) == wanted_.end()) wanted_.push_back(name);
  }
  return channel;
}

void WebSound::voice(const std::shared_ptr<Channel>& channel, const desktop::Mixer::Samples& samples, double now) {
  double offset = 0;
  int left = 0;
  resumeAt(channel->startMs, channel->loops, now - channel->startedAt, lengthMs(channel->name), &offset, &left);
  if (!left) return;  // ended while it was being made; the clock ends it
  SDL_LockAudioDevice(device_);
  channel->voice = mixer_->start(samples, offset, left, channel->volume_);
  SDL_UnlockAudioDevice(device_);
  voiced_[channel->voice] = channel;
}

bool WebSound::renderOne() {
  while (!wanted_.empty()) {
    std::string name = wanted_.front();
    wanted_.pop_front();
    if (rendered_.count(name)) continue;
    auto recipe = platform::SoundRecipe::load(assets_.soundPath(name));
    if (!recipe) continue;
    // wanted_ is filled only once mixer_ exists, so it needs no test here. Samples are made at the
    // mixer's own rate.
    auto samples = std::make_shared<const std::vector<float>>(recipe->render(mixer_->sampleRate()));
    rendered_[name] = samples;
    // The channels that waited for it join the mix where they are by now.
    double now = clock_.sinceStartMs();
    for (auto it = timed_.begin(); it != timed_.end();) {
      if ((*it)->name == name && (*it)->playing()) {
        voice(*it, samples, now);
        if ((*it)->voice) {
          it = timed_.erase(it);
          continue;
        }
      }
      ++it;
    }
    return true;
  }
  return false;
}

void WebSound::pump() {
  double now = clock_.sinceStartMs();
  std::vector<std::shared_ptr<Channel>> done;
  for (auto it = timed_.begin(); it != timed_.end();) {
    auto& c = *it;
    if (!c->playing()) {
      it = timed_.erase(it);
      continue;
    }
    // 3 loops of 1000 ms begun at 500 end 2500 ms after play().
    double total = lengthMs(c->name) * c->loops - c->startMs;
    if (now - c->startedAt >= total) {
      done.push_back(c);
      it = timed_.erase(it);
    } else {
      ++it;
    }
  }
  if (mixer_) {
    SDL_LockAudioDevice(device_);
    auto finished = mixer_->takeFinished();
    SDL_UnlockAudioDevice(device_);
    for (int id : finished) {
      auto it = voiced_.find(id);
      if (it == voiced_.end()) continue;
      done.push_back(it->second);
      voiced_.erase(it);
    }
    for (auto it = voiced_.begin(); it != voiced_.end();)
      it = it->second->playing() ? std::next(it) : voiced_.erase(it);
  }
  // Handlers run only after both lists are walked, since one may call play() and change them. The
  // test skips a channel stopped meanwhile, even by an earlier handler.
  for (auto& c : done) {
    if (!c->playing()) continue;
    c->ended();
    c->onComplete.emit();
  }
}

}  // namespace web
