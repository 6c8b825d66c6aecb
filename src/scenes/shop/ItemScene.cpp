/*
 * Sells upgrades in three lines of three levels, paid for from the player's stock. The saved
 * record decides everything: play_loop() redraws the buttons from it on each frame, and
 * selectItem() compares it with the pressed level to open a purchase, show an effect or refuse. A
 * purchase passes from openCheck(), which stores the item number, to buy(), which checks the price
 * again and saves. One dialog serves both views, with effectView telling them apart.
 */
#include "scenes/shop/ItemScene.hpp"

#include "common/Popup.hpp"
#include "common/TextFit.hpp"
#include "shell/GameContext.hpp"
#include "shell/MakerButtons.hpp"

namespace murko {

namespace {
// Shown on levels beyond the next one; kBought goes on levels below the current one.
constexpr const char* kNotForSale = "購入できません";
constexpr const char* kBought = "購入済み";
}  // namespace

ItemScene::ItemScene(GameContext& oya, int back, int country)
    : Scene(oya, "ItemScene"), backNo(back), countryNo(country) {
  oya.sound.setMainSound(Music::shop);

  // The item tables are indexed directly by item number, so items 4 to 12 on this screen need
  // entries up to index 12.
  const EnemyTable& tables = oya.enemyTable;
  itemNameArray = tables.getItemNameArray();
  itemEffectNum = tables.getItemEffectNum();
  effectsIntroduceTextArray = tables.geteffectsIntroduceTextArray();
  costArray = tables.getCostArray();
  myaspdArr = tables.myaspdArr;
  bonusArr = tables.bonusArr;
  rushArr = tables.rushArr;
  walkArr = tables.walkArr;

  // The loop runs from the start so that the buttons are right under the loading cover.
  handles.push_back(oya.stage().onEnterFrame([this] { play_loop(); }));

  // backNo picks the way out: 1 the Japan map, 2 the world map, anything else the game. countryNo
  // goes along in each case.
  if (auto* back = maybe("menu_box.back_btn"))
    handles.push_back(back->onPress.connect([this](platform::PointerEvent&) {
      parentMC->sound.clickSE();
      if (backNo == 1) parentMC->nav.toJapan(countryNo);
      else if (backNo == 2) parentMC->nav.toWorld(countryNo);
      else parentMC->nav.toGame(countryNo);
    }));
  for (int i = 4; i <= 12; ++i)
    if (auto* item = maybe("Item" + std::to_string(i)))
      handles.push_back(item->onPress.connect([this, i](platform::PointerEvent&) { selectItem(i); }));
  if (auto* pop = maybe("check_pop")) {
    // Every press on the dialog reaches it, the buttons' too: only the effect view closes on any press.
    handles.push_back(pop->onPress.connect([this](platform::PointerEvent&) {
      if (!effectView) return;
      parentMC->sound.clickSE();
      closeCheck();
    }));
  }
  if (auto* buyBtn = maybe("check_pop.buy_btn"))
    handles.push_back(buyBtn->onPress.connect([this](platform::PointerEvent&) { buy(); }));
  if (auto* cancel = maybe("check_pop.cancel_btn"))
    handles.push_back(cancel->onPress.connect([this](platform::PointerEvent&) {
      parentMC->sound.clickSE();
      closeCheck();
    }));
  wireSoundButton(&need("menu_box.sound_btn"));
  wireOwnAppsButton(&need("osusume_btn"));

  // A copy for display and for dimming the buy button; buy() reads the record itself.
  stock = oya.progress.number(record::stock);
  showStock();

  for (int i = 4; i <= 12; ++i) {
    auto* item = &need("Item" + std::to_string(i));
    if (!item) continue;
    int line = (i - 1) / 3;  // 1 bonus, 2 rush, 3 walk
    if (auto* icon = item->find("item_icon")) {
      icon->gotoAndStop(line);
      // Each line's icon clip holds one picture per level.
      if (auto* lv = icon->find("lv_icon")) lv->gotoAndStop(itemLevel(i));
    }
    // The button's label comes from itemEffectNum, while the dialog's heading uses itemNameArray.
    if (auto* name = item->find("name_txt"); name && i < static_cast<int>(itemEffectNum.size()))
      name->setText(itemEffectNum[i]);
  }
  need("menu_box.help_btn").visible = false;
  play_loop();
}

// Three items share one record, which holds the highest level bought. Items 1 to 3 are covered
// here although this screen wires up 4 to 12.
const RecordKey& ItemScene::levelKey(int itemNo) {
  if (itemNo <= 3) return record::AspdUP;
  if (itemNo <= 6) return record::bonus;
  if (itemNo <= 9) return record::rushUP;
  return record::walkUP;
}

// Position within the line: item 6 is level 3, and item 7 starts again at 1.
int ItemScene::itemLevel(int itemNo) { return (itemNo - 1) % 3 + 1; }

void ItemScene::_start() {
  removeLoading();
  need("menu_box.sound_btn").gotoAndStop(parentMC->sound.soundNg == 0 ? 1 : 2);
  placeIcons({1, 2, 3, 4});
}

// Clearing the handles drops the frame loop as well as the buttons.
void ItemScene::_remove() {
  handles.clear();
  parentMC->ads.stopAds({kFooter, 1, 2, 3, 4});
}

// Since this rereads the record each frame, buy() needs no redraw of its own.
void ItemScene::play_loop() {
  auto& progress = parentMC->progress;
  refreshLine(4, progress.whole(record::bonus));
  refreshLine(7, progress.whole(record::rushUP));
  refreshLine(10, progress.whole(record::walkUP));
}

// Takes the line's first item and its saved level. For the line starting at 7 with level 1, item 7
// shows as current, 8 carries its price, and 9 is faded as not for sale. A level outside 0 to 3
// leaves the line untouched.
void ItemScene::refreshLine(int first, int level) {
  if (level < 0 || level > 3) return;
  for (int k = 1; k <= 3; ++k) {
    int i = first + k - 1;
    auto* item = &need("Item" + std::to_string(i));
    if (!item) continue;
    // Reset first, because a level faded earlier may have come up for sale since.
    item->alpha = 1;
    if (k == level + 1) {
      item->gotoAndStop(1);
      if (auto* cost = item->find("cost_txt")) cost->setText(priceText(costArray[i]));
    } else if (k == level) {
      item->gotoAndStop(3);
    } else {
      item->gotoAndStop(2);
      if (k > level + 1) item->alpha = 0.5;
      if (auto* note = item->find("not_txt")) note->setText(k < level ? kBought : kNotForSale);
    }
  }
}

// Levels are bought in order. With level 1 saved, the second level opens the purchase, the first
// its effect, and the third just sounds the refusal.
void ItemScene::selectItem(int itemNo) {
  int bought = parentMC->progress.whole(levelKey(itemNo));
  int k = itemLevel(itemNo);
  if (k == bought + 1) {
    parentMC->sound.clickSE();
    openCheck(itemNo);
  } else if (k <= bought) {
    openEffect(itemNo);
  } else {
    parentMC->sound.untouchSE();
  }
}

void ItemScene::openCheck(int itemNo) {
  auto* pop = &need("check_pop");
  if (!pop) return;
  effectView = false;
  Popup::open(*pop);
  double price = costArray[itemNo];
  if (auto* t = pop->find("ItemName")) t->setText(itemNameArray[itemNo]);
  if (auto* t = pop->find("effect_txt")) t->setText(effectsIntroduceTextArray[itemNo]);
  if (auto* t = pop->find("Cost_txt")) t->setText("仲間を" + MyUtil::spritNumber(price) + "体売ります");
  if (auto* t = pop->find("Cost2_txt")) t->setText("このアイテムを購入しますか？");
  nowChoiceItemNo = itemNo;
  if (auto* b = pop->find("buy_btn")) {
    b->visible = true;
    // Too high a price fades the button without disabling it; the refusal itself happens in buy().
    b->alpha = price > stock ? 0.5 : 1;
  }
  // Both buttons and the hint are set again here because openEffect() leaves them the other way
  // round.
  if (auto* b = pop->find("cancel_btn")) b->visible = true;
  if (auto* hint = pop->find("close_hint")) hint->visible = false;
}

// Read-only view of a bought item. With the buttons hidden, effectView lets a press anywhere on
// the dialog close it.
void ItemScene::openEffect(int itemNo) {
  parentMC->sound.clickSE();
  auto* pop = &need("check_pop");
  if (!pop) return;
  effectView = true;
  Popup::open(*pop);
  if (auto* t = pop->find("ItemName")) t->setText(itemNameArray[itemNo]);
  if (auto* t = pop->find("effect_txt")) t->setText(effectsIntroduceTextArray[itemNo]);
  if (auto* t = pop->find("Cost_txt")) t->setText("");
  if (auto* t = pop->find("Cost2_txt")) t->setText("購入済みです");
  if (auto* b = pop->find("buy_btn")) b->visible = false;
  if (auto* b = pop->find("cancel_btn")) b->visible = false;
  if (auto* hint = pop->find("close_hint")) hint->visible = true;
}

void ItemScene::closeCheck() {
  effectView = false;
  need("check_pop").park();
}

// Completes the purchase openCheck() prepared. The number is checked first because it indexes
// costArray and selects the record.
void ItemScene::buy() {
  int i = nowChoiceItemNo;
  if (i < 1 || i > 12) return;
  auto& progress = parentMC->progress;
  double have = progress.number(record::stock);
  double price = costArray[i];
  // Written so that an unreadable stock refuses too: no purchase may leave it below 0.
  if (!(have >= price)) {
    parentMC->sound.untouchSE();
    return;
  }
  parentMC->sound.buySE();
  // Stock and level are both set before the single flush(). With 500 in stock and a price of 300,
  // item 8 leaves 200 and saves rushUP as 2.
  progress.set(record::stock, have - price);
  progress.set(levelKey(i), itemLevel(i));
  progress.flush();
  stock = have - price;
  showStock();
  closeCheck();
}

void ItemScene::showStock() { TextFit::write(need("major_data.stock_txt"), MyUtil::spritNumber(stock) + "体"); }

std::string ItemScene::priceText(double price) const { return MyUtil::spritNumber(price) + "体"; }

// Makes these four members readable by name; the table is built once and shared by all instances.
std::optional<platform::FieldValue> ItemScene::field(std::string_view name) const {
  static const platform::FieldTable<ItemScene> table{{
      {"backNo", &ItemScene::backNo},
      {"countryNo", &ItemScene::countryNo},
      {"nowChoiceItemNo", &ItemScene::nowChoiceItemNo},
      {"stock", &ItemScene::stock},
  }};
  return table.find(*this, name);
}

}  // namespace murko
