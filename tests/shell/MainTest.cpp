/*
 * Launches whole games and checks what their shell does to the saved record, the music, the
 * effects and the ad frames. The tests seed the record or the command line where they need to, act
 * through main(), and read back flags, record entries or started sounds. A call to sounds() whose
 * result is dropped empties the list, so the next call shows just what the step under test
 * started. Time passes only through frames().
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Driver.hpp"
#include "GameSession.hpp"
#include "common/PushIOS.hpp"
#include "platform/audio/TimedSound.hpp"
#include "scenes/battle/BattleScene.hpp"
#include "shell/Scene.hpp"

namespace {

// A launched game; `sounds()` lists what started since the last call.
using Game = GameSession;

}  // namespace

TEST(Main, ClearedAreaCheckFollowsTheRecord) {
  struct Case {
    std::vector<std::pair<std::string, double>> seeds;
    int expected;
  };
  // Next_Area_Jpn counts one past the cleared area, so 6 gives 5. With it at 10 the world entry
  // decides: 2 gives 10 and 11 gives 19, both eight more, yet 12 gives 18, so the result does not
  // simply rise with the record. ALL_COMPLETE gives 19 even while Next_Area_Jpn is 3.
  for (const Case& c : std::vector<Case>{
           {{}, 1},
           {{{"Next_Area_Jpn", 6}}, 5},
           {{{"Next_Area_Jpn", 10}, {"Next_Area_Wrd", 2}}, 10},
           {{{"Next_Area_Jpn", 10}, {"Next_Area_Wrd", 12}}, 18},
           {{{"Next_Area_Jpn", 10}, {"Next_Area_Wrd", 11}}, 19},
           {{{"Next_Area_Jpn", 3}, {"ALL_COMPLETE", 1}}, 19},
       }) {
    Game g(c.seeds);
    EXPECT_EQ(g.main().context().checkSO_CA(), c.expected);
    // The play state must hold the same number as the check returns, as other code may read
    // either.
    EXPECT_EQ(g.main().play().clearArea, c.expected);
  }
}

TEST(Main, KeepsProgressAndRepairsAnImpossibleFrontier) {
  Game kept({{"Next_Area_Jpn", 5}, {"restart_pos", 3}});
  EXPECT_EQ(kept.main().so->whole("Next_Area_Jpn"), 5);
  EXPECT_EQ(kept.main().so->whole("restart_pos"), 3);
  // Zeros are not kept: the launch raises Next_Area_Jpn to 2 and standBy1 to 1.
  Game repaired({{"Next_Area_Jpn", 0}, {"standBy1", 0}});
  EXPECT_EQ(repaired.main().so->whole("Next_Area_Jpn"), 2);
  EXPECT_EQ(repaired.main().so->whole("standBy1"), 1);
}

TEST(Main, MapMusicGoesOnAcrossTheTitleAndTheMaps) {
  Game g;
  g.sounds();
  // The title already plays the map music, so asking for it again must not start it over.
  g.main().sound().setMainSound(murko::Music::map);
  EXPECT_TRUE(g.sounds().empty());
  g.main().sound().setMainSound(murko::Music::town, 7);  // town track 7 starts at volume 1
  ASSERT_TRUE(g.main().sound().mainChannel);
  EXPECT_EQ(g.main().sound().mainChannel->volume(), 1);
  g.main().sound().soundNg = 1;
  g.main().sound().soundSet();  // off: muted at once
  EXPECT_EQ(g.main().sound().mainChannel->volume(), 0);
  g.main().sound().soundNg = 0;
  g.main().sound().soundSet();  // on again: the music volume, not 1
  EXPECT_EQ(g.main().sound().mainChannel->volume(), 0.5);
  EXPECT_EQ(g.main().so->whole("soundNg"), 0);
}

TEST(Main, BattleTrackComesFromTheLiveBattle) {
  Game g;
  g.main().nav().toBattle(2);
  g.main().sound().setMainSound(murko::Music::silence);  // the battle has already asked for its own track
  // The track number is read from the live scene when the music is asked for: the 3 set here wins
  // over the 0 passed below.
  g.main().live<murko::BattleScene>()->selectMusic = 3;
  g.sounds();
  g.main().sound().setMainSound(murko::Music::battle, 0);
  EXPECT_EQ(g.sounds(), std::vector<std::string>{"BattleSound3"});
}

TEST(Main, RestartWithoutAnyCodeStartsNothing) {
  Game g;
  g.main().sound().mainSoundFlg = 0;
  g.sounds();
  g.main().sound().setMainSound(murko::Music::resume);
  EXPECT_TRUE(g.sounds().empty());
}

TEST(Main, EffectsCutEachOtherButClicksCutNothing) {
  Game g;
  g.main().sound().newsSokuhou();
  // Holds the jingle's own channel, since seChannel may stand for another effect once playTextSE()
  // has run.
  auto jingle = g.main().sound().seChannel;
  ASSERT_TRUE(jingle);
  g.main().sound().clickSE();
  EXPECT_TRUE(jingle->playing());
  EXPECT_EQ(g.main().sound().sePlayFlg, 1);
  g.main().sound().playTextSE();
  EXPECT_FALSE(jingle->playing());
  // Still 1, but now on behalf of the typing sound that cut the jingle.
  EXPECT_EQ(g.main().sound().sePlayFlg, 1);
  g.frames(24 * 5);  // the typing ends and clears the flag
  EXPECT_EQ(g.main().sound().sePlayFlg, 0);
  g.sounds();
  g.main().sound().sunaArashiSE(1);  // with nothing playing, just starts the noise
  EXPECT_EQ(g.sounds(), std::vector<std::string>{"NoiseSound"});
  EXPECT_EQ(g.main().sound().sePlayFlg, 1);
  g.main().sound().sunaArashiSE(0);
  EXPECT_EQ(g.main().sound().sePlayFlg, 0);
}

TEST(Main, FooterReadinessChangesNoFrame) {
  Game g;
  auto* waku = g.main().liveScene()->waku(1);
  ASSERT_NE(waku, nullptr);
  // Hidden first, so that a callback that shows the frame is noticed.
  waku->visible = false;
  g.main().ads().callBackAdOK(10);
  g.main().ads().callBackAdNG(10);
  EXPECT_FALSE(waku->visible);
  // The counter-check: slot 1 does reach this frame, so the silence after slot 10 means something.
  g.main().ads().callBackAdOK(1);
  EXPECT_TRUE(waku->visible);
}

TEST(Main, FirstLaunchOnIOSRegistersForPushOnce) {
  auto descriptor = std::filesystem::temp_directory_path() / "murko-descriptor.xml";
  // The unnamed stream closes at the end of this statement, so the descriptor is fully written
  // before the game launches and reads it.
  std::ofstream(descriptor) << "<key>aps-environment</key><string>development</string>";
  Game g({}, {"--manufacturer", "Adobe iOS", "--push-server", "http://push.test", "--push-token", "abc", "--descriptor",
              descriptor.string()});
  g.frames(11);
  EXPECT_EQ(g.main().so->whole("pushFlg"), 1);
  EXPECT_EQ(g.main().so->whole("pushYes"), 1);
  ASSERT_TRUE(g.main().pushIOS);
  EXPECT_EQ(g.main().pushIOS->apn_div, "development");
  std::filesystem::remove(descriptor);
}

TEST(Main, ExitSavesPlayTimeAndEndsWithCodeZero) {
  Game g;
  g.frames(50);
  g.driver->run("exit", 0);
  EXPECT_EQ(g.driver->exitCode(), 0);
  // The 50 frames end up in the record as a whole 2, written by the time the exit command returns.
  EXPECT_EQ(g.main().so->whole("play_jikan"), 2);
}

TEST(Main, IconThreeReadinessShowsTheFrameOfTheAreasNewsViewer) {
  Game g;
  g.main().nav().toGame(1);
  g.frames(10);
  auto* scene = g.main().liveScene();
  ASSERT_NE(scene->newsViewer(), nullptr);
  EXPECT_EQ(scene->waku(3), nullptr);  // the area scene itself has no third frame
  auto* waku3 = scene->newsViewer()->getChildByName("waku3");
  ASSERT_NE(waku3, nullptr);
  EXPECT_FALSE(waku3->visible);
  g.main().ads().callBackAdOK(3);
  EXPECT_TRUE(waku3->visible);
  g.main().ads().callBackAdNG(3);
  EXPECT_FALSE(waku3->visible);
}

TEST(Main, FirstLaunchOnAndroidRegistersNothingButMarksTheFirstStart) {
  Game g({}, {"--manufacturer", "Android Linux", "--push-server", "http://push.test", "--scripted-http"});
  g.frames(11);
  EXPECT_EQ(g.main().pushIOS, nullptr);
  EXPECT_EQ(g.main().so->whole("pushFlg"), 1);
  // Asks whether the entry exists at all, since a stored 0 would be a different result.
  EXPECT_FALSE(g.main().so->has("pushYes"));
}
