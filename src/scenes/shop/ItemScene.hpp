#pragma once
#include <string>
#include <vector>

#include "common/Progress.hpp"
#include "shell/Scene.hpp"

namespace murko {

// The shop: three upgrade lines (zombie bonus, rush time, walking speed) of
// three levels each, bought in order with zombies from the stock.
class ItemScene : public Scene {
 public:
  // backNo 1 returns to the Japan map, 2 to the world map, anything else to
  // the area scene; countryNo is handed back to that scene.
  ItemScene(GameContext& oya, int backNo, int countryNo = 0);
  const char* sceneClass() const override { return "ItemScene"; }
  void _start() override;
  void _remove() override;
  std::optional<platform::FieldValue> field(std::string_view name) const override;

  // The record key of an item's line and the level the item stands for.
  static const RecordKey& levelKey(int itemNo);
  static int itemLevel(int itemNo);

  int backNo;
  int countryNo;
  int nowChoiceItemNo = 0;
  double stock = 0;  // the stock last shown

  std::vector<std::string> itemNameArray;
  std::vector<std::string> itemEffectNum;
  std::vector<std::string> effectsIntroduceTextArray;
  std::vector<double> costArray;
  std::vector<double> myaspdArr, bonusArr, rushArr, walkArr;

 private:
  void play_loop();
  // Sets the three buttons of the line whose first item is `first`.
  void refreshLine(int first, int level);
  void selectItem(int itemNo);
  void openCheck(int itemNo);
  void openEffect(int itemNo);
  void closeCheck();
  void buy();
  void showStock();
  std::string priceText(double price) const;

  bool effectView = false;  // the dialog only shows what a bought item does
};

}  // namespace murko
