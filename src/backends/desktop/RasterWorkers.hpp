#pragma once
#include <SDL.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "backends/desktop/PictureRasteriser.hpp"
#include "backends/desktop/RasterCache.hpp"
#include "backends/desktop/TextRasteriser.hpp"

namespace desktop {

// Rasterisation off the drawing thread, in two ways. In a window, helper
// threads make big pictures and the strips of far bigger ones while frames
// go on drawing what is ready. And what one frame newly needs is made
// together on several threads before it draws, so that the frame waits for
// the slowest of them rather than for all of them in turn. Textures are made
// from the pixels on the drawing thread only. Where there are no threads (a
// browser page), nothing is started and everything is made as it is drawn.
class RasterWorkers {
 public:
  // A picture, or one window of it, asked of a helper.
  struct Job {
    RasterCache::PictureKey key;
    SDL_Surface* surface = nullptr;  // the result, null when it failed
    int window = -1;                 // a window of the raster, or all of it
    std::uint64_t ticket = 0;
    SDL_Rect area{0, 0, 0, 0};
  };
  // What a frame newly needs, made before it draws.
  struct PreparedPicture {
    SDL_Surface* surface = nullptr;
    std::string error;
  };
  struct PreparedText {
    platform::TextContent content;
    double scale = 0;
    SDL_Surface* surface = nullptr;
    platform::Rect place;
  };

  RasterWorkers(const PictureRasteriser& pictures, TextRasteriser& texts) : pictures_(pictures), texts_(texts) {}
  ~RasterWorkers();
  RasterWorkers(const RasterWorkers&) = delete;
  RasterWorkers& operator=(const RasterWorkers&) = delete;

  // Starts the helpers of a window; until then none run.
  void start(int threads);
  bool running() const { return !threads_.empty(); }

  // A number no other job had, to tell a window's latest job from one given up.
  std::uint64_t newTicket() { return ++tickets_; }
  void submit(Job job);
  // The jobs done since the last call; their surfaces are the caller's.
  std::deque<Job> takeDone();

  // Rasterises the pictures and texts together, the biggest first, on this
  // thread and as many more as help; each gets its surface (pictures that
  // fail, their error). Texts use the faces of this thread and of the
  // helpers `texts` has for them.
  void rasteriseTogether(std::vector<std::pair<const RasterCache::PictureKey*, PreparedPicture*>>& pictures,
                         std::vector<PreparedText*>& texts);

 private:
  void work();

  const PictureRasteriser& pictures_;
  TextRasteriser& texts_;
  std::uint64_t tickets_ = 0;
  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<Job> jobs_, done_;
  bool stopping_ = false;
};

}  // namespace desktop
