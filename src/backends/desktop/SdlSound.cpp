#include "backends/desktop/SdlSound.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>

#include "platform/SoundRecipe.hpp"
#include "platform/TimedSound.hpp"

namespace desktop {

namespace {

constexpr int kSampleRate = 44100;

// SDL_InitSubSystem(SDL_INIT_AUDIO) begun early, with its error text.
std::future<std::string>& audioStart() {
  static std::future<std::string> started;
  return started;
}

void mixHook(void* mixer, Uint8* stream, int bytes) {
  static_cast<Mixer*>(mixer)->mix(reinterpret_cast<float*>(stream), bytes / int(2 * sizeof(float)));
}

}  // namespace

class SdlSound::Channel : public platform::SoundChannel {
 public:
  Channel(Mixer& mixer, int id, double volume) : mixer_(mixer), id_(id), volume_(volume) {}
  void stop() override {
    if (!playing_) return;
    playing_ = false;
    mixer_.stop(id_);
  }
  void setVolume(double volume) override {
    volume_ = volume;
    if (playing_) mixer_.setGain(id_, volume);
  }
  double volume() const override { return volume_; }
  bool playing() const override { return playing_; }
  void finish() { playing_ = false; }

 private:
  Mixer& mixer_;
  int id_;
  double volume_;
  bool playing_ = true;
};

void SdlSound::startAudio() {
  auto& started = audioStart();
  if (started.valid()) return;
  started = std::async(std::launch::async, [] {
    std::string error = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 ? std::string() : std::string(SDL_GetError());
    SDL_TLSCleanup();  // SDL's error text of this thread, which SDL did not start
    return error;
  });
}

std::unique_ptr<platform::SoundService> SdlSound::open(platform::AssetLibrary& assets, const platform::Clock& clock) {
  auto fallBack = [&](const std::string& why) -> std::unique_ptr<platform::SoundService> {
    std::fprintf(stderr, "murko: no sound (%s); the game runs silent\n", why.c_str());
    return std::make_unique<platform::TimedSound>(assets, clock);
  };
  auto& started = audioStart();
  if (!started.valid()) startAudio();
  if (std::string error = started.get(); !error.empty()) return fallBack(error);
  const char* driver = SDL_GetCurrentAudioDriver();
  // The dummy and disk drivers play nothing; time is better kept without them.
  // The disk driver asked for by name is used: it records the mix to a file.
  const char* asked = std::getenv("SDL_AUDIODRIVER");
  bool diskAsked = driver && asked && !std::strcmp(asked, "disk") && !std::strcmp(driver, "disk");
  if (!driver || !std::strcmp(driver, "dummy") || (!diskAsked && !std::strcmp(driver, "disk"))) {
    std::string why = std::string("only the ") + (driver ? driver : "unknown") + " audio driver";
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return fallBack(why);
  }
  // No changes allowed: SDL converts to the device, the mixer always sees
  // 32-bit float stereo at our rate.
  if (Mix_OpenAudioDevice(kSampleRate, AUDIO_F32SYS, 2, 1024, nullptr, 0) != 0) {
    std::string why = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return fallBack(why);
  }
  std::unique_ptr<SdlSound> sound(new SdlSound(assets, kSampleRate));
  Mix_HookMusic(mixHook, &sound->mixer_);
  return sound;
}

SdlSound::SdlSound(platform::AssetLibrary& assets, int sampleRate) : assets_(assets), mixer_(sampleRate) {
  // The paths are read here, on the game thread; the helper only reads files.
  std::vector<std::pair<std::string, std::string>> sounds;
  for (auto& name : assets_.soundNames()) sounds.emplace_back(name, assets_.soundPath(name));
  ahead_ = std::thread([this, sounds = std::move(sounds)]() mutable { renderAhead(std::move(sounds)); });
}

void SdlSound::renderAhead(std::vector<std::pair<std::string, std::string>> sounds) {
  for (auto& [name, path] : sounds) {
    if (stopping_) return;
    {
      std::lock_guard<std::mutex> lock(renderedMutex_);
      if (rendered_.count(name)) continue;
    }
    auto recipe = platform::SoundRecipe::load(path);
    if (!recipe) continue;  // the game thread reports it when the sound is asked for
    auto pcm = std::make_shared<const std::vector<float>>(recipe->render(mixer_.sampleRate()));
    std::lock_guard<std::mutex> lock(renderedMutex_);
    rendered_.emplace(name, std::move(pcm));
  }
}

SdlSound::~SdlSound() {
  stopping_ = true;
  if (ahead_.joinable()) ahead_.join();
  Mix_HookMusic(nullptr, nullptr);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlSound::exists(const std::string& name) const { return assets_.hasSound(name); }

double SdlSound::lengthMs(const std::string& name) const {
  if (auto it = lengths_.find(name); it != lengths_.end()) return it->second;
  double length = 0;
  if (assets_.hasSound(name))
    if (auto recipe = platform::SoundRecipe::load(assets_.soundPath(name))) length = recipe->lengthMs();
  return lengths_[name] = length;
}

Mixer::Samples SdlSound::samples(const std::string& name) {
  {
    std::lock_guard<std::mutex> lock(renderedMutex_);
    if (auto it = rendered_.find(name); it != rendered_.end()) return it->second;
  }
  std::string error;
  auto recipe = platform::SoundRecipe::load(assets_.soundPath(name), &error);
  Mixer::Samples pcm = std::make_shared<const std::vector<float>>();
  if (recipe) {
    lengths_[name] = recipe->lengthMs();
    pcm = std::make_shared<const std::vector<float>>(recipe->render(mixer_.sampleRate()));
  } else {
    std::fprintf(stderr, "murko: sound %s cannot be made: %s\n", name.c_str(), error.c_str());
  }
  std::lock_guard<std::mutex> lock(renderedMutex_);
  // The helper may have finished it meanwhile: keep one copy.
  return rendered_.emplace(name, std::move(pcm)).first->second;
}

platform::ChannelPtr SdlSound::play(const std::string& name, double startMs, int loops, double volume) {
  if (!exists(name)) return nullptr;
  int id = mixer_.start(samples(name), startMs, loops, volume);
  auto channel = std::make_shared<Channel>(mixer_, id, volume);
  playing_[id] = channel;
  return channel;
}

void SdlSound::pump() {
  std::erase_if(playing_, [](auto& entry) { return !entry.second->playing(); });
  // Completion handlers may start or stop sounds: take the finished ones first.
  std::vector<std::shared_ptr<Channel>> done;
  for (int id : mixer_.takeFinished()) {
    auto it = playing_.find(id);
    if (it == playing_.end()) continue;
    done.push_back(it->second);
    playing_.erase(it);
  }
  for (auto& channel : done) {
    if (!channel->playing()) continue;
    channel->finish();
    channel->onComplete.emit();
  }
}

}  // namespace desktop
