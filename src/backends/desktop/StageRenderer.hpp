#pragma once
#include <SDL.h>

#include "backends/desktop/DrawWalk.hpp"
#include "backends/desktop/FontLocator.hpp"
#include "backends/desktop/PictureRasteriser.hpp"
#include "backends/desktop/RasterCache.hpp"
#include "backends/desktop/RasterWorkers.hpp"
#include "backends/desktop/StageView.hpp"
#include "backends/desktop/TextRasteriser.hpp"
#include "platform/display/Stage.hpp"

namespace desktop {

// Draws the display tree with an SDL renderer, the same way in a window and in
// an offscreen screenshot. Pictures are decoded once per output size and shared
// by every clip that shows them; a text field is rasterised again only when its
// text, look or the output scale changed, never every frame. It puts together
// the parts that do it: the rasterisers of pictures and texts, the cache of
// what they made, the helper threads and the walk that draws.
class StageRenderer {
 public:
  // `font` may be empty: text is then not drawn.
  StageRenderer(SDL_Renderer* renderer, FontFace font)
      : text_(std::move(font)),
        cache_(renderer),
        decoder_(cache_.textureFormat()),
        workers_(decoder_, text_),
        walk_(renderer, cache_, workers_, decoder_, text_) {}
  StageRenderer(const StageRenderer&) = delete;
  StageRenderer& operator=(const StageRenderer&) = delete;

  // Draws the stage into view.screen; the caller clears and presents.
  void draw(const platform::Stage& stage, const StageView& view) { walk_.draw(stage, view); }

  // The plain way of drawing, to check the usual one against: pictures are
  // rasterised at their placed size and resampled every frame, shapes are
  // drawn as triangles, and nothing is skipped as covered.
  void drawPlainly(bool plain) { walk_.drawPlainly(plain); }
  // In a window: pictures are rasterised on helper threads and each frame
  // draws what is ready, so that the first frame comes at once. Screenshots
  // wait for every picture.
  void rasteriseInBackground(int threads) { workers_.start(threads); }

  // In a page without threads: an opaque shape over the whole screen (the
  // loading cover) hides what lies under it as an opaque picture does, and
  // what it hides is rasterised between frames by rasteriseAhead(), so that
  // the cover's first frame comes at once and the scene under it shows whole.
  void rasteriseUnderCoversAhead() { walk_.rasteriseUnderCoversAhead(); }
  // Between frames: rasterises what a cover hid in the last draw until about
  // `budgetMs` have passed (one picture or text at least). True while some is
  // left. Only before the stage changes again: it names the last draw's clips.
  bool rasteriseAhead(double budgetMs) { return walk_.rasteriseAhead(budgetMs); }

  // A smaller texture limit than the renderer's, to check the tiling.
  void limitTextureSize(int pixels) { cache_.limitTextureSize(pixels); }

  // Rasterisations done so far, to tell a cache hit from a miss.
  int picturesDecoded() const { return walk_.picturesDecoded(); }
  int textsRasterised() const { return walk_.textsRasterised(); }

 private:
  // Freed in the reverse order: the walk and the helper threads stop before
  // the cache's textures go, and the font faces close last.
  TextRasteriser text_;
  RasterCache cache_;
  PictureRasteriser decoder_;
  RasterWorkers workers_;
  DrawWalk walk_;
};

}  // namespace desktop
