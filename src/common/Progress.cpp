#include "common/Progress.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace murko {

std::string Progress::name(const RecordKey& k, int n) {
  return k.family() ? k.name + std::to_string(n) : std::string(k.name);
}

const RecordKey* Progress::find(const std::string& text, int* n) {
  for (const RecordKey* k : record::kAll) {
    std::size_t len = std::strlen(k->name);
    if (!k->family()) {
      if (text == k->name) return k;
      continue;
    }
    if (text.size() <= len || text.compare(0, len, k->name) != 0) continue;
    std::string digits = text.substr(len);
    if (digits[0] == '0' || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
      continue;
    int number = std::atoi(digits.c_str());
    if (digits.size() > 2 || number < k->first || number > k->last) continue;
    if (n) *n = number;
    return k;
  }
  return nullptr;
}

void Progress::applyDefaults(double nowMs) {
  // A value no reader can use (from a damaged or edited record) is stored
  // as every reader takes it: NaN as 0, the infinite and the huge held in range.
  for (const auto& [text, value] : so_.entries())
    if (!(value == so_.number(text))) so_.set(text, so_.number(text));
  for (const RecordKey* k : record::kAll) {
    int from = k->family() ? k->first : 0, to = k->family() ? k->fillLast : 0;
    for (int n = from; n <= to; ++n) {
      const std::string text = name(*k, n);
      bool fill = false;
      double value = k->value;
      switch (k->fill) {
        case Fill::none:
          break;
        case Fill::whenAbsent:
          fill = !so_.has(text);
          break;
        case Fill::whenZero:
          fill = so_.number(text) == 0;
          break;
        case Fill::whenWholeBelow:
          fill = so_.whole(text) < k->value;
          break;
        case Fill::launchTime:
          fill = !so_.has(text);
          value = std::floor(nowMs);
          break;
      }
      if (!fill) continue;
      so_.set(text, value);
      // A new game: area 1's army is there to be fought.
      if (k == &record::Next_Area_Jpn) set(record::standBy, 1, 1);
    }
  }
  // Area 1's army never goes away, whatever the record held.
  if (whole(record::standBy, 1) == 0) set(record::standBy, 1, 1);
  so_.flush();
}

int Progress::rate(int count, double norma) {
  // In the game's own order of operations (so 14 of 200 gives 8, not 7). A
  // negative count counts as none; a huge one stays a huge int.
  return norma > 0 ? std::max(0, platform::clampToInt(std::ceil(count / norma * 100))) : 0;
}

void Progress::catchHuman(int n, double worth) {
  const double gain = std::ceil(worth);
  set(record::stock, number(record::stock) + gain);
  set(record::totalZombie, number(record::totalZombie) + gain);
  set(record::Area_Norma, n, number(record::Area_Norma, n) + 1);
  flush();
}

int Progress::nextArea() const {
  const int jpn = whole(record::Next_Area_Jpn);
  const int wrd = whole(record::Next_Area_Wrd);
  if (jpn < 10) return jpn;
  // Before the world map has first been built the world counter is still 0:
  // the next area is then the first country, not one of Japan's again.
  if (wrd < 11) return std::max(wrd, 2) + 8;
  return 0;
}

void Progress::callArmy(int n) {
  set(record::standBy, n, 1);
  flush();
}

void Progress::winBattle(int n) {
  if (whole(record::restart_pos) > 1) {
    set(record::restart_pos, 1);
    flush();
  }
  if (n >= 10) {
    if (whole(record::Next_Area_Wrd) <= n - 8) {
      set(record::Next_Area_Wrd, whole(record::Next_Area_Wrd) + 1);
      set(record::news_playFlg, n);
      flush();
    }
  } else if (whole(record::Next_Area_Jpn) <= n) {
    set(record::Next_Area_Jpn, whole(record::Next_Area_Jpn) + 1);
    if (whole(record::Cleared_Area) < n) set(record::Cleared_Area, n);
    set(record::news_playFlg, n);
    flush();
  }
}

void Progress::completeArea(int n) {
  set(record::Area_Comp, n, 1);
  flush();
}

void Progress::checkAllComplete() {
  int done = 0;
  for (int n = 1; n <= 18; ++n) done += whole(record::Area_Comp, n) == 1;
  if (done == 18 && whole(record::ALL_COMPLETE) == 0) {
    set(record::ALL_COMPLETE, 1);
    set(record::news_playFlg, 19);
    flush();
  }
}

// Both count in double: an edited record's counter may lie at the end of the
// int range, where one step more would overflow.
int Progress::clearedArea() const {
  double value;
  if (whole(record::Next_Area_Jpn) < 10) value = whole(record::Next_Area_Jpn) - 1.0;
  else if (whole(record::Next_Area_Wrd) > 11) value = 18;
  else value = whole(record::Next_Area_Wrd) - 1.0 + 9;
  if (whole(record::ALL_COMPLETE) == 1) value = 19;
  return platform::clampToInt(value);
}

int Progress::openedShare() const {
  int jpn = whole(record::Next_Area_Jpn);
  double opened = jpn >= 10 ? 9 + (whole(record::Next_Area_Wrd) - 2.0) : jpn - 1.0;
  return platform::clampToInt(std::ceil(opened / 18 * 100));
}

}  // namespace murko
