#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/display/Clip.hpp"
#include "platform/Queryable.hpp"
#include "scenes/news/NewsHost.hpp"

namespace murko {

struct GameContext;

// The news viewer the maps and the area scene embed: the list of earned
// reports on two pages, and the report screen that steps through a report's
// pictures and captions on each tap, after a sandstorm when chosen from the
// list, or at once in auto-play right after a won battle. The host drives it
// with play_loop() while its news_open is 1.
class NewsPop : public platform::Clip, public platform::Queryable {
 public:
  NewsPop(NewsHost& host, int callScene, int callObjNo);
  ~NewsPop() override;

  void _start();
  void NewsOpen();
  void autoPlayMode(int playNo);
  void play_loop();
  void soundFrameSynchro();
  void _remove();
  void _prev_btn();
  std::string getvideoTitle(int titleNo = 0) const;

  std::optional<platform::FieldValue> field(std::string_view name) const override;

  int callScene, callObjNo;
  int playNo = 0;
  int frameNo = 1;
  int readTextNo = 1;
  int EndFrame = 1;
  int endTextNo = 1;
  int movieFlg = 0;
  int TimerCnt = 0;
  int changeChannel = 0;
  int SunaArashiCnt = 0;
  int playMode = 0;
  int nowEnd = 0;
  int tap_backFlg = 0;
  int JorWflg = 0;
  int cleared_area = 0;
  int ENDING_FLG = 0;
  int iconCnt = 0;

 private:
  GameContext& shell() const;
  // A part of the viewer it plays on without, as a scene's maybe().
  platform::Clip* maybe(std::string_view path) const { return find(path); }
  // A part it cannot do without, as a scene's need(): a missing one is told
  // once and stands in as an empty, hidden clip of the viewer's own.
  platform::Clip& need(std::string_view path);
  void bind(const char* path, std::function<void()> action);
  void checkViewJorW();
  void showList();
  void placeListIcons();
  void hideList();
  void loadNews();
  void tap();
  void close(bool afterAutoPlay);
  void checkEndFrame();
  void existText();
  void loadPictures();
  void loadText();
  void loadTitle();
  void nullWipe();
  void nullText();
  void nullTitle();
  std::unique_ptr<platform::Clip> bitmap(const std::string& name, bool caption) const;
  std::string frameName() const;

  NewsHost& host_;
  platform::Clip* wipe1_ = nullptr;
  platform::Clip* wipe2_ = nullptr;
  std::vector<platform::Connection> handles_;
  std::map<std::string, platform::Clip*, std::less<>> standIns_;
};

}  // namespace murko
