/*
 * Turns a JSON recipe into finished stereo samples in two stages. parse() checks keys and ranges,
 * lets NoteText expand the note text into timed notes, and stores voices whose times are in
 * milliseconds. render() then converts those times to frames at the rate asked for, adds the
 * voices into one mix through renderVoice() and masters the sum. Whether the recipe loops shapes
 * both stages: a loop fills up its shorter voices and wraps note tails and echoes round to its
 * start, while a one-shot lasts until its tails end and is faded out.
 */
#include "platform/audio/SoundRecipe.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/audio/Loudness.hpp"

namespace platform {

namespace {

using json = nlohmann::json;

constexpr double kTwoPi = 6.283185307179586;
// Limits that keep a mistaken recipe from asking for minutes of audio or
// millions of notes.
constexpr double kMaxLengthMs = 60000;
constexpr std::size_t kMaxNotes = 50000;
constexpr int kMaxRepeat = 256;
// Bounds the recursion of sequence(): eight brackets may stand open at once, a ninth is refused.
constexpr int kMaxNesting = 8;
constexpr double kEndFadeMs = 5;

// Carries a refusal from any depth of the parsing up to parse(), which catches it and returns
// nullopt. fail() may therefore be called only from code that runs inside that try block.
struct Failure {
  std::string reason;
};

[[noreturn]] void fail(const std::string& reason) { throw Failure{reason}; }

// Reads an optional number and checks its range; `where` names the place for the message.
double number(const json& obj, const char* key, double fallback, double lo, double hi, const std::string& where) {
  auto it = obj.find(key);
  // The fallback is returned without a range check, so a caller can pick one outside the range to
  // mean "not given", as "length" does with 0 against a minimum of 1.
  if (it == obj.end()) return fallback;
  if (!it->is_number()) fail(where + ": \"" + key + "\" must be a number");
  double v = it->get<double>();
  // Written as a negated "inside the range" so that a NaN, for which both comparisons are false,
  // is refused too.
  if (!(v >= lo && v <= hi)) {
    std::ostringstream msg;
    msg << where << ": \"" << key << "\" must lie between " << lo << " and " << hi;
    fail(msg.str());
  }
  return v;
}

void refuseUnknownKeys(const json& obj, const std::set<std::string>& known, const std::string& where) {
  for (auto& [key, value] : obj.items())
    if (!known.count(key)) fail(where + ": unknown key \"" + key + "\"");
}

// at() throws when the key is absent, so callers test contains() first.
const json& object(const json& obj, const char* key, const std::string& where) {
  const json& v = obj.at(key);
  if (!v.is_object()) fail(where + ": \"" + key + "\" must be an object");
  return v;
}

// Turns the compact note text of one voice into timed notes. Grammar:
//   text   := item*
//   item   := '[' text ']' ('*' N)? | '|' | note
//   note   := head ('/' length)?          (no length: the previous one)
//   head   := 'r' | 'x' | 'o' | pitch ('+' pitch)*
//   pitch  := A..G ('#' | 'b')? octave?   (no octave: the previous one)
//   length := term ('+' term)*
//   term   := N '.'*  (1/N of a whole note, dots add half each) | N 'ms'
class NoteText {
 public:
  // Only a reference to the text is kept, so the string must outlive the reader. The default
  // length is merely the starting value of length_, which each written length replaces.
  NoteText(const std::string& text, double wholeMs, double defaultLengthMs, double hitPitch, std::string where)
      : text_(text), wholeMs_(wholeMs), hitPitch_(hitPitch), where_(std::move(where)), length_(defaultLengthMs) {}

  // Appends the notes, returns the end time in ms.
  double read(double startMs, std::vector<std::vector<double>>& pitches, std::vector<double>& starts,
              std::vector<double>& lengths, std::vector<double>& levels) {
    // The four lists grow in step: index i in each describes the same note, and a chord is one
    // entry with several pitches. Rests add no entry and only move the time on.
    pitches_ = &pitches;
    starts_ = &starts;
    lengths_ = &lengths;
    levels_ = &levels;
    now_ = startMs;
    sequence(0);
    skipSpace();
    // sequence(0) stops at the end of the text or at a ']', so a character left over here is a
    // closing bracket that no '[' opened.
    if (pos_ < text_.size()) bad("unexpected '" + std::string(1, text_[pos_]) + "'");
    return now_;
  }

 private:
  void sequence(int depth) {
    for (;;) {
      skipSpace();
      if (pos_ >= text_.size()) return;
      char c = text_[pos_];
      // The bracket is left unread, so that the caller that opened the group can check for it and
      // step over it.
      if (c == ']') return;
      if (c == '|') {
        ++pos_;
        continue;
      }
      if (c == '[') {
        if (depth >= kMaxNesting) bad("groups nested too deep");
        ++pos_;
        // The group's first note and start time are remembered before it is read, because
        // repeatGroup() copies by index and needs the span with its rests, which leave no entry in
        // the lists.
        std::size_t firstNote = starts_->size();
        double groupStart = now_;
        sequence(depth + 1);
        if (pos_ >= text_.size() || text_[pos_] != ']') bad("'[' without ']'");
        ++pos_;
        int times = 1;
        if (pos_ < text_.size() && text_[pos_] == '*') {
          ++pos_;
          times = integer("repeat count");
          if (times < 1 || times > kMaxRepeat) bad("repeat count out of range");
        }
        repeatGroup(firstNote, groupStart, times);
        continue;
      }
      note();
    }
  }

  void repeatGroup(std::size_t firstNote, double groupStart, int times) {
    std::size_t lastNote = starts_->size();
    double span = now_ - groupStart;
    // Checked before copying, so that a short text with a large repeat count is refused before the
    // lists grow.
    if ((lastNote - firstNote) * static_cast<std::size_t>(times) > kMaxNotes) bad("too many notes");
    // The first playing is already in the lists, so copying starts at 1. A group from 500 to 1500
    // ms played three times gets copies shifted by 1000 and 2000 ms, and the time moves on to
    // 3500.
    for (int t = 1; t < times; ++t) {
      for (std::size_t i = firstNote; i < lastNote; ++i) {
        pitches_->push_back((*pitches_)[i]);
        starts_->push_back((*starts_)[i] + span * t);
        lengths_->push_back((*lengths_)[i]);
        levels_->push_back((*levels_)[i]);
      }
    }
    now_ = groupStart + span * times;
  }

  void note() {
    std::size_t tokenStart = pos_;
    std::vector<double> chord;
    double level = 1;
    bool rest = false;
    char c = text_[pos_];
    if (c == 'r') {
      rest = true;
      ++pos_;
    } else if (c == 'x' || c == 'o') {
      chord.push_back(hitPitch_);
      // Both letters strike the same pitch; 'x' is the full hit and 'o' one at half level.
      level = c == 'x' ? 1.0 : 0.5;
      ++pos_;
    } else {
      chord.push_back(pitch(tokenStart));
      while (pos_ < text_.size() && text_[pos_] == '+') {
        ++pos_;
        chord.push_back(pitch(tokenStart));
      }
    }
    if (pos_ < text_.size() && text_[pos_] == '/') {
      ++pos_;
      // The new length stays in force for later notes and rests: in "C4/8 D r E" all four last an
      // eighth.
      length_ = duration(tokenStart);
    }
    // A note must end at a space, a bar line, a bracket or the end of the text. This refuses
    // run-together notes such as "C4D4" instead of reading them as two.
    if (pos_ < text_.size() && !std::isspace(static_cast<unsigned char>(text_[pos_])) && text_[pos_] != ']' &&
        text_[pos_] != '|' && text_[pos_] != '[')
      badNote(tokenStart);
    if (!rest) {
      if (starts_->size() >= kMaxNotes) bad("too many notes");
      pitches_->push_back(std::move(chord));
      starts_->push_back(now_);
      lengths_->push_back(length_);
      levels_->push_back(level);
    }
    now_ += length_;
    if (now_ > kMaxLengthMs) bad("notes run longer than " + std::to_string(int(kMaxLengthMs)) + " ms");
  }

  double pitch(std::size_t tokenStart) {
    static const int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (pos_ >= text_.size() || text_[pos_] < 'A' || text_[pos_] > 'G') badNote(tokenStart);
    int semitone = kSemitone[text_[pos_] - 'A'];
    ++pos_;
    if (pos_ < text_.size() && text_[pos_] == '#') {
      ++semitone;
      ++pos_;
    } else if (pos_ < text_.size() && text_[pos_] == 'b') {
      --semitone;
      ++pos_;
    }
    if (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_]))) {
      // The octave is kept for later pitches, also within a chord: "C5+E+G" puts all three in
      // octave 5.
      octave_ = text_[pos_] - '0';
      ++pos_;
      if (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_]))) badNote(tokenStart);
    }
    // The accidental is added after the octave, so it may cross into the next one: Bb3 gives 48 +
    // 10 = 58, and Cb4 gives 60 - 1 = 59, the same as B3.
    return 12.0 * (octave_ + 1) + semitone;  // C4 = 60
  }

  double duration(std::size_t tokenStart) {
    double total = 0;
    for (;;) {
      if (pos_ >= text_.size() || !std::isdigit(static_cast<unsigned char>(text_[pos_]))) badNote(tokenStart);
      int n = integer("length");
      // compare() accepts a position right at the end of the text, where it sees an empty rest, so
      // a length that ends the text needs no extra check.
      if (text_.compare(pos_, 2, "ms") == 0) {
        pos_ += 2;
        total += n;
      } else {
        if (n < 1 || n > 128) badNote(tokenStart);
        // Each dot adds half of what was added before. With a whole note of 2000 ms, "4" gives 500
        // ms, "4." gives 750 and "4.." gives 875.
        double part = wholeMs_ / n, add = part;
        while (pos_ < text_.size() && text_[pos_] == '.') {
          add /= 2;
          part += add;
          ++pos_;
        }
        total += part;
      }
      if (pos_ < text_.size() && text_[pos_] == '+') {
        ++pos_;
        continue;
      }
      break;
    }
    // "0ms" passes the steps above but is refused here. Lengths above zero also make every voice's
    // sequence move on, which the loop filling in parse() needs in order to end.
    if (total <= 0) badNote(tokenStart);
    return total;
  }

  int integer(const char* what) {
    std::size_t begin = pos_;
    long v = 0;
    while (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_]))) {
      v = v * 10 + (text_[pos_] - '0');
      // Tested after each digit, so v stays far below overflow however many digits are written.
      if (v > 100000) bad(std::string(what) + " too large");
      ++pos_;
    }
    if (pos_ == begin) bad(std::string("expected a number for the ") + what);
    return static_cast<int>(v);
  }

  void skipSpace() {
    while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
  }

  [[noreturn]] void badNote(std::size_t tokenStart) {
    std::size_t end = tokenStart;
    while (end < text_.size() && !std::isspace(static_cast<unsigned char>(text_[end]))) ++end;
    bad("bad note \"" + text_.substr(tokenStart, end - tokenStart) + "\"");
  }
  [[noreturn]] void bad(const std::string& what) {
    // pos_ counts from 0 and the message from 1. The position is where reading stopped, which may
    // lie after the start of the bad note.
    fail(where_ + ": " + what + " at character " + std::to_string(pos_ + 1));
  }

  const std::string& text_;
  double wholeMs_;
  double hitPitch_;
  std::string where_;
  double length_;
  std::size_t pos_ = 0;
  int octave_ = 4;
  double now_ = 0;
  std::vector<std::vector<double>>* pitches_ = nullptr;
  std::vector<double>* starts_ = nullptr;
  std::vector<double>* lengths_ = nullptr;
  std::vector<double>* levels_ = nullptr;
};

// The MIDI number of a single note written as in the note text ("D3").
double pitchOf(const std::string& text, const std::string& where) {
  std::vector<std::vector<double>> pitches;
  std::vector<double> starts, lengths, levels;
  // The whole-note and default lengths only have to be valid here, as the times are thrown away.
  // An octave left out reads as 4. A rest gives no entry and a chord several pitches, so both fail
  // the check below.
  NoteText reader(text, 1000, 1, 60, where + " \"pitch\"");
  reader.read(0, pitches, starts, lengths, levels);
  if (pitches.size() != 1 || pitches[0].size() != 1) fail(where + ": \"pitch\" must be one note");
  return pitches[0][0];
}

// Deterministic noise: the same recipe gives the same hiss on every machine.
struct XorShift {
  // Must not start at 0: shifts and exclusive-ors of 0 give 0 again, and each value would then be
  // -1.
  std::uint32_t state;
  float next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state) / 2147483648.0f - 1.0f;
  }
};

// Band-limiting correction for the jumps of square and saw, which keeps high
// notes from sounding like broken glass.
double polyBlep(double t, double dt) {
  // t is the place in the cycle and dt the cycle's share per sample, so only the samples next to
  // the jump are changed. The correction is -1 right after the jump and +1 right before it,
  // falling to 0 one sample away; a square rising from -1 to 1 thus passes through 0.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1;
  }
  if (t > 1 - dt) {
    t = (t - 1) / dt;
    return t * t + t + t + 1;
  }
  return 0;
}

}  // namespace

std::optional<SoundRecipe> SoundRecipe::load(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot open " + path;
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  auto recipe = parse(text.str(), error);
  // Puts the path before the reason that parse() has just written, so the message names the
  // recipe.
  if (!recipe && error) *error = path + ": " + *error;
  return recipe;
}

std::optional<SoundRecipe> SoundRecipe::parse(const std::string& jsonText, std::string* error) {
  try {
    json root;
    try {
      root = json::parse(jsonText);
    } catch (const json::parse_error& e) { fail(std::string("not valid JSON: ") + e.what()); }
    if (!root.is_object()) fail("a recipe must be a JSON object");
    refuseUnknownKeys(root, {"bpm", "loop", "length", "bars", "loudness", "voices", "comment"}, "recipe");

    SoundRecipe recipe;
    double bpm = number(root, "bpm", 120, 20, 400, "recipe");
    // Four beats make a whole note, which is also what "bars" counts: at 120 bpm it lasts 2000 ms,
    // so 8 bars are 16000 ms.
    double wholeMs = 4 * 60000.0 / bpm;
    if (auto it = root.find("loop"); it != root.end()) {
      if (!it->is_boolean()) fail("recipe: \"loop\" must be true or false");
      recipe.loop_ = it->get<bool>();
    }
    if (root.contains("length") && root.contains("bars")) fail("recipe: give \"length\" or \"bars\", not both");
    // 0 stands for "no length given" from here on; a written length is at least 1, and "bars" at
    // least 0.25.
    double explicitMs = number(root, "length", 0, 1, kMaxLengthMs, "recipe");
    if (root.contains("bars")) explicitMs = number(root, "bars", 0, 0.25, 64, "recipe") * wholeMs;
    if (explicitMs > kMaxLengthMs) fail("recipe: longer than " + std::to_string(int(kMaxLengthMs)) + " ms");
    if (root.contains("loudness")) {
      // This relies on "loop" having been read above.
      if (recipe.loop_) fail("recipe: \"loudness\" is for effects; every piece of music has one loudness");
      recipe.loudnessCap_ = number(root, "loudness", 0, -60, -1, "recipe");
    }

    auto voicesIt = root.find("voices");
    if (voicesIt == root.end() || !voicesIt->is_array() || voicesIt->empty())
      fail("recipe: \"voices\" must be a non-empty array");

    double longestSequence = 0, latestEnd = 0;
    std::size_t noteCount = 0;
    for (std::size_t index = 0; index < voicesIt->size(); ++index) {
      const json& v = (*voicesIt)[index];
      std::string where = "voice " + std::to_string(index + 1);
      if (!v.is_object()) fail(where + ": must be an object");
      refuseUnknownKeys(v,
                        {"wave", "drum", "duty", "volume", "pan", "gate", "transpose", "pitch", "envelope", "vibrato",
                         "slide", "lowpass", "highpass", "echo", "seed", "notes", "comment"},
                        where);
      Voice voice;
      // Numbering the seeds gives each voice its own noise, while the same recipe still renders
      // the same each time. A written "seed" replaces this one below.
      voice.seed = static_cast<std::uint32_t>(index + 1);
      double hitPitch = 60;

      // A drum is a voice with ready-made settings; the keys below may still change them.
      if (auto it = v.find("drum"); it != v.end()) {
        // A value that is not a string becomes an empty name, matches no drum and is reported by
        // the last branch as it was written.
        std::string drum = it->is_string() ? it->get<std::string>() : "";
        voice.gate = 1;
        voice.envelope = {0.5, 60, 0, 20};
        if (drum == "kick") {
          voice.wave = Wave::Sine;
          hitPitch = 50;  // D3, dropping two octaves
          voice.slideSemitones = -24;
          voice.slideMs = 70;
          voice.envelope = {0.5, 110, 0, 20};
        } else if (drum == "snare") {
          voice.wave = Wave::Noise;
          hitPitch = 108;
          voice.lowpassHz = 7000;
          voice.highpassHz = 300;
          voice.envelope = {0.5, 55, 0, 20};
        } else if (drum == "hat" || drum == "openhat") {
          voice.wave = Wave::Noise;
          hitPitch = 124;
          voice.highpassHz = 6000;
          voice.envelope = {0.2, drum == "hat" ? 14.0 : 70.0, 0, 10};
        } else if (drum == "tom") {
          voice.wave = Wave::Triangle;
          hitPitch = 45;
          voice.slideSemitones = -7;
          voice.slideMs = 150;
          voice.envelope = {0.5, 120, 0, 20};
        } else {
          fail(where + ": unknown drum \"" + (it->is_string() ? drum : it->dump()) +
               "\" (kick, snare, hat, openhat, tom)");
        }
      }
      if (auto it = v.find("wave"); it != v.end()) {
        static const std::pair<const char*, Wave> kWaves[] = {{"square", Wave::Square},
                                                              {"triangle", Wave::Triangle},
                                                              {"saw", Wave::Saw},
                                                              {"sine", Wave::Sine},
                                                              {"noise", Wave::Noise}};
        std::string name = it->is_string() ? it->get<std::string>() : it->dump();
        auto found = std::find_if(std::begin(kWaves), std::end(kWaves), [&](auto& w) { return name == w.first; });
        if (found == std::end(kWaves))
          fail(where + ": unknown waveform \"" + name + "\" (square, triangle, saw, sine, noise)");
        // Only the waveform changes here, so a "drum" with a "wave" keeps the drum's envelope,
        // slide and filters.
        voice.wave = found->second;
      } else if (!v.contains("drum")) {
        fail(where + ": needs a \"wave\" or a \"drum\"");
      }
      voice.duty = number(v, "duty", voice.duty, 0.01, 0.99, where);
      voice.volume = number(v, "volume", voice.volume, 0, 1, where);
      voice.pan = number(v, "pan", voice.pan, -1, 1, where);
      voice.gate = number(v, "gate", voice.gate, 0.05, 1, where);
      voice.transpose = number(v, "transpose", 0, -48, 48, where);
      voice.seed = static_cast<std::uint32_t>(number(v, "seed", voice.seed, 1, 4294967295.0, where));
      if (auto it = v.find("pitch"); it != v.end()) {
        if (!it->is_string()) fail(where + ": \"pitch\" must be a note such as \"D3\"");
        // Reaches only the 'x' and 'o' hits, through the reader made below; notes written by name
        // keep their own pitch.
        hitPitch = pitchOf(it->get<std::string>(), where);
      }
      if (v.contains("envelope")) {
        const json& e = object(v, "envelope", where);
        std::string w = where + " envelope";
        refuseUnknownKeys(e, {"attack", "decay", "sustain", "release"}, w);
        voice.envelope.attackMs = number(e, "attack", voice.envelope.attackMs, 0, 10000, w);
        voice.envelope.decayMs = number(e, "decay", voice.envelope.decayMs, 0, 20000, w);
        voice.envelope.sustain = number(e, "sustain", voice.envelope.sustain, 0, 1, w);
        voice.envelope.releaseMs = number(e, "release", voice.envelope.releaseMs, 0, 10000, w);
      }
      if (v.contains("vibrato")) {
        const json& e = object(v, "vibrato", where);
        std::string w = where + " vibrato";
        refuseUnknownKeys(e, {"rate", "depth", "delay"}, w);
        // These defaults count only when a "vibrato" object is present, so an empty one already
        // gives a vibrato of 5 cycles a second and 0.3 semitones.
        voice.vibratoRate = number(e, "rate", 5, 0, 50, w);
        voice.vibratoDepth = number(e, "depth", 0.3, 0, 24, w);
        voice.vibratoDelayMs = number(e, "delay", 0, 0, 10000, w);
      }
      if (v.contains("slide")) {
        const json& e = object(v, "slide", where);
        std::string w = where + " slide";
        refuseUnknownKeys(e, {"semitones", "time"}, w);
        // Falling back to the voice's own values lets a recipe change one side of a drum's slide:
        // a kick with only "time" still drops 24 semitones.
        voice.slideSemitones = number(e, "semitones", voice.slideSemitones, -96, 96, w);
        voice.slideMs = number(e, "time", voice.slideMs, 0, 20000, w);
      }
      voice.lowpassHz = number(v, "lowpass", voice.lowpassHz, 0, 20000, where);
      voice.highpassHz = number(v, "highpass", voice.highpassHz, 0, 20000, where);
      if (v.contains("echo")) {
        const json& e = object(v, "echo", where);
        std::string w = where + " echo";
        refuseUnknownKeys(e, {"time", "feedback"}, w);
        voice.echoMs = number(e, "time", 250, 1, 5000, w);
        voice.echoFeedback = number(e, "feedback", 0.35, 0, 0.9, w);
      }

      auto notesIt = v.find("notes");
      if (notesIt == v.end()) fail(where + ": \"notes\" missing");
      std::string text;
      if (notesIt->is_string()) {
        text = notesIt->get<std::string>();
      } else if (notesIt->is_array()) {
        // An array reads as its strings one after another, so a tune can be written a line per bar.
        for (auto& part : *notesIt) {
          if (!part.is_string()) fail(where + ": \"notes\" must be a string or an array of strings");
          // The added space keeps the last note of one string from running into the first of the
          // next. Groups, octave and length still carry over from string to string.
          text += part.get<std::string>() + " ";
        }
      } else {
        fail(where + ": \"notes\" must be a string or an array of strings");
      }
      std::vector<std::vector<double>> pitches;
      std::vector<double> starts, lengths, levels;
      // Until the text writes a length, notes last a quarter of the whole note, which is one beat.
      NoteText reader(text, wholeMs, wholeMs / 4, hitPitch, where);
      voice.sequenceMs = reader.read(0, pitches, starts, lengths, levels);
      // A text of rests alone moves the time on but leaves the lists empty, and is refused here.
      if (starts.empty()) fail(where + ": has no notes to play");
      for (std::size_t i = 0; i < starts.size(); ++i) {
        for (double& p : pitches[i]) p += voice.transpose;
        voice.notes.push_back({starts[i], lengths[i], std::move(pitches[i]), levels[i]});
        const Note& n = voice.notes.back();
        // The end as heard, with gate and release: a note at 500 ms lasting 500, with a gate of
        // 0.8 and a release of 100, ends at 500 + 400 + 100 = 1000 ms.
        latestEnd = std::max(latestEnd, n.startMs + n.lengthMs * voice.gate + voice.envelope.releaseMs);
      }
      noteCount += voice.notes.size();
      longestSequence = std::max(longestSequence, voice.sequenceMs);
      recipe.voices_.push_back(std::move(voice));
    }

    // One play of a loop is its longest voice; a one-shot lasts until its last release has faded.
    recipe.lengthMs_ = explicitMs > 0 ? explicitMs : (recipe.loop_ ? longestSequence : latestEnd);
    if (recipe.lengthMs_ > kMaxLengthMs) fail("recipe: longer than " + std::to_string(int(kMaxLengthMs)) + " ms");

    if (recipe.loop_) {
      // Shorter voices of a loop repeat until the loop is full, so a one-bar beat serves an eight-bar tune.
      for (Voice& voice : recipe.voices_) {
        std::size_t once = voice.notes.size();
        // A sequence of 2000 ms in a loop of 16000 gets rounds 1 to 7, so it plays eight times.
        // once keeps the count of the original notes, as the list grows while it is being copied
        // from.
        for (int round = 1; voice.sequenceMs * round < recipe.lengthMs_; ++round) {
          for (std::size_t i = 0; i < once; ++i) {
            Note copy = voice.notes[i];
            copy.startMs += voice.sequenceMs * round;
            // Notes are stored in order of time, so the first one past the end means the rest of
            // the round lies past it too.
            if (copy.startMs >= recipe.lengthMs_) break;
            if (++noteCount > kMaxNotes) fail("recipe: too many notes once the loop is filled");
            voice.notes.push_back(std::move(copy));
          }
        }
        // A voice longer than a written "length" or "bars" loses the notes that start after the
        // end; one that starts before it and rings on is kept.
        std::erase_if(voice.notes, [&](const Note& n) { return n.startMs >= recipe.lengthMs_; });
      }
    }
    return recipe;
  } catch (const Failure& f) {
    if (error) *error = f.reason;
  } catch (const json::exception& e) {
    if (error) *error = std::string("bad recipe: ") + e.what();
  }
  return std::nullopt;
}

std::vector<float> SoundRecipe::render(int sampleRate) const {
  if (sampleRate <= 0) return {};
  auto frames = static_cast<std::int64_t>(std::llround(lengthMs_ * sampleRate / 1000.0));
  std::vector<float> mix(static_cast<std::size_t>(frames) * 2, 0.0f);
  // renderVoice() and the echo take remainders by frames, so a count of 0 must not reach them.
  if (frames == 0) return mix;

  for (const Voice& voice : voices_) {
    if (voice.echoMs <= 0) {
      renderVoice(voice, sampleRate, frames, mix);
      continue;
    }
    // An echoing voice is rendered into a buffer of its own, since in the shared mix the voices
    // before it would echo too.
    std::vector<float> dry(mix.size(), 0.0f);
    renderVoice(voice, sampleRate, frames, dry);
    // y[n] = x[n] + feedback * y[n - delay]; a loop runs twice round so that
    // the echoes of its end are heard again at its start.
    auto delay = std::max<std::int64_t>(1, std::llround(voice.echoMs * sampleRate / 1000.0));
    std::vector<float> wet = dry;
    int passes = loop_ ? 2 : 1;
    auto fb = static_cast<float>(voice.echoFeedback);
    for (int pass = 0; pass < passes; ++pass) {
      for (std::int64_t n = 0; n < frames; ++n) {
        std::int64_t from = n - delay;
        if (from < 0) {
          if (!loop_) continue;
          // The remainder of a negative number is negative or zero, so frames is added and the
          // remainder taken again. With 1000 frames and a delay of 100, frame 30 reads from -70,
          // which becomes 930; a delay longer than the loop works as well.
          from = ((from % frames) + frames) % frames;
        }
        // Assigned from dry instead of added to wet, so the second pass replaces the first and
        // does not double the sound. What it gains is that the wrapped frames now hold their own
        // echoes.
        for (int ch = 0; ch < 2; ++ch) wet[2 * n + ch] = dry[2 * n + ch] + fb * wet[2 * from + ch];
      }
    }
    for (std::size_t i = 0; i < mix.size(); ++i) mix[i] += wet[i];
  }

  if (!loop_) {
    // A one-shot cut short by its length must not end in a click.
    auto fade = std::min<std::int64_t>(frames, std::llround(kEndFadeMs * sampleRate / 1000.0));
    // Counts back from the last frame, which is multiplied by 0; at 48000 Hz the fade covers 240
    // frames. It comes before mastering, so the peak is measured on the faded sound.
    for (std::int64_t i = 0; i < fade; ++i) {
      float g = static_cast<float>(i) / static_cast<float>(fade);
      std::int64_t n = frames - 1 - i;
      mix[2 * n] *= g;
      mix[2 * n + 1] *= g;
    }
  }

  if (loop_) {
    masterMusic(mix, sampleRate);
  } else {
    masterEffect(mix);
    // Comes after the peak has been set and can only lower the level, so the peak stays within its
    // limit.
    if (loudnessCap_) holdLoudness(mix, sampleRate, *loudnessCap_);
  }
  return mix;
}

void SoundRecipe::masterEffect(std::vector<float>& mix) {
  auto peak = static_cast<float>(Loudness::peak(mix));
  // Leaves silence alone and keeps the division below from dividing by zero.
  if (peak <= 0) return;
  float scale = kPeak / peak;
  for (float& s : mix) s *= scale;
}

void SoundRecipe::holdLoudness(std::vector<float>& mix, int sampleRate, double capLufs) {
  double level = Loudness::integratedLufs(mix, sampleRate, false);
  if (level <= capLufs) return;
  // Decibels of amplitude go by 20: a sound at -14 LUFS with a cap of -20 is multiplied by
  // 10^(-6/20), about 0.5.
  auto scale = static_cast<float>(std::pow(10.0, (capLufs - level) / 20));
  for (float& s : mix) s *= scale;
}

void SoundRecipe::masterMusic(std::vector<float>& mix, int sampleRate) {
  // Brought to the loudness in a few rounds: peaks that the gain would push
  // past the ceiling are rounded off by a soft limiter, which takes a little
  // loudness away, so the next round makes up for it.
  constexpr double kKnee = 0.6;  // share of the ceiling below which the limiter leaves samples alone
  const double ceiling = kMusicPeak, knee = kKnee * ceiling;
  // At most four rounds, each measuring the result of the one before; after the fourth the mix
  // stays as it is, even if it is not quite at the target.
  for (int round = 0; round < 4; ++round) {
    double level = Loudness::integratedLufs(mix, sampleRate, true);
    if (level <= Loudness::kSilence) return;
    double gain = std::pow(10.0, (kMusicLufs - level) / 20), peak = Loudness::peak(mix) * gain;
    // Close enough to stop: the gain is within half a percent of 1 and no peak passes the ceiling.
    if (std::fabs(gain - 1) < 0.005 && peak <= ceiling) return;
    if (peak <= ceiling) {
      for (float& s : mix) s = static_cast<float>(s * gain);
      continue;
    }
    for (float& s : mix) {
      double x = s * gain, m = std::fabs(x);
      // The curve leaves the knee with slope 1, so there is no kink, and flattens towards the
      // ceiling. With a ceiling of 1 the knee is 0.6, and a sample of 1 becomes 0.6 + 0.4 *
      // tanh(1), about 0.90.
      if (m > knee) m = knee + (ceiling - knee) * std::tanh((m - knee) / (ceiling - knee));
      s = static_cast<float>(std::copysign(m, x));
    }
  }
}

void SoundRecipe::renderVoice(const Voice& voice, int sampleRate, std::int64_t frames, std::vector<float>& out) const {
  const double rate = sampleRate;
  const Envelope& env = voice.envelope;
  // Equal-power pan, with the centre at full level on both sides.
  const double angle = (voice.pan + 1) * kTwoPi / 8;
  // The angle runs from 0 at the far left to a quarter turn at the far right. The centre gives 1
  // on both sides, and the far left about 1.41 on the left and 0 on the right.
  const auto leftGain = static_cast<float>(std::cos(angle) * std::sqrt(2.0));
  const auto rightGain = static_cast<float>(std::sin(angle) * std::sqrt(2.0));
  // A coefficient of 1 makes the low-pass follow its input exactly, which switches it off; for the
  // high-pass 0 does the same. 7000 Hz at a rate of 44100 gives about 0.63.
  const double lowpassCoef = voice.lowpassHz > 0 ? 1 - std::exp(-kTwoPi * voice.lowpassHz / rate) : 1;
  const double highpassCoef = voice.highpassHz > 0 ? 1 - std::exp(-kTwoPi * voice.highpassHz / rate) : 0;
  // A duty of 0.25 is up for a quarter of the cycle and down for the rest, so its mean is -0.5.
  const double squareOffset = 2 * voice.duty - 1;  // the mean of an uneven square, taken out

  for (std::size_t noteIndex = 0; noteIndex < voice.notes.size(); ++noteIndex) {
    const Note& note = voice.notes[noteIndex];
    const double gateMs = note.lengthMs * voice.gate;
    const auto first = static_cast<std::int64_t>(std::llround(note.startMs * rate / 1000.0));
    const auto count = static_cast<std::int64_t>(std::ceil((gateMs + env.releaseMs) * rate / 1000.0));
    // Divided by the root of the number of pitches, so that chords do not tower over single notes:
    // four pitches play at half level each.
    const double chordGain = note.level * voice.volume / std::sqrt(static_cast<double>(note.pitches.size()));

    // The level at time t of a note, before its release.
    auto held = [&](double t) {
      // With an attack of 0 this test fails for every t from 0 on, so the division by zero is
      // never reached.
      if (t < env.attackMs) return t / env.attackMs;
      if (env.decayMs <= 0) return env.sustain;
      // After one decay time about 63 percent of the way from full level to the sustain is done:
      // with a sustain of 0.5 the level is then about 0.68.
      return env.sustain + (1 - env.sustain) * std::exp(-(t - env.attackMs) / env.decayMs);
    };
    // The release starts from the level really reached: a gate of 50 ms within an attack of 100
    // lets go from 0.5, without a jump.
    const double levelAtGate = held(gateMs);

    for (std::size_t p = 0; p < note.pitches.size(); ++p) {
      // Each pitch of a chord has its own phase and filter state. noiseClock starts at 1 so that
      // the first sample already draws a noise value.
      double phase = 0, vibratoPhase = 0, noiseClock = 1, noiseValue = 0;
      double low = 0, highBase = 0;
      // The note's and the pitch's index enter the seed, so repeated hits do not get the same
      // stretch of noise.
      XorShift noise{voice.seed * 2654435761u + static_cast<std::uint32_t>(noteIndex) * 40503u +
                     static_cast<std::uint32_t>(p) * 977u + 1u};
      for (std::int64_t i = 0; i < count; ++i) {
        std::int64_t frame = first + i;
        if (frame >= frames) {
          // In a loop, a tail that runs past the end is added at the start, where the next round
          // will hear it.
          if (!loop_) break;
          frame %= frames;
        }
        const double t = i * 1000.0 / rate;
        double level;
        if (t < gateMs) {
          level = held(t);
        } else {
          level = env.releaseMs > 0 ? levelAtGate * (1 - (t - gateMs) / env.releaseMs) : 0;
          // Stands in the release branch only, since an attack also begins at level 0 and must not
          // end the note.
          if (level <= 0) break;
        }

        double semis = note.pitches[p];
        if (voice.slideSemitones != 0) {
          // Without a slide time the slide takes the note's full length. A kick goes from 50 to 26
          // in 70 ms, passes 38 at half time and then stays at 26.
          double span = voice.slideMs > 0 ? voice.slideMs : note.lengthMs;
          semis += voice.slideSemitones * std::min(1.0, t / span);
        }
        if (voice.vibratoDepth > 0 && t >= voice.vibratoDelayMs) {
          // Advances only once the delay is over, so the vibrato begins at the middle of its swing
          // and the pitch does not jump.
          vibratoPhase += voice.vibratoRate / rate;
          semis += voice.vibratoDepth * std::sin(kTwoPi * vibratoPhase);
        }
        // 69 is A4 at 440 Hz, and 12 more doubles it. The cap keeps the tone below half the sample
        // rate and dt at 0.45 or less, which the single subtraction from phase below relies on.
        double freq = std::min(440.0 * std::exp2((semis - 69) / 12), rate * 0.45);
        double dt = freq / rate;

        double s = 0;
        switch (voice.wave) {
          case Wave::Square:
            // The square jumps twice in a cycle: up at phase 0 and down at the duty point. The
            // second correction is shifted to that point and subtracted, as its jump goes the
            // other way.
            s = (phase < voice.duty ? 1.0 : -1.0) + polyBlep(phase, dt) -
                polyBlep(std::fmod(phase + 1 - voice.duty, 1.0), dt) - squareOffset;
            break;
          case Wave::Saw:
            s = 2 * phase - 1 - polyBlep(phase, dt);
            break;
          case Wave::Triangle:
            // Runs from 1 down to -1 and back without a jump, so it needs no correction.
            s = 4 * std::fabs(phase - 0.5) - 1;
            break;
          case Wave::Sine:
            s = std::sin(kTwoPi * phase);
            break;
          case Wave::Noise:
            // The pitch sets how often the noise takes a new value: low notes rumble, high ones hiss.
            noiseClock += 2 * dt;
            // At 440 Hz the clock gains 880 a second, so at a rate of 44100 a value is held for
            // about 50 samples.
            if (noiseClock >= 1) {
              noiseClock -= std::floor(noiseClock);
              noiseValue = noise.next();
            }
            s = noiseValue;
            break;
        }
        // The phase is summed up sample by sample, not worked out from t, so slides and vibrato
        // bend the wave without breaking it.
        phase += dt;
        if (phase >= 1) phase -= 1;

        low += lowpassCoef * (s - low);
        s = low;
        if (highpassCoef > 0) {
          // highBase follows the slow part of the signal, and taking it away leaves the fast part.
          highBase += highpassCoef * (s - highBase);
          s -= highBase;
        }

        auto v = static_cast<float>(s * level * chordGain);
        // Added, not assigned: notes, chord pitches, wrapped tails and earlier voices share these
        // frames.
        out[2 * frame] += v * leftGain;
        out[2 * frame + 1] += v * rightGain;
      }
    }
  }
}

}  // namespace platform
