#pragma once
#include <cstdint>
#include <iosfwd>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Driver.hpp"

namespace bot {

struct BotOptions {
  std::uint64_t seed = 1;
  std::string dataDir;         // a fresh folder for the record
  bool buy = true;             // false: never enters the shop
  bool untilJapan = false;     // stop once the world map shows アメリカ's army waiting
  bool waitForRush = true;     // when a rush is cooling down, let the wall clock run to it
  bool eager = false;          // fight each army as soon as it comes, fill the areas at the end
  std::string recordSession;   // a session file of the whole game, empty for none
  long maxFrames = 3'000'000;  // gives up past this
};

// What happened while one area was the newest one open: from the win that
// opened it (or the start, for area 1) to the win that opened the next.
struct AreaRow {
  long frames = 0;
  double catches = 0;  // humans caught in this area (its Area_Norma at the end)
  int rushes = 0;
  int purchases = 0;
  int won = 0, lost = 0;  // battles fought against this area's army
  double stockAtEnd = 0;
  double sleptMs = 0;  // wall clock let run while waiting for a rush
};

// Thousands separated by commas: 1234567 -> "1,234,567".
std::string withCommas(double v);

// A player who only uses the screen: it taps and presses at stage points as
// a person would, and reads the display tree, the record and the scenes'
// fields only to choose where. One call of play() is one whole game from a
// fresh record.
class Bot {
 public:
  explicit Bot(BotOptions options);
  ~Bot();

  // Plays until the end of the game (or the end of the Japan phase); true when reached.
  bool play();
  // The progression table and totals.
  void report(std::ostream& out) const;
  // The sums over every area, with the stock at the end.
  AreaRow totals() const;
  // The end reached and the record agrees with it.
  bool recordAgrees(std::string* why = nullptr) const;

  long frames() const { return frames_; }
  bool reached() const { return reached_; }
  murko::Main& game() { return *driver_->game(); }
  app::Driver& driver() { return *driver_; }
  double record(const std::string& key) const;

 private:
  // Runs a driver command; a failure ends the game with its message.
  bool run(const std::string& command);
  void frame();
  void tap(double x, double y);
  bool tapOn(const std::string& path);
  bool onStage(const std::string& path) const;
  bool pointOn(const std::string& path, double& x, double& y) const;
  int latestArea() const;
  int huntArea() const;
  bool areaDone(int area) const;
  double battleNeed(int area) const;

  void onTitle();
  void onStory();
  void onMap(bool world);
  void onArea();
  void onBattle();
  void onShop();
  bool newsOrNotice(int news_open);
  int wantedItem() const;
  void enterOnMap(bool world, int area);

  BotOptions options_;
  std::string dataDir_;
  bool ownDir_ = false;
  std::ostringstream sink_;
  std::unique_ptr<app::Driver> driver_;
  long frames_ = 0;
  int line_ = 0;
  bool failed_ = false;
  bool reached_ = false;
  bool sawNews19_ = false;
  bool sawNotice11_ = false;
  std::string failure_;
  // What is on screen since when: notices wait out their press guard.
  std::string lastScene_;
  long sceneSince_ = 0;
  long noticeSince_ = -1;
  int lastNoticeFrame_ = 0;
  long lastTap_ = 0;
  // Per area 1..18, and the battle strength needed after a loss.
  std::vector<AreaRow> rows_ = std::vector<AreaRow>(19);
  std::map<int, double> need_;
  bool battleCounted_ = false;
  int shopBought_ = 0;
  int currentRow_ = 0;
  int past32_ = 0;  // the area in which the stock first held more than 32 bits
  std::map<const void*, std::pair<double, double>> lastSeen_;  // human -> last position
};

}  // namespace bot
