#include "shell/KeyMap.hpp"

#include <map>

#include "platform/display/Stage.hpp"
#include "shell/Main.hpp"
#include "shell/Scene.hpp"

namespace murko {

namespace {

using Bindings = std::vector<KeyMap::Binding>;

// The full-screen ad and the own-apps page lie over every scene.
constexpr std::string_view kOverlayClose[] = {"^Appjisha.close_btn", "^Zengamen.haikei.close_btn"};

// The news viewer that the maps and the area scene hold: its list closes with
// its back button, a report goes back to the list, a tap reads on.
constexpr std::string_view kNewsBack[] = {"newsPop.videoBox.box_menu.back_btn", "newsPop.video_btn"};
constexpr std::string_view kNewsTap = "newsPop.tapArea";
constexpr std::string_view kNewsSound = "newsPop.videoBox.box_menu.sound_btn";

std::vector<std::string_view> join(std::initializer_list<std::initializer_list<std::string_view>> parts) {
  std::vector<std::string_view> all;
  for (auto part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

std::vector<std::string_view> overlaysThen(std::initializer_list<std::string_view> buttons) {
  return join({{kOverlayClose[0], kOverlayClose[1]}, buttons});
}

Bindings mapKeys() {
  return {
      {"Escape", overlaysThen({kNewsBack[0], kNewsBack[1], "notice_pop", "help"})},
      // Reading on also closes a notice or the help sheet, which ask for a tap.
      {"Space", {kNewsTap, "notice_pop", "help"}},
      {"Return", {kNewsTap, "notice_pop", "help"}},
      {"M", {kNewsSound, "menu_box.sound_btn"}, true},
      {"F1", {"menu_box.help_btn"}},
  };
}

const std::map<std::string_view, Bindings>& tables() {
  static const std::map<std::string_view, Bindings> t{
      {"HomeScene",
       {
           {"Escape", overlaysThen({})},
           {"Space", {"start_btn"}},
           {"Return", {"start_btn"}},
       }},
      {"StoryScene",
       {
           {"Escape", overlaysThen({"skip_btn"})},
           {"Space", {"op_dummy.Openning"}},
           {"Return", {"op_dummy.Openning"}},
       }},
      {"Japan", mapKeys()},
      {"World", mapKeys()},
      {"GameScene",
       {
           {"Escape", overlaysThen({"help", kNewsBack[0], kNewsBack[1], "notice_pop", "menu_box.world_btn"})},
           {"Space", {kNewsTap, "help", "notice_pop"}},
           {"Return", {kNewsTap, "help", "notice_pop"}},
           {"M", {kNewsSound, "menu_box.sound_btn"}, true},
           {"F1", {"menu_box.help_btn"}},
       }},
      {"BattleScene",
       {
           // The escape question's "no" keeps the battle going; the outcome's close leaves.
           {"Escape", overlaysThen({"notice_pop", "help", "battle_pop.no_btn", "battle_pop.close_btn", "Esc_btn"})},
           // The fight is the advance button pressed again and again. The outcome's
           // close stays on Escape, so a key still held from the fight cannot skip it.
           {"Space", {"notice_pop", "help", "advance_btn"}},
           {"Return", {"notice_pop", "help", "advance_btn"}},
           {"F1", {"help_btn"}},
       }},
      {"ItemScene",
       {
           {"Escape", overlaysThen({"check_pop.cancel_btn", "check_pop", "menu_box.back_btn"})},
           {"M", {"menu_box.sound_btn"}, true},
       }},
      {"DataScene",
       {
           {"Escape", overlaysThen({"menu_box.back_btn"})},
           {"M", {"menu_box.sound_btn"}, true},
       }},
  };
  return t;
}

bool within(const platform::Clip* c, const platform::Clip* ancestor) {
  for (; c; c = c->parent())
    if (c == ancestor) return true;
  return false;
}

bool shown(const platform::Clip* c) {
  for (; c; c = c->parent())
    if (!c->visible) return false;
  return true;
}

}  // namespace

const std::vector<KeyMap::Binding>& KeyMap::of(std::string_view sceneClass) {
  static const Bindings none;
  auto it = tables().find(sceneClass);
  return it == tables().end() ? none : it->second;
}

std::string KeyMap::press(Main& shell, std::string_view key) {
  Scene* scene = shell.nav().liveScene();
  if (!scene) return {};
  platform::Stage& stage = shell.stage();
  // The device screen in stage units: a button parked beside it is not on show.
  const VisibleArea& area = shell.visibleArea();
  for (const auto& binding : of(scene->sceneClass())) {
    if (binding.key != key) continue;
    for (std::string_view path : binding.buttons) {
      bool fromShell = path.starts_with('^');
      std::string name(fromShell ? path.substr(1) : path);
      platform::Clip* button = fromShell ? shell.find(name) : scene->maybe(name);
      if (!button) continue;
      platform::Rect r = button->bounds(nullptr);
      double x = r.x + r.width / 2, y = r.y + r.height / 2;
      if (x < area.left() || x > area.right() || y < area.top() || y > area.bottom()) continue;
      // Only a button a finger could reach there: hidden ones and ones under a pop-up are skipped.
      if (!binding.evenCovered && !within(stage.hitTest(x, y), button)) continue;
      if (!shown(button)) continue;
      stage.tapOn(*button);
      return std::string(path);
    }
  }
  return {};
}

}  // namespace murko
