/*
 * Tests the news viewer on its own, attached to the live scene of a launched game but driven by a
 * small host that counts its calls. The assets are copied once for the suite and report 2 is
 * replaced by a tiny one, so its pictures and captions are known. Each launch gets a fresh data
 * folder, a new game and a new viewer, and a test must call it first, since the driver and the
 * viewer do not exist until then. Time then passes through frame, and taps go in through press at
 * the middle of a clip.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Driver.hpp"
#include "TempDir.hpp"
#include "scenes/news/NewsPop.hpp"
#include "shell/Scene.hpp"

namespace fs = std::filesystem;

namespace {

// The game's own assets plus a small report 2 of our making: frame 1 a still
// with three captions, frame 2 an animated pair with one caption.
struct Assets {
  fs::path dir = fs::temp_directory_path() / ("murko-news-" + std::to_string(::getpid()));
  Assets() {
    fs::remove_all(dir);
    fs::copy(MURKO_SOURCE_ASSETS, dir, fs::copy_options::recursive);
    // The game's own report pictures would lengthen report 2 and shadow the pictures below.
    for (auto& pic : fs::directory_iterator(dir / "pictures" / "news"))
      if (std::isdigit(static_cast<unsigned char>(pic.path().filename().string()[0]))) fs::remove(pic.path());
    // Writes a blank 560 by 420 picture; the tests look at the names and the number of pictures,
    // not at what is drawn.
    auto svg = [&](const std::string& name) {
      std::ofstream(dir / "pictures" / (name + ".svg"))
          << R"(<svg xmlns="http://www.w3.org/2000/svg" width="560" height="420" viewBox="0 0 560 420"></svg>)";
    };
    for (auto& n : {"2-1", "2-2-1", "2-2-2", "2-title"}) svg(n);
    for (auto& old : fs::directory_iterator(dir / "texts")) fs::remove(old.path());
    // Keys read report, frame, caption: 2-1-3t is the third caption of frame 1 in report 2. The
    // folder was emptied just above, so these four are its only texts.
    std::ofstream(dir / "texts" / "news.json")
        << R"({"2-1-1t": "one", "2-1-2t": "two", "2-1-3t": "three", "2-2-1t": "last"})";
  }
  ~Assets() { fs::remove_all(dir); }
};

// Counts the viewer's calls back to its host. newsShell hands out m, so launch sets m before it
// builds the viewer.
struct Host : murko::NewsHost {
  murko::GameContext* m = nullptr;
  int resets = 0, soundFlips = 0, stories = 0;
  void _resetSound() override { ++resets; }
  void _news_sound() override { ++soundFlips; }
  void toViewStory(int) override { ++stories; }
  murko::GameContext* newsShell() override { return m; }
};

struct NewsFixture : ::testing::Test {
  static inline Assets* assets = nullptr;
  static void SetUpTestSuite() { assets = new Assets; }
  static void TearDownTestSuite() { delete assets; }

  std::ostringstream out;
  app::Options options;
  // Declared before the driver, so it is destroyed after it and the game does not outlive its data
  // folder.
  std::unique_ptr<TempDir> data;
  std::unique_ptr<app::Driver> driver;
  Host host;
  murko::NewsPop* news = nullptr;

  // Starts a new game, also in the middle of a test. The old driver goes first because its data
  // folder is replaced next, and the seeds are recorded before the launch command so that the game
  // starts with them.
  void launch(std::vector<std::pair<std::string, int>> seeds = {}) {
    driver.reset();
    data = std::make_unique<TempDir>();
    options.dataDir = data->path();
    options.assetsDir = assets->dir.string();
    driver = std::make_unique<app::Driver>(options, out);
    int line = 1;
    for (auto& [k, v] : seeds) ASSERT_TRUE(driver->run("record " + k + " " + std::to_string(v), line++));
    ASSERT_TRUE(driver->run("launch", line++)) << out.str();
    host.m = &driver->game()->context();
    auto pop = std::make_unique<murko::NewsPop>(host, 2, 98);
    // The scene takes ownership of the viewer below; this plain pointer stays for the tests and is
    // replaced by the next launch.
    news = pop.get();
    driver->game()->liveScene()->addChild(std::move(pop));
    news->_start();
    host.news_open = 1;
  }
  // One frame of the game with the host driving the viewer.
  void frame(int n = 1) {
    // The viewer moves after the game's own frame, and stands still once the host's news_open is
    // no longer 1.
    for (int i = 0; i < n; ++i) {
      driver->app()->frame();
      if (host.news_open == 1) news->play_loop();
    }
  }
  platform::Clip* at(const std::string& path) { return news->find(path); }
  void press(const std::string& path) {
    auto r = at(path)->bounds(nullptr);
    driver->app()->stage.pointerDown(r.x + r.width / 2, r.y + r.height / 2);
    driver->app()->stage.pointerUp(r.x + r.width / 2, r.y + r.height / 2);
  }
  // Collects the frame numbers of the visible buttons among v1 to v9. A button's frame is the
  // report it stands for, so the second page gives 11 to 19 from the same nine clips.
  std::vector<int> listed() {
    std::vector<int> shown;
    for (int i = 1; i <= 9; ++i)
      if (at("videoBox.v" + std::to_string(i))->visible)
        shown.push_back(at("videoBox.v" + std::to_string(i))->currentFrame());
    return shown;
  }
  std::string caption() {
    auto* holder = at("News.news_telop");
    return holder->numChildren() ? holder->getChildAt(0)->name() : "";
  }
};

}  // namespace

TEST_F(NewsFixture, ListsTheReportsOfOpenAreasOnTwoPages) {
  struct Case {
    std::vector<std::pair<std::string, int>> seeds;
    std::vector<int> japan, world;
    bool earth;
  };
  // In these cases the Next_Area value runs one ahead of the reports: Japan at 10 lists 1 to 9,
  // the world at 3 lists just 11, and at 2 lists none.
  for (const Case& c : std::vector<Case>{
           {{}, {1}, {}, false},
           {{{"Next_Area_Jpn", 10}, {"Next_Area_Wrd", 2}}, {1, 2, 3, 4, 5, 6, 7, 8, 9}, {}, false},
           {{{"Next_Area_Jpn", 10}, {"Next_Area_Wrd", 3}}, {1, 2, 3, 4, 5, 6, 7, 8, 9}, {11}, false},
           {{{"Next_Area_Jpn", 10}, {"Next_Area_Wrd", 11}, {"ALL_COMPLETE", 1}},
            {1, 2, 3, 4, 5, 6, 7, 8, 9},
            {11, 12, 13, 14, 15, 16, 17, 18, 19},
            true},
       }) {
    launch(c.seeds);
    news->NewsOpen();
    EXPECT_EQ(listed(), c.japan);
    EXPECT_TRUE(at("videoBox._movie")->visible);
    press("videoBox.v10");
    EXPECT_EQ(news->JorWflg, 1);
    EXPECT_EQ(listed(), c.world);
    EXPECT_EQ(at("videoBox._movie")->visible, c.earth);
    EXPECT_EQ(at("videoBox.midashi")->currentFrame(), 2);
  }
}

TEST_F(NewsFixture, AReportFromTheListComesAfterSeventeenFramesOfSandstorm) {
  launch({{"Next_Area_Jpn", 3}});
  news->NewsOpen();
  driver->app()->sound.takeStarted();
  press("videoBox.v2");
  EXPECT_EQ(news->playNo, 2);
  EXPECT_EQ(at("news_txt")->text(), "2030年2月14日\u3000＃東北地方にて");
  frame();
  EXPECT_EQ(at("News.NewsMain")->currentFrame(), 3);
  auto started = driver->app()->sound.takeStarted();
  ASSERT_FALSE(started.empty());
  EXPECT_EQ(started.back().name, "NoiseSound");
  EXPECT_EQ(started.back().startMs, 1000);
  // One frame ran above, so these 16 make 17 with the sandstorm and still no picture.
  frame(16);
  EXPECT_EQ(at("News.nWipe")->numChildren(), 0);
  frame();  // the 18th
  EXPECT_EQ(at("News.NewsMain")->currentFrame(), 1);
  EXPECT_EQ(at("News.nWipe")->getChildAt(0)->name(), "2-1");
  EXPECT_EQ(caption(), "2-1-1t");
  EXPECT_EQ(at("News.title_telop")->getChildAt(0)->name(), "2-title");
  // Both ends are one past the last: the report has frames 1 and 2, and frame 1 has captions 1 to
  // 3.
  EXPECT_EQ(news->EndFrame, 3);
  EXPECT_EQ(news->endTextNo, 4);
  EXPECT_EQ(news->movieFlg, 0);
}

TEST_F(NewsFixture, AutoPlaySteppingWaitsForSoundsAndTheLastTapCloses) {
  launch({{"Next_Area_Jpn", 3}});
  driver->game()->sound().newsSokuhou();  // the host's breaking-news jingle
  news->autoPlayMode(2);
  EXPECT_FALSE(at("News.news_telop")->visible);
  EXPECT_FALSE(at("prev_btn")->visible);
  EXPECT_EQ(at("video_btn")->currentFrame(), 2);
  press("tapArea");
  EXPECT_EQ(news->readTextNo, 1);  // ignored while the jingle plays
  while (driver->game()->sound().sePlayFlg == 1) frame();
  frame();
  EXPECT_TRUE(at("News.news_telop")->visible);
  press("video_btn");  // nothing during auto-play
  EXPECT_FALSE(at("videoBox")->visible);
  std::vector<std::string> seen{caption()};
  // Three taps cover the four captions: two more in frame 1, then the one of frame 2. The second
  // press of each round must change nothing, or a caption would be missing from seen.
  for (int tap = 0; tap < 3; ++tap) {
    press("tapArea");
    EXPECT_EQ(driver->game()->sound().sePlayFlg, 1);
    press("tapArea");  // ignored: the caption sound plays
    seen.push_back(caption());
    while (driver->game()->sound().sePlayFlg == 1) frame();
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"2-1-1t", "2-1-2t", "2-1-3t", "2-2-1t"}));
  EXPECT_EQ(news->movieFlg, 1);
  press("tapArea");  // past the last frame: the end screen
  EXPECT_EQ(at("News.NewsMain")->currentFrame(), 2);
  EXPECT_EQ(news->tap_backFlg, 1);
  press("tapArea");
  EXPECT_EQ(host.news_open, 0);
  EXPECT_EQ(host.resets, 1);
  EXPECT_EQ(news->playNo, 0);
  EXPECT_TRUE(at("prev_btn")->visible);
}

TEST_F(NewsFixture, AnAnimatedFrameSwapsItsPicturesEverySevenFrames) {
  launch({{"Next_Area_Jpn", 3}});
  news->autoPlayMode(2);
  news->frameNo = 1;
  // The third caption is the last of frame 1, so a single tap moves on to frame 2.
  news->readTextNo = 3;
  frame(200);        // let the jingle-free start settle
  press("tapArea");  // to frame 2, the animated pair
  ASSERT_EQ(news->movieFlg, 1);
  auto* first = at("News.nWipe")->getChildAt(0);
  auto* second = at("News.nWipe")->getChildAt(1);
  std::vector<int> firstShown;
  for (int i = 0; i < 21; ++i) {
    frame();
    firstShown.push_back(first->visible ? 1 : 0);
  }
  EXPECT_EQ(second->name(), "2-2-2");
  // Hidden on the 7th frame, shown again on the 14th, hidden on the 21st.
  EXPECT_EQ(firstShown[5], 1);
  EXPECT_EQ(firstShown[6], 0);
  EXPECT_EQ(firstShown[13], 1);
  EXPECT_EQ(firstShown[20], 0);
}

TEST_F(NewsFixture, TheEarthsReportUsesTheSecondScreen) {
  launch({{"Next_Area_Jpn", 10}, {"Next_Area_Wrd", 11}, {"ALL_COMPLETE", 1}});
  // The number passed in differs from the report played: 25 comes out as report 19.
  news->autoPlayMode(25);
  EXPECT_EQ(news->playNo, 19);
  EXPECT_EQ(at("News")->currentFrame(), 2);
  EXPECT_EQ(at("news_txt")->text(), "2033年3月3日\u3000＃地球にて");
}

TEST_F(NewsFixture, TheOpeningEntryAsksTheHostToReplayTheStory) {
  launch();
  news->NewsOpen();
  press("videoBox._movie");
  EXPECT_EQ(host.stories, 1);
}
