#pragma once
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "backends/desktop/FontLocator.hpp"
#include "backends/desktop/StageView.hpp"
#include "platform/Clip.hpp"
#include "platform/Stage.hpp"

namespace desktop {

// Draws the display tree with an SDL renderer, the same way in a window and in
// an offscreen screenshot. Pictures are decoded once per output size and shared
// by every clip that shows them; a text field is rasterised again only when its
// text, look or the output scale changed, never every frame.
class StageRenderer {
 public:
  // `font` may be empty: text is then not drawn.
  StageRenderer(SDL_Renderer* renderer, FontFace font);
  ~StageRenderer();
  StageRenderer(const StageRenderer&) = delete;
  StageRenderer& operator=(const StageRenderer&) = delete;

  // Draws the stage into view.screen; the caller clears and presents.
  void draw(const platform::Stage& stage, const StageView& view);

  // Rasterisations done so far, to tell a cache hit from a miss.
  int picturesDecoded() const { return picturesDecoded_; }
  int textsRasterised() const { return textsRasterised_; }

 private:
  struct TextureDeleter {
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
  };
  using TexturePtr = std::unique_ptr<SDL_Texture, TextureDeleter>;
  // A rasterised picture or text: its pixels, a white silhouette with the same
  // alpha made the first time a colour offset needs it, and where it sits in
  // the clip's own coordinates.
  struct Raster {
    TexturePtr texture;
    TexturePtr silhouette;
    bool silhouetteTried = false;
    platform::Rect place;
    std::uint64_t lastUsed = 0;
  };
  struct TextRaster : Raster {
    platform::TextContent content;
    double scale = 0;
  };
  struct FontDeleter {
    void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
  };
  struct Paint;

  void drawClip(const platform::Clip& clip, const platform::Matrix& parentMatrix, double parentAlpha,
                const platform::ColorTransform& parentColour);
  void drawPicture(const platform::PictureContent& picture, const Paint& paint);
  void drawText(const platform::Clip& clip, const platform::TextContent& text, const Paint& paint);
  void drawShape(const platform::ShapeContent& shape, const Paint& paint);
  void drawRaster(Raster& raster, const Paint& paint, const std::function<SDL_Surface*()>& again);
  bool visible(const platform::Rect& local, const platform::Matrix& m) const;

  Raster* pictureRaster(const platform::PictureContent& picture);
  TextRaster* textRaster(const platform::Clip& clip, const platform::TextContent& text);
  SDL_Surface* rasteriseText(const platform::TextContent& text, double scale, platform::Rect& place);
  SDL_Surface* decodePicture(const std::string& path, int width, int height);
  TTF_Font* font(int pixelSize, bool bold, int outline);
  void sweep();

  SDL_Renderer* renderer_;
  FontFace face_;
  bool ttfStarted_ = false;
  StageView view_;
  const platform::Stage* stage_ = nullptr;
  platform::Rect visibleRect_;
  std::uint64_t frame_ = 0;
  std::map<std::tuple<std::string, int, int>, Raster> pictures_;
  std::map<const platform::Clip*, TextRaster> texts_;
  std::map<std::tuple<int, bool, int>, std::unique_ptr<TTF_Font, FontDeleter>> fonts_;
  std::vector<std::string> failedPictures_;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  int picturesDecoded_ = 0;
  int textsRasterised_ = 0;
};

}  // namespace desktop
