/*
 * Tests the opening story: its tap stops and sound cues, what is saved when it ends, the skip
 * button of a replay, and its layout on different screens. The fixture copies the assets once for
 * the suite and clears the data folder around each test, but launch leaves that folder alone, so a
 * second launch reads what the first one saved. Launch comes first, then startStory, after which
 * the opening stands on frame 1. From there frames moves it on until it halts at a stop, and
 * pressAt releases it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "Driver.hpp"
#include "scenes/maps/Japan.hpp"
#include "scenes/side/Openning.hpp"
#include "scenes/side/StoryScene.hpp"

namespace fs = std::filesystem;

namespace {

// The game's assets, with the opening's sounds made up where the library has none yet.
struct StoryAssets {
  fs::path dir = fs::temp_directory_path() / ("murko-story-" + std::to_string(::getpid()));
  StoryAssets() {
    fs::remove_all(dir);
    fs::copy(MURKO_SOURCE_ASSETS, dir, fs::copy_options::recursive);
    fs::create_directories(dir / "sounds");
    for (auto name : {"E1Sound", "E2Sound", "E3Sound", "E4Sound", "E5Sound", "ClickSound"})
      if (!fs::exists(dir / "sounds" / (std::string(name) + ".json")))
        std::ofstream(dir / "sounds" / (std::string(name) + ".json"))
            << R"({"voices": [{"wave": "sine", "volume": 0.5, "notes": "A5/300ms"}]})";
  }
  ~StoryAssets() { fs::remove_all(dir); }
};

struct StoryFixture : ::testing::Test {
  static inline StoryAssets* assets = nullptr;
  static void SetUpTestSuite() { assets = new StoryAssets; }
  static void TearDownTestSuite() { delete assets; }

  fs::path data = fs::temp_directory_path() / ("murko-story-data-" + std::to_string(::getpid()));
  std::ostringstream out;
  std::unique_ptr<app::Driver> driver;
  int line = 1;

  void SetUp() override { fs::remove_all(data); }
  void TearDown() override {
    // The game has to let go of its data folder before that is deleted.
    driver.reset();
    fs::remove_all(data);
  }
  // Seeds go in ahead of the launch command so that the game starts with them. The line counter
  // runs on through the whole test, also across launches.
  void launch(std::vector<std::pair<std::string, double>> seeds = {}) {
    app::Options options;
    options.assetsDir = assets->dir.string();
    options.dataDir = data.string();
    driver = std::make_unique<app::Driver>(options, out);
    for (auto& [k, v] : seeds) ASSERT_TRUE(driver->run("record " + k + " " + std::to_string(v), line++));
    ASSERT_TRUE(driver->run("launch", line++)) << out.str();
  }
  murko::Main& game() { return *driver->game(); }
  void frames(int n) { ASSERT_TRUE(driver->run("frames " + std::to_string(n), line++)); }
  // Goes straight to the stage and runs no frame, so what a caller checks next is the immediate
  // effect of the press.
  void pressAt(double x, double y) {
    driver->app()->stage.pointerDown(x, y);
    driver->app()->stage.pointerUp(x, y);
  }
  murko::StoryScene* story() { return game().live<murko::StoryScene>(); }
  // Builds the story through the shell and lets its gate pass.
  void startStory(int callObjNo = 0, int position = 0) {
    // 0 takes the way of a first run, where toStart leads to the story as long as storyView is not
    // set. Another number asks for a replay, and tells the story which scene to return to, with
    // position as the place there.
    if (callObjNo == 0) game().nav().toStart();
    else game().nav().toStory(1, callObjNo, position);
    frames(10);
    ASSERT_NE(story(), nullptr);
    ASSERT_NE(story()->openning, nullptr);
  }
};

}  // namespace

// Runs the opening from start to end, one frame at a time, and compares the sounds heard on each
// frame with a full table. The record has soundNg at 1 so that a sound's volume tells whether it
// obeys the switch.
TEST_F(StoryFixture, AFreshPlayerTapsTwentyOneTimesThroughTheOpeningWithItsCuesOnTheirFrames) {
  launch({{"soundNg", 1}});
  startStory();
  EXPECT_FALSE(story()->find("skip_btn")->visible);
  // Frame by frame: what was started on each frame, and a press on every stop.
  std::map<int, std::vector<std::string>> heard;
  std::vector<int> stopsHit;
  std::vector<platform::TimedSound::Started> music;
  auto collect = [&](int frame) {
    for (auto& s : driver->app()->sound.takeStarted()) {
      if (s.name == "E4Sound") music.push_back(s);
      // Drops sounds from outside the opening, such as a click, and keeps the music out of the
      // table. The rest becomes text like E2Sound@50x2v1: start at 50 ms, 2 loops, volume 1.
      if (s.name[0] != 'E' || s.name == "E4Sound") continue;
      std::ostringstream o;
      o << s.name << "@" << s.startMs << "x" << s.loops << "v" << s.volume;
      heard[frame].push_back(o.str());
    }
  };
  // Sounds started while the story was being set up count as frame 1, where the opening still
  // stands.
  collect(1);
  int guard = 0;
  while (game().live<murko::StoryScene>() && guard++ < 2000) {
    auto* op = story()->openning;
    if (op->waiting()) {
      stopsHit.push_back(op->currentFrame());
      pressAt(320, 480);
      EXPECT_FALSE(op->waiting());
    }
    driver->app()->frame();
    // The frame just run may have ended the story, so it is looked up again before its frame
    // number is read.
    if (game().live<murko::StoryScene>() && story()->openning) collect(story()->openning->currentFrame());
  }
  EXPECT_EQ(stopsHit, murko::Openning::tapStops());
  // Music 97 follows the sound switch; the opening's own cues do not.
  ASSERT_EQ(music.size(), 1u);
  EXPECT_EQ(music[0].startMs, 50);
  EXPECT_EQ(music[0].volume, 0);
  const std::map<int, std::vector<std::string>> cues{
      {71, {"E2Sound@50x2v1"}}, {102, {"E2Sound@50x2v1"}}, {120, {"E2Sound@50x2v1"}}, {141, {"E3Sound@0x1v1"}},
      {169, {"E5Sound@0x1v1"}}, {203, {"E3Sound@0x1v1"}},  {225, {"E5Sound@0x1v1"}},  {255, {"E3Sound@0x1v1"}},
      {278, {"E5Sound@0x1v1"}}, {284, {"E3Sound@0x1v1"}},  {340, {"E3Sound@10x3v1"}}, {427, {"E5Sound@0x1v1"}},
  };
  std::map<int, std::vector<std::string>> expected = cues;
  // Each stop also sounds E1Sound on the frame it halts at. It is added behind a cue of the same
  // frame, since order counts in the comparison.
  for (int stop : murko::Openning::tapStops()) expected[stop].push_back("E1Sound@0x1v1");
  EXPECT_EQ(heard, expected);
  // The end of the first run: the Japan map, the opening marked as seen and the first news queued.
  ASSERT_NE(game().live<murko::Japan>(), nullptr);
  EXPECT_EQ(game().so->number("storyView"), 1);
  EXPECT_EQ(game().so->number("news_playFlg"), 1);
  EXPECT_EQ(game().live<murko::Japan>()->stayPosition, 1);
  EXPECT_EQ(game().live<murko::Japan>()->backNewsFlg, 0);
}

TEST_F(StoryFixture, APressBetweenStopsDoesNothingAndEachNeighbouringStopTakesItsOwnPress) {
  launch();
  startStory();
  auto* op = story()->openning;
  frames(20);
  pressAt(320, 480);
  EXPECT_TRUE(op->isPlaying());
  // From frame 1, 20 and then 24 steps give 45, the first stop. The opening must still halt there:
  // the press made at frame 21 is not stored up for it.
  frames(44 - 20);
  EXPECT_EQ(op->currentFrame(), 45);
  EXPECT_TRUE(op->waiting());
  frames(5);
  EXPECT_EQ(op->currentFrame(), 45);
  pressAt(320, 480);
  // Stops 65 and 66 lie side by side: the press at 65 frees a single step, and the halt at 66
  // needs a press of its own.
  frames(20);
  EXPECT_EQ(op->currentFrame(), 65);
  pressAt(320, 480);
  frames(1);
  EXPECT_EQ(op->currentFrame(), 66);
  EXPECT_TRUE(op->waiting());
  frames(3);
  EXPECT_EQ(op->currentFrame(), 66);
}

TEST_F(StoryFixture, ClosingTheGameDuringTheOpeningLeavesItUnseen) {
  launch();
  startStory();
  frames(60);
  // The exit command makes run return false, which is the expected result here.
  ASSERT_FALSE(driver->run("exit", line++));
  driver.reset();
  // Opens the same data folder again: the record must have no storyView at all, so toStart still
  // leads to the opening.
  launch();
  EXPECT_FALSE(game().so->get("storyView").has_value());
  EXPECT_EQ(game().so->number("news_playFlg"), 0);
  game().nav().toStart();
  EXPECT_NE(game().live<murko::StoryScene>(), nullptr);
}

TEST_F(StoryFixture, AReplayOffersSkipAndReturnsWhereItCameFromWithTheNewsOpen) {
  struct Case {
    int callObjNo;
    const char* scene;
  };
  for (const Case& c : {Case{1, "Japan"}, Case{2, "World"}, Case{3, "GameScene"}, Case{7, "GameScene"}}) {
    SCOPED_TRACE(c.callObjNo);
    launch({{"standBy2", 1}, {"storyView", 1}, {"news_playFlg", 0}});
    startStory(c.callObjNo, 3);
    auto* skip = story()->find("skip_btn");
    ASSERT_TRUE(skip->visible);
    auto r = skip->bounds(nullptr);
    pressAt(r.x + r.width / 2, r.y + r.height / 2);
    auto* live = game().liveScene();
    ASSERT_NE(live, nullptr);
    EXPECT_STREQ(live->sceneClass(), c.scene);
    EXPECT_EQ(game().so->number("news_playFlg"), 0);
    if (c.callObjNo == 1) {
      EXPECT_EQ(game().live<murko::Japan>()->stayPosition, 3);
      EXPECT_EQ(game().live<murko::Japan>()->backNewsFlg, 1);
      frames(10);
      EXPECT_EQ(game().live<murko::Japan>()->open_pop, 3);
      EXPECT_EQ(game().live<murko::Japan>()->news_open, 1);
    }
    // The next case needs an empty record, and the driver must be gone before its folder is
    // removed.
    driver.reset();
    fs::remove_all(data);
  }
}

TEST_F(StoryFixture, ThePressAreaBeneathTheOpeningEndsTheStoryOnATallScreen) {
  app::Options options;
  options.assetsDir = assets->dir.string();
  options.dataDir = data.string();
  driver = std::make_unique<app::Driver>(options, out);
  ASSERT_TRUE(driver->run("options --screen 640x1136", line++));
  ASSERT_TRUE(driver->run("launch", line++)) << out.str();
  startStory();
  // Above the opening, in the screen's surplus.
  pressAt(320, -40);
  EXPECT_NE(game().live<murko::Japan>(), nullptr);
  EXPECT_EQ(game().so->number("storyView"), 1);
}

// The opening's text box keeps the same narrow margin above the display's
// bottom edge on every shape, with its line and its tap cue inside it: on a
// tall display it does not float over a strip of the scene's floor.
TEST_F(StoryFixture, TheTextBoxEndsAsFarAboveTheDisplaysBottomOnEveryShape) {
  // Gathered over all four screens and four stops, so 16 margins are compared with the first,
  // taken at 640x960 on frame 65.
  std::vector<double> margins;
  for (const char* screen : {"640x960", "640x1136", "768x1024", "1280x720"}) {
    SCOPED_TRACE(screen);
    // Done by hand inside the loop so that each screen starts with no driver and an empty data
    // folder, like a test of its own.
    TearDown();
    SetUp();
    app::Options options;
    options.assetsDir = assets->dir.string();
    options.dataDir = data.string();
    driver = std::make_unique<app::Driver>(options, out);
    ASSERT_TRUE(driver->run(std::string("options --screen ") + screen, line++));
    ASSERT_TRUE(driver->run("launch", line++)) << out.str();
    startStory();
    auto* op = story()->openning;
    for (int stop : {65, 96, 312, 494}) {
      op->gotoAndStop(stop);
      const platform::Clip *box = nullptr, *cue = nullptr, *words = nullptr;
      // Finds the parts among the opening's children: the box by its picture, the cue by its name,
      // and the line as non-empty text at y 700 or further down, which leaves out texts higher up.
      for (auto& c : op->children()) {
        if (auto* p = c->pictureContent(); p && p->picture && p->picture->name() == "OpCaption") box = c.get();
        if (c->name() == "tap_cue") cue = c.get();
        if (auto* t = c->textContent(); t && !t->text.empty() && c->y >= 700) words = c.get();
      }
      ASSERT_TRUE(box && cue && words) << "frame " << stop;
      auto b = box->bounds(nullptr), w = words->bounds(nullptr), q = cue->bounds(nullptr);
      margins.push_back(game().visibleArea().bottom() - b.bottom());
      EXPECT_DOUBLE_EQ(margins.back(), margins.front()) << "frame " << stop;
      EXPECT_GE(w.y, b.y) << "frame " << stop;
      EXPECT_LE(w.bottom(), b.bottom()) << "frame " << stop;
      EXPECT_GE(q.y, b.y) << "frame " << stop;
      EXPECT_LE(q.bottom(), b.bottom()) << "frame " << stop;
    }
  }
}
