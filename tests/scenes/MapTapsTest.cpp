#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "GameSession.hpp"
#include "platform/Queryable.hpp"
#include "shell/Scene.hpp"

namespace {

using platform::Point;

// The hit outline of button `path`, in stage units.
std::vector<Point> outlineOf(GameSession& s, const std::string& path) {
  std::vector<Point> out;
  auto* button = s.clip(path);
  if (!button) return out;
  for (auto& child : button->children())
    for (auto& p : child->hitOutline) out.push_back(child->localToGlobal(p));
  return out;
}

bool inside(const std::vector<Point>& poly, Point p) {
  bool in = false;
  for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++)
    if ((poly[i].y > p.y) != (poly[j].y > p.y) &&
        p.x < (poly[j].x - poly[i].x) * (p.y - poly[i].y) / (poly[j].y - poly[i].y) + poly[i].x)
      in = !in;
  return in;
}

double edgeDistance(const std::vector<Point>& poly, Point p) {
  double best = 1e9;
  for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    double dx = poly[i].x - poly[j].x, dy = poly[i].y - poly[j].y;
    double t = std::clamp(((p.x - poly[j].x) * dx + (p.y - poly[j].y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    best = std::min(best, std::hypot(p.x - poly[j].x - t * dx, p.y - poly[j].y - t * dy));
  }
  return best;
}

// Points of a grid that lie well inside the shape (8 units or more from its
// outline; 3 for a slender one), so that a press there is plainly on the region
// and on no other.
std::vector<Point> pointsDeepInside(const std::vector<Point>& poly) {
  double l = 1e9, t = 1e9, r = -1e9, b = -1e9;
  for (auto& p : poly) l = std::min(l, p.x), t = std::min(t, p.y), r = std::max(r, p.x), b = std::max(b, p.y);
  std::vector<Point> out;
  for (auto [step, margin] : {std::pair{10.0, 8.0}, std::pair{3.0, 3.0}}) {
    for (double y = t; y <= b; y += step)
      for (double x = l; x <= r; x += step)
        if (inside(poly, {x, y}) && edgeDistance(poly, {x, y}) >= margin) out.push_back({x, y});
    if (!out.empty()) break;
  }
  return out;
}

// Whether a control drawn over the map (panel, header, buttons, menu) covers the point.
bool underControls(GameSession& s, Point p) {
  for (const char* name :
       {"map_detail", "major_data", "menu_box", "data_btn", "osusume_btn", "review_btn", "tw_btn", "line_btn"}) {
    auto* c = s.clip(name);
    if (c && c->visible && c->bounds(nullptr).contains(p)) return true;
  }
  return false;
}

int fieldOf(GameSession& s, const char* name) {
  auto v = platform::queryField(*s.main().liveScene(), name);
  return v ? static_cast<int>(std::get<double>(*v)) : -1;
}

int selected(GameSession& s) { return fieldOf(s, "open_pop"); }

Seeds allOpen(bool world) {
  Seeds seeds{{"Next_Area_Jpn", 10}, {"storyView", 1}};
  if (world) {
    seeds.push_back({"Next_Area_Wrd", 11});
    for (int n = 10; n <= 19; ++n) seeds.push_back({"standBy" + std::to_string(n), 1});
  }
  return seeds;
}

}  // namespace

// Every point well inside a region's drawn land selects that region: the
// whole shape takes the press, not a box around its label.
TEST(MapTaps, APressAnywhereDeepInsideARegionSelectsItOnTheJapanMap) {
  GameSession s(allOpen(false));
  s.frames(10);
  s.tapOn("start_btn");
  s.frames(12);
  ASSERT_EQ(s.main().liveScene()->sceneClass(), std::string("Japan"));
  for (int n : {2, 3, 4, 5, 6, 7, 8, 9, 1}) {
    auto points = pointsDeepInside(outlineOf(s, "t" + std::to_string(n)));
    ASSERT_FALSE(points.empty()) << "region " << n;
    for (auto p : points) {
      if (underControls(s, p)) continue;
      // Another region first, so that this press selects and never enters.
      if (selected(s) == n) s.tapOn(n == 1 ? "t2" : "t1");
      s.tap(p.x, p.y);
      ASSERT_EQ(selected(s), n) << "region " << n << " pressed at " << p.x << ", " << p.y;
    }
  }
}

TEST(MapTaps, APressAnywhereDeepInsideACountrySelectsItOnTheWorldMap) {
  GameSession s(allOpen(true));
  s.frames(10);
  s.tapOn("start_btn");
  s.frames(12);
  ASSERT_EQ(s.main().liveScene()->sceneClass(), std::string("World"));
  auto* map = s.clip("MAP");
  for (int k : {2, 3, 4, 5, 6, 7, 8, 9, 10, 1}) {
    std::string path = "MAP.t" + std::to_string(k);
    // Scrolled as a visit to the country would leave it, within the drag's limits.
    auto centre = s.clip(path)->localToGlobal({0, 0});
    map->x = std::clamp(map->x + 320 - centre.x, -40.0, 680.0);
    auto points = pointsDeepInside(outlineOf(s, path));
    ASSERT_FALSE(points.empty()) << "button " << k;
    for (auto p : points) {
      if (p.x < 0 || p.x >= 640 || underControls(s, p)) continue;
      if (selected(s) == k) {
        int other = k == 1 ? 2 : 1;
        auto o = s.clip("MAP.t" + std::to_string(other))->localToGlobal({0, 0});
        // The other button's own centre, brought onto the stage: Japan's and America's lie on their land.
        double back = map->x;
        map->x += 320 - o.x;
        s.tap(320, o.y);
        map->x = back;
        ASSERT_EQ(selected(s), other);
      }
      s.tap(p.x, p.y);
      ASSERT_EQ(selected(s), k) << "button " << k << " pressed at " << p.x << ", " << p.y;
    }
  }
}

// After the win of area 15 the map rests at x -40 with カナダ (area 13) under
// the report and the win notice. The presses that close them must not enter it.
TEST(MapTaps, ClosingTheReportAndTheNoticeOverACountryLeavesThePlayerOnTheMap) {
  Seeds seeds{{"Next_Area_Jpn", 10}, {"Next_Area_Wrd", 8}, {"news_playFlg", 15}, {"noticeFlg", 1}, {"storyView", 1}};
  for (int n = 10; n <= 15; ++n) seeds.push_back({"standBy" + std::to_string(n), 1});
  GameSession s(seeds);
  s.frames(10);
  s.main().nav().toWorld(7);
  s.frames(12);
  ASSERT_EQ(s.main().liveScene()->sceneClass(), std::string("World"));
  ASSERT_EQ(s.clip("MAP")->x, -40);
  auto canada = s.clip("MAP.t5")->localToGlobal({0, 0});
  auto field = [&](const char* name) { return fieldOf(s, name); };
  // Every tap of the report lands over Canada, the last one closes it.
  for (int i = 0; i < 80 && field("news_open") == 1; ++i) {
    s.tap(canada.x, canada.y);
    s.frames(12);
  }
  ASSERT_EQ(field("news_open"), 0);
  ASSERT_EQ(s.main().liveScene()->sceneClass(), std::string("World"));
  s.frames(2);
  ASSERT_EQ(field("noticeFrame"), 7);
  s.frames(21);
  s.tap(canada.x, canada.y);
  EXPECT_EQ(field("noticeFrame"), 0);
  EXPECT_EQ(s.main().liveScene()->sceneClass(), std::string("World"));
  EXPECT_EQ(field("open_pop"), 7);
  // The next press on Canada is a press of its own: it selects it.
  s.tap(canada.x, canada.y);
  EXPECT_EQ(field("open_pop"), 5);
}

// A player presses a land where it is drawn: the middle of its picture
// selects it, and a press just beside the picture never does (it selects the
// land drawn there, if any). Slender lands (日本, イギリス, 沖縄's box) take
// the press on their whole hull.
TEST(MapTaps, ThePressAtTheMiddleOfEachDrawnLandSelectsItAndOneBesideItDoesNot) {
  for (bool world : {false, true}) {
    SCOPED_TRACE(world ? "world map" : "Japan map");
    GameSession s(allOpen(world));
    s.frames(10);
    s.tapOn("start_btn");
    s.frames(12);
    ASSERT_EQ(s.main().liveScene()->sceneClass(), std::string(world ? "World" : "Japan"));
    auto* map = world ? s.clip("MAP") : nullptr;
    int last = world ? 10 : 9;
    auto path = [&](int k) { return std::string(world ? "MAP.t" : "t") + std::to_string(k); };
    for (int k = 1; k <= last; ++k) {
      // The land as drawn (with 沖縄's inset box, which is drawn around it).
      auto* land = s.clip(path(k));
      if (map)
        map->x = std::clamp(map->x + 320 - land->bounds(nullptr).x - land->bounds(nullptr).width / 2, -40.0, 680.0);
      auto box = land->bounds(nullptr);
      Point middle{box.x + box.width / 2, box.y + box.height / 2};
      int other = k == 1 ? 2 : 1;
      s.tap(-5000, -5000);  // nothing
      if (selected(s) == k) {
        auto* o = s.clip(path(other));
        double back = map ? map->x : 0;
        if (map) map->x = std::clamp(map->x + 320 - o->bounds(nullptr).x - o->bounds(nullptr).width / 2, -40.0, 680.0);
        auto ob = o->bounds(nullptr);
        s.tap(ob.x + ob.width / 2, ob.y + ob.height / 2);
        if (map) map->x = back;
      }
      ASSERT_NE(selected(s), k);
      s.tap(middle.x, middle.y);
      EXPECT_EQ(selected(s), k) << "button " << k << " pressed at the middle of its picture " << middle.x << ", "
                                << middle.y;
      // Just left of the picture: this land is not there. Were it to take the
      // press, the second press would enter it; the sea leaves the selection.
      Point beside{box.x - 4, middle.y};
      s.tap(beside.x, beside.y);
      ASSERT_EQ(s.main().liveScene()->sceneClass(), std::string(world ? "World" : "Japan"))
          << "button " << k << " took a press beside its picture at " << beside.x << ", " << beside.y;
      int now = selected(s);
      EXPECT_NE(now, 0) << "button " << k << " took a press beside its picture";
      if (now != k && now > 0) {
        EXPECT_TRUE(inside(outlineOf(s, path(now)), beside)) << "button " << now << " beside " << k;
      }
    }
  }
}
