/*
 * Writes small layout and picture files to a temporary folder, builds clips from them with
 * AssetLibrary and checks the resulting tree. In the JSON layouts a part can hold a shape, a
 * picture, a text, another symbol or children; "on" says on which frames it stands and "keys"
 * changes its values from frame to frame. build() fills a clip the caller already has, while
 * createClip() returns a new one. Moving a clip to another frame later brings parts in and applies
 * their keys. Wrong values are checked twice, in the tree and in the messages on stderr.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/AssetLibrary.hpp"

namespace fs = std::filesystem;

namespace {

// Gives every test a fresh set of files. The process id in the folder name keeps test processes
// that run side by side apart, and TearDown removes the folder even after a fatal assertion, so
// the next test does not find leftovers.
struct AssetsFixture : ::testing::Test {
  fs::path dir = fs::temp_directory_path() / ("murko-assets-" + std::to_string(::getpid()));
  void SetUp() override {
    fs::create_directories(dir / "layouts");
    fs::create_directories(dir / "pictures" / "deep");
    // The picture lies in a subfolder but the layouts call it just "Lamp", so it has to be found
    // by its bare name.
    write("pictures/deep/Lamp.svg",
          R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="60" viewBox="0 0 40 60"></svg>)");
    // Has no width or height, so its size can come from nothing but the viewBox.
    write("pictures/Box.svg", R"(<svg viewBox="0 0 120 30"></svg>)");
    // "up" and "down" stand on one frame each, while the label has no "on" and therefore stands on
    // both.
    write("layouts/Button.json", R"({"frames": 2, "children": [
      {"name": "up", "rect": [-50, -20, 100, 40], "fill": "#c8323c", "on": 1},
      {"name": "down", "rect": [-50, -20, 100, 40], "fill": "#802020", "on": 2},
      {"name": "label", "text": "スタート", "size": 30, "w": 100, "h": 40, "align": "center"}]})");
    // Puts the other files to use: a centred picture, the Button symbol set to frame 2, a part
    // that is hidden and ignores the mouse, and a nested clip that plays by itself. The pose in
    // that clip is absent on frame 2.
    write("layouts/Scene.json", R"({"children": [
      {"name": "lamp", "picture": "Lamp", "x": 10, "y": 20, "anchor": "center"},
      {"name": "start_btn", "symbol": "Button", "x": 320, "y": 700, "frame": 2},
      {"name": "marker", "rect": [0, 0, 1, 1], "mouse": false, "visible": false},
      {"name": "walker", "frames": 3, "autoplay": true, "children": [
        {"name": "pose", "picture": "Box", "on": [1, 3], "keys": [{"f": 1, "x": 0}, {"f": 3, "x": 30}]}]}]})");
    write("layouts/Broken.json", "{ not json");
    // The cover stands on both frames, the hand has frames and keys of its own, and "top" joins on
    // frame 2, so the stacking order can be checked as parts come in.
    write("layouts/Stack.json", R"({"frames": 2, "children": [
      {"name": "cover", "rect": [0, 0, 640, 960], "fill": "#000000"},
      {"name": "hand", "rect": [0, 0, 10, 10], "sx": 2, "alpha": 0.5, "on": [1, 2], "keys": [{"f": 1, "x": 0}, {"f": 2, "x": 10}]},
      {"name": "top", "rect": [0, 0, 10, 10], "on": 2}]})");
  }
  void TearDown() override { fs::remove_all(dir); }
  // The stream is a temporary that closes at the end of the statement, so the file is complete
  // before a library reads it.
  void write(const std::string& rel, const std::string& text) { std::ofstream(dir / rel) << text; }
};

}  // namespace

TEST_F(AssetsFixture, BuildsALayoutWithNamedChildrenFramesAndNestedSymbols) {
  platform::AssetLibrary assets(dir.string());
  platform::Clip scene;
  ASSERT_TRUE(assets.build(scene, "Scene"));
  auto* lamp = scene.find("lamp");
  ASSERT_NE(lamp, nullptr);
  EXPECT_DOUBLE_EQ(lamp->width(), 40);
  // 10 - 40 / 2 = -10: the anchor moves the picture, while the clip's own x stays 10.
  EXPECT_DOUBLE_EQ(lamp->bounds(&scene).x, -10);  // centred on (10, 20)
  auto* button = scene.find("start_btn");
  EXPECT_EQ(button->totalFrames(), 2);
  EXPECT_EQ(button->currentFrame(), 2);
  // A part that does not stand on the current frame is not in the tree at all: find() gives null
  // for it, which code that looks up "up" or "down" must expect.
  EXPECT_NE(scene.find("start_btn.down"), nullptr);
  EXPECT_EQ(scene.find("start_btn.up"), nullptr);
  EXPECT_EQ(scene.find("start_btn.label")->text(), "スタート");
  EXPECT_FALSE(scene.find("marker")->mouseEnabled);
  EXPECT_FALSE(scene.find("marker")->visible);
  auto* walker = scene.find("walker");
  EXPECT_TRUE(walker->isPlaying());
  // Frame 3 has a key of its own, so x is exactly 30, with nothing to interpolate.
  walker->gotoAndStop(3);
  EXPECT_DOUBLE_EQ(scene.find("walker.pose")->x, 30);
}

TEST_F(AssetsFixture, ReportsMissingSymbolsInsteadOfFailing) {
  platform::AssetLibrary assets(dir.string());
  EXPECT_TRUE(assets.hasPicture("Lamp"));
  EXPECT_TRUE(assets.hasClip("Button"));
  EXPECT_FALSE(assets.exists("7-3"));
  // A missing picture gives null, but a missing clip gives an empty one that bears the requested
  // name, so code that uses the clip need not test for null.
  EXPECT_EQ(assets.picture("Nothing"), nullptr);
  auto clip = assets.createClip("Nothing");
  EXPECT_EQ(clip->name(), "Nothing");
  EXPECT_EQ(clip->numChildren(), 0);
  platform::Clip broken;
  // The result is true although nothing was built, so a caller cannot use it to detect a layout
  // that does not parse.
  EXPECT_TRUE(assets.build(broken, "Broken"));  // invalid JSON builds nothing
  EXPECT_EQ(broken.numChildren(), 0);
}

TEST_F(AssetsFixture, PicturesAreSharedAndSizedFromTheirFiles) {
  platform::AssetLibrary assets(dir.string());
  auto a = assets.picture("Box");
  ASSERT_TRUE(a);
  // The same object comes back, not an equal copy, so asking for a picture repeatedly does not
  // load it again.
  EXPECT_EQ(a, assets.picture("Box"));
  EXPECT_DOUBLE_EQ(a->width(), 120);  // from the viewBox
  EXPECT_DOUBLE_EQ(a->height(), 30);
}

TEST_F(AssetsFixture, RegisteredClassesStandInsideOtherLayouts) {
  platform::AssetLibrary assets(dir.string());
  struct Special : platform::Clip {
    Special() : platform::Clip("special") {}
  };
  // The factory replaces the plain clip wherever a layout names the symbol "Button".
  assets.registerClass("Button", [] { return std::make_unique<Special>(); });
  platform::Clip scene;
  assets.build(scene, "Scene");
  EXPECT_NE(dynamic_cast<Special*>(scene.find("start_btn")), nullptr);
  // The name given in the layout wins over "special" from the constructor; otherwise find() could
  // not reach the part.
  EXPECT_EQ(scene.find("start_btn")->name(), "start_btn");
}

TEST_F(AssetsFixture, FrameChildrenStackInLayoutOrderAndKeepWhatKeysLeaveOut) {
  platform::AssetLibrary assets(dir.string());
  platform::Clip clip;
  assets.build(clip, "Stack");
  // The order in the file decides the depth, not whether a part has an "on" list.
  EXPECT_EQ(clip.getChildAt(1)->name(), "hand");  // above the plain cover before it
  clip.gotoAndStop(2);
  EXPECT_EQ(clip.getChildAt(2)->name(), "top");
  auto* hand = clip.find("hand");
  // The key on frame 2 names x alone. Scale and opacity have to keep the values from the part
  // itself, 2 and 0.5, and not fall back to 1.
  EXPECT_DOUBLE_EQ(hand->x, 10);
  EXPECT_DOUBLE_EQ(hand->scaleX, 2);
  EXPECT_DOUBLE_EQ(hand->alpha, 0.5);
}

TEST_F(AssetsFixture, AValueOfTheWrongKindIsReportedAndSkippedAndTheRestIsBuilt) {
  // Most of the parts carry values of a wrong type or ones too large for a frame number, such as
  // 1e30. "good" and "words" show that neither a bad neighbour nor a bad value in the same part
  // stops the rest from being built.
  write("layouts/Odd.json", R"({"frames": "many", "mouse": 3, "children": [
    {"name": 7, "rect": [0, 0, 10, 10]},
    {"name": "good", "rect": [0, 0, 10, 10], "x": 5},
    {"name": "badRect", "rect": [0, "a", 10, 10], "fill": "#zzzzzz", "stroke": 12},
    {"name": "badFlags", "rect": [0, 0, 10, 10], "visible": "no", "mouse": null, "play": 1, "frame": 1e30},
    {"name": "badOn", "rect": [0, 0, 10, 10], "on": ["x", 2e40]},
    {"name": "badOn2", "rect": [0, 0, 10, 10], "on": {"from": 1}},
    {"name": "badKeys", "rect": [0, 0, 10, 10], "on": [1, 2], "keys": [{"f": "one", "x": "far", "tween": "yes"}]},
    {"name": "badText", "text": 5, "size": "big", "align": 1, "bold": "very", "color": "#12"},
    {"name": "words", "text": "ok", "size": "big", "bold": "very", "align": ["center"]},
    "not an object",
    {"name": "kids", "children": "none"}]})");
  platform::AssetLibrary assets(dir.string());
  platform::Clip odd;
  // The messages are written while the layout is built, so the capture has to begin before
  // build().
  testing::internal::CaptureStderr();
  EXPECT_NO_THROW(assets.build(odd, "Odd"));
  std::string told = testing::internal::GetCapturedStderr();
  // "many" is skipped, and badKeys, which stands on frames 1 and 2, still stretches the clip to 2
  // frames.
  EXPECT_EQ(odd.totalFrames(), 2);  // from the children that say where they stand
  ASSERT_NE(odd.find("good"), nullptr);
  EXPECT_DOUBLE_EQ(odd.find("good")->x, 5);
  ASSERT_NE(odd.find("badFlags"), nullptr);
  EXPECT_TRUE(odd.find("badFlags")->visible);
  ASSERT_NE(odd.find("words"), nullptr);
  EXPECT_EQ(odd.find("words")->text(), "ok");
  EXPECT_NE(told.find("layout Odd: \"frames\" is not a whole number; skipped"), std::string::npos) << told;
  // Looks for the key or value at fault in the messages, not for their full wording, which may
  // change freely.
  for (const char* key : {"\"name\"", "\"rect\"", "\"visible\"", "\"on\"", "\"f\"", "\"tween\"", "\"size\"", "\"bold\"",
                          "\"text\"", "\"children\"", "#zzzzzz"})
    EXPECT_NE(told.find(key), std::string::npos) << key << " in " << told;
}

// A text, picture or shape that has children of its own (a label with a
// backing plate, say) is built once, content and children, not over and over
// until the stack runs out.
TEST_F(AssetsFixture, ContentWithChildrenOfItsOwnIsBuiltOnce) {
  write("layouts/Label.json", R"({"text": "LOADING...", "size": 28, "children": [
    {"name": "plate", "rect": [-150, -45, 300, 90], "fill": "#20243a"}]})");
  write("layouts/Panel.json", R"({"children": [
    {"name": "moji", "text": "おすすめ", "size": 36, "children": [
      {"name": "under", "rect": [0, 0, 10, 10], "children": [{"name": "deep", "picture": "Box"}]}]},
    {"name": "label", "symbol": "Label"}]})");
  platform::AssetLibrary assets(dir.string());
  auto panel = assets.createClip("Panel");
  ASSERT_NE(panel->find("moji"), nullptr);
  EXPECT_EQ(panel->find("moji")->text(), "おすすめ");
  ASSERT_NE(panel->find("moji.under.deep"), nullptr);
  // Exactly 1: a second pass over the children would have added "under" twice.
  EXPECT_EQ(panel->find("moji")->numChildren(), 1);
  ASSERT_NE(panel->find("label.plate"), nullptr);
  // The text belongs to the root of the Label layout, so it must land on the part that uses the
  // symbol, next to the plate.
  EXPECT_EQ(panel->find("label")->text(), "LOADING...");
}

// A part anchored to an edge (or a corner) keeps its distance to that edge of the display,
// on a tall display (88 more above and below) and a wide one (533 more either
// side); a part without an anchor, or a centred picture, stays as drawn.
TEST_F(AssetsFixture, AnchoredPartsKeepTheirDistanceToTheDisplaysEdge) {
  write("layouts/Edges.json", R"({"frames": 2, "children": [
    {"name": "icon", "rect": [0, 0, 120, 120], "x": 20, "y": 24, "anchor": "top"},
    {"name": "menu", "rect": [0, 0, 640, 120], "x": 0, "y": 840, "anchor": "bottom"},
    {"name": "west", "rect": [-4, -4, 8, 8], "x": -20, "y": 380, "anchor": "left"},
    {"name": "east", "rect": [-4, -4, 8, 8], "x": 660, "y": 380, "anchor": "right"},
    {"name": "still", "rect": [0, 0, 10, 10], "x": 300, "y": 400},
    {"name": "close", "rect": [-30, -30, 60, 60], "x": 590, "y": 52, "anchor": "top right"},
    {"name": "lamp", "picture": "Lamp", "x": 10, "y": 20, "anchor": "center"},
    {"name": "bob", "rect": [0, 0, 10, 10], "x": 5, "y": 900, "anchor": "bottom", "on": [1, 2],
     "keys": [{"f": 1, "y": 900}, {"f": 2, "x": 7}]}]})");
  const platform::Rect design{0, 0, 640, 960};
  // What the display shows, in stage units: 88 more above and below, or 533 more on either side.
  const platform::Rect tall{0, -88, 640, 1136}, wide{-533, 0, 1706, 960};
  // An edge moves its part by the surplus on that side: menu goes to 840 + 88 = 928 on the tall
  // display, west to -20 - 533 = -553 on the wide one. A corner follows both edges, so close goes
  // to 52 - 88 = -36 on the tall display and to 590 + 533 = 1123 on the wide one.
  struct Case {
    const char* shape;
    platform::Rect visible;
    const char* part;
    double x, y;
  } cases[] = {
      {"stage", design, "icon", 20, 24}, {"stage", design, "menu", 0, 840}, {"stage", design, "east", 660, 380},
      {"tall", tall, "icon", 20, -64},   {"tall", tall, "menu", 0, 928},    {"tall", tall, "west", -20, 380},
      {"tall", tall, "east", 660, 380},  {"tall", tall, "still", 300, 400}, {"tall", tall, "bob", 5, 988},
      {"wide", wide, "icon", 20, 24},    {"wide", wide, "menu", 0, 840},    {"wide", wide, "west", -553, 380},
      {"wide", wide, "east", 1193, 380}, {"wide", wide, "still", 300, 400}, {"wide", wide, "bob", 5, 900},
      {"tall", tall, "close", 590, -36}, {"wide", wide, "close", 1123, 52},
  };
  for (const auto& c : cases) {
    // A fresh library and scene for each row, so that no row depends on the area set for the one
    // before.
    platform::AssetLibrary assets(dir.string());
    assets.setVisibleArea(design, c.visible);
    platform::Clip scene;
    ASSERT_TRUE(assets.build(scene, "Edges"));
    auto* part = scene.find(c.part);
    ASSERT_NE(part, nullptr) << c.part;
    EXPECT_DOUBLE_EQ(part->x, c.x) << c.part << " on " << c.shape;
    EXPECT_DOUBLE_EQ(part->y, c.y) << c.part << " on " << c.shape;
    // For a picture "center" is about the picture's own origin, not about the display, so the lamp
    // stays at -10 on every shape.
    EXPECT_DOUBLE_EQ(scene.find("lamp")->bounds(&scene).x, -10) << c.shape;
  }
  // The keys move with the anchor: frame 2 keeps the shifted height, and a key's
  // own place is shifted too.
  platform::AssetLibrary assets(dir.string());
  assets.setVisibleArea(design, tall);
  platform::Clip scene;
  assets.build(scene, "Edges");
  scene.gotoAndStop(2);
  // The bottom anchor shifts y alone, so the key's x of 7 is taken as written, while y carries
  // over from frame 1 as 900 + 88.
  EXPECT_DOUBLE_EQ(scene.find("bob")->x, 7);
  EXPECT_DOUBLE_EQ(scene.find("bob")->y, 988);
  // Going back applies the first key again. The shift must not add up: 988, not 900 + 88 + 88 =
  // 1076.
  scene.gotoAndStop(1);
  EXPECT_DOUBLE_EQ(scene.find("bob")->y, 988);
}

TEST_F(AssetsFixture, AnAnchorThatIsNoEdgeNorCornerIsReportedAndThePartStaysAsDrawn) {
  write("layouts/Odd.json", R"({"children": [
    {"name": "p", "rect": [0, 0, 10, 10], "x": 5, "y": 6, "anchor": "middle"},
    {"name": "q", "rect": [0, 0, 10, 10], "x": 5, "y": 6, "anchor": "top bottom"}]})");
  platform::AssetLibrary assets(dir.string());
  // The tall area makes the check meaningful: a top anchor would give 6 - 88 = -82 and a bottom
  // one 6 + 88 = 94, so a y of 6 shows that neither was applied. On the plain stage the result
  // would be 6 in any case.
  assets.setVisibleArea({0, 0, 640, 960}, {0, -88, 640, 1136});
  platform::Clip odd;
  testing::internal::CaptureStderr();
  assets.build(odd, "Odd");
  std::string told = testing::internal::GetCapturedStderr();
  ASSERT_NE(odd.find("p"), nullptr);
  EXPECT_DOUBLE_EQ(odd.find("p")->y, 6);
  ASSERT_NE(odd.find("q"), nullptr);
  EXPECT_DOUBLE_EQ(odd.find("q")->y, 6);  // two edges of one axis are no corner
  EXPECT_NE(told.find("\"middle\" is not an anchor"), std::string::npos) << told;
  EXPECT_NE(told.find("\"top bottom\" is not an anchor"), std::string::npos) << told;
}
