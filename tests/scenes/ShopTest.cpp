/*
 * Tests the item shop through what the player sees and hears, and through the saved record. A Shop
 * seeds the record, enters the shop scene and discards the sounds of arrival, so the next call to
 * sounds returns just what the test caused. Items stand in lines of three with one bought level
 * from 0 to 3 per line: bonus for Item4 to Item6, rushUP for Item7 to Item9, walkUP for Item10 to
 * Item12. That level decides which button is bought, in effect, for sale or locked, and a purchase
 * raises it and takes the price from stock.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "Driver.hpp"
#include "GameSession.hpp"
#include "scenes/shop/ItemScene.hpp"
#include "shell/Main.hpp"

using murko::ItemScene;

namespace {

std::vector<std::string> withScreen(std::vector<std::string> options, const std::string& screen) {
  if (!screen.empty()) options.insert(options.end(), {"--screen", screen});
  return options;
}

// Enters the shop as if called from another scene: backNo picks the scene the back button leads
// to, and the default 3 is the area scene. The sound list is emptied last, because entering the
// shop may start sounds of its own.
struct Shop : GameSession {
  explicit Shop(const Seeds& seeds = {}, int backNo = 3, int countryNo = 2, const std::string& screen = "",
                std::vector<std::string> options = {})
      : GameSession(seeds, withScreen(options, screen)) {
    main().nav().toShop(backNo, countryNo);
    EXPECT_TRUE(run("frames 12"));  // past the gate: the shop has started
    sounds();
  }
  murko::Main& game() { return main(); }
  ItemScene& scene() { return *game().live<murko::ItemScene>(); }
  // Hides the pointer version of the base so that tests can work with a reference and a missing
  // clip is reported by its path.
  platform::Clip& clip(const std::string& path) {
    auto* c = GameSession::clip(path);
    EXPECT_NE(c, nullptr) << path;
    return *c;
  }
  // The sounds started since the last call, one "NAME" per line.
  std::string sounds() {
    // Joined into one string so that a single comparison checks names, order and number.
    std::string result;
    for (auto& name : GameSession::sounds()) result += name + "\n";
    return result;
  }
  // One frame follows the tap so that the scene can react before the test looks at it.
  void press(const std::string& path) {
    run("tap-on " + path);
    run("frames 1");
  }
  // Judged by place: the dialog counts as open while it sits at the middle of the stage, and its
  // visible flag is not asked.
  bool dialogOpen() { return clip("check_pop").x == 320 && clip("check_pop").y == 480; }
};

}  // namespace

TEST(Shop, ButtonsFollowTheBoughtLevelOfEachLine) {
  // What the three buttons of a line show for each bought level: frame, note and opacity.
  struct Button {
    int frame;
    const char* note;  // not_txt on frame 2, cost_txt on frame 1
    double alpha;
  };
  struct Case {
    int level;
    Button a, b, c;
  };
  const char* no = "購入できません";
  const char* done = "購入済み";
  // A line at level 1 reads: first item in effect (frame 3), second for sale at its price (frame
  // 1), third locked (frame 2, half opacity). At level 2 the first item turns to frame 2 as well,
  // but at full opacity and with the note for bought items.
  for (const Case& c : std::vector<Case>{{0, {1, "1,000体", 1}, {2, no, 0.5}, {2, no, 0.5}},
                                         {1, {3, "", 1}, {1, "10,000,000体", 1}, {2, no, 0.5}},
                                         {2, {2, done, 1}, {3, "", 1}, {1, "5,000,000,000体", 1}},
                                         {3, {2, done, 1}, {2, done, 1}, {3, "", 1}}}) {
    Shop s({{"walkUP", double(c.level)}});
    int item = 10;
    for (const Button& b : {c.a, c.b, c.c}) {
      std::string name = "Item" + std::to_string(item++);
      SCOPED_TRACE(name + " at walkUP " + std::to_string(c.level));
      EXPECT_EQ(s.clip(name).currentFrame(), b.frame);
      EXPECT_DOUBLE_EQ(s.clip(name).alpha, b.alpha);
      if (b.frame == 1) { EXPECT_EQ(s.text(name + ".cost_txt"), b.note); }
      if (b.frame == 2) { EXPECT_EQ(s.text(name + ".not_txt"), b.note); }
    }
  }
}

TEST(Shop, ButtonsNameTheirEffectAndLine) {
  Shop s;
  struct Case {
    int item, line;
    const char* effect;
  };
  for (const Case& c : std::vector<Case>{
           {4, 1, "×150%"}, {6, 1, "×300%"}, {7, 2, "＋5秒"}, {9, 2, "＋15秒"}, {10, 3, "×150%"}, {12, 3, "×300%"}}) {
    std::string name = "Item" + std::to_string(c.item);
    EXPECT_EQ(s.text(name + ".name_txt"), c.effect) << name;
    EXPECT_EQ(s.clip(name + ".item_icon").currentFrame(), c.line) << name;
  }
  EXPECT_FALSE(s.clip("menu_box.help_btn").visible);
}

TEST(Shop, ALevelOutsideTheTableLeavesTheButtonsAsTheyAre) {
  Shop s({{"rushUP", 1}});
  // Written after the shop has drawn level 1, so the looks checked below are those left over from
  // it: Item7 in effect, Item8 for sale, Item9 locked.
  s.game().so->set("rushUP", 7);
  s.run("frames 2");
  EXPECT_EQ(s.clip("Item7").currentFrame(), 3);
  EXPECT_EQ(s.clip("Item8").currentFrame(), 1);
  EXPECT_DOUBLE_EQ(s.clip("Item9").alpha, 0.5);
}

TEST(Shop, OnlyTheNextLevelOpensThePurchaseDialog) {
  Shop s({{"stock", 5000}});
  // Item12 is locked at level 0, so it answers with the refusal sound and no dialog.
  s.press("Item12");
  EXPECT_EQ(s.sounds(), "UntouchSound\n");
  EXPECT_FALSE(s.dialogOpen());

  s.press("Item10");
  EXPECT_EQ(s.sounds(), "ClickSound\n");
  ASSERT_TRUE(s.dialogOpen());
  EXPECT_EQ(s.text("check_pop.ItemName"), "ゾンビシューズ");
  EXPECT_EQ(s.text("check_pop.effect_txt"), "自分の歩く速度が\n150%はやくなります");
  EXPECT_EQ(s.text("check_pop.Cost_txt"), "仲間を1,000体売ります");
  EXPECT_EQ(s.text("check_pop.Cost2_txt"), "このアイテムを購入しますか？");
  EXPECT_TRUE(s.clip("check_pop.buy_btn").visible);
  EXPECT_DOUBLE_EQ(s.clip("check_pop.buy_btn").alpha, 1);
  EXPECT_EQ(s.scene().nowChoiceItemNo, 10);
  s.press("Item12");  // the open dialog covers the buttons behind it
  EXPECT_EQ(s.sounds(), "");
  EXPECT_EQ(s.scene().nowChoiceItemNo, 10);

  s.press("check_pop.cancel_btn");
  EXPECT_EQ(s.sounds(), "ClickSound\n");
  EXPECT_FALSE(s.dialogOpen());
  EXPECT_EQ(s.game().so->number("walkUP"), 0);
  EXPECT_EQ(s.game().so->number("stock"), 5000);
}

TEST(Shop, ABoughtItemShowsItsEffectAndCloses) {
  Shop s({{"bonus", 2}});
  EXPECT_EQ(s.clip("Item4").currentFrame(), 2);
  EXPECT_EQ(s.text("Item4.not_txt"), "購入済み");
  EXPECT_EQ(s.clip("Item5").currentFrame(), 3);
  EXPECT_EQ(s.text("Item6.cost_txt"), "100,000,000体");

  s.press("Item4");
  EXPECT_EQ(s.sounds(), "ClickSound\n");
  ASSERT_TRUE(s.dialogOpen());
  EXPECT_EQ(s.text("check_pop.ItemName"), "輸血パック");
  EXPECT_EQ(s.text("check_pop.Cost_txt"), "");
  EXPECT_EQ(s.text("check_pop.Cost2_txt"), "購入済みです");
  // An item already bought leaves nothing to decide, so both buttons are hidden and a tap on the
  // dialog itself closes it.
  EXPECT_FALSE(s.clip("check_pop.buy_btn").visible);
  EXPECT_FALSE(s.clip("check_pop.cancel_btn").visible);

  s.run("tap 320 480");  // anywhere on the dialog
  EXPECT_EQ(s.sounds(), "ClickSound\n");
  EXPECT_FALSE(s.dialogOpen());
  EXPECT_EQ(s.game().so->number("bonus"), 2);
}

TEST(Shop, APurchaseIsPaidOnlyWhenTheStockCoversThePrice) {
  // Item 12 costs 5,000,000,000, past the 32-bit range.
  struct Case {
    double stock;
    bool bought;
    double left;
  };
  // One below the price, the price itself and one above. A double holds whole numbers exactly up
  // to 2^53, far beyond these, so the remaining stock can be compared exactly.
  for (const Case& c :
       std::vector<Case>{{4999999999, false, 4999999999}, {5000000000, true, 0}, {5000000001, true, 1}}) {
    SCOPED_TRACE(c.stock);
    Shop s({{"stock", c.stock}, {"walkUP", 2}});
    s.press("Item12");
    s.sounds();
    ASSERT_TRUE(s.dialogOpen());
    EXPECT_DOUBLE_EQ(s.clip("check_pop.buy_btn").alpha, c.bought ? 1 : 0.5);
    // Pressed in the refused case too: the button is dimmed but still answers, with the refusal
    // sound, and the dialog stays open.
    s.press("check_pop.buy_btn");
    EXPECT_EQ(s.sounds(), c.bought ? "BuySound\n" : "UntouchSound\n");
    EXPECT_EQ(s.dialogOpen(), !c.bought);
    EXPECT_EQ(s.game().so->number("stock"), c.left);
    EXPECT_EQ(s.game().so->number("walkUP"), c.bought ? 3 : 2);
    EXPECT_EQ(s.scene().stock, c.left);
  }
}

TEST(Shop, APurchaseIsKeptAndTheButtonsMoveOn) {
  TempDir keep;
  {
    // 60,000 less 1,000 for the first level leaves 59,000; the second level costs 50,000, which
    // leaves 9,000.
    Shop s({{"stock", 60000}});
    s.press("Item7");
    s.press("check_pop.buy_btn");
    EXPECT_EQ(s.text("major_data.stock_txt"), "59,000体");
    EXPECT_EQ(s.clip("Item7").currentFrame(), 3);
    EXPECT_EQ(s.clip("Item8").currentFrame(), 1);
    EXPECT_DOUBLE_EQ(s.clip("Item8").alpha, 1);
    s.press("Item8");
    s.press("check_pop.buy_btn");
    EXPECT_EQ(s.text("major_data.stock_txt"), "9,000体");
    EXPECT_EQ(s.text("Item7.not_txt"), "購入済み");
    EXPECT_EQ(s.clip("Item8").currentFrame(), 3);
    // The record on disk holds the purchases: a second run reads them back.
    app::Options o;
    o.dataDir = s.dataDir();
    std::ostringstream out2;
    // The first game is shut down before the second opens the same data folder, so what is read
    // back must come from disk.
    s.driver.reset();
    app::Driver again(o, out2);
    ASSERT_TRUE(again.run("launch", 1));
    EXPECT_EQ(again.game()->so->number("rushUP"), 2);
    EXPECT_EQ(again.game()->so->number("stock"), 9000);
    EXPECT_EQ(again.game()->so->number("bonus"), 0);
  }
}

TEST(Shop, StockIsShownWithSeparatorsAndTheCounterWord) {
  Shop s({{"stock", 1234567890123}});
  EXPECT_EQ(s.text("major_data.stock_txt"), "1,234,567,890,123体");
}

TEST(Shop, BackReturnsToWhereTheShopWasCalledFrom) {
  struct Case {
    int backNo, countryNo;
    const char* scene;
  };
  // The last case shows that 0 also leads to the area scene, like 3.
  for (const Case& c : std::vector<Case>{{1, 4, "Japan"}, {2, 5, "World"}, {3, 7, "GameScene"}, {0, 3, "GameScene"}}) {
    SCOPED_TRACE(c.scene);
    Shop s({}, c.backNo, c.countryNo);
    s.run("tap-on menu_box.back_btn");
    EXPECT_EQ(s.sounds().rfind("ClickSound\n", 0), 0u);  // the click comes first; the next scene's music may follow
    EXPECT_TRUE(s.run(std::string("expect-scene ") + c.scene));
  }
}

TEST(Shop, SoundSwitchFlipsAndIsKept) {
  Shop s;
  EXPECT_EQ(s.game().sound().mainSoundFlg, 5);
  EXPECT_EQ(s.clip("menu_box.sound_btn").currentFrame(), 1);
  s.press("menu_box.sound_btn");
  EXPECT_EQ(s.game().sound().soundNg, 1);
  EXPECT_EQ(s.game().so->number("soundNg"), 1);
  EXPECT_EQ(s.clip("menu_box.sound_btn").currentFrame(), 2);
  s.press("menu_box.sound_btn");
  EXPECT_EQ(s.game().sound().soundNg, 0);
  EXPECT_EQ(s.clip("menu_box.sound_btn").currentFrame(), 1);
}

TEST(Shop, OwnAppsButtonOpensThePage) {
  Shop s({}, 3, 2, "", {"--server", "http://ads.test", "--scripted-http"});
  s.press("osusume_btn");
  EXPECT_EQ(s.sounds(), "ClickSound\n");
  EXPECT_EQ(s.game().play().osusumeFlg, 1);
  // Without a server the page cannot come up and the game goes straight on.
  Shop offline;
  offline.press("osusume_btn");
  EXPECT_EQ(offline.game().play().osusumeFlg, 0);
}

TEST(Shop, TallScreensPushTheTopUpAndTheMenuDown) {
  Shop plain;
  Shop tall({}, 3, 2, "640x1136");  // 88 more units of height: 44 each way
  // A height of 1136 is 176 units more than 960, and half of that, 88, goes to either side: these
  // clips move up by it, the two below move down.
  for (const char* name : {"icon1", "icon4", "waku2", "waku3", "major_data"})
    EXPECT_DOUBLE_EQ(tall.clip(name).y, plain.clip(name).y - 88) << name;
  for (const char* name : {"menu_box", "osusume_btn"})
    EXPECT_DOUBLE_EQ(tall.clip(name).y, plain.clip(name).y + 88) << name;
  for (int n = 1; n <= 4; ++n) EXPECT_FALSE(plain.clip("waku" + std::to_string(n)).visible);
}

// Slot 3 is reported ready and then not ready; waku3 must follow at once, with no frame run in
// between.
TEST(Shop, AdReadinessShowsItsFrame) {
  Shop s;
  s.game().ads().callBackAdOK(3);
  EXPECT_TRUE(s.clip("waku3").visible);
  s.game().ads().callBackAdNG(3);
  EXPECT_FALSE(s.clip("waku3").visible);
}
