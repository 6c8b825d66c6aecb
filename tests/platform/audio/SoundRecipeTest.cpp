/*
 * Checks sound recipes, written as JSON text, all the way from parsing to rendered samples. The
 * tests on inline recipes build a short text, often through oneVoice, turn it into a recipe with
 * parsed, and compare its length or samples with values worked out by hand. Samples are
 * interleaved stereo, so code that looks at one channel steps by two. The last tests read the
 * recipe files of the assets folder from disk and hold them to common limits of length, loudness
 * and peak. The tests share only constant tables, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/audio/Loudness.hpp"
#include "platform/audio/SoundRecipe.hpp"

namespace {

using platform::SoundRecipe;
namespace fs = std::filesystem;

// The extra text goes into the voice and the top text into the recipe itself. Both are pasted in
// front of another key, so one that isn't empty must end in a comma.
std::string oneVoice(const std::string& notes, const std::string& extra = "", const std::string& top = "") {
  return R"({"bpm": 120, )" + top + R"("voices": [{"wave": "square", )" + extra + R"("notes": ")" + notes + R"("}]})";
}

// A refused text fails the test but still gives back a plain C4 recipe, so the caller can go on
// without checking. ASSERT_TRUE can't be used here, because it returns without a value and this
// function must return a recipe.
SoundRecipe parsed(const std::string& text) {
  std::string error;
  auto recipe = SoundRecipe::parse(text, &error);
  EXPECT_TRUE(recipe) << error << "\n" << text;
  return recipe ? *recipe : *SoundRecipe::parse(oneVoice("C4"));
}

// Takes both channels together and gives 0 for no samples. A NaN is passed over, since
// std::max(peak, NaN) keeps peak.
float peakOf(const std::vector<float>& samples) {
  float peak = 0;
  for (float s : samples) peak = std::max(peak, std::fabs(s));
  return peak;
}

// Sums in double so that small squares aren't lost to float rounding; the empty case avoids
// dividing by zero.
double rmsOf(const std::vector<float>& samples) {
  double sum = 0;
  for (float s : samples) sum += double(s) * s;
  return samples.empty() ? 0 : std::sqrt(sum / samples.size());
}

TEST(SoundRecipe, RefusesBrokenRecipesAndSaysWhy) {
  struct Case {
    std::string text;
    std::string reason;
  };
  // A reason is only a part of the expected message, so the wording around it may change.
  const Case cases[] = {
      {R"({"voices": [)", "not valid JSON"},
      {R"([1, 2])", "JSON object"},
      {R"({"bpm": 120})", "\"voices\""},
      {R"({"voices": []})", "\"voices\""},
      {R"({"voices": [{"wave": "sawtooth", "notes": "C4"}]})", "unknown waveform \"sawtooth\""},
      {R"({"voices": [{"drum": "cowbell", "notes": "x"}]})", "unknown drum \"cowbell\""},
      {R"({"voices": [{"notes": "C4"}]})", "needs a \"wave\""},
      {R"({"voices": [{"wave": "sine"}]})", "\"notes\" missing"},
      {oneVoice("C4/8 H5/8"), "bad note \"H5/8\""},
      {oneVoice("C4/0"), "bad note \"C4/0\""},
      {oneVoice("C4/8x"), "bad note \"C4/8x\""},
      {oneVoice("C45"), "bad note \"C45\""},
      {oneVoice("C4/"), "bad note \"C4/\""},
      {oneVoice("C4/0ms"), "bad note"},
      {oneVoice("[C4/8 D4/8"), "'[' without ']'"},
      {oneVoice("C4 ]"), "unexpected ']'"},
      {oneVoice("[C4]*0"), "repeat count"},
      {oneVoice("r/4 r/4"), "no notes"},
      {oneVoice("[[[[[[[[[C4]]]]]]]]]"), "nested"},
      {oneVoice("[[C4/1]*200]*200"), "ms"},
      {oneVoice("C4", R"("volume": 3, )"), "\"volume\" must lie between"},
      {oneVoice("C4", R"("volume": "loud", )"), "\"volume\" must be a number"},
      {oneVoice("C4", R"("wav": "sine", )"), "unknown key \"wav\""},
      {oneVoice("C4", R"("envelope": {"attak": 3}, )"), "unknown key \"attak\""},
      {oneVoice("C4", "", R"("bpm": 0, )"), "\"bpm\""},
      {oneVoice("C4", "", R"("length": 100, "bars": 2, )"), "not both"},
      {oneVoice("C4", "", R"("loudness": 3, )"), "\"loudness\" must lie between"},
      {oneVoice("C4", "", R"("loop": true, "loudness": -20, )"), "\"loudness\" is for effects"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(SoundRecipe::parse(c.text, &error)) << c.text;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << "\n  gave: " << error;
  }
}

TEST(SoundRecipe, LoadReportsAMissingFileAndNamesTheFileOfABadOne) {
  std::string error;
  EXPECT_FALSE(SoundRecipe::load("/nonexistent/NoSound.json", &error));
  EXPECT_NE(error.find("/nonexistent/NoSound.json"), std::string::npos) << error;
  EXPECT_FALSE(SoundRecipe::parse("{}"));  // no error pointer: just refused
}

TEST(SoundRecipe, NoteLengthsFollowTheTempo) {
  // At 120 bpm a whole note lasts 2000 ms; a loop lasts as long as its notes.
  struct Case {
    std::string notes;
    double ms;
  };
  // A quarter lasts 500 ms here. Dots add a half, then a quarter of the length: 500 + 250 + 125 =
  // 875. A plus after a length ties another on, 1000 + 250 = 1250, while a plus between notes
  // makes a chord that counts once. The nested repeat gives (2 * 125 + 250) * 2 = 1000.
  const Case cases[] = {
      {"C4/4", 500},
      {"C4/4.", 750},
      {"C4/4..", 875},
      {"C4/2+8", 1250},
      {"C4/8 D4 E4", 750},  // a length carries on to the next notes
      {"C4/12 D4 E4", 500},
      {"C4/100ms r/50ms", 150},
      {"| C4/1 | r/4 |", 2500},
      {"[C4/8 D4/8]*3", 1500},
      {"[[C4/16]*2 r/8]*2", 1000},
      {"C4+E4+G4/2 x/4 o/4", 2000},
      {"Bb3/8 C#4/8 Eb/8", 750},
  };
  for (const Case& c : cases) {
    // Looping makes the length the plain sum of notes and rests; a one-shot would drop a trailing
    // rest and count the last release.
    auto recipe = parsed(oneVoice(c.notes, "", R"("loop": true, )"));
    EXPECT_DOUBLE_EQ(recipe.lengthMs(), c.ms) << c.notes;
  }
}

TEST(SoundRecipe, AOneShotLastsUntilItsLastReleaseAndALoopUntilItsLongestVoice) {
  // With gate 1 the note fills its 500 ms, then the release adds 100.
  auto oneShot = parsed(oneVoice("C4/4 r/4", R"("gate": 1, "envelope": {"release": 100}, )"));
  EXPECT_DOUBLE_EQ(oneShot.lengthMs(), 600);  // the trailing rest adds nothing
  EXPECT_FALSE(oneShot.loops());

  // The second voice is the longer one: 2000 + 2000 + 1000 ms against 2000.
  auto loop = parsed(R"({"bpm": 120, "loop": true, "voices": [
      {"wave": "sine", "notes": "C4/1"}, {"wave": "sine", "notes": "C5/1 D5/1 E5/2"}]})");
  EXPECT_DOUBLE_EQ(loop.lengthMs(), 5000);
  EXPECT_TRUE(loop.loops());

  // A given length or number of bars replaces the 500 ms of the note; two bars of four quarters
  // make 2 * 2000.
  EXPECT_DOUBLE_EQ(parsed(oneVoice("C4/4", "", R"("length": 1234, )")).lengthMs(), 1234);
  EXPECT_DOUBLE_EQ(parsed(oneVoice("C4/4", "", R"("bars": 2, )")).lengthMs(), 4000);
}

TEST(SoundRecipe, RenderGivesStereoSamplesForExactlyTheLength) {
  auto recipe = parsed(oneVoice("C4/4", "", R"("length": 1001, )"));
  for (int rate : {8000, 22050, 44100, 48000}) {
    auto samples = recipe.render(rate);
    // Frames are rounded first and then doubled for the two channels, so the count stays even: at
    // 22050 Hz, 22072.05 frames become 22072 and give 44144 samples.
    EXPECT_EQ(samples.size(), 2 * static_cast<std::size_t>(std::llround(1001.0 * rate / 1000))) << rate;
  }
  // A rate of zero or less yields no samples.
  EXPECT_TRUE(recipe.render(0).empty());
  EXPECT_TRUE(recipe.render(-44100).empty());
}

TEST(SoundRecipe, RenderIsTheSameEveryTimeAndTheSeedChangesTheNoise) {
  std::string noise = oneVoice("C7/4 G7/4", R"("wave": "noise", )");
  // oneVoice has already written a square wave, so its 18 characters are cut out to leave noise as
  // the only wave. The number must match the length of the searched text.
  noise.replace(noise.find(R"("wave": "square", )"), 18, "");
  auto a = parsed(noise).render(22050);
  auto b = parsed(noise).render(22050);
  EXPECT_EQ(a, b);
  // Two silent renders would be equal too, so the noise has to be audible.
  EXPECT_GT(rmsOf(a), 0.01);

  std::string reseeded = noise;
  // Replacing zero characters inserts the seed in front of the notes key.
  reseeded.replace(reseeded.find(R"("notes")"), 0, R"("seed": 99, )");
  EXPECT_NE(parsed(reseeded).render(22050), a);
}

TEST(SoundRecipe, ASineNotePlaysAtItsPitch) {
  // A4 is 440 Hz: two zero crossings a cycle over one steady second.
  auto recipe = parsed(R"({"bpm": 60, "voices": [{"wave": "sine", "gate": 1,
      "envelope": {"attack": 0, "decay": 0, "sustain": 1, "release": 0}, "notes": "A4/4"}]})");
  // A quarter at 60 bpm with gate 1 and no release fills exactly one second, so no silence lowers
  // the count of crossings.
  auto samples = recipe.render(48000);
  ASSERT_EQ(samples.size(), 2u * 48000);
  int crossings = 0;
  for (std::size_t i = 2; i < samples.size(); i += 2)
    if ((samples[i - 2] < 0) != (samples[i] < 0)) ++crossings;
  EXPECT_NEAR(crossings, 880, 2);
}

TEST(SoundRecipe, PanningMovesAVoiceBetweenTheSides) {
  auto left = parsed(oneVoice("C4/4", R"("pan": -1, )")).render(8000);
  double l = 0, r = 0;
  // Even samples belong to the left side, odd ones to the right.
  for (std::size_t i = 0; i < left.size(); i += 2) {
    l += std::fabs(left[i]);
    r += std::fabs(left[i + 1]);
  }
  EXPECT_GT(l, 0);
  EXPECT_LT(r, l * 1e-3);
}

TEST(SoundRecipe, ALoopCarriesTheTailOfItsLastNoteOverToItsStart) {
  auto recipe = parsed(R"({"bpm": 120, "loop": true, "voices": [{"wave": "sine", "gate": 1,
      "envelope": {"attack": 0, "decay": 0, "sustain": 1, "release": 200}, "notes": "r/4 C5/4"}]})");
  // The note sounds from 500 to 1000 ms and its release runs on to 1200, which is 200 ms past the
  // end of the loop. That part has to be mixed into the start without making the buffer longer.
  auto samples = recipe.render(8000);
  ASSERT_EQ(samples.size(), 2u * 8000);
  // The first 100 ms lie in the rest, yet the last note's release is heard there.
  std::vector<float> start(samples.begin(), samples.begin() + 2 * 800);
  EXPECT_GT(peakOf(start), 0.01f);
}

TEST(SoundRecipe, LoudRecipesAreScaledIntoTheHeadroom) {
  auto recipe = parsed(R"({"voices": [
      {"wave": "square", "volume": 1, "notes": "C3+E3+G3+C4/2"},
      {"wave": "saw", "volume": 1, "notes": "C3/2"},
      {"drum": "kick", "volume": 1, "notes": "x/8 x/8 x/8 x/8"}]})");
  auto samples = recipe.render(44100);
  // The two bounds together demand a peak brought close to kPeak, not merely kept below it.
  EXPECT_LE(peakOf(samples), SoundRecipe::kPeak + 1e-6f);
  EXPECT_GT(peakOf(samples), SoundRecipe::kPeak * 0.99f);
  // Two such sounds can play at once, even with their peaks together, without passing full scale.
  EXPECT_LE(peakOf(samples) * 2, 1.0f);
}

TEST(SoundRecipe, ADenseEffectIsHeldUnderItsLoudnessAndAQuietOneKeepsThePeak) {
  constexpr int kRate = 22050;
  // Closes the JSON object without opening it, so that each render can put its own beginning
  // before the same voice.
  const std::string noise = R"("voices": [{"wave": "noise", "volume": 0.5, "gate": 1, "notes": "C8/1500ms"}]})";
  auto free = parsed("{" + noise).render(kRate);
  auto held = parsed(R"({"loudness": -24, )" + noise).render(kRate);
  EXPECT_NEAR(peakOf(free), SoundRecipe::kPeak, 1e-4f);
  // Shows that the cap of -24 has real work to do: it must take off more than 4 LU.
  EXPECT_GT(platform::Loudness::integratedLufs(free, kRate, false), -20);
  EXPECT_NEAR(platform::Loudness::integratedLufs(held, kRate, false), -24, 0.1);
  // A cap above what the sound reaches changes nothing.
  auto roomy = parsed(R"({"loudness": -3, )" + noise).render(kRate);
  // Equality sample by sample relies on the noise coming out the same in each render.
  EXPECT_EQ(roomy, free);
}

// The library sounds and the offsets the game starts them from.
const std::map<std::string, double> kLibrarySounds = {
    {"MapSound", 0},         {"BattleSound1", 30}, {"BattleSound2", 50}, {"BattleSound3", 30}, {"TownSound1", 40},
    {"TownSound2", 30},      {"TownSound3", 30},   {"TownSound4", 60},   {"TownSound5", 30},   {"TownSound6", 30},
    {"TownSound7", 30},      {"TownSound8", 30},   {"TownSound9", 70},   {"RushSound", 50},    {"ShopSound", 50},
    {"NewsBGSound", 50},     {"E4Sound", 50},      {"ClickSound", 0},    {"BuySound", 0},      {"UntouchSound", 0},
    {"TextWriteSound", 600}, {"NoiseSound", 1000}, {"NoticeSound", 0},   {"DeadSound", 0},     {"NewsSound", 0},
    {"GameOverSound", 0},    {"ShouriSound", 0},   {"HoshokuSound", 0},  {"AttackSound", 0},   {"DamageSound", 0},
    {"StepSound", 0},        {"E1Sound", 0},       {"E2Sound", 50},      {"E3Sound", 10},      {"E5Sound", 0},
};

// Names of the sounds that must loop. The library test checks this both ways, so a library sound
// left out here must not loop. A new piece of music needs an entry here and in kLibrarySounds.
const std::vector<std::string> kMusic = {"MapSound",    "BattleSound1", "BattleSound2", "BattleSound3", "TownSound1",
                                         "TownSound2",  "TownSound3",   "TownSound4",   "TownSound5",   "TownSound6",
                                         "TownSound7",  "TownSound8",   "TownSound9",   "RushSound",    "ShopSound",
                                         "NewsBGSound", "E4Sound"};

// MURKO_SOURCE_ASSETS must be defined at compile time as the path of the assets folder.
fs::path soundsFolder() { return fs::path(MURKO_SOURCE_ASSETS) / "sounds"; }

TEST(SoundRecipe, EveryLibrarySoundHasAPlayableRecipe) {
  for (auto& [name, startMs] : kLibrarySounds) {
    SCOPED_TRACE(name);
    std::string error;
    auto recipe = SoundRecipe::load((soundsFolder() / (name + ".json")).string(), &error);
    // Ends the whole test at the first recipe that doesn't load, because the lines below
    // dereference it.
    ASSERT_TRUE(recipe) << error;
    // TextWriteSound, for example, starts 600 ms in, so it must last longer than 620 ms.
    EXPECT_GT(recipe->lengthMs(), startMs + 20) << "must outlast the offset it is started from";
    bool music = std::find(kMusic.begin(), kMusic.end(), name) != kMusic.end();
    EXPECT_EQ(recipe->loops(), music);
    if (music) {
      EXPECT_GE(recipe->lengthMs(), 8000);
      EXPECT_LE(recipe->lengthMs(), 20000);
    }
  }
}

TEST(SoundRecipe, EveryRecipeInTheAssetsRendersCleanlyAndMastered) {
  constexpr int kRate = 22050;
  int seen = 0;
  // The order of the entries is unspecified, and no check here depends on it.
  for (auto& entry : fs::directory_iterator(soundsFolder())) {
    if (entry.path().extension() != ".json") continue;
    ++seen;
    SCOPED_TRACE(entry.path().filename().string());
    std::string error;
    auto recipe = SoundRecipe::load(entry.path().string(), &error);
    ASSERT_TRUE(recipe) << error;
    auto samples = recipe->render(kRate);
    // This needs its own check, because peakOf passes over a NaN.
    EXPECT_TRUE(std::none_of(samples.begin(), samples.end(), [](float s) { return !std::isfinite(s); }));
    if (recipe->loops()) {
      // Every piece of music at one loudness, its peaks under the ceiling.
      EXPECT_NEAR(platform::Loudness::integratedLufs(samples, kRate, true), SoundRecipe::kMusicLufs, 0.3);
      EXPECT_LE(peakOf(samples), SoundRecipe::kMusicPeak + 1e-6f);
    } else if (auto cap = recipe->loudnessCap()) {
      // A dense effect under its loudness, and so under the common peak.
      EXPECT_LE(platform::Loudness::integratedLufs(samples, kRate, false), *cap + 0.1);
      // Only an upper bound, since the cap may have pulled the peak well below kPeak.
      EXPECT_LE(peakOf(samples), SoundRecipe::kPeak + 1e-6f);
    } else {
      // Every other effect at one peak.
      EXPECT_NEAR(peakOf(samples), SoundRecipe::kPeak, 1e-4f);
    }
    // A single sample can reach the right peak, so the energy of the whole sound is checked as
    // well.
    EXPECT_GT(rmsOf(samples), 0.005) << "all but silent";
  }
  // Catches an empty folder, where the loop above would check nothing. The folder may hold more
  // recipes than the library names.
  EXPECT_GE(seen, static_cast<int>(kLibrarySounds.size()));
}

TEST(SoundRecipe, MusicTracksAreDistinctFromEachOther) {
  constexpr int kRate = 8000;
  std::map<std::string, std::vector<float>> tracks;
  for (auto& name : kMusic) {
    auto recipe = SoundRecipe::load((soundsFolder() / (name + ".json")).string());
    ASSERT_TRUE(recipe) << name;
    tracks[name] = recipe->render(kRate);
  }
  for (auto a = tracks.begin(); a != tracks.end(); ++a) {
    // Starting after a compares each of the 17 * 16 / 2 = 136 pairs once and no track with itself.
    for (auto b = std::next(a); b != tracks.end(); ++b) {
      std::size_t n = std::min(a->second.size(), b->second.size());
      double ab = 0, aa = 0, bb = 0;
      for (std::size_t i = 0; i < n; ++i) {
        ab += double(a->second[i]) * b->second[i];
        aa += double(a->second[i]) * a->second[i];
        bb += double(b->second[i]) * b->second[i];
      }
      // Normalised correlation over the length both tracks share: 1 for the same waveform at
      // whatever volume, near 0 for unrelated ones. A silent track would give 0 / 0, a NaN, which
      // fails the check too.
      EXPECT_LT(ab / std::sqrt(aa * bb), 0.9) << a->first << " sounds like " << b->first;
    }
  }
}

}  // namespace
