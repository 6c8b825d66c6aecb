#include "backends/desktop/SdlSound.hpp"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/audio/SoundRecipe.hpp"

namespace desktop {

namespace {

constexpr int kSampleRate = 44100;

void mixHook(void* mixer, Uint8* stream, int bytes) {
  static_cast<Mixer*>(mixer)->mix(reinterpret_cast<float*>(stream), bytes / int(2 * sizeof(float)));
}

// ALSA prints its own complaints (eight lines on a machine without a sound
// card) before SDL tells us anything; the game says it once in its own words.
void quietAlsa(const char*, int, const char*, int, const char*, ...) {}

void silenceAlsa() {
  void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_NOLOAD);
  if (!alsa) alsa = dlopen("libasound.so.2", RTLD_NOW);
  if (!alsa) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  auto set = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"));
  if (set) set(quietAlsa);
  // Kept open: SDL opens the same library and the handler must outlive it.
}

}  // namespace

// A channel keeps time on the clock (voice 0) until its sound joins the mix.
class SdlSound::Channel : public platform::SoundChannel {
 public:
  Channel(Mixer& mixer, std::string name, double startMs, int loops, double volume, double startedAt, double endsAt)
      : name(std::move(name)),
        startMs(startMs),
        loops(loops),
        startedAt(startedAt),
        endsAt(endsAt),
        mixer_(mixer),
        volume_(volume) {}
  void stop() override {
    if (!playing_) return;
    playing_ = false;
    if (voice) mixer_.stop(voice);
  }
  void setVolume(double volume) override {
    volume_ = volume;
    if (playing_ && voice) mixer_.setGain(voice, volume);
  }
  double volume() const override { return volume_; }
  bool playing() const override { return playing_; }
  void finish() { playing_ = false; }

  const std::string name;
  const double startMs;
  const int loops;
  const double startedAt, endsAt;  // on the game's clock
  int voice = 0;

 private:
  Mixer& mixer_;
  double volume_;
  bool playing_ = true;
};

SdlSound::Resume SdlSound::resumeAt(double startMs, int loops, double elapsedMs, double playMs) {
  loops = std::max(1, loops);
  if (playMs <= 0) return {0, 0};
  // An offset past the end makes the first play end at once, as in the mixer.
  double at = std::clamp(startMs, 0.0, playMs) + std::max(0.0, elapsedMs);
  if (at < playMs) return {at, loops};
  double further = at - playMs;  // into the whole plays after the first
  auto done = static_cast<long long>(std::floor(further / playMs));
  if (done + 1 >= loops) return {0, 0};
  return {further - double(done) * playMs, int(loops - 1 - done)};
}

SdlSound::SdlSound(platform::AssetLibrary& assets, const platform::Clock& clock)
    : assets_(assets), clock_(clock), mixer_(kSampleRate) {}

SdlSound::~SdlSound() {
  {
    std::lock_guard<std::mutex> lock(renderedMutex_);
    stopping_ = true;
  }
  wanted_.notify_all();
  if (ahead_.joinable()) ahead_.join();
  if (opener_.joinable()) opener_.join();
  if (deviceId_) SDL_CloseAudioDevice(deviceId_);
  if (audioStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlSound::openDevice() {
  if (device_ != Device::Closed) return;
  device_ = Device::Opening;
  opener_ = std::thread([this] {
    open();
    SDL_TLSCleanup();  // SDL's error text of this thread, which SDL did not start
  });
}

// On the opener thread. SDL's audio is stopped by the destructor, on the game
// thread, where SDL was started.
void SdlSound::open() {
  auto missing = [this](std::string why) {
    missing_ = std::move(why);
    device_ = Device::Missing;
  };
  silenceAlsa();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return missing(SDL_GetError());
  audioStarted_ = true;
  const char* driver = SDL_GetCurrentAudioDriver();
  // The dummy and disk drivers play nothing; time is better kept without them.
  // The disk driver asked for by name is used: it records the mix to a file.
  const char* asked = std::getenv("SDL_AUDIODRIVER");
  bool diskAsked = driver && asked && !std::strcmp(asked, "disk") && !std::strcmp(driver, "disk");
  if (!driver || !std::strcmp(driver, "dummy") || (!diskAsked && !std::strcmp(driver, "disk")))
    return missing(std::string("only the ") + (driver ? driver : "unknown") + " audio driver");
  // No changes allowed: SDL converts to the device, the mixer always sees
  // 32-bit float stereo at our rate.
  SDL_AudioSpec want{};
  want.freq = kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = mixHook;
  want.userdata = &mixer_;
  SDL_AudioSpec got{};
  SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
  if (id == 0) return missing(SDL_GetError());
  deviceId_ = id;
  SDL_PauseAudioDevice(id, 0);
  device_ = Device::Playing;
}

bool SdlSound::waitForDevice() {
  if (opener_.joinable()) opener_.join();
  return device_ == Device::Playing;
}

void SdlSound::renderAhead(std::vector<std::pair<std::string, std::string>> sounds) {
  std::size_t next = 0;
  for (;;) {
    std::pair<std::string, std::string> sound;
    {
      std::unique_lock<std::mutex> lock(renderedMutex_);
      wanted_.wait(lock, [&] { return stopping_ || !asked_.empty() || next < sounds.size(); });
      if (stopping_) return;
      if (!asked_.empty()) {
        sound = std::move(asked_.front());
        asked_.pop_front();
      } else {
        sound = sounds[next++];
      }
      if (rendered_.count(sound.first)) continue;
    }
    std::string error;
    auto recipe = platform::SoundRecipe::load(sound.second, &error);
    // A sound that cannot be made is kept empty: it is silent, and not tried again.
    auto pcm = std::make_shared<const std::vector<float>>();
    if (recipe) pcm = std::make_shared<const std::vector<float>>(recipe->render(mixer_.sampleRate()));
    else std::fprintf(stderr, "murko: sound %s cannot be made: %s\n", sound.first.c_str(), error.c_str());
    std::lock_guard<std::mutex> lock(renderedMutex_);
    rendered_.emplace(sound.first, std::move(pcm));
  }
}

bool SdlSound::exists(const std::string& name) const { return assets_.hasSound(name); }

double SdlSound::lengthMs(const std::string& name) const {
  if (auto it = lengths_.find(name); it != lengths_.end()) return it->second;
  double length = 0;
  if (assets_.hasSound(name))
    if (auto recipe = platform::SoundRecipe::load(assets_.soundPath(name))) length = recipe->lengthMs();
  return lengths_[name] = length;
}

Mixer::Samples SdlSound::rendered(const std::string& name) {
  std::lock_guard<std::mutex> lock(renderedMutex_);
  auto it = rendered_.find(name);
  return it == rendered_.end() ? nullptr : it->second;
}

void SdlSound::want(const std::string& name) {
  {
    std::lock_guard<std::mutex> lock(renderedMutex_);
    if (rendered_.count(name)) return;
    if (std::none_of(asked_.begin(), asked_.end(), [&](auto& a) { return a.first == name; }))
      asked_.emplace_back(name, assets_.soundPath(name));
  }
  wanted_.notify_one();
}

void SdlSound::voice(const std::shared_ptr<Channel>& channel, Mixer::Samples samples, double now) {
  // Whole stereo frames: the mixer plays no half of one.
  std::size_t frames = samples->size() / 2;
  double playMs = double(frames) * 1000 / mixer_.sampleRate();
  Resume at = resumeAt(channel->startMs, channel->loops, now - channel->startedAt, playMs);
  if (at.loops <= 0) return;  // its time is up: the clock ends it
  channel->voice = mixer_.start(std::move(samples), at.startMs, at.loops, channel->volume());
  voiced_[channel->voice] = channel;
}

platform::ChannelPtr SdlSound::play(const std::string& name, double startMs, int loops, double volume) {
  if (!exists(name)) return nullptr;
  double now = clock_.sinceStartMs();
  double length = lengthMs(name);
  // The first play starts at the offset, each further play from the beginning.
  double total = std::max(0.0, length - startMs) + length * std::max(0, loops - 1);
  auto channel = std::make_shared<Channel>(mixer_, name, startMs, loops, volume, now, now + total);
  if (device_ == Device::Playing) {
    if (auto samples = rendered(name)) voice(channel, std::move(samples), now);
    else want(name);
  }
  if (!channel->voice) timed_.push_back(channel);
  return channel;
}

void SdlSound::pump() {
  Device device = device_;
  if (device == Device::Missing && !told_) {
    told_ = true;
    std::fprintf(stderr, "murko: no sound (%s); the game runs silent\n", missing_.c_str());
  }
  if (device == Device::Playing && !ahead_.joinable()) {
    // The paths are read here, on the game thread; the helper only reads files.
    std::vector<std::pair<std::string, std::string>> sounds;
    for (auto& name : assets_.soundNames()) sounds.emplace_back(name, assets_.soundPath(name));
    ahead_ = std::thread([this, sounds = std::move(sounds)]() mutable { renderAhead(std::move(sounds)); });
  }
  double now = clock_.sinceStartMs();
  std::erase_if(timed_, [](auto& c) { return !c->playing(); });
  std::erase_if(voiced_, [](auto& entry) { return !entry.second->playing(); });
  if (device == Device::Playing) {
    for (auto& channel : timed_) {
      if (channel->endsAt <= now) continue;
      if (auto samples = rendered(channel->name)) voice(channel, std::move(samples), now);
      else want(channel->name);
    }
    std::erase_if(timed_, [](auto& c) { return c->voice != 0; });
  }
  // Completion handlers may start or stop sounds: take the finished ones first.
  std::vector<std::shared_ptr<Channel>> done;
  for (auto& c : timed_)
    if (c->endsAt <= now) done.push_back(c);
  std::stable_sort(done.begin(), done.end(), [](auto& a, auto& b) { return a->endsAt < b->endsAt; });
  for (int id : mixer_.takeFinished()) {
    auto it = voiced_.find(id);
    if (it == voiced_.end()) continue;
    done.push_back(it->second);
    voiced_.erase(it);
  }
  for (auto& channel : done) {
    if (!channel->playing()) continue;
    channel->finish();
    channel->onComplete.emit();
  }
  std::erase_if(timed_, [](auto& c) { return !c->playing(); });
}

}  // namespace desktop
