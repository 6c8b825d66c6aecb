#pragma once
#include <string>

#include "platform/record/KeyValueStore.hpp"

namespace murko {

// What the launch makes of a key before the first scene is built.
enum class Fill {
  none,            // left as it is
  whenAbsent,      // the default, when the record lacks the key
  whenZero,        // the default, when the key reads as the number 0 (so also when absent)
  whenWholeBelow,  // the default, when the key read as a whole number is below it
  launchTime,      // the launch's wall clock in ms, when the record lacks the key
};

// One key of the record, declared once: its text, its default and the range
// the game keeps it in. A family (standBy, Area_Norma, Area_Comp) is one key
// with an area number: standBy3 is record::standBy with 3.
struct RecordKey {
  const char* name;
  Fill fill = Fill::none;
  double value = 0;  // the default
  double low = 0, high = 1;
  int first = 0, last = 0;  // a family's numbers; 0 and 0 for a single key
  int fillLast = 0;         // a family's last number that has a default
  bool family() const { return first != 0; }
};

namespace record {
inline constexpr double kMany = platform::kLargestNumber;
// In the order the launch fills them.
inline constexpr RecordKey stock{"stock", Fill::whenAbsent, 0, 0, kMany};
inline constexpr RecordKey Next_Area_Jpn{"Next_Area_Jpn", Fill::whenWholeBelow, 2, 2, 10};
inline constexpr RecordKey Next_Area_Wrd{"Next_Area_Wrd", Fill::whenAbsent, 0, 0, 11};
inline constexpr RecordKey news_playFlg{"news_playFlg", Fill::whenAbsent, 0, 0, 19};
inline constexpr RecordKey LAST_RUSH_TIME{"LAST_RUSH_TIME", Fill::launchTime, 0, 0, kMany};
inline constexpr RecordKey Cleared_Area{"Cleared_Area", Fill::whenWholeBelow, 1, 1, 9};
inline constexpr RecordKey Area_Norma{"Area_Norma", Fill::whenAbsent, 0, 0, kMany, 1, 19, 19};
inline constexpr RecordKey play_jikan{"play_jikan", Fill::whenZero, 0, 0, kMany};
inline constexpr RecordKey totalZombie{"totalZombie", Fill::whenZero, 0, 0, kMany};
inline constexpr RecordKey maxZombie{"maxZombie", Fill::whenZero, 0, 0, kMany};
inline constexpr RecordKey restart_pos{"restart_pos", Fill::whenZero, 1, 1, 3};
inline constexpr RecordKey jpn_all_clear{"jpn_all_clear", Fill::whenAbsent, 0, 0, 1};
inline constexpr RecordKey Area_Comp{"Area_Comp", Fill::whenAbsent, 0, 0, 1, 1, 18, 18};
// standBy19, the whole earth reached, has no default.
inline constexpr RecordKey standBy{"standBy", Fill::whenAbsent, 0, 0, 1, 1, 19, 18};
inline constexpr RecordKey rushCounter{"rushCounter", Fill::whenAbsent, 0, 0, kMany};
// Written only by the events they record.
inline constexpr RecordKey ALL_COMPLETE{"ALL_COMPLETE"};
inline constexpr RecordKey noticeFlg{"noticeFlg"};
inline constexpr RecordKey AspdUP{"AspdUP", Fill::none, 0, 0, 3};
inline constexpr RecordKey bonus{"bonus", Fill::none, 0, 0, 3};
inline constexpr RecordKey rushUP{"rushUP", Fill::none, 0, 0, 3};
inline constexpr RecordKey walkUP{"walkUP", Fill::none, 0, 0, 3};
inline constexpr RecordKey lastAppData{"lastAppData", Fill::none, 0, 0, kMany};
inline constexpr RecordKey soundNg{"soundNg"};
inline constexpr RecordKey storyView{"storyView"};
inline constexpr RecordKey pushFlg{"pushFlg"};
inline constexpr RecordKey pushYes{"pushYes"};
inline constexpr RecordKey pushComp{"pushComp"};
inline constexpr RecordKey install{"install"};

// Every key, in the order above.
inline constexpr const RecordKey* kAll[] = {
    &stock,       &Next_Area_Jpn, &Next_Area_Wrd, &news_playFlg, &LAST_RUSH_TIME, &Cleared_Area, &Area_Norma,
    &play_jikan,  &totalZombie,   &maxZombie,     &restart_pos,  &jpn_all_clear,  &Area_Comp,    &standBy,
    &rushCounter, &ALL_COMPLETE,  &noticeFlg,     &AspdUP,       &bonus,          &rushUP,       &walkUP,
    &lastAppData, &soundNg,       &storyView,     &pushFlg,      &pushYes,        &pushComp,     &install};
}  // namespace record

// The player's progress: the record read and written by its declared keys, and
// the rules that move the game on. Each rule flushes after its own writes.
class Progress {
 public:
  explicit Progress(platform::KeyValueStore& record) : so_(record) {}
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

  // The text of a key; a family's with its number.
  static std::string name(const RecordKey& k, int n = 0);
  // The declared key of a key text (standBy7 gives standBy), null for an undeclared text.
  static const RecordKey* find(const std::string& text, int* n = nullptr);

  bool has(const RecordKey& k, int n = 0) const { return so_.has(name(k, n)); }
  double number(const RecordKey& k, int n = 0) const { return so_.number(name(k, n)); }
  int whole(const RecordKey& k, int n = 0) const { return so_.whole(name(k, n)); }
  void set(const RecordKey& k, double value) { so_.set(name(k), value); }
  void set(const RecordKey& k, int n, double value) { so_.set(name(k, n), value); }
  void flush() { so_.flush(); }

  // At launch, before the first scene: every key's default, in the table's
  // order, then one flush.
  void applyDefaults(double nowMs);

  // The infection rate of `count` humans of `norma`, in percent, uncapped.
  static int rate(int count, double norma);
  // Area n's rate against its norma.
  int infectionRate(int n, double norma) const { return rate(whole(record::Area_Norma, n), norma); }
  // A human caught in area n: its worth, rounded up, joins the horde.
  void catchHuman(int n, double worth);
  // The area whose army the area scene is to call next: 2..10 in Japan,
  // 10..18 in the world, 0 once every area is open.
  int nextArea() const;
  // Area n's army appears on the map.
  void callArmy(int n);
  // The battle of area n won: the next area opens and its news is queued.
  void winBattle(int n);
  // Area n fully infected.
  void completeArea(int n);
  // All 18 areas fully infected: the game is complete and the earth's report queued.
  void checkAllComplete();
  // The areas cleared so far: the open Japan areas, then 9 plus the open
  // countries, 18 at most, and 19 once the game is complete.
  int clearedArea() const;
  // The share of the 18 areas opened, in percent, rounded up.
  int openedShare() const;

 private:
  platform::KeyValueStore& so_;
};

}  // namespace murko
