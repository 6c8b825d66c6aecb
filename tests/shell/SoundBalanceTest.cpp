#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "GameSession.hpp"
#include "platform/audio/Loudness.hpp"
#include "platform/audio/SoundRecipe.hpp"
#include "shell/Main.hpp"

// What the player hears is a recipe's loudness after the gain the shell plays
// it with. The catch, the most frequent feedback, must stand above the music;
// a press is heard on every button and must never be the loudest effect.

namespace {

double heard(const std::string& sound, double gain) {
  constexpr int kRate = 44100;
  std::string error;
  auto recipe = platform::SoundRecipe::load(
      (std::filesystem::path(MURKO_SOURCE_ASSETS) / "sounds" / (sound + ".json")).string(), &error);
  EXPECT_TRUE(recipe) << error;
  if (!recipe) return -200;
  auto samples = recipe->render(kRate);
  return platform::Loudness::integratedLufs(samples, kRate, recipe->loops()) + 20 * std::log10(gain);
}

}  // namespace

TEST(SoundBalance, TheCatchStandsAboveTheMusicAndThePressUnderIt) {
  GameSession game;
  murko::Main& m = game.main();
  ASSERT_EQ(m.sound().soundNg, 0);
  const double music = heard("MapSound", m.sound().mainTransform);
  const double area = heard("TownSound1", m.sound().mainTransform);
  const double catchSound = heard("HoshokuSound", m.sound().hoshokuSoundTransform);
  const double click = heard("ClickSound", m.sound().clickSoundTransform);
  const double refused = heard("UntouchSound", m.sound().clickSoundTransform);
  EXPECT_NEAR(music, area, 0.5) << "every piece of music at one loudness";
  EXPECT_GE(catchSound - area, 2.0) << "the catch over the area's music";
  EXPECT_LE(click, music) << "a press no louder than the music";
  EXPECT_LE(refused, music) << "a refused press no louder than the music";
  EXPECT_LE(click, catchSound - 4.0);
  // The effects of the hunt and the menus: the press is the quietest of them.
  for (auto [sound, gain] :
       std::vector<std::pair<std::string, double>>{{"BuySound", m.sound().clickSoundTransform},
                                                   {"NoticeSound", m.sound().soundTransform100},
                                                   {"HoshokuSound", m.sound().hoshokuSoundTransform}}) {
    SCOPED_TRACE(sound);
    EXPECT_LT(click, heard(sound, gain));
  }
}
