#pragma once
#include <SDL.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "backends/desktop/PictureRasteriser.hpp"
#include "backends/desktop/RasterCache.hpp"
#include "backends/desktop/RasterWorkers.hpp"
#include "backends/desktop/StageView.hpp"
#include "backends/desktop/TextRasteriser.hpp"
#include "platform/display/Clip.hpp"
#include "platform/display/Stage.hpp"

namespace desktop {

// One draw of the display tree: a first walk finds what covers the whole
// screen and gathers what the frame newly needs, a second draws each clip
// from its raster in the cache (made at once when missing), tile by tile, in
// the strips of the screen for rasters far bigger than it. Shapes that are
// upright rectangles are filled straight on the output.
class DrawWalk {
 public:
  DrawWalk(SDL_Renderer* renderer, RasterCache& cache, RasterWorkers& workers, const PictureRasteriser& decoder,
           TextRasteriser& text);
  ~DrawWalk();
  DrawWalk(const DrawWalk&) = delete;
  DrawWalk& operator=(const DrawWalk&) = delete;

  // Draws the stage into view.screen; the caller clears and presents.
  void draw(const platform::Stage& stage, const StageView& view);

  // Pictures rasterised at their placed size and resampled every frame,
  // shapes drawn as triangles, nothing skipped as covered.
  void drawPlainly(bool plain) { plain_ = plain; }

  // On a page: an opaque shape over the whole screen is a cover too, and
  // what a cover hides is kept for rasteriseAhead() between frames. It names
  // the clips of the last draw: call it before the stage changes again.
  void rasteriseUnderCoversAhead() { ahead_ = true; }
  bool rasteriseAhead(double budgetMs);

  // Rasterisations done so far, to tell a cache hit from a miss.
  int picturesDecoded() const { return picturesDecoded_; }
  int textsRasterised() const { return textsRasterised_; }

 private:
  using Raster = RasterCache::Raster;
  using TextRaster = RasterCache::TextRaster;
  using Window = RasterCache::Window;
  using Tile = RasterCache::Tile;
  using PictureKey = RasterCache::PictureKey;
  using PreparedPicture = RasterWorkers::PreparedPicture;
  using PreparedText = RasterWorkers::PreparedText;
  struct Paint;
  // Rasterises again the pixels of `area` of a raster (all of them when null),
  // for the copies made from them.
  using Again = std::function<SDL_Surface*(const SDL_Rect* area)>;

  void drawClip(const platform::Clip& clip, const platform::Matrix& parentMatrix, double parentAlpha,
                const platform::ColorTransform& parentColour);
  void drawPicture(const platform::Clip& clip, const platform::PictureContent& picture, const Paint& paint);
  void drawText(const platform::Clip& clip, const platform::TextContent& text, const Paint& paint);
  void drawShape(const platform::ShapeContent& shape, const Paint& paint);
  bool drawRectangle(const platform::ShapeContent& shape, const Paint& paint, bool stroke, SDL_Color colour);
  bool drawShapePart(const platform::ShapeContent& shape, const Paint& paint, bool stroke, SDL_Color colour);
  void drawShapeTriangles(const platform::ShapeContent& shape, const Paint& paint, bool stroke, SDL_Color colour);
  bool fadedCopy(Raster& raster, Uint8 alpha, const Again& again);
  void makeSilhouettes(Raster& raster, const Again& again);
  void drawRaster(Raster& raster, const Paint& paint, const Again& again, bool tinted = true, Uint8 alphaMod = 255);
  platform::Rect windowOnScreen(const Raster& raster, const Window& window, const platform::Matrix& px) const;
  void showWindows(Raster& raster, const std::string& path, const Paint& paint);
  bool visible(const platform::Rect& local, const platform::Matrix& m) const;

  PictureKey pictureKey(const platform::PictureContent& picture, const Paint& paint) const;
  bool coversScreen(const platform::PictureContent& picture, const Paint& paint);
  bool shapeCoversScreen(const platform::ShapeContent& shape, const Paint& paint) const;
  void keepForLater();
  // A picture in strips, with where it is on the output: its strips near the screen.
  struct Stripped {
    PictureKey key;
    platform::Matrix px;
    platform::Rect place;
  };
  bool rasteriseStripAhead(Stripped& picture);
  Raster* pictureRaster(const platform::Clip& clip, const platform::PictureContent& picture, const Paint& paint);
  bool windowed(int width, int height) const;
  void cutWindows(Raster& raster);
  TextRaster* textRaster(const platform::Clip& clip, const platform::TextContent& text);
  void needPicture(const platform::Clip& clip, const platform::PictureContent& picture, const Paint& paint);
  void needText(const platform::Clip& clip, const platform::TextContent& text, const Paint& paint);
  void rasteriseNeeded();
  void dropPrepared();
  void cannotDraw(const std::string& path);
  void collectRasterised();

  SDL_Renderer* renderer_;
  RasterCache& cache_;
  RasterWorkers& workers_;
  const PictureRasteriser& decoder_;
  TextRasteriser& text_;
  StageView view_;
  const platform::Stage* stage_ = nullptr;
  platform::Rect visibleRect_;
  bool plain_ = false;
  bool finding_ = false;  // the walk that looks for a cover, drawing nothing
  const platform::Clip* cover_ = nullptr;
  bool hidden_ = false;  // drawing has not reached the cover yet
  // Big pictures asked of a helper and not back yet.
  std::vector<PictureKey> waiting_;
  // In a window, the pictures and texts a frame draws that it does not have
  // yet are gathered on the walk that finds the cover and rasterised together
  // before it draws: a scene's first frame shows whole.
  std::map<PictureKey, PreparedPicture> preparedPictures_;
  std::map<const platform::Clip*, PreparedText> preparedTexts_;
  // On a page, what a cover hid in the last draw, to be made between frames.
  bool ahead_ = false;
  bool coveredBefore_ = false;  // the last draw had a cover
  std::vector<PictureKey> aheadPictures_;
  std::vector<std::pair<const platform::Clip*, PreparedText>> aheadTexts_;  // the clip only names its raster
  std::vector<Stripped> gatheredStripped_, aheadStripped_;
  std::vector<std::string> failedPictures_;
  std::vector<SDL_Vertex> vertices_;
  std::vector<Tile*> drawnTiles_;
  std::vector<int> indices_;
  int picturesDecoded_ = 0;
  int textsRasterised_ = 0;
};

}  // namespace desktop
