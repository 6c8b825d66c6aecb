/*
 * Finds the game's assets under one root and builds clips from JSON layouts. The constructor
 * indexes the files by name and reads the texts; layouts and pictures are read on first use and
 * cached. createClip() hands a symbol to its registered class or to build(), and from there
 * buildInto() and makeItem() call each other down the tree of children, with nested symbols going
 * back through createClip(). The visible area must be set before a layout with anchored parts is
 * built, since anchors are worked out during the build. Values of the wrong kind are mostly
 * reported and replaced by a default.
 */
#include "platform/AssetLibrary.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>

namespace platform {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Files are keyed by their name without folder or ending: ui/close.png under the pictures folder
// becomes "close". Names must therefore be unique across subfolders and endings, as a later file
// replaces an earlier one and the order of the walk is not fixed. A missing folder adds nothing.
void index(const fs::path& dir, std::initializer_list<const char*> endings, std::map<std::string, std::string>& out) {
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return;
  for (auto& entry : fs::recursive_directory_iterator(dir, ec)) {
    if (!entry.is_regular_file()) continue;
    auto ext = entry.path().extension().string();
    for (const char* e : endings)
      if (ext == e) out[entry.path().stem().string()] = entry.path().string();
  }
}

// The layout being read, for the reports below.
thread_local const std::string* reading = nullptr;

// A value of the wrong kind in a layout is told and skipped: the default
// stands, and the scene is still built.
void skipped(const char* key, const char* wanted) {
  std::fprintf(stderr, "murko: layout %s: \"%s\" is not %s; skipped\n", reading ? reading->c_str() : "?", key, wanted);
}

// Null stands for a key left out and gives the fallback without a report. The result is
// 0xAARRGGBB: "#ff8800" becomes 0xffff8800, and "#ff880080" has its last byte moved to the front,
// giving 0x80ff8800.
std::uint32_t parseColour(const json& v, std::uint32_t fallback) {
  if (v.is_null()) return fallback;
  if (!v.is_string()) {
    skipped("colour", "a colour");
    return fallback;
  }
  std::string s = v.get<std::string>();
  if (!s.empty() && s[0] == '#') s.erase(0, 1);
  // Length and digits are checked first, so stoul below can neither throw nor overflow 32 bits.
  bool hex = (s.size() == 6 || s.size() == 8) && s.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
  if (!hex) {
    skipped(v.get<std::string>().c_str(), "a colour");
    return fallback;
  }
  auto n = static_cast<std::uint32_t>(std::stoul(s, nullptr, 16));
  if (s.size() == 6) return 0xff000000u | n;  // #rrggbb: opaque
  return (n >> 8) | ((n & 0xff) << 24);       // #rrggbbaa -> 0xAARRGGBB
}

// A missing key gives the fallback silently, while a value of another kind is reported first;
// flag() and str() work the same way.
double num(const json& item, const char* key, double fallback) {
  if (!item.is_object()) return fallback;
  auto it = item.find(key);
  if (it == item.end()) return fallback;
  if (!it->is_number()) {
    skipped(key, "a number");
    return fallback;
  }
  return it->get<double>();
}

// A frame number or a count: a whole number within reason.
int whole(const json& v, const char* key, int fallback) {
  // The bound keeps the cast below within the range of int. A fraction passes and is cut off, so
  // 2.7 becomes 2.
  if (!v.is_number() || !(std::fabs(v.get<double>()) <= 1e6)) {
    skipped(key, "a whole number");
    return fallback;
  }
  return static_cast<int>(v.get<double>());
}

// Looks the key up in an object, where the overload above takes the value itself. The last
// parameter tells the two apart; callers pass true.
int whole(const json& item, const char* key, int fallback, bool inObject) {
  if (!inObject || !item.is_object()) return fallback;
  auto it = item.find(key);
  return it == item.end() ? fallback : whole(*it, key, fallback);
}

bool flag(const json& item, const char* key, bool fallback) {
  if (!item.is_object()) return fallback;
  auto it = item.find(key);
  if (it == item.end()) return fallback;
  if (!it->is_boolean()) {
    skipped(key, "true or false");
    return fallback;
  }
  return it->get<bool>();
}

std::string str(const json& item, const char* key, const std::string& fallback) {
  if (!item.is_object()) return fallback;
  auto it = item.find(key);
  if (it == item.end()) return fallback;
  if (!it->is_string()) {
    skipped(key, "a text");
    return fallback;
  }
  return it->get<std::string>();
}

// One bad entry discards the whole rectangle, so a half-read one never reaches a shape.
Rect rectOf(const json& v) {
  if (!v.is_array() || v.size() != 4) {
    skipped("rect", "four numbers");
    return {};
  }
  for (auto& n : v)
    if (!n.is_number()) {
      skipped("rect", "four numbers");
      return {};
    }
  return {v[0].get<double>(), v[1].get<double>(), v[2].get<double>(), v[3].get<double>()};
}

}  // namespace

AssetLibrary::AssetLibrary(std::string root) : root_(std::move(root)) {
  index(fs::path(root_) / "pictures", {".svg", ".png"}, picturePaths_);
  index(fs::path(root_) / "layouts", {".json"}, layoutPaths_);
  index(fs::path(root_) / "sounds", {".json"}, soundPaths_);
  std::map<std::string, std::string> tables;
  index(fs::path(root_) / "texts", {".json"}, tables);
  // Tables are taken in order of their file names, so a text defined in two of them has the value
  // from the later name.
  for (auto& [stem, path] : tables) {
    std::ifstream in(path);
    // With exceptions off, a missing or malformed file gives a discarded value, which the object
    // test below also catches.
    json table = json::parse(in, nullptr, false);
    if (!table.is_object()) {
      std::fprintf(stderr, "murko: text table %s is not a JSON object\n", path.c_str());
      continue;
    }
    for (auto& [name, text] : table.items())
      if (text.is_string()) texts_[name] = text.get<std::string>();
  }
}

const std::string& AssetLibrary::textOf(const std::string& name) const {
  // Static, because a reference to it is returned for names without a text.
  static const std::string none;
  auto it = texts_.find(name);
  return it == texts_.end() ? none : it->second;
}

AssetLibrary::~AssetLibrary() = default;

// The first source that applies wins: the given path, a non-empty MURKO_ASSETS, the installed
// folder beside the running program, then the path set at build time. The first two are returned
// without checking that they exist.
std::string AssetLibrary::locate(const std::string& given) {
  if (!given.empty()) return given;
  if (const char* env = std::getenv("MURKO_ASSETS"); env && *env) return env;
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    // Installed under any prefix: PREFIX/bin/murko beside PREFIX/share/murko.
    fs::path installed = exe.parent_path().parent_path() / "share" / "murko";
    if (fs::is_directory(installed / "layouts", ec)) return installed.string();
  }
  return MURKO_SOURCE_ASSETS;
}

std::string AssetLibrary::soundPath(const std::string& name) const {
  auto it = soundPaths_.find(name);
  return it == soundPaths_.end() ? std::string{} : it->second;
}

std::vector<std::string> AssetLibrary::soundNames() const {
  std::vector<std::string> names;
  for (auto& [name, path] : soundPaths_) names.push_back(name);
  return names;
}

PicturePtr AssetLibrary::picture(const std::string& name) {
  if (auto it = pictures_.find(name); it != pictures_.end()) return it->second;
  auto path = picturePaths_.find(name);
  double w = 0, h = 0;
  if (path == picturePaths_.end() || !Picture::readSize(path->second, w, h)) {
    // A failure is not cached, so the name is looked up again at the next request, but it is
    // reported once.
    if (std::find(reported_.begin(), reported_.end(), name) == reported_.end()) {
      reported_.push_back(name);
      std::fprintf(stderr, "murko: no picture named %s in %s\n", name.c_str(), root_.c_str());
    }
    return nullptr;
  }
  auto pic = std::make_shared<const Picture>(name, path->second, w, h);
  pictures_[name] = pic;
  return pic;
}

// Clips already built are not moved; the new area counts for layouts built afterwards.
void AssetLibrary::setVisibleArea(Rect design, Rect visible) {
  design_ = design;
  visible_ = visible;
}

// Gives the distance from the design's edge to the same edge of the visible area. With a design
// 640 wide from x 0 and a visible area 800 wide from x -80, "left" gives -80 and "right" gives 720
// - 640 = 80.
Point AssetLibrary::anchorShift(const json& item) const {
  const std::string anchor = str(item, "anchor", "");
  if (anchor.empty() || anchor == "center") return {};
  // One edge, or a corner: an edge of each axis ("top right").
  Point shift;
  bool across = false, down = false, known = true;
  std::size_t from = 0;
  // Each word may set an axis that is still free. "top bottom", an unknown word or a doubled
  // space, which yields an empty word, ends the loop, and the anchor is then reported and gives no
  // shift at all.
  while (known && from < anchor.size()) {
    std::size_t end = anchor.find(' ', from);
    if (end == std::string::npos) end = anchor.size();
    const std::string edge = anchor.substr(from, end - from);
    from = end + 1;
    if ((edge == "top" || edge == "bottom") && !down) {
      down = true;
      shift.y = edge == "top" ? visible_.y - design_.y : visible_.bottom() - design_.bottom();
    } else if ((edge == "left" || edge == "right") && !across) {
      across = true;
      shift.x = edge == "left" ? visible_.x - design_.x : visible_.right() - design_.right();
    } else {
      known = false;
    }
  }
  if (known) return shift;
  skipped(anchor.c_str(), "an anchor (center, an edge: top, bottom, left or right, or a corner: \"top left\")");
  return {};
}

void AssetLibrary::registerClass(const std::string& symbol, std::function<std::unique_ptr<Clip>()> make) {
  classes_[symbol] = std::move(make);
}

// The cache holds each definition through a pointer, so the result stays valid while nested
// symbols add more layouts during a build. A broken file is cached as an empty object, which
// reports it once and lets the symbol build as an empty clip.
const json* AssetLibrary::layout(const std::string& symbol) {
  if (auto it = layouts_.find(symbol); it != layouts_.end()) return it->second.get();
  auto path = layoutPaths_.find(symbol);
  if (path == layoutPaths_.end()) return nullptr;
  std::ifstream in(path->second);
  auto def = std::make_unique<json>(json::parse(in, nullptr, false));
  if (def->is_discarded() || !def->is_object()) {
    std::fprintf(stderr, "murko: layout %s is not valid JSON\n", path->second.c_str());
    *def = json::object();
  }
  return (layouts_[symbol] = std::move(def)).get();
}

// A registered class goes before a layout of the same name. build() looks at the layout alone, so
// such a class can build its own symbol into itself without coming back here.
std::unique_ptr<Clip> AssetLibrary::createClip(const std::string& symbol) {
  if (auto it = classes_.find(symbol); it != classes_.end()) return it->second();
  auto clip = std::make_unique<Clip>(symbol);
  build(*clip, symbol);
  return clip;
}

bool AssetLibrary::build(Clip& into, const std::string& symbol) {
  const json* def = layout(symbol);
  if (!def) {
    std::fprintf(stderr, "murko: no layout named %s\n", symbol.c_str());
    return false;
  }
  // Layouts nest: the symbol told of is the innermost one being read.
  const std::string* outer = reading;
  reading = &symbol;
  buildInto(into, *def);
  reading = outer;
  return true;
}

// Fills a clip in a fixed order: the frame count, its own content, the children, then mouse
// settings and playback.
void AssetLibrary::buildInto(Clip& into, const json& def) {
  int frames = std::max(1, whole(def, "frames", 1, true));
  auto kids = def.find("children");
  if (kids != def.end() && !kids->is_array()) skipped("children", "a list");
  bool hasKids = kids != def.end() && kids->is_array();
  // The frames a child is on: one frame, or [from, to]; what is not either is skipped.
  auto span = [](const json& item, int& from, int& to) {
    // A false result leaves from and to as the caller set them, so each caller chooses its own
    // default range.
    if (!item.is_object()) return false;
    auto on = item.find("on");
    if (on == item.end()) return false;
    if (on->is_array() && on->size() == 2) {
      from = whole((*on)[0], "on", from);
      to = whole((*on)[1], "on", to);
      return true;
    }
    if (on->is_number()) {
      from = to = whole(*on, "on", from);
      return true;
    }
    skipped("on", "a frame or two");
    return false;
  };
  // The timeline grows to the last frame a child names: "frames" 1 with a child on [3, 12] gives
  // 12. This comes before the children are built because keyed children without "on" last until
  // that final frame.
  if (hasKids) {
    for (auto& item : *kids) {
      int from = 1, to = 1;
      if (span(item, from, to)) frames = std::max(frames, to);
    }
  }
  into.setTotalFrames(frames);
  // Own content of the symbol itself (a symbol may be just a picture or a shape).
  if (def.contains("picture") || def.contains("rect") || def.contains("ellipse") || def.contains("polygon") ||
      def.contains("text")) {
    // Made without the children, which are built below: with them, making the
    // content would build this same definition again, without end.
    json own = json::object();
    for (auto& [key, value] : def.items())
      if (key != "children" && key != "frames") own[key] = value;
    auto tmp = makeItem(own);
    // Just the content and hit outline are taken over; a place, scale or alpha read into tmp goes
    // away with it.
    if (auto* p = tmp->pictureContent()) into.setPicture(p->picture, p->place);
    if (auto* s = tmp->shapeContent()) into.setShape(*s);
    into.hitOutline = tmp->hitOutline;
    if (auto* t = tmp->textContent()) into.setTextContent(*t);
  }
  if (hasKids) {
    int order = 0;
    for (auto& item : *kids) {
      if (!item.is_object()) {
        skipped("children", "a list of objects");
        continue;
      }
      auto child = makeItem(item);
      std::vector<ChildKey> keys;
      if (auto k = item.find("keys"); k != item.end() && k->is_array()) {
        // An anchored part moves along its whole path: the keys' places move with it.
        const Point shift = anchorShift(item);
        // The child's own place already includes the shift, so it is added to keyed values alone.
        // With a shift of 80, a key at x 100 lands at 180, and a key without x keeps the child's x
        // as it is.
        auto placed = [](const json& key, const char* axis, double by, double unkeyed) {
          // NaN marks a missing key, and the test below works because NaN is not equal to itself.
          double v = num(key, axis, std::numeric_limits<double>::quiet_NaN());
          return v == v ? v + by : unkeyed;
        };
        for (auto& key : *k) {
          ChildKey ck;
          ck.frame = whole(key, "f", 1, true);
          ck.x = placed(key, "x", shift.x, child->x);
          ck.y = placed(key, "y", shift.y, child->y);
          // What a key leaves out stays as the child is placed.
          double s = num(key, "scale", std::numeric_limits<double>::quiet_NaN());
          // "sx" goes before "scale", and "scale" before the child's own value.
          ck.scaleX = num(key, "sx", s == s ? s : child->scaleX);
          ck.scaleY = num(key, "sy", s == s ? s : child->scaleY);
          ck.alpha = num(key, "alpha", child->alpha);
          ck.rotation = num(key, "rotation", child->rotation);
          ck.tween = flag(key, "tween", true);
          keys.push_back(ck);
        }
        // Keys may be listed in any order, but two keys on one frame have no fixed order after
        // this sort.
        std::sort(keys.begin(), keys.end(), [](auto& a, auto& b) { return a.frame < b.frame; });
      }
      // A child with keys but no "on" is there from frame 1 to the last.
      int from = 1, to = frames;
      bool placed = span(item, from, to);
      if (placed || !keys.empty()) {
        into.addTimelineChild(std::move(child), from, to, order, std::move(keys));
      } else {
        // Children without a timeline still record their place in the list, counted together with
        // the timeline children, so that the order of the layout is known across both kinds.
        child->layoutOrder = order;
        into.addChild(std::move(child));
      }
      ++order;
    }
  }
  // Without the key, the clip keeps the setting it came with.
  if (def.contains("mouse")) into.mouseEnabled = flag(def, "mouse", into.mouseEnabled);
  if (def.contains("mouseChildren")) into.mouseChildren = flag(def, "mouseChildren", into.mouseChildren);
  if (flag(def, "autoplay", false) && into.totalFrames() > 1) into.play();
}

// One kind of content is used, tried in the order symbol, picture, polygon, rect or ellipse, text.
// An item with a symbol takes its content and children from that symbol, and its own are not read.
// The item must be an object.
std::unique_ptr<Clip> AssetLibrary::makeItem(const json& item) {
  std::string name = str(item, "name", "");
  for (const char* key : {"symbol", "picture", "text"})
    if (auto it = item.find(key); it != item.end() && !it->is_string()) skipped(key, "a name or a text");
  std::unique_ptr<Clip> clip;
  if (auto sym = item.find("symbol"); sym != item.end() && sym->is_string()) {
    clip = createClip(sym->get<std::string>());
  } else {
    clip = std::make_unique<Clip>();
    if (auto pic = item.find("picture"); pic != item.end() && pic->is_string()) {
      // A picture that cannot be found leaves an empty clip, which is still named and placed, so
      // code that looks it up by name finds it.
      if (auto p = picture(pic->get<std::string>())) {
        double w = num(item, "w", p->width()), h = num(item, "h", p->height());
        // For a picture "center" means centred on its own origin: one of 100 x 40 is placed at
        // -50, -20. anchorShift() gives no shift for the same word.
        bool centred = str(item, "anchor", "") == "center";
        clip->setPicture(p, {centred ? -w / 2 : 0, centred ? -h / 2 : 0, w, h});
      }
    } else if (auto poly = item.find("polygon"); poly != item.end() && poly->is_array()) {
      // An invisible hit area in the shape of an outline.
      for (auto& pt : *poly)
        if (pt.is_array() && pt.size() == 2) clip->hitOutline.push_back({pt[0].get<double>(), pt[1].get<double>()});
      ShapeContent shape;  // nothing drawn; its rectangle is the outline's bounds
      if (!clip->hitOutline.empty()) {
        // The bounds start at the first point and widen: (10, 20), (50, 20) and (30, 60) give the
        // rectangle 10, 20, 40, 40.
        double l = clip->hitOutline[0].x, t = clip->hitOutline[0].y, r = l, b = t;
        for (auto& pt : clip->hitOutline) {
          l = std::min(l, pt.x), t = std::min(t, pt.y);
          r = std::max(r, pt.x), b = std::max(b, pt.y);
        }
        shape.rect = {l, t, r - l, b - t};
      }
      clip->setShape(shape);
    } else if (item.contains("rect") || item.contains("ellipse")) {
      ShapeContent shape;
      // With both keys present the ellipse is used.
      shape.ellipse = item.contains("ellipse");
      shape.rect = rectOf(item[shape.ellipse ? "ellipse" : "rect"]);
      // A missing fill or stroke arrives as null and becomes 0, which is fully transparent.
      shape.fill = parseColour(item.value("fill", json()), 0);
      shape.stroke = parseColour(item.value("stroke", json()), 0);
      shape.strokeWidth = num(item, "strokeWidth", 0);
      shape.radius = num(item, "radius", 0);
      clip->setShape(shape);
    } else if (auto txt = item.find("text"); txt != item.end() && txt->is_string()) {
      TextContent t;
      t.text = txt->get<std::string>();
      t.size = num(item, "size", 24);
      // The alpha byte is dropped, since text colours are kept as 0xRRGGBB; the outline below is
      // treated alike.
      t.color = parseColour(item.value("color", json()), 0xffffffffu) & 0xffffff;
      std::string align = str(item, "align", "left");
      t.align = align == "center" ? TextAlign::Center : align == "right" ? TextAlign::Right : TextAlign::Left;
      t.width = num(item, "w", 100);
      // The height follows the size unless given: 24 gives 33.6.
      t.height = num(item, "h", t.size * 1.4);
      t.bold = flag(item, "bold", false);
      t.outline = parseColour(item.value("outline", json()), 0) & 0xffffff;
      t.outlineWidth = num(item, "outlineWidth", item.contains("outline") ? 2 : 0);
      clip->setTextContent(t);
    }
    // buildInto() makes the item's own content from a copy without these two keys, so the call
    // back into makeItem() does not reach this line again.
    if (item.contains("children") || item.contains("frames")) buildInto(*clip, item);
  }
  if (!name.empty()) clip->setName(name);
  // Placement comes after the content and replaces what the symbol or its class set on the clip;
  // keys left out give the defaults here.
  const Point shift = anchorShift(item);
  clip->x = num(item, "x", 0) + shift.x;
  clip->y = num(item, "y", 0) + shift.y;
  double s = num(item, "scale", 1);
  clip->scaleX = num(item, "sx", s);
  clip->scaleY = num(item, "sy", s);
  clip->rotation = num(item, "rotation", 0);
  clip->alpha = num(item, "alpha", 1);
  clip->visible = flag(item, "visible", true);
  clip->mouseEnabled = flag(item, "mouse", true);
  clip->mouseChildren = flag(item, "mouseChildren", true);
  // The frame is set before "play", so an item with both starts playing from that frame, while
  // "frame" alone holds it there even if the symbol plays by itself.
  if (item.contains("frame")) clip->gotoAndStop(whole(item, "frame", 1, true));
  if (flag(item, "play", false)) clip->play();
  return clip;
}

}  // namespace platform
