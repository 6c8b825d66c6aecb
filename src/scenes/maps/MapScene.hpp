#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "scenes/news/NewsHost.hpp"
#include "shell/Scene.hpp"

namespace murko {

class NewsPop;

// What the Japan map and the world map share: the rates and the header, the
// notice with its press guard, the boss and selection markers, the detail
// panel's open face, the controls of the menu, the embedded news viewer and
// the removal. Each map keeps its own rules for buttons and overlays, and
// calls the pieces of its per-frame loop in its own order.
class MapScene : public Scene, public NewsHost {
 public:
  ~MapScene() override;
  void _remove() override;
  platform::Clip* newsViewer() const override;
  std::optional<platform::FieldValue> field(std::string_view name) const override;
  const platform::Queryable* member(std::string_view name) const override;

  void callNotice(int selectFrame = 1);
  void callNewsPOP(int autoPlay = 0);
  virtual void _checkSD(int funNo);
  virtual void _tap(int select) = 0;
  virtual void onDoubleClick(int selectNo) = 0;

  // --- news viewer host ---
  void _resetSound() override;
  void _news_sound() override;
  void toViewStory(int storyNo) override;
  GameContext* newsShell() override { return parentMC; }

  // The rate of area n in percent, rounded up, not capped.
  int rate(int n) const;

  int stayPosition;
  int backNewsFlg;
  int open_pop = 0;
  int ClearedArea = 0;
  int new_country = 0;
  int boss_pos = 0;
  std::vector<int> percent = std::vector<int>(19, 0);
  int world_percent = 0;
  int completePopFlg = 0;
  int firstCallNewsFlg = 0;
  int afterNoticeFlg = 0;
  int waitFlg = 0;
  int waitCnt = 0;
  int idou = 0;
  int frCnt = 0;
  std::vector<double> NormaArray;
  NewsPop* newsPop = nullptr;

 protected:
  // mapNo: 1 the Japan map, 2 the world map (the return code the shop, the
  // records and the story use). root: where the buttons, overlays and markers
  // live ("" or "MAP.").
  MapScene(GameContext& oya, const std::string& symbol, int mapNo, std::string root, std::string shareMessage,
           int stayPosition, int backNewsFlg);

  // Something on the map itself, if it is there: a button, an overlay or a marker.
  platform::Clip* onMap(const std::string& path) const { return maybe(root_ + path); }
  void bind(const std::string& path, std::function<void()> action);
  void show(const std::string& mapPath, bool on);
  // The name of area n, 1 to 18.
  std::string areaName(int n) const;

  // The menu, the panel, the notice, the help, the share and own-apps buttons.
  void bindControls();
  // Top-anchored clips up, bottom-anchored ones down on tall screens.
  void shiftForScreen();
  // Whether every area is complete; stores ALL_COMPLETE and queues the earth's report once.
  void checkAllComplete();
  // percent[], world_percent and the header; completeIsFull: a complete area counts 100.
  void header(bool completeIsFull);
  // The viewer on top, the notice, the help and the panel beneath it.
  void startNews(int callObjNo);
  // Plays the news the last win queued; true when it did.
  bool autoPlayQueuedNews();
  // A notice now, or once the auto-played news has closed.
  void noticeAfterNews(int frame);
  // Puts `marker` over button k, dy further up.
  void placeOver(const std::string& marker, int k, double dy);
  void placeBoss();
  // The open face of the panel.
  void fillOpenPanel(int nameFrame, const std::string& percentText, const std::string& lockText);
  // The locked face's text; the call to fight the waiting army is drawn as a button.
  void setLockedText(const std::string& text);
  void hideNotice();
  void flipSound();

  // Per-frame pieces; each map calls them in its own order.
  void loopNews();
  void loopDeferredNotice();
  void loopCompletionNotice();
  void loopGuard();
  void loopMarkers();

  // The texts of a notice frame; the maps fill their own frames and pass the rest on.
  virtual void noticeTexts(int frame);
  virtual void toJapanOrWorld() = 0;

  int mapNo_;
  std::string root_;
  std::string shareMessage_;
  platform::Clip* bossIcon_ = nullptr;
  platform::Clip* selectIcon_ = nullptr;
  platform::Clip* buttons_[11] = {};  // t1..t10 on the map, by number
};

}  // namespace murko
