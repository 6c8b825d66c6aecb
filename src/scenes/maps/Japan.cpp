#include "scenes/maps/Japan.hpp"

#include <cmath>

#include "scenes/news/NewsPop.hpp"
#include "shell/Main.hpp"

namespace murko {

namespace {

constexpr int kRegions = 9;
constexpr double kOffStage = -3000;
// Every region of Japan calls the next region's army at this rate.
constexpr int kConquestNorma = 20;
const char* const kShareMessage = "ただいま日本を侵攻中！";
const char* const kEndingMessage = "全世界をゾンビで埋め尽くしました！";

std::string key(const char* name, int n) { return name + std::to_string(n); }

}  // namespace

Japan::Japan(Main& oya, int stayPosition, int backNewsFlg)
    : Scene(oya, "Japan"), stayPosition(stayPosition), backNewsFlg(backNewsFlg) {
  auto* so = oya.so;
  oya.setMainSound(1);

  bind("menu_box.world_btn", [this] {
    parentMC->clickSE();
    parentMC->toWorld();
  });
  bind("menu_box.news_btn", [this] {
    parentMC->clickSE();
    callNewsPOP();
  });
  bind("menu_box.shop_btn", [this] {
    parentMC->clickSE();
    if (open_pop == 0) open_pop = 1;
    parentMC->toShop(1, open_pop);
  });
  bind("data_btn", [this] {
    parentMC->clickSE();
    parentMC->toData(1, open_pop);
  });
  bind("menu_box.help_btn", [this] {
    parentMC->clickSE();
    if (auto* help = part("help")) {
      help->gotoAndStop(3);
      help->x = 320;
      help->y = 480;
    }
  });
  bind("help", [this] {
    parentMC->clickSE();
    if (auto* help = part("help")) help->x = kOffStage;
  });
  bind("menu_box.sound_btn", [this] {
    parentMC->clickSE();
    flipSound();
    if (newsPop) newsPop->soundFrameSynchro();
  });
  bind("osusume_btn", [this] {
    parentMC->clickSE();
    parentMC->osusumeFlg = 1;
    parentMC->call_appJisha_start();
  });
  bind("review_btn", [this] { parentMC->_review(); });
  bind("tw_btn", [this] { parentMC->_tw(kShareMessage); });
  bind("line_btn", [this] { parentMC->_line(kShareMessage); });
  bind("notice_pop", [this] {
    if (waitFlg == 1) return;
    parentMC->clickSE();
    hideNotice();
  });
  // The ending notice's own share buttons; a press on them also reaches the notice.
  if (auto* notice = part("notice_pop")) {
    notice->addFrameScript(11, [this] {
      bind("notice_pop.tw_btn", [this] { parentMC->_tw(kEndingMessage); });
      bind("notice_pop.line_btn", [this] { parentMC->_line(kEndingMessage); });
    });
  }
  bind("map_detail", [this] {
    if (open_pop == 0) return;
    parentMC->clickSE();
    onDoubleClick(open_pop);
  });
  if (auto* world = part("menu_box.world_btn")) world->gotoAndStop(2);
  if (auto* help = part("help")) help->x = kOffStage;

  double shift = (oya.displaynHeight - oya.stageHeight) / 2.0;
  for (const char* name :
       {"icon1", "icon2", "waku1", "waku2", "major_data", "map_detail", "osusume_btn", "line_btn", "tw_btn", "review_btn"})
    if (auto* c = part(name)) c->y -= shift;
  for (const char* name : {"data_btn", "menu_box"})
    if (auto* c = part(name)) c->y += shift;

  NormaArray = oya.enemyTable->getAreaNormaArray();

  if (so->whole("Next_Area_Jpn") > 9 && so->whole("Next_Area_Wrd") < 2) {
    so->set("Next_Area_Wrd", 2);
    so->flush();
  }

  for (int i = 1; i <= kRegions; ++i) {
    if (auto* t = part(key("t", i))) t->visible = false;
    if (auto* c = part(key("kaikin.kaikin", i))) c->visible = true;
    if (auto* c = part(key("seiha.seiha", i))) c->visible = false;
    if (auto* c = part(key("complete_Jpn.complete", i))) c->visible = false;
  }
  regionRules();
  completion();
  header();
  if (auto* panel = part("map_detail")) panel->visible = false;
  if (auto* notice = part("notice_pop")) notice->x = kOffStage;
}

Japan::~Japan() = default;

void Japan::bind(const std::string& path, std::function<void()> action) {
  if (auto* c = part(path))
    handles.push_back(c->onPress.connect([action = std::move(action)](platform::PointerEvent&) { action(); }));
}

int Japan::rate(int n) const {
  if (n < 1 || n >= static_cast<int>(NormaArray.size()) || NormaArray[n] <= 0) return 0;
  return static_cast<int>(std::ceil(parentMC->so->whole(key("Area_Norma", n)) / NormaArray[n] * 100));
}

std::string Japan::areaName(int n) const { return parentMC->enemyTable->getEnemyName(n); }

void Japan::regionRules() {
  auto* so = parentMC->so;
  int c = so->whole("Next_Area_Jpn");
  auto show = [this](const std::string& path, bool on) {
    if (auto* clip = part(path)) clip->visible = on;
  };
  auto showButton = [this](int i) {
    auto* t = part(key("t", i));
    if (!t) return;
    t->visible = true;
    handles.push_back(t->onPress.connect([this, i](platform::PointerEvent&) {
      parentMC->clickSE();
      _checkSD(i);
    }));
  };
  if (c <= kRegions) {
    new_country = c;
    bool army = so->whole(key("standBy", c)) == 1;
    for (int i = 1; i <= kRegions; ++i) {
      bool button = i < c || (i == c && army);
      bool seiha = i <= c - 2 || (i == c - 1 && army);
      bool kaikin = i <= c - 2 || (i == c - 1 && army) || (i == c && !army) || i > c;
      if (button) showButton(i);
      show(key("seiha.seiha", i), seiha);
      show(key("kaikin.kaikin", i), kaikin);
    }
    if (army) {
      placeBoss();
      boss_pos = c;
    } else {
      if (auto* boss = part("boss_icon")) boss->x = kOffStage;
      boss_pos = 0;
    }
  } else {
    new_country = 0;
    for (int i = 1; i <= kRegions; ++i) {
      showButton(i);
      show(key("seiha.seiha", i), i < kRegions || so->whole("standBy10") == 1);
      show(key("kaikin.kaikin", i), false);
    }
  }
}

void Japan::placeBoss() {
  auto* boss = part("boss_icon");
  auto* t = part(key("t", new_country));
  if (!boss || !t) return;
  boss->x = t->x;
  boss->y = t->y - boss->height() / 2;
}

void Japan::completion() {
  auto* so = parentMC->so;
  int last = new_country == 0 ? kRegions : new_country;
  for (int i = 1; i <= last; ++i) {
    bool complete = so->whole(key("Area_Comp", i)) == 1;
    if (!complete && rate(i) >= 100) {
      so->set(key("Area_Comp", i), 1);
      so->flush();
      completePopFlg = i;
      complete = true;
    }
    if (!complete) continue;
    if (auto* c = part(key("complete_Jpn.complete", i))) c->visible = true;
    if (auto* c = part(key("seiha.seiha", i))) c->visible = false;
    if (auto* c = part(key("kaikin.kaikin", i))) c->visible = false;
  }
  int done = 0;
  for (int n = 1; n <= 18; ++n) done += so->whole(key("Area_Comp", n)) == 1;
  if (done == 18 && so->whole("ALL_COMPLETE") == 0) {
    so->set("ALL_COMPLETE", 1);
    so->set("news_playFlg", 19);
    so->flush();
  }
}

void Japan::header() {
  int sum = 0;
  for (int n = 1; n <= 18; ++n) {
    percent[n] = std::min(rate(n), 100);
    sum += percent[n];
  }
  world_percent = static_cast<int>(std::ceil(sum / 1800.0 * 100));
  if (auto* t = part("major_data.world_percent")) t->setText("全世界の感染率:" + std::to_string(world_percent) + "%");
  if (auto* t = part("major_data.stock_txt"))
    t->setText(parentMC->myUtil.spritNumber(parentMC->so->number("stock")) + "体");
}

void Japan::_start() {
  removeLoading();
  auto* so = parentMC->so;
  handles.push_back(parentMC->stage().onEnterFrame([this] { play_loop(); }));
  if (auto* b = part("menu_box.sound_btn")) b->gotoAndStop(parentMC->soundNg == 0 ? 1 : 2);
  ClearedArea = so->whole("Next_Area_Jpn") - 1;

  auto pop = std::make_unique<NewsPop>(*this, 2, 98);
  pop->visible = false;
  newsPop = &add(std::move(pop));
  // The viewer on top, then the notice, the help and the panel beneath it.
  for (const char* name : {"map_detail", "help", "notice_pop"})
    if (auto* c = part(name)) setChildIndex(*c, numChildren() - 1);
  setChildIndex(*newsPop, numChildren() - 1);
  newsPop->_start();

  if (int news = so->whole("news_playFlg"); news != 0) {
    callNewsPOP(news);
    firstCallNewsFlg = 1;
    so->set("news_playFlg", 0);
    so->flush();
  }
  auto notice = [this](int frame) {
    if (firstCallNewsFlg == 0) callNotice(frame);
    else afterNoticeFlg = frame;
  };
  if (completePopFlg == 0) {
    int next = so->whole("Next_Area_Jpn"), army2 = so->whole("standBy2");
    if (parentMC->firstplayPopFlg != 1 && next == 2 && army2 == 0) notice(9);
    if (parentMC->firstplayPopFlg != 2 && next == 2 && army2 == 1) notice(6);
  }
  if (so->whole("noticeFlg") == 1) notice(7);
  _checkSD(stayPosition);
  if (backNewsFlg == 1) callNewsPOP();
}

void Japan::_remove() {
  handles.clear();
  if (newsPop) {
    newsPop->_remove();
    parentMC->stage().discard(removeChild(*newsPop));
    newsPop = nullptr;
  }
}

platform::Clip* Japan::newsViewer() const { return newsPop; }

void Japan::play_loop() {
  auto* so = parentMC->so;
  if (news_open == 1 && newsPop) newsPop->play_loop();
  if (firstCallNewsFlg != 0 && afterNoticeFlg != 0 && news_open == 0) {
    callNotice(afterNoticeFlg);
    afterNoticeFlg = 0;
  }
  if (so->whole("news_playFlg") == 0 && so->whole("noticeFlg") == 0 && news_open == 0 && completePopFlg != 0)
    callNotice(2);
  if (waitFlg == 1 && ++waitCnt > 20) waitFlg = waitCnt = 0;
  if (boss_pos != 0) {
    auto* boss = part("boss_icon");
    auto* select = part("select_icon");
    if (boss_pos == open_pop) {
      if (idou == 0 && boss && select) {
        boss->x -= boss->width() / 2;
        select->x += select->width() / 2;
        idou = 1;
      }
    } else {
      idou = 0;
      placeBoss();
    }
  }
  if (new_country != 0 && so->whole(key("standBy", new_country)) == 1) {
    if (++frCnt > 12) {
      frCnt = 0;
      if (auto* k = part(key("kaikin.kaikin", new_country))) k->visible = !k->visible;
    }
  }
}

void Japan::callNotice(int selectFrame) {
  auto* so = parentMC->so;
  auto* notice = part("notice_pop");
  if (!notice) return;
  parentMC->_noticeSE();
  notice->gotoAndStop(selectFrame);
  notice->x = 320;
  notice->y = 480;
  auto text = [this](const char* name, const std::string& value) {
    if (auto* t = part(std::string("notice_pop.") + name)) t->setText(value);
  };
  switch (selectFrame) {
    case 9:
    case 6:
      so->set("noticeFlg", 0);
      so->flush();
      parentMC->firstplayPopFlg = selectFrame == 9 ? 1 : 2;
      break;
    case 7: {
      so->set("noticeFlg", 0);
      so->flush();
      std::string won = areaName(new_country == 0 ? kRegions : new_country - 1);
      text("Won_enemyName", won + "エリアの防衛軍に勝利！");
      text("kaihou_txt", won + "エリア");
      break;
    }
    case 2:
      text("Area_Name_txt", areaName(completePopFlg) + "エリア");
      completePopFlg = 0;
      break;
    case 11:
      text("Area_Name_txt", areaName(completePopFlg) + "エリア\nの感染率が100％になりました。");
      completePopFlg = 0;
      break;
    default:
      break;
  }
  firstCallNewsFlg = 0;
  waitFlg = 1;
}

void Japan::hideNotice() {
  if (auto* notice = part("notice_pop")) notice->x = kOffStage;
}

void Japan::callNewsPOP(int autoPlay) {
  if (!newsPop) return;
  newsPop->x = 0;
  newsPop->y = 0;
  newsPop->visible = true;
  news_open = 1;
  if (autoPlay != 0) {
    parentMC->newsSokuhou();
    newsPop->autoPlayMode(autoPlay);
  } else {
    newsPop->NewsOpen();
  }
}

void Japan::_checkSD(int funNo) {
  if (auto* panel = part("map_detail")) panel->visible = true;
  if (funNo != open_pop) {
    open_pop = funNo;
    _tap(funNo);
  } else {
    open_pop = 0;
    onDoubleClick(funNo);
  }
}

void Japan::onDoubleClick(int selectNo) {
  if (selectNo <= ClearedArea) toCity(selectNo);
  else if (parentMC->so->whole(key("standBy", selectNo)) == 1) parentMC->toBattle(selectNo);
}

void Japan::toCity(int selectTown) { parentMC->toGame(selectTown); }

void Japan::_tap(int selectTown) {
  auto* so = parentMC->so;
  auto* select = part("select_icon");
  auto* t = part(key("t", selectTown));
  if (select && t) {
    select->x = t->x;
    select->y = t->y - 7 - select->height() / 2;
  }
  auto* panel = part("map_detail");
  if (!panel) return;
  if (auto* name = part("map_detail.map_name")) name->gotoAndStop(selectTown);
  if (selectTown <= ClearedArea) {
    panel->gotoAndStop(2);
    if (auto* p = part("map_detail.area_percent")) p->setText("感染率:" + std::to_string(percent[selectTown]) + "%");
    if (auto* l = part("map_detail.lock_txt")) l->setText("このエリアへいく");
    return;
  }
  panel->gotoAndStop(1);
  std::string text;
  int c = new_country;
  if (c != 0 && so->whole(key("standBy", c)) == 1) {
    text = "防衛軍を撃退する";
  } else {
    int remaining = kConquestNorma - rate(c - 1);
    if (remaining <= 0) {
      text = "防衛軍を撃退する";
      so->set(key("standBy", c), 1);
      so->flush();
    } else {
      text = "解禁条件\n" + areaName(c - 1) + "エリア\n" + "感染率：" + std::to_string(remaining) + "%以上";
    }
  }
  if (auto* h = part("map_detail.hissuKansen_txt")) h->setText(text);
}

void Japan::flipSound() {
  parentMC->soundNg = parentMC->soundNg == 0 ? 1 : 0;
  if (auto* b = part("menu_box.sound_btn")) b->gotoAndStop(parentMC->soundNg == 1 ? 2 : 1);
  parentMC->soundSet();
}

void Japan::_resetSound() { parentMC->setMainSound(1); }

void Japan::_news_sound() {
  parentMC->clickSE();
  flipSound();
}

void Japan::toViewStory(int storyNo) {
  if (storyNo == 1) parentMC->toStory(1, 1, open_pop);
}

std::optional<platform::FieldValue> Japan::field(std::string_view name) const {
  using F = platform::FieldValue;
  static const platform::FieldTable<Japan> table{{
      {"stayPosition", [](const Japan& s) { return F{double(s.stayPosition)}; }},
      {"backNewsFlg", [](const Japan& s) { return F{double(s.backNewsFlg)}; }},
      {"open_pop", [](const Japan& s) { return F{double(s.open_pop)}; }},
      {"ClearedArea", [](const Japan& s) { return F{double(s.ClearedArea)}; }},
      {"new_country", [](const Japan& s) { return F{double(s.new_country)}; }},
      {"boss_pos", [](const Japan& s) { return F{double(s.boss_pos)}; }},
      {"world_percent", [](const Japan& s) { return F{double(s.world_percent)}; }},
      {"completePopFlg", [](const Japan& s) { return F{double(s.completePopFlg)}; }},
      {"firstCallNewsFlg", [](const Japan& s) { return F{double(s.firstCallNewsFlg)}; }},
      {"afterNoticeFlg", [](const Japan& s) { return F{double(s.afterNoticeFlg)}; }},
      {"waitFlg", [](const Japan& s) { return F{double(s.waitFlg)}; }},
      {"waitCnt", [](const Japan& s) { return F{double(s.waitCnt)}; }},
      {"news_open", [](const Japan& s) { return F{double(s.news_open)}; }},
      {"idou", [](const Japan& s) { return F{double(s.idou)}; }},
      {"frCnt", [](const Japan& s) { return F{double(s.frCnt)}; }},
      // The frame of the notice on screen, 0 while it is parked.
      {"noticeFrame",
       [](const Japan& s) {
         auto* n = s.find("notice_pop");
         return F{double(n && n->x > -1000 ? n->currentFrame() : 0)};
       }},
  }};
  // percent1 .. percent18
  if (name.size() > 7 && name.starts_with("percent")) {
    int n = std::atoi(std::string(name.substr(7)).c_str());
    if (n >= 1 && n <= 18) return F{double(percent[n])};
  }
  return table.find(*this, name);
}

const platform::Inspectable* Japan::member(std::string_view name) const {
  if (name == "newsPop") return newsPop;
  return nullptr;
}

}  // namespace murko
