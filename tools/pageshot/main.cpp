// Draws the maker's pages into screenshots of the game, where the game's web
// views show them, with the same engine the desktop shows them with. The
// headless driver's screenshots leave a web view's rectangle as the stage
// under it; this fills it, so that a gallery of the game with its ads on can
// be looked at. Reads commands on standard input, one a line:
//   view URL X Y W H      a page to draw at (X, Y), W by H pixels (one a unit)
//   shot BASE.png OUT.png   BASE with the pages given since the last shot
// and prints "ok" (or "error: ...") after each shot. Needs a display GTK can
// use ($DISPLAY, e.g. an Xvfb) and the engine's module ($MURKO_WEB_ENGINE).
#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "backends/desktop/StageView.hpp"
#include "backends/desktop/WebKitViews.hpp"

namespace {

struct Surface {
  SDL_Surface* s = nullptr;
  explicit Surface(SDL_Surface* p = nullptr) : s(p) {}
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;
  ~Surface() {
    if (s) SDL_FreeSurface(s);
  }
};

// The random parameter the game adds to each load changes nothing on the page.
std::string withoutRandom(const std::string& url) {
  auto at = url.find("&xram=");
  return at == std::string::npos ? url : url.substr(0, at);
}

class PageShots {
 public:
  // The page drawn alone, W by H: from the cache when it was drawn before.
  SDL_Surface* page(const std::string& url, int w, int h, std::string& error) {
    auto key = std::make_tuple(withoutRandom(url), w, h);
    if (auto it = drawn_.find(key); it != drawn_.end()) return it->second->s;
    auto surface = std::make_unique<Surface>(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    SDL_Renderer* renderer = surface->s ? SDL_CreateSoftwareRenderer(surface->s) : nullptr;
    if (!renderer) {
      error = SDL_GetError();
      return nullptr;
    }
    auto view = views_.create();
    std::string outcome;
    auto done = view->onComplete.connect([&](const std::string&) { outcome = "complete"; });
    auto failed = view->onError.connect([&](const std::string& why) { outcome = "error " + why; });
    view->setViewport({0, 0, double(w), double(h)});
    view->load(url);
    desktop::StageView stage;
    stage.screen = {0, 0, w, h};
    auto frame = [&] {
      views_.pump();
      SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
      SDL_RenderClear(renderer);
      views_.draw(renderer, stage);
      SDL_RenderPresent(renderer);
    };
    using Clock = std::chrono::steady_clock;
    auto until = [&](Clock::time_point end, auto&& stop) {
      while (Clock::now() < end && !stop()) {
        frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
    };
    // The engine starts its processes on the first load: a minute at most.
    until(Clock::now() + std::chrono::seconds(60), [&] { return !outcome.empty(); });
    if (outcome != "complete") {
      SDL_DestroyRenderer(renderer);
      error = outcome.empty() ? "the page did not load" : outcome;
      return nullptr;
    }
    // Its pictures and its repaint come after the load: a moment more.
    until(Clock::now() + std::chrono::milliseconds(1200), [] { return false; });
    SDL_DestroyRenderer(renderer);
    view->setViewport({0, 0, 0, 0});
    views_.pump();
    return (drawn_[key] = std::move(surface))->s;
  }

 private:
  desktop::WebKitViews views_;
  std::map<std::tuple<std::string, int, int>, std::unique_ptr<Surface>> drawn_;
};

}  // namespace

int main() {
  if (SDL_Init(0) != 0) {
    std::fprintf(stderr, "murko_page_shot: %s\n", SDL_GetError());
    return 1;
  }
  IMG_Init(IMG_INIT_PNG);
  PageShots shots;
  struct Place {
    std::string url;
    int x, y, w, h;
  };
  std::vector<Place> places;
  for (std::string line; std::getline(std::cin, line);) {
    std::istringstream in(line);
    std::string command;
    in >> command;
    if (command == "view") {
      Place p;
      if (in >> p.url >> p.x >> p.y >> p.w >> p.h && p.w > 0 && p.h > 0) places.push_back(p);
      continue;
    }
    if (command != "shot") continue;
    std::string base, out, error;
    in >> base >> out;
    Surface picture(IMG_Load(base.c_str()));
    Surface canvas(picture.s ? SDL_ConvertSurfaceFormat(picture.s, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr);
    if (!canvas.s) error = std::string("cannot read ") + base + ": " + IMG_GetError();
    for (const Place& p : places) {
      if (!error.empty()) break;
      SDL_Surface* page = shots.page(p.url, p.w, p.h, error);
      if (!page) {
        error = p.url + ": " + error;
        break;
      }
      SDL_SetSurfaceBlendMode(page, SDL_BLENDMODE_BLEND);
      SDL_Rect at{p.x, p.y, p.w, p.h};
      SDL_BlitSurface(page, nullptr, canvas.s, &at);
    }
    places.clear();
    if (error.empty() && IMG_SavePNG(canvas.s, out.c_str()) != 0) error = IMG_GetError();
    std::cout << (error.empty() ? "ok" : "error: " + error) << std::endl;
  }
  IMG_Quit();
  SDL_Quit();
  return 0;
}
