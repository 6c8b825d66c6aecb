#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "GameSession.hpp"
#include "backends/desktop/StageRenderer.hpp"
#include "backends/desktop/StageView.hpp"
#include "platform/Queryable.hpp"
#include "shell/Scene.hpp"

namespace {

constexpr std::uint32_t kMarker = 0xffff00ff;  // what the window holds outside the device display

double fieldOf(GameSession& s, const std::string& name) {
  auto v = platform::queryField(*s.main().liveScene(), name);
  return v ? std::get<double>(*v) : 0;
}

}  // namespace

// A 16:9 device in a window of another shape: the window shows the device
// display with bars beside it. People walk to the field's edge markers, half
// beyond the display; the window draws them only on the display, never on the
// bars, frame after frame.
TEST(WideDisplayClip, NoPixelOutsideTheDisplayChangesWhilePeopleWalkBeyondIt) {
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  Seeds seeds{{"Next_Area_Jpn", 10}, {"storyView", 1}};
  GameSession s(seeds, {"--screen", "1280x720"});
  s.frames(10);
  s.tapOn("start_btn");
  s.frames(12);
  s.tapOn("t1");
  s.tapOn("t1");
  s.frames(12);
  ASSERT_EQ(s.main().liveScene()->sceneClass(), std::string("GameScene"));
  const double left = -(s.main().visibleArea().width - 640) / 2.0, right = 640 - left;

  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 2000, 900, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(surface, nullptr);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  ASSERT_NE(renderer, nullptr);
  {
    desktop::StageRenderer drawer(renderer, {});
    auto view = desktop::StageView::fit(surface->w, surface->h, 1280, 720);
    ASSERT_GT(view.screen.x, 100);  // bars on both sides
    SDL_FillRect(surface, nullptr, kMarker);
    int beyond = 0;
    for (int frame = 0; frame < 480; ++frame) {
      // Drawn over what the last frame left, as a window that is not cleared outside the display.
      drawer.draw(s.driver->app()->stage, view);
      for (int i = 0; i < 20; ++i) {
        double x = fieldOf(s, "targetArray." + std::to_string(i) + ".x");
        if (x < left + 10 || x > right - 10) ++beyond;
      }
      s.frames(1);
      // The zombie chases across the field, so people flee to its edges.
      if (frame % 40 == 0) s.tap(frame % 80 == 0 ? left + 60 : right - 60, 400 + frame % 300);
    }
    EXPECT_GT(beyond, 0) << "nobody reached the display's edge";
    SDL_LockSurface(surface);
    int changed = 0;
    for (int y = 0; y < surface->h; ++y) {
      auto* row =
          reinterpret_cast<const std::uint32_t*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
      for (int x = 0; x < surface->w; ++x) {
        bool onDisplay = x >= view.screen.x && x < view.screen.x + view.screen.w && y >= view.screen.y &&
                         y < view.screen.y + view.screen.h;
        if (!onDisplay && row[x] != kMarker) ++changed;
      }
    }
    SDL_UnlockSurface(surface);
    EXPECT_EQ(changed, 0);
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
}
