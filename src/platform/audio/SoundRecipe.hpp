#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// A sound the game synthesises from a short recipe of its own (notes,
// waveform, envelope) instead of a recorded file. Recipes are JSON files under
// assets/sounds/, one per library sound, named after the sound's symbol; the
// format is described in assets/sounds/README.md.
//
// A plain value: parsing resolves the note text into timed notes, so render()
// only does arithmetic and gives the same samples every time.
class SoundRecipe {
 public:
  // Reads a recipe; nullopt (and the reason in *error) when it cannot be used.
  static std::optional<SoundRecipe> load(const std::string& path, std::string* error = nullptr);
  static std::optional<SoundRecipe> parse(const std::string& jsonText, std::string* error = nullptr);

  // Length of one play, in milliseconds; rendering gives exactly this many samples.
  double lengthMs() const { return lengthMs_; }
  // Whether the sound is written to repeat seamlessly (music).
  bool loops() const { return loop_; }
  // The loudness an effect is held under, when its recipe gives one.
  std::optional<double> loudnessCap() const { return loudnessCap_; }
  // Interleaved stereo samples in -1..1 at the given rate, mastered so that
  // the game's volumes are heard as meant: music at one loudness (kMusicLufs,
  // its peaks held under kMusicPeak), every effect at one peak (kPeak, which
  // leaves headroom for the game's effect gains of up to 2). An effect with a
  // "loudness" is then held under that many LUFS: a dense sound such as
  // static is far louder than a tone at the same peak.
  std::vector<float> render(int sampleRate) const;

  // The peak of every effect.
  static constexpr float kPeak = 0.45f;
  // The loudness of every piece of music, before the game's music volume.
  static constexpr double kMusicLufs = -14;
  // Music plays at gains up to 1; its peaks stay under this.
  static constexpr float kMusicPeak = 0.9f;

  enum class Wave { Square, Triangle, Saw, Sine, Noise };

 private:
  struct Envelope {
    double attackMs = 5;
    double decayMs = 80;  // time constant of the fall from the peak to the sustain level
    double sustain = 0.7;
    double releaseMs = 40;
  };
  struct Note {
    double startMs = 0;
    double lengthMs = 0;
    std::vector<double> pitches;  // MIDI numbers, more than one for a chord
    double level = 1;
  };
  struct Voice {
    Wave wave = Wave::Square;
    double duty = 0.5;
    double volume = 0.5;
    double pan = 0;
    double gate = 0.9;  // share of a note's length before its release starts
    double transpose = 0;
    Envelope envelope;
    double vibratoRate = 0, vibratoDepth = 0, vibratoDelayMs = 0;
    double slideSemitones = 0, slideMs = 0;  // slideMs 0: over the whole note
    double lowpassHz = 0, highpassHz = 0;
    double echoMs = 0, echoFeedback = 0;
    std::uint32_t seed = 1;
    std::vector<Note> notes;
    double sequenceMs = 0;  // length of the note text, before any looping
  };

  void renderVoice(const Voice& voice, int sampleRate, std::int64_t frames, std::vector<float>& mix) const;
  static void masterEffect(std::vector<float>& mix);
  static void masterMusic(std::vector<float>& mix, int sampleRate);
  static void holdLoudness(std::vector<float>& mix, int sampleRate, double capLufs);

  std::vector<Voice> voices_;
  double lengthMs_ = 0;
  bool loop_ = false;
  std::optional<double> loudnessCap_;
};

}  // namespace platform
