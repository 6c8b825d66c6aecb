#pragma once
#include <memory>
#include <vector>

#include "scenes/news/NewsHost.hpp"
#include "shell/Scene.hpp"

namespace murko {

class NewsPop;

// The hub of the Japan phase: the nine regions with their state drawn from the
// record, the selected region's panel, the whole-world rate and the stock. A
// second press on a region (or a press on its panel) enters it, or fights the
// army that stands by there. Every visit rebuilds everything from the record.
class Japan : public Scene, public NewsHost {
 public:
  Japan(Main& oya, int stayPosition = 1, int backNewsFlg = 0);
  ~Japan() override;
  const char* sceneClass() const override { return "Japan"; }
  void _start() override;
  void _remove() override;
  platform::Clip* newsViewer() const override;
  std::optional<platform::FieldValue> field(std::string_view name) const override;
  const platform::Inspectable* member(std::string_view name) const override;

  void play_loop();
  void callNotice(int selectFrame = 1);
  void callNewsPOP(int autoPlay = 0);
  void _checkSD(int funNo);
  void _tap(int selectTown);
  void onDoubleClick(int selectNo);
  void toCity(int selectTown);

  // --- news viewer host ---
  void _resetSound() override;
  void _news_sound() override;
  void toViewStory(int storyNo) override;
  Main* newsShell() override { return parentMC; }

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

 private:
  platform::Clip* part(const std::string& path) const { return find(path); }
  void bind(const std::string& path, std::function<void()> action);
  void regionRules();
  void completion();
  void header();
  void placeBoss();
  void hideNotice();
  void flipSound();
  std::string areaName(int n) const;
};

}  // namespace murko
