#pragma once
#include "scenes/maps/MapScene.hpp"

namespace murko {

// The hub of the world phase: the nine countries (areas 10 to 18, buttons 2
// to 10) and Japan as a whole (button 1, back to the Japan map) on a map
// wider than the stage. A horizontal drag scrolls the map; countries act on
// the pointer release, so a drag of more than 10 units never selects one. An
// arrow at the stage edge points to the next country while it is off screen.
class World : public MapScene {
 public:
  World(GameContext& oya, int stayPosition = 1, int backNewsFlg = 0);
  const char* sceneClass() const override { return "World"; }
  void _start() override;
  std::optional<platform::FieldValue> field(std::string_view name) const override;

  void play_loop();
  void _checkSD(int funNo) override;
  void _tap(int selectCountry) override;
  void onDoubleClick(int selectNo) override;

  // The drag: a press anywhere starts it, each move scrolls the map, a
  // release anywhere ends it (after the release of the button under it).
  void onSwipe(double x);
  void swipeHandler(double x);
  void offSwipe();

  int next_area = 0;
  std::vector<double> seihaNormaArray;
  int swipeMode = 0;
  int click_X = 0;
  int def_clickX = 0;
  int move_X = 0;
  int totalMove = 0;

 private:
  void bindCountry(int k);
  void countryRules();
  void completion();
  void arrow();
  // A country's name that would run past the display's edge slides back onto
  // it, as long as the country's land is there to carry it.
  void keepNamesOnDisplay();
  void noticeTexts(int frame) override;
  void toJapanOrWorld() override;

  bool following_ = false;
  // The country button the current press began on, 0 for anything else: only
  // its own release acts, so a press that closes a notice or the news over a
  // country does not enter it.
  int pressedCountry_ = 0;
  // Where each name stands in the artwork, in MAP's units.
  std::vector<double> nameX_, nameY_;
};

}  // namespace murko
