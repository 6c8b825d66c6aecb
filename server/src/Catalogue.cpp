/*
 * Holds the table of apps and the two lookups on it. The table is built once, on the first call,
 * and never changes, so the pointers that findApp and othersThan give out stay valid until the
 * program ends. Ids must be unique, because findApp stops at the first match.
 */
#include "Catalogue.hpp"

namespace murko_server {

const std::vector<App>& catalogue() {
  static const std::vector<App> apps{
      {49, "MURKO ゾンビ大侵攻", "日本を、世界を、ゾンビで埋め尽くせ！",
       "タップした場所へゾンビが歩く。人間をつかまえて仲間を増やし、防衛軍をたおして日本の九つの地方から世界へ。",
       "AppMurko", "#8fbf6a", 4},
      {31, "おばけ屋敷パニック", "逃げる人間を、おどかして、おどかして！",
       "夜の屋敷に迷いこんだ人間たちを、おばけの仕掛けでおどかそう。悲鳴の数だけ屋敷が広がる。", "AppGhost",
       "#3a6ea5", 4},
      {38, "ブレインラッシュ", "脳みそを集めて、頭脳で勝負！",
       "落ちてくる脳みそを三つそろえて消すパズル。連鎖を決めると、ゾンビ博士がおおよろこび。", "AppBrain",
       "#c8323c", 5},
      {42, "月夜の墓場", "満月の夜だけ開く、ふしぎな墓場。",
       "墓石を動かして、眠れないゾンビたちを家に帰そう。ひと晩ごとに新しい墓場が待っている。", "AppGrave",
       "#6b4a6e", 4},
      {45, "ドクロドロップ", "ドクロを落として、塔をくずせ！",
       "ドクロを投げて、人間たちの塔をくずす物理アクション。一発で全部くずせたら大成功。", "AppSkull",
       "#e8d36a", 3},
      {51, "かぼちゃナイト", "かぼちゃ頭の騎士、夜の町を行く。",
       "かぼちゃ頭の騎士になって、夜の町をかけぬけるランゲーム。キャンディを集めて鎧を強くしよう。",
       "AppPumpkin", "#f08a24", 4},
      {53, "ゾンビ寿司", "くさった寿司ネタ、にぎります。",
       "ゾンビのお客さんに、注文どおりの寿司をにぎって出そう。速くて正確なほど、チップがはずむ。", "AppSushi",
       "#b3202a", 5},
  };
  return apps;
}

const App* findApp(int id) {
  for (const App& app : catalogue())
    if (app.id == id) return &app;
  return nullptr;
}

// Keeps the table's order, which sets the turn in which ads appear. An id outside the table leaves
// nothing out: 49 gives six apps, 50 gives all seven.
std::vector<const App*> othersThan(int selfId) {
  std::vector<const App*> out;
  for (const App& app : catalogue())
    if (app.id != selfId) out.push_back(&app);
  return out;
}

}  // namespace murko_server
