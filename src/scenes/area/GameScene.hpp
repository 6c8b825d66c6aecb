#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/Kidou.hpp"
#include "common/Progress.hpp"
#include "scenes/area/RushCurtain.hpp"
#include "scenes/area/Target.hpp"
#include "scenes/news/NewsHost.hpp"
#include "shell/Scene.hpp"

namespace murko {

// One area: the zombie walks where the player taps, twenty humans wander and
// flee, and every catch grows the horde. On top of the hunt: the zombie rush
// (once every 40 minutes of real time), the infection rate, the call of the
// next area's army, the menu and the embedded news viewer.
class NewsPop;

class GameScene : public Scene, public NewsHost {
 public:
  GameScene(GameContext& oya, int selectCountry, int backNewsFlg = 0);
  ~GameScene() override;
  const char* sceneClass() const override { return "GameScene"; }
  void _start() override;
  void _remove() override;
  platform::Clip* newsViewer() const override;
  std::optional<platform::FieldValue> field(std::string_view name) const override;
  const platform::Queryable* member(std::string_view name) const override;

  // Draws the humans that stand lower in front of those higher up.
  void stackHumansByDepth();
  // Runs every frame from _start until _remove.
  void play_loop();
  // The number that rises where a human was caught, and by the stock box.
  void popNumber(int targetX, int targetY, double addPoint);
  std::vector<int> getMapTable(int country) const;

  // --- rush, infection rate, next area ---
  void _rush_btn();
  void _Kansenritsu();
  void _Hissu_Check();
  void NextAreaCheck();
  std::string countdownText() const;
  // Every write of the rush button's time, fitted to the button.
  void showRushTime(const std::string& text);
  static constexpr double kLongestCountdownMs = 999 * 60000.0 + 59999;
  // Marker t<n> (1..20); null when the layout lacks it.
  platform::Clip* marker(int n) const;

  // --- news viewer host ---
  void callNews();
  void callNewsPOP(int autoPlay);
  void _resetSound() override;
  void _news_sound() override;
  void toViewStory(int storyNo) override;
  GameContext* newsShell() override { return parentMC; }

  Progress* progress = nullptr;
  platform::Clip* zombie = nullptr;
  int callObjNo = 1;
  int backNewsFlg = 0;
  int selectMusic = 0;
  double stock = 0;
  double humanExp = 1;
  int humanSpd = 5;
  double getBonus = 1;
  int walkBoost = 0, rushBoost = 0;
  std::vector<double> NormaArray, seihaNormaArray;
  int NextAreaNo = 0;
  const int Max_Human = 20;
  std::vector<Target*> targetArray, rushOnlyTargetArray;
  std::unique_ptr<Kidou> kidou;
  NewsPop* newsPop = nullptr;  // a child of the scene from _start on
  int open_helpFlg = 0;
  int eatFlg = 0;
  int ue = 310, shita = 760, hidari = 0, migi = 640;

  int rushStat = 0;
  int rushCnt = 0;
  int Rush_FinishTime = 20;
  const double Rush_Interval = 2400000;
  double lastRushTime = 0;
  int frameCnt = 0;
  std::unique_ptr<RushCurtain> curtain;

  int standByPopFlg = 0, calledpopFlg = 0, popWaitFlg = 0, popCnt = 0, firstPlayFlg = 0;
  int hissuMet = 0;  // the next-area condition was met during this visit

  int Explen = 2, stringLength = 0, NumFrCnt = 0, suuji_motion = 0, motionCnt = 0;
  double wakuX = 0, wakuY = 0;
  std::vector<platform::Clip*> numArray1, numArray2;
  platform::Clip* fugou1 = nullptr;
  platform::Clip* fugou2 = nullptr;

 private:
  void adaptToScreen();
  void attachHandlers();
  void showStock();
  void rushClock();
  void startRush();
  void endRush();
  void setLockedLook(bool locked);
  void showNotice(int frame);
  void onNotice();
  void onHelp();
  void onHelpSheet();
  void onShop();
  void onMap();
  void hidePop();
  platform::Clip* menu(const char* name) const;
  void sortByDepth(bool mirrorOnChildren);
  void restackHumans();

  platform::Connection loop_;
  // The markers t1..t20, found once: the humans walk to them every few frames.
  std::array<platform::Clip*, 21> markers_{};
  // The humans from back to front as last drawn, and the places among the
  // children they were given, lowest first (empty until then, or when one is
  // not a child).
  struct Standing {
    Target* human;
    int rank;  // its place in the two lists, which settles ties
    double y;  // where it stood when last sorted
  };
  std::vector<Standing> depthOrder_;
  std::vector<int> depthPlaces_;
  std::vector<std::size_t> outOfPlace_;  // room for the sort, kept from frame to frame
  std::vector<platform::Clip*> depthClips_;
  // The driver reads the two lists of humans by index.
  struct TargetList : platform::Queryable {
    const std::vector<Target*>* list = nullptr;
    const platform::Queryable* member(std::string_view name) const override;
    std::optional<platform::FieldValue> field(std::string_view name) const override;
  } targetList_, rushList_;
};

}  // namespace murko
