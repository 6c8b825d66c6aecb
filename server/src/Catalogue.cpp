/*
 * Holds the fixed list of apps as one static table, built on first use, and answers lookups on it.
 * findApp and othersThan hand out pointers into that table rather than copies, so they stay valid
 * while the program runs; findApp gives null for an unknown id. phrased works on the texts alone
 * and leaves the table as it is.
 */
#include "Catalogue.hpp"

namespace murko_server {

const std::vector<App>& catalogue() {
  static const std::vector<App> apps{
      {49, "MURKO ゾンビ大侵攻", "日本を、|世界を、|ゾンビで|埋め尽くせ！",
       "タップした|場所へ|ゾンビが|歩く。|人間を|つかまえて|仲間を|増やし、|防衛軍を|たおして|日本の|九つの|地方から|"
       "世界へ。",
       "AppMurko", "#8fbf6a", 4},
      {31, "おばけ屋敷パニック", "逃げる|人間を、|おどかして、|おどかして！",
       "夜の|屋敷に|迷いこんだ|人間たちを、|おばけの|仕掛けで|おどかそう。|悲鳴の|数だけ|屋敷が|広がる。", "AppGhost",
       "#3a6ea5", 4},
      {38, "ブレインラッシュ", "脳みそを|集めて、|頭脳で|勝負！",
       "落ちてくる|脳みそを|三つ|そろえて|消す|パズル。|連鎖を|決めると、|ゾンビ博士が|おおよろこび。", "AppBrain",
       "#c8323c", 5},
      {42, "月夜の墓場", "満月の|夜だけ|開く、|ふしぎな|墓場。",
       "墓石を|動かして、|眠れない|ゾンビたちを|家に|帰そう。|ひと晩ごとに|新しい|墓場が|待っている。", "AppGrave",
       "#6b4a6e", 4},
      {45, "ドクロドロップ", "ドクロを|落として、|塔を|くずせ！",
       "ドクロを|投げて、|人間たちの|塔を|くずす|物理アクション。|一発で|全部|くずせたら|大成功。", "AppSkull",
       "#e8d36a", 3},
      {51, "かぼちゃナイト", "かぼちゃ頭の|騎士、|夜の|町を|行く。",
       "かぼちゃ頭の|騎士に|なって、|夜の|町を|かけぬける|ランゲーム。|キャンディを|集めて|鎧を|強くしよう。",
       "AppPumpkin", "#f08a24", 4},
      {53, "ゾンビ寿司", "くさった|寿司ネタ、|にぎります。",
       "ゾンビの|お客さんに、|注文どおりの|寿司を|にぎって|出そう。|速くて|正確なほど、|チップが|はずむ。", "AppSushi",
       "#b3202a", 5},
  };
  return apps;
}

namespace {
const char* const kBreak = "\u200b";
}  // namespace

// Going byte by byte cannot split a Japanese character: in UTF-8 the byte of '|' does not occur
// inside a longer sequence.
std::string phrased(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '|') out += kBreak;
    else out += c;
  }
  return out;
}

const App* findApp(int id) {
  for (const App& app : catalogue())
    if (app.id == id) return &app;
  return nullptr;
}

std::vector<const App*> othersThan(int selfId) {
  std::vector<const App*> out;
  for (const App& app : catalogue())
    if (app.id != selfId) out.push_back(&app);
  return out;
}

}  // namespace murko_server
