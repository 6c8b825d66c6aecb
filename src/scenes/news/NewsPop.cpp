/*
 * Shows earned news reports to the player, as a list and as a screen that steps through pictures
 * and captions. A report starts in one of two ways: the list goes through loadNews(), which clears
 * the screen and leaves play_loop() to load the material after a burst of noise, while
 * autoPlayMode() loads it at once. From then on tap() advances readTextNo, then frameNo, and those
 * two numbers with playNo spell the asset names to load. A playNo of 0 means no report is on, and
 * both tap() and play_loop() then do nothing. _start() must run before the list is opened, because
 * it copies the progress that decides which buttons appear.
 */
#include "scenes/news/NewsPop.hpp"

#include <cstdio>

#include "shell/GameContext.hpp"
#include "shell/MakerButtons.hpp"

namespace murko {

namespace {

// Indexed by report number, 1 to 19; the empty slot 0 keeps the numbers direct.
const char* const kDates[] = {"",
                              "2030年1月3日",
                              "2030年2月14日",
                              "2030年3月5日",
                              "2030年4月13日",
                              "2030年5月10日",
                              "2030年6月25日",
                              "2030年9月30日",
                              "2031年2月7日",
                              "2031年3月2日",
                              "2031年5月20日",
                              "2031年7月15日",
                              "2031年8月30日",
                              "2031年10月12日",
                              "2031年11月11日",
                              "2031年12月24日",
                              "2032年1月25日",
                              "2032年3月2日",
                              "2032年7月7日",
                              "2033年3月3日"};
// Runs parallel to kDates: the same index names the same report, so both tables must keep the same
// length.
const char* const kPlaces[] = {"",
                               "＃関東地方にて",
                               "＃東北地方にて",
                               "＃北海道地方にて",
                               "＃中部地方にて",
                               "＃近畿地方にて",
                               "＃四国地方にて",
                               "＃中国地方にて",
                               "＃九州地方にて",
                               "＃沖縄にて",
                               "＃アメリカにて",
                               "＃イギリスにて",
                               "＃ロシアにて",
                               "＃カナダにて",
                               "＃オーストラリアにて",
                               "＃ブラジルにて",
                               "＃中国にて",
                               "＃インドにて",
                               "＃エジプトにて",
                               "＃地球にて"};

}  // namespace

NewsPop::NewsPop(NewsHost& host, int scene, int objNo)
    : platform::Clip("newsPop"), callScene(scene), callObjNo(objNo), host_(host) {
  shell().assets().build(*this, "NewsPop");
  gotoAndStop(1);
  // The host changes the sound state, then the viewer flips its own button between frames 1 and 2.
  // The flip keeps in step because _start() sets the first frame from soundNg.
  bind("videoBox.box_menu.sound_btn", [this] {
    host_._news_sound();
    auto* b = &need("videoBox.box_menu.sound_btn");
    b->gotoAndStop(b->currentFrame() == 1 ? 2 : 1);
  });
  // One button with two uses: on the first page it hands story 1 to the host, on the second it
  // plays report 19, which has no numbered button.
  bind("videoBox._movie", [this] {
    if (JorWflg == 0) {
      shell().ads.stopAds({1, 2, 3, 4});
      host_.toViewStory(1);
    } else {
      hideList();
      playNo = 19;
      loadNews();
    }
  });
  bind("videoBox.v10", [this] {
    shell().sound.clickSE();
    JorWflg = JorWflg == 0 ? 1 : 0;
    checkViewJorW();
  });
  // Nine buttons serve both pages: v3 plays report 3 on the first page and report 12 on the
  // second. The page is read at press time, so the actions need no rebinding when it turns.
  for (int i = 1; i <= 9; ++i) {
    std::string path = "videoBox.v" + std::to_string(i);
    bind(path.c_str(), [this, i] {
      shell().sound.clickSE();
      hideList();
      playNo = JorWflg == 0 ? i : i + 9;
      loadNews();
    });
  }
  bind("videoBox.box_menu.back_btn", [this] {
    shell().sound.clickSE();
    close(false);
  });
  MakerButtons::dim(shell().settings, &need("videoBox.osusume_btn"));
  // Dimming changes the look alone, so the press asks again whether the button is available.
  bind("videoBox.osusume_btn", [this] {
    if (!MakerButtons::available(shell().settings)) return;
    shell().sound.clickSE();
    shell().overlays.openOwnApps();
  });
  bind("tapArea", [this] { tap(); });
  // Auto-play has no way into the list: its report is left through tap() after the last caption.
  bind("video_btn", [this] {
    if (playMode == 1) return;
    showList();
    shell().sound.clickSE();
    placeListIcons();
    checkViewJorW();
  });
  bind("prev_btn", [this] { _prev_btn(); });

  need("videoBox.v10").gotoAndStop(1);
  for (int i = 1; i <= 9; ++i) need("videoBox.v" + std::to_string(i)).visible = false;
  need("News.NewsMain").gotoAndStop(1);
  // These placeholders would otherwise stay in the holders until the first load empties them.
  for (const char* holder : {"News.nWipe", "News.title_telop", "News.news_telop"})
    if (auto* c = maybe(holder))
      if (auto* dummy = c->getChildByName("dummy")) shell().stage().discard(c->removeChild(*dummy));
  need("next_icon").visible = false;
  need("videoBox.box_menu.help_btn").visible = false;
}

NewsPop::~NewsPop() = default;

// Dereferences the host's pointer unchecked, so the host must return a valid shell for as long as
// the viewer is used, including in _remove().
GameContext& NewsPop::shell() const { return *host_.newsShell(); }

void NewsPop::bind(const char* path, std::function<void()> action) {
  auto* c = &need(path);
  if (!c) return;
  handles_.push_back(c->onPress.connect([action = std::move(action)](platform::PointerEvent&) { action(); }));
}

// cleared_area and ENDING_FLG are copies taken here, after the two checks; progress made later
// does not reach the list until this runs again.
void NewsPop::_start() {
  GameContext& m = shell();
  m.checkSO_CA();
  m.checkENDING_SO();
  cleared_area = m.play.clearArea;
  ENDING_FLG = m.play.ending_flg;
  // The last child index puts the list in front of the report screen it has to cover.
  setChildIndex(need("videoBox"), numChildren() - 1);
  need("news_txt").setText("");
  playNo = 0;
  need("videoBox.box_menu.sound_btn").gotoAndStop(m.sound.soundNg == 0 ? 1 : 2);
}

void NewsPop::showList() {
  if (auto* box = maybe("videoBox")) {
    box->x = 0;
    box->y = 0;
    box->visible = true;
  }
  need("video_btn").gotoAndStop(1);
}

void NewsPop::hideList() { need("videoBox").visible = false; }

// Ads 3 and 4 belong to the list: loading a report stops them, and so does close().
void NewsPop::placeListIcons() {
  for (int n : {3, 4}) shell().ads.placeIcon(n, need("icon" + std::to_string(n)));
}

// Opens on the first page whatever page was left showing, since JorWflg is cleared before the
// buttons are refreshed.
void NewsPop::NewsOpen() {
  shell().sound.setMainSound(Music::news);
  showList();
  placeListIcons();
  shell().sound.clickSE();
  JorWflg = 0;
  checkViewJorW();
}

// Redraws the list for the page in JorWflg. Frames and thresholds on the second page run one ahead
// of the report numbers: v1 plays report 10 but takes frame 11 and appears once cleared_area is
// 11.
void NewsPop::checkViewJorW() {
  for (int i = 1; i <= 9; ++i) {
    auto* v = &need("videoBox.v" + std::to_string(i));
    if (!v) continue;
    int shown = JorWflg == 0 ? i : i + 10;
    v->visible = cleared_area >= shown;
    if (v->visible) v->gotoAndStop(shown);
  }
  if (auto* movie = maybe("videoBox._movie")) {
    movie->gotoAndStop(JorWflg == 0 ? 1 : 2);
    // Report 19 is offered on the second page once the ending flag is set; the story on the first
    // page is always offered.
    movie->visible = JorWflg == 0 || ENDING_FLG == 1;
  }
  need("videoBox.midashi").gotoAndStop(JorWflg == 0 ? 1 : 2);
  need("videoBox.v10").gotoAndStop(JorWflg == 0 ? 1 : 2);
}

// Joins date and place with a full-width space. Numbers below 1 give an empty string and numbers
// above 19 read as 19, so the tables are never indexed out of range.
std::string NewsPop::getvideoTitle(int titleNo) const {
  if (titleNo < 1) return {};
  if (titleNo > 19) titleNo = 19;
  return std::string(kDates[titleNo]) + "\u3000" + kPlaces[titleNo];
}

// Empties the screen and arms the noise; the pictures and captions come from play_loop() when the
// noise ends. frameNo and readTextNo have to be back at 1 by then, because the asset names are
// built from them.
void NewsPop::loadNews() {
  if (playNo > 19) playNo = 19;
  shell().ads.stopAds({1, 2, 3, 4});
  need("News").gotoAndStop(playNo == 19 ? 2 : 1);
  nowEnd = 0;
  nullWipe();
  nullText();
  nullTitle();
  frameNo = 1;
  readTextNo = 1;
  // Restarts the noise at its full length if another report is picked while it is still running.
  SunaArashiCnt = 0;
  changeChannel = 1;
  need("news_txt").setText(getvideoTitle(playNo));
}

// Plays report no without the list or the noise. playMode 1 disables the list and previous
// buttons, and makes the tap after the end close the viewer.
void NewsPop::autoPlayMode(int no) {
  nowEnd = 0;
  playMode = 1;
  need("video_btn").gotoAndStop(2);
  playNo = no;
  shell().sound.setMainSound(Music::news);
  shell().ads.stopAds({1, 2, 3, 4});
  if (playNo > 19) playNo = 19;
  need("News").gotoAndStop(playNo == 19 ? 2 : 1);
  need("prev_btn").visible = false;
  need("news_txt").setText(getvideoTitle(playNo));
  checkViewJorW();
  hideList();
  frameNo = 1;
  readTextNo = 1;
  nullWipe();
  nullText();
  nullTitle();
  // The counts and loads read playNo and frameNo, so they come after both are set.
  checkEndFrame();
  loadTitle();
  loadPictures();
  loadText();
  existText();
  // Title and caption wait until the breaking-news jingle has finished.
  need("News.news_telop").visible = false;
  // Hiding has to follow loadText(), which makes the caption holder visible. play_loop() shows
  // both holders again once sePlayFlg clears.
  need("News.title_telop").visible = false;
}

// One tap moves one caption on, then one picture, then to the end screen. With three captions
// endTextNo is 4, so the third tap on a picture leaves it. Taps are ignored while sePlayFlg is 1.
void NewsPop::tap() {
  GameContext& m = shell();
  if (m.sound.sePlayFlg == 1 || playNo == 0) return;
  if (tap_backFlg == 1) {
    m.sound.clickSE();
    close(true);
    return;
  }
  if (nowEnd == 1) return;
  ++readTextNo;
  if (readTextNo < endTextNo) {
    m.sound.playTextSE();
    loadText();
    return;
  }
  ++frameNo;
  if (frameNo < EndFrame) {
    m.sound.playTextSE();
    loadPictures();
    // existText() counts the captions of the new frameNo, so it must come after the increment;
    // loadText() in turn needs readTextNo back at 1.
    existText();
    readTextNo = 1;
    loadText();
    need("News.NewsMain").gotoAndStop(1);
    return;
  }
  need("News.NewsMain").gotoAndStop(2);
  // The end screen stays for one more tap in auto-play. A report from the list has no such tap and
  // waits there for another choice.
  if (playMode == 1) tap_backFlg = 1;
  need("next_icon").visible = false;
  nowEnd = 1;
}

// Shared exit of both modes. After auto-play the viewer is parked and its buttons and flags go
// back to list use; from the list it is merely hidden. Clearing news_open tells the host to stop
// driving it.
void NewsPop::close(bool afterAutoPlay) {
  if (afterAutoPlay) shell().ads.startAds({kFooter});
  host_._resetSound();
  nullWipe();
  nullText();
  nullTitle();
  playNo = 0;
  if (afterAutoPlay) {
    park();
    playMode = 0;
    need("prev_btn").visible = true;
    need("video_btn").gotoAndStop(1);
    frameNo = 1;
    tap_backFlg = 0;
  } else {
    visible = false;
  }
  host_.news_open = 0;
  shell().ads.startAds({1, 2});
  shell().ads.stopAds({3, 4});
}

// Report 1 has nothing before it, so pressing there replays it from the start.
void NewsPop::_prev_btn() {
  if (playMode == 1 || playNo == 0) return;
  playNo = std::max(1, playNo - 1);
  shell().sound.clickSE();
  loadNews();
}

// One step per host frame, idle with no report or after the end screen. It blinks the tap icon,
// swaps the two pictures of a moving frame and runs the channel change.
void NewsPop::play_loop() {
  if (playNo == 0 || nowEnd == 1) return;
  GameContext& m = shell();
  auto* icon = &need("next_icon");
  if (m.sound.sePlayFlg == 1) {
    if (icon) icon->visible = false;
    iconCnt = 0;
  } else {
    need("News.news_telop").visible = true;
    need("News.title_telop").visible = true;
    // Toggles on the eighth quiet frame; a sound effect resets the count, so the icon waits the
    // full span afterwards.
    if (++iconCnt > 7) {
      iconCnt = 0;
      if (icon) icon->visible = !icon->visible;
    }
  }
  // TimerCnt advances only for a frame with two pictures, which swap on the seventh count.
  if (movieFlg == 1 && ++TimerCnt > 6) {
    TimerCnt = 0;
    if (wipe1_ && wipe2_) {
      if (wipe1_->visible) {
        wipe1_->visible = false;
        wipe2_->visible = true;
      } else {
        wipe1_->visible = true;
        wipe2_->visible = false;
      }
    }
  }
  // The noise starts at count 1 and ends at count 18, when the report loads. Its counts are taken
  // here too, since loadNews() left those of the previous report.
  if (changeChannel == 1) {
    ++SunaArashiCnt;
    if (SunaArashiCnt == 1) {
      m.sound.sunaArashiSE(1);
      need("News.NewsMain").gotoAndStop(3);
    } else if (SunaArashiCnt >= 18) {
      if (m.sound.seChannel) m.sound.sunaArashiSE(0);
      need("News.NewsMain").gotoAndStop(1);
      checkEndFrame();
      loadPictures();
      loadText();
      loadTitle();
      existText();
      changeChannel = 0;
      SunaArashiCnt = 0;
    }
  }
}

void NewsPop::soundFrameSynchro() {
  if (auto* b = maybe("videoBox.box_menu.sound_btn")) b->gotoAndStop(b->currentFrame() == 1 ? 2 : 1);
}

// Drops the press connections before the viewer goes, and takes the list's own ads off.
void NewsPop::_remove() {
  handles_.clear();
  shell().ads.stopAds({3, 4});
}

// The stem of the asset names: report 5, frame 2 gives "5-2". A moving frame adds "-1" and "-2",
// its third caption "-3t".
std::string NewsPop::frameName() const { return std::to_string(playNo) + "-" + std::to_string(frameNo); }

// A picture wins over a text entry of the same name. With neither, the clip comes back empty, so a
// missing asset leaves a blank. It takes no mouse input, so it does not catch presses itself.
std::unique_ptr<platform::Clip> NewsPop::bitmap(const std::string& name, bool caption) const {
  auto& assets = shell().assets();
  auto clip = std::make_unique<platform::Clip>(name);
  clip->mouseEnabled = false;
  if (assets.hasPicture(name)) {
    clip->setPicture(assets.picture(name));
  } else if (assets.hasText(name)) {
    // Captions and titles written in the text tables are drawn as text of the caption style.
    platform::TextContent t;
    t.text = assets.textOf(name);
    t.size = caption ? 30 : 34;
    t.bold = !caption;
    t.align = platform::TextAlign::Center;
    t.width = 560;
    t.height = caption ? 120 : 56;
    t.color = 0xffffff;
    t.outline = 0x1b1b2f;
    t.outlineWidth = 3;
    clip->setTextContent(t);
  }
  return clip;
}

// Leaves EndFrame one past the last frame: with "5-1" and "5-2-1" present and no frame 3, it is 3.
// Counting stops at the first gap, so frames must be numbered without holes.
void NewsPop::checkEndFrame() {
  auto& assets = shell().assets();
  int f = 1;
  auto base = [&](int frame) { return std::to_string(playNo) + "-" + std::to_string(frame); };
  while (assets.exists(base(f)) || assets.exists(base(f) + "-1")) ++f;
  EndFrame = f;
}

// The same one-past count for captions of the current frame; a frame without any gives 1.
void NewsPop::existText() {
  auto& assets = shell().assets();
  int c = 1;
  while (assets.exists(frameName() + "-" + std::to_string(c) + "t")) ++c;
  endTextNo = c;
}

// A single still takes precedence; otherwise the frame is treated as a pair for play_loop() to
// alternate. The holder owns the clips, and wipe1_ and wipe2_ merely point at them.
void NewsPop::loadPictures() {
  nullWipe();
  TimerCnt = 0;
  auto* holder = &need("News.nWipe");
  if (!holder) return;
  std::string still = frameName();
  if (shell().assets().exists(still)) {
    wipe1_ = &holder->addChild(bitmap(still, false));
    movieFlg = 0;
  } else {
    wipe1_ = &holder->addChild(bitmap(still + "-1", false));
    wipe2_ = &holder->addChild(bitmap(still + "-2", false));
    movieFlg = 1;
  }
}

void NewsPop::loadText() {
  nullText();
  if (auto* holder = maybe("News.news_telop")) {
    holder->addChild(bitmap(frameName() + "-" + std::to_string(readTextNo) + "t", true));
    holder->visible = true;
  }
}

void NewsPop::loadTitle() {
  nullTitle();
  need("News.title_telop").addChild(bitmap(std::to_string(playNo) + "-title", false));
}

void NewsPop::nullWipe() {
  if (auto* holder = maybe("News.nWipe")) {
    while (holder->numChildren() > 0) shell().stage().discard(holder->removeChildAt(0));
  }
  // Cleared together with the children, so play_loop() cannot touch a discarded clip.
  wipe1_ = wipe2_ = nullptr;
  movieFlg = 0;
}

void NewsPop::nullText() {
  if (auto* holder = maybe("News.news_telop"))
    while (holder->numChildren() > 0) shell().stage().discard(holder->removeChildAt(0));
}

void NewsPop::nullTitle() {
  if (auto* holder = maybe("News.title_telop"))
    while (holder->numChildren() > 0) shell().stage().discard(holder->removeChildAt(0));
}

// Exposes state by member name. TimerCnt and iconCnt are left out of the table and cannot be read
// this way.
std::optional<platform::FieldValue> NewsPop::field(std::string_view name) const {
  static const platform::FieldTable<NewsPop> table{{
      {"playNo", &NewsPop::playNo},
      {"frameNo", &NewsPop::frameNo},
      {"readTextNo", &NewsPop::readTextNo},
      {"EndFrame", &NewsPop::EndFrame},
      {"endTextNo", &NewsPop::endTextNo},
      {"movieFlg", &NewsPop::movieFlg},
      {"changeChannel", &NewsPop::changeChannel},
      {"SunaArashiCnt", &NewsPop::SunaArashiCnt},
      {"playMode", &NewsPop::playMode},
      {"nowEnd", &NewsPop::nowEnd},
      {"tap_backFlg", &NewsPop::tap_backFlg},
      {"JorWflg", &NewsPop::JorWflg},
      {"cleared_area", &NewsPop::cleared_area},
      {"ENDING_FLG", &NewsPop::ENDING_FLG},
      {"callScene", &NewsPop::callScene},
      {"callObjNo", &NewsPop::callObjNo},
  }};
  return table.find(*this, name);
}

platform::Clip& NewsPop::need(std::string_view path) {
  if (auto* c = find(path)) return *c;
  if (auto it = standIns_.find(path); it != standIns_.end()) return *it->second;
  std::fprintf(stderr, "murko: NewsPop has no %.*s\n", static_cast<int>(path.size()), path.data());
  auto standIn = std::make_unique<platform::Clip>();
  standIn->visible = false;
  standIn->mouseEnabled = false;
  standIn->park();
  auto& kept = add(std::move(standIn));
  standIns_.emplace(std::string(path), &kept);
  return kept;
}

}  // namespace murko
