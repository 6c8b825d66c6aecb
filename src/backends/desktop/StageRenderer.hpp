#pragma once
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <algorithm>
#include <functional>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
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

  // The plain way of drawing, to check the usual one against: pictures are
  // rasterised at their placed size and resampled every frame, shapes are
  // drawn as triangles, and nothing is skipped as covered.
  void drawPlainly(bool plain) { plain_ = plain; }
  // In a window: pictures are rasterised on helper threads and each frame
  // draws what is ready, so that the first frame comes at once. Screenshots
  // wait for every picture.
  void rasteriseInBackground(int threads);

  // In a page without threads: an opaque shape over the whole screen (the
  // loading cover) hides what lies under it as an opaque picture does, and
  // what it hides is rasterised between frames by rasteriseAhead(), so that
  // the cover's first frame comes at once and the scene under it shows whole.
  void rasteriseUnderCoversAhead() { ahead_ = true; }
  // Between frames: rasterises what a cover hid in the last draw until about
  // `budgetMs` have passed (one picture or text at least). True while some is left.
  bool rasteriseAhead(double budgetMs);

  // A smaller texture limit than the renderer's, to check the tiling.
  void limitTextureSize(int pixels) { maxTexture_ = maxTexture_ > 0 ? std::min(maxTexture_, pixels) : pixels; }

  // Rasterisations done so far, to tell a cache hit from a miss.
  int picturesDecoded() const { return picturesDecoded_; }
  int textsRasterised() const { return textsRasterised_; }

 private:
  struct TextureDeleter {
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
  };
  using TexturePtr = std::unique_ptr<SDL_Texture, TextureDeleter>;
  // One texture of a raster, at `at` within the raster's pixels: a raster
  // bigger than the renderer's texture limit is cut into several.
  struct Tile {
    TexturePtr texture;
    TexturePtr silhouette;
    SDL_Rect at{0, 0, 0, 0};
    // A tile of one translucent colour also keeps an opaque copy of it, drawn
    // faded when upright.
    TexturePtr flat;
    TexturePtr faded;  // the pixels with the raster's fadeAlpha in them
    bool solid = false;  // one opaque colour: filled when upright
    SDL_Color colour{0, 0, 0, 0};
  };
  // A rasterised picture, shape or text: its pixels, a white silhouette with
  // the same alpha made the first time a colour offset needs it, and where it
  // sits in the clip's own coordinates. Pictures and shapes are rasterised at
  // the size they are drawn at (mirrored too), so that most frames copy
  // pixels one to one instead of resampling them.
  // A strip of a raster far bigger than the screen, rasterised only while it
  // is on the screen or near it.
  struct Window {
    SDL_Rect area{0, 0, 0, 0};  // within the raster's pixels
    std::vector<Tile> tiles;
    std::uint64_t wanted = 0;  // the last frame it was near the screen
    std::uint64_t ticket = 0;  // the helper's job making it; 0: none asked
    bool ready = false;
    bool opaque = false;
    bool shown = false;  // on the screen in the draw under way
    bool silhouetteTried = false;
  };
  struct Raster {
    std::vector<Tile> tiles;
    std::vector<Window> windows;  // when not empty, they hold the pixels instead of `tiles`
    bool windowsShown = false;    // every window on the screen was there once
    int width = 0, height = 0;  // pixels
    bool flipX = false, flipY = false;
    bool blank = false;   // nothing but transparent pixels: no tiles
    bool opaque = false;  // every pixel fully opaque
    bool silhouetteTried = false;
    Uint8 fadeAlpha = 255;
    int fadeDraws = 0;
    bool fadeMade = false;
    platform::Rect place;
    std::uint64_t lastUsed = 0;
  };
  struct TextRaster : Raster {
    platform::TextContent content;
    double scale = 0;
  };
  using PictureKey = std::tuple<std::string, int, int, bool, bool>;
  // A shape's look at one size on the output: rect size, radius, stroke width
  // (thousandths of a unit), ellipse, which part (fill or stroke), its colour,
  // and its size in pixels.
  using ShapeKey = std::tuple<long, long, long, long, bool, bool, std::uint32_t, int, int, int>;
  struct FontDeleter {
    void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
  };
  struct SizedFont {
    std::unique_ptr<TTF_Font, FontDeleter> font;
    int size = 0, outline = 0;
  };
  // A font is used by one thread at a time: each thread that rasterises text
  // has faces of its own.
  using Fonts = std::map<std::pair<bool, bool>, SizedFont>;  // by bold, outlined
  struct Paint;

  void drawClip(const platform::Clip& clip, const platform::Matrix& parentMatrix, double parentAlpha,
                const platform::ColorTransform& parentColour);
  void drawPicture(const platform::Clip& clip, const platform::PictureContent& picture, const Paint& paint);
  void drawText(const platform::Clip& clip, const platform::TextContent& text, const Paint& paint);
  void drawShape(const platform::ShapeContent& shape, const Paint& paint);
  bool drawRectangle(const platform::ShapeContent& shape, const Paint& paint, bool stroke, SDL_Color colour);
  SDL_Texture* flatTexture(SDL_Color colour);
  bool drawShapePart(const platform::ShapeContent& shape, const Paint& paint, bool stroke, SDL_Color colour);
  void drawShapeTriangles(const platform::ShapeContent& shape, const Paint& paint, bool stroke, SDL_Color colour);
  // Rasterises again the pixels of `area` of a raster (all of them when null),
  // for the copies made from them.
  using Again = std::function<SDL_Surface*(const SDL_Rect* area)>;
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
  Raster* pictureRaster(const platform::Clip& clip, const platform::PictureContent& picture, const Paint& paint);
  bool makeTiles(Raster& raster, SDL_Surface* surface);
  bool cutTiles(SDL_Surface* surface, SDL_Point at, std::vector<Tile>& tiles, bool* blank, bool* opaque);
  bool windowed(int width, int height) const;
  void cutWindows(Raster& raster);
  TextRaster* textRaster(const platform::Clip& clip, const platform::TextContent& text);
  SDL_Surface* rasteriseText(Fonts& fonts, const platform::TextContent& text, double scale, platform::Rect& place);
  SDL_Surface* decodePicture(const std::string& path, int width, int height, bool flipX = false,
                             bool flipY = false, const SDL_Rect* area = nullptr);
  TTF_Font* font(Fonts& fonts, int pixelSize, bool bold, int outline);
  void needPicture(const platform::Clip& clip, const platform::PictureContent& picture, const Paint& paint);
  void needText(const platform::Clip& clip, const platform::TextContent& text, const Paint& paint);
  void rasteriseNeeded();
  void dropPrepared();
  void cannotDraw(const std::string& path);
  void sweep();
  void collectRasterised();
  void rasterWorker();
  Raster* nearestRaster(const std::string& path, int width);

  SDL_Renderer* renderer_;
  FontFace face_;
  bool ttfStarted_ = false;
  StageView view_;
  const platform::Stage* stage_ = nullptr;
  platform::Rect visibleRect_;
  std::uint64_t frame_ = 0;
  std::map<PictureKey, Raster> pictures_;
  // When each clip showing a picture last changed size on the output: a clip
  // being zoomed is drawn from a raster it has rather than rasterised anew
  // every frame.
  struct SizeHistory {
    int width = 0, height = 0;
    std::vector<std::uint64_t> changes;
    std::uint64_t seen = 0;
  };
  std::map<const platform::Clip*, SizeHistory> sizes_;
  std::map<ShapeKey, Raster> shapes_;
  // Opaque squares of one colour each, by colour, that translucent fills are
  // copied from.
  struct Flat {
    TexturePtr texture;
    std::uint64_t lastUsed = 0;
  };
  std::map<std::uint32_t, Flat> flats_;
  // Rasterisation on helper threads: keys asked for, surfaces done.
  struct Job {
    PictureKey key;
    SDL_Surface* surface = nullptr;
    int window = -1;  // a window of the raster, or all of it
    std::uint64_t ticket = 0;
    SDL_Rect area{0, 0, 0, 0};
  };
  std::uint64_t tickets_ = 0;
  std::vector<std::thread> workers_;
  std::mutex jobsMutex_;
  std::condition_variable jobsReady_;
  std::deque<Job> jobs_, done_;
  std::vector<PictureKey> waiting_;
  bool stopping_ = false;
  SDL_PixelFormatEnum textureFormat_ = SDL_PIXELFORMAT_ARGB8888;
  int maxTexture_ = 0;  // 0: no limit
  bool plain_ = false;
  bool finding_ = false;  // the walk that looks for a cover, drawing nothing
  const platform::Clip* cover_ = nullptr;
  bool hidden_ = false;  // drawing has not reached the cover yet
  std::map<const platform::Clip*, TextRaster> texts_;
  Fonts fonts_;
  // In a window, the pictures and texts a frame draws that it does not have
  // yet are gathered on the walk that finds the cover and rasterised together
  // on several threads before it draws: a scene's first frame waits for the
  // slowest of them rather than for all of them in turn, and shows whole.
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
  std::map<PictureKey, PreparedPicture> preparedPictures_;
  std::map<const platform::Clip*, PreparedText> preparedTexts_;
  bool ahead_ = false;
  bool coveredBefore_ = false;  // the last draw had a cover
  std::vector<PictureKey> aheadPictures_;
  std::vector<std::pair<const platform::Clip*, PreparedText>> aheadTexts_;  // the clip only names its raster
  // A picture in strips, with where it is on the output: its strips near the screen.
  struct Stripped {
    PictureKey key;
    platform::Matrix px;
    platform::Rect place;
  };
  std::vector<Stripped> gatheredStripped_, aheadStripped_;
  bool rasteriseStripAhead(Stripped& picture);
  std::vector<Fonts> helperFonts_;  // for the threads besides this one that rasterise text
  std::vector<std::string> failedPictures_;
  std::vector<SDL_Vertex> vertices_;
  std::vector<Tile*> drawnTiles_;
  std::vector<int> indices_;
  int picturesDecoded_ = 0;
  int textsRasterised_ = 0;
};

}  // namespace desktop
