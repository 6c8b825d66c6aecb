#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/display/Clip.hpp"
#include "platform/display/Geometry.hpp"
#include "platform/display/Picture.hpp"

namespace platform {

// The game's library: pictures (assets/pictures/**/NAME.svg|png), clip layouts
// (assets/layouts/**/NAME.json) and sound recipes (assets/sounds/**/NAME.json),
// each found by its symbol name, the file's stem. Layouts are read once and
// kept; pictures are made once and shared by every clip that shows them.
class AssetLibrary {
 public:
  explicit AssetLibrary(std::string root);
  ~AssetLibrary();
  AssetLibrary(const AssetLibrary&) = delete;
  AssetLibrary& operator=(const AssetLibrary&) = delete;

  // The assets folder: --assets, $MURKO_ASSETS, share/murko beside the
  // executable's folder when installed, or the source tree.
  static std::string locate(const std::string& given = {});

  const std::string& root() const { return root_; }
  bool hasPicture(const std::string& name) const { return picturePaths_.count(name) > 0; }
  bool hasClip(const std::string& name) const { return layoutPaths_.count(name) > 0; }
  bool hasSound(const std::string& name) const { return soundPaths_.count(name) > 0; }
  // Texts by name, from the tables assets/texts/*.json (an object of name: text),
  // for things the game shows as rendered text instead of a drawn picture.
  bool hasText(const std::string& name) const { return texts_.count(name) > 0; }
  const std::string& textOf(const std::string& name) const;
  // Whether any kind of symbol goes by this name.
  bool exists(const std::string& name) const {
    return hasPicture(name) || hasClip(name) || hasSound(name) || hasText(name);
  }
  std::string soundPath(const std::string& name) const;
  std::vector<std::string> soundNames() const;

  // The shared picture; null (and a note on stderr, once) when there is none.
  PicturePtr picture(const std::string& name);
  // A new clip built from a layout; an empty clip named after the symbol when
  // there is no such layout.
  std::unique_ptr<Clip> createClip(const std::string& symbol);
  // Builds a layout into an existing clip (a scene or component class that is
  // a library symbol of its own). Returns false when the layout is missing.
  bool build(Clip& into, const std::string& symbol);

  // What the display shows, in the layouts' own units: `design` is the
  // rectangle the layouts are drawn for, `visible` the part of the plane the
  // display shows. A part placed with "anchor": "top" (or "bottom", "left",
  // "right") is moved by as much as that edge of the display lies past the
  // same edge of the design, so it keeps its distance to the display's edge.
  // Layouts built after this call are placed by it; until then, as drawn.
  void setVisibleArea(Rect design, Rect visible);

  // Layout instances of `symbol` are made by this factory, so that a class of
  // the game can stand inside another symbol's layout.
  void registerClass(const std::string& symbol, std::function<std::unique_ptr<Clip>()> make);

 private:
  const nlohmann::json* layout(const std::string& symbol);
  void buildInto(Clip& into, const nlohmann::json& def);
  std::unique_ptr<Clip> makeItem(const nlohmann::json& item);
  Point anchorShift(const nlohmann::json& item) const;

  std::string root_;
  Rect design_, visible_;
  std::map<std::string, std::string> picturePaths_, layoutPaths_, soundPaths_;
  std::map<std::string, PicturePtr> pictures_;
  std::map<std::string, std::string> texts_;
  std::map<std::string, std::unique_ptr<nlohmann::json>> layouts_;
  std::map<std::string, std::function<std::unique_ptr<Clip>()>> classes_;
  std::vector<std::string> reported_;
};

}  // namespace platform
