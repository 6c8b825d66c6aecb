#pragma once
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "platform/display/Clip.hpp"
#include "platform/Queryable.hpp"

namespace murko {

struct GameContext;

// What every scene is: a clip built from its layout by the constructor, with
// the `loading` cover on top until the navigator's gate calls _start() once;
// _remove() runs just before the navigator drops it and must detach everything the
// scene attached (its handles), stop its ads and timers.
class Scene : public platform::Clip, public platform::Queryable {
 public:
  // Lays out `symbol` and puts the loading cover on top.
  Scene(GameContext& oya, const std::string& symbol);

  virtual const char* sceneClass() const = 0;
  virtual void _start() = 0;
  virtual void _remove() = 0;

  // The ad frame `waku<N>` of this scene, if it has one (null otherwise).
  platform::Clip* waku(int adNo) const;
  // The news viewer this scene embeds, if any (its frames take part in the ad fan-out).
  virtual platform::Clip* newsViewer() const { return nullptr; }

  // A part the scene plays on without: null when its layout has none, and
  // whatever would use it is skipped, without a word. A scene looks up its
  // own parts by path with need() or maybe() and nothing else, so each
  // lookup says which kind of part it is.
  platform::Clip* maybe(std::string_view path) const { return find(path); }

  // The game as a scene sees it; the shell owns it and outlives every scene.
  GameContext* parentMC;

 protected:
  // A part the scene cannot do without. The layout is the game's own, so a
  // missing part is a broken build of the assets: it is told once and stands
  // in as an empty, hidden clip of this scene's own, and the scene plays on.
  // Parts a scene may lack are looked up with maybe() and checked instead.
  platform::Clip& need(std::string_view path);
  // Takes the loading cover off; the first step of every _start().
  void removeLoading();
  // For _start: places icon slot N over this scene's guide `icon<N>` (or its
  // news viewer's) for each N given, then starts the footer.
  void placeIcons(std::initializer_list<int> adNos);
  // The sound and own-apps buttons that every scene has. A press on the sound
  // button clicks and flips the sound, then runs `then` (a news viewer
  // following it); the own-apps button, dimmed and silent without a server,
  // clicks and opens the page unless `allowed` says no. A missing button is
  // skipped.
  void wireSoundButton(platform::Clip* button, std::function<void()> then = {});
  void wireOwnAppsButton(platform::Clip* button, std::function<bool()> allowed = {});
  // A help sheet tells what the keys do only where there is a keyboard.
  void showKeys(platform::Clip& sheet) const;
  // Handlers this scene attached; _remove() clears them, which detaches them.
  std::vector<platform::Connection> handles;

 private:
  std::map<std::string, platform::Clip*, std::less<>> standIns_;
};

}  // namespace murko
