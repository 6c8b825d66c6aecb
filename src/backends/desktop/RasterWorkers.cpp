#include "backends/desktop/RasterWorkers.hpp"

#include <algorithm>
#include <atomic>

namespace desktop {

namespace {

// Threads, this one included, that rasterise what a frame newly needs, and
// how many of them rasterise text: each of those holds faces of its own.
#ifdef __EMSCRIPTEN__
// A browser page without cross-origin isolation has no threads: all on this one.
constexpr int kPrepareThreads = 1;
#else
constexpr int kPrepareThreads = 6;
#endif
constexpr int kTextThreads = 2;

}  // namespace

RasterWorkers::~RasterWorkers() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  ready_.notify_all();
  for (auto& t : threads_) t.join();
  for (auto& job : done_) SDL_FreeSurface(job.surface);
}

void RasterWorkers::start(int threads) {
  for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { work(); });
}

void RasterWorkers::submit(Job job) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  ready_.notify_one();
}

std::deque<RasterWorkers::Job> RasterWorkers::takeDone() {
  std::deque<Job> done;
  std::lock_guard<std::mutex> lock(mutex_);
  done.swap(done_);
  return done;
}

void RasterWorkers::work() {
  for (;;) {
    Job job;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      ready_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      if (stopping_) break;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    auto& [path, w, h, fx, fy] = job.key;
    job.surface = pictures_.rasterise(path, w, h, fx, fy, job.window >= 0 ? &job.area : nullptr);
    std::lock_guard<std::mutex> lock(mutex_);
    done_.push_back(std::move(job));
  }
  SDL_TLSCleanup();  // SDL's error text of this thread, which SDL did not start
}

void RasterWorkers::rasteriseTogether(
    std::vector<std::pair<const RasterCache::PictureKey*, PreparedPicture*>>& pictures,
    std::vector<PreparedText*>& texts) {
  // The biggest first, so that none is left to finish alone at the end.
  std::stable_sort(pictures.begin(), pictures.end(), [](const auto& a, const auto& b) {
    return double(std::get<1>(*a.first)) * std::get<2>(*a.first) >
           double(std::get<1>(*b.first)) * std::get<2>(*b.first);
  });
  std::stable_sort(texts.begin(), texts.end(), [](const PreparedText* a, const PreparedText* b) {
    return a->content.text.size() * a->content.size > b->content.text.size() * b->content.size;
  });
  std::size_t count = pictures.size() + texts.size();
  if (count == 0) return;
  std::atomic<std::size_t> nextPicture{0}, nextText{0};
  auto work = [&](TextRasteriser::Faces* faces) {
    if (faces)
      for (std::size_t i; (i = nextText++) < texts.size();)
        texts[i]->surface = texts_.rasterise(*faces, texts[i]->content, texts[i]->scale, texts[i]->place);
    for (std::size_t i; (i = nextPicture++) < pictures.size();) {
      auto& [path, w, h, fx, fy] = *pictures[i].first;
      pictures[i].second->surface = pictures_.rasterise(path, w, h, fx, fy);
      if (!pictures[i].second->surface) pictures[i].second->error = SDL_GetError();
    }
  };
  int helpers = int(std::min<std::size_t>(count, kPrepareThreads) - 1);
  std::vector<TextRasteriser::Faces>& helperFaces = texts_.helpers(kTextThreads - 1);
  std::vector<std::thread> threads;
  threads.reserve(std::size_t(std::max(0, helpers)));
  for (int t = 0; t < helpers; ++t)
    threads.emplace_back([&, t] {
      work(t < int(helperFaces.size()) ? &helperFaces[std::size_t(t)] : nullptr);
      SDL_TLSCleanup();
    });
  work(&texts_.own());
  for (auto& thread : threads) thread.join();
}

}  // namespace desktop
