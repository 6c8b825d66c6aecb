#pragma once
#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/display/Clip.hpp"
#include "platform/display/Geometry.hpp"

namespace desktop {

// What the renderer keeps from one frame to the next: pictures, shapes and
// texts made into textures, by what they look like on the output, and freed
// some frames after they were last drawn. A raster is made once for the size
// and mirroring it is drawn at, so that most frames copy pixels one to one.
class RasterCache {
 public:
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
    TexturePtr faded;    // the pixels with the raster's fadeAlpha in them
    bool solid = false;  // one opaque colour: filled when upright
    SDL_Color colour{0, 0, 0, 0};
  };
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
  // A rasterised picture, shape or text: its pixels, a white silhouette with
  // the same alpha made the first time a colour offset needs it, and where it
  // sits in the clip's own coordinates.
  struct Raster {
    std::vector<Tile> tiles;
    std::vector<Window> windows;  // when not empty, they hold the pixels instead of `tiles`
    bool windowsShown = false;    // every window on the screen was there once
    int width = 0, height = 0;    // pixels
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
  // A picture by its file, its size in pixels and its mirroring.
  using PictureKey = std::tuple<std::string, int, int, bool, bool>;
  // A shape's look at one size on the output: rect size, radius, stroke width
  // (thousandths of a unit), ellipse, which part (fill or stroke), its colour,
  // its size in pixels and the segments of its curves.
  using ShapeKey = std::tuple<long, long, long, long, bool, bool, std::uint32_t, int, int, int>;

  // Frames a raster is kept after it was last drawn: what a scene no longer
  // shown held goes a few seconds after it; backdrops, the biggest, sooner,
  // so that they are freed before the next scene's own are made.
  static constexpr std::uint64_t kTextKeepFrames = 240;
  static constexpr std::uint64_t kPictureKeepFrames = 120;
  static constexpr std::uint64_t kWindowKeepFrames = 48;
  // Rasters this big are backdrops.
  static constexpr double kBackgroundPixels = 300000;
  // A clip whose picture changed size this often within the frames below is
  // being zoomed: until it settles it is drawn from a raster it already has.
  static constexpr std::size_t kResizesAllowed = 3;
  static constexpr std::uint64_t kResizeWindow = 24;
  // Big translucent rasters are cut into cells of this side.
  static constexpr int kCell = 128;

  // Textures are made for `renderer`, in its own pixel order, so that drawing
  // them never converts or takes a slower blend. Null: no textures, as for
  // keeping the books alone.
  explicit RasterCache(SDL_Renderer* renderer);
  RasterCache(const RasterCache&) = delete;
  RasterCache& operator=(const RasterCache&) = delete;

  // The key of a picture drawn through `px` (the clip's coordinates to output
  // pixels): its size and mirroring there, capped so that a huge placement
  // cannot exhaust memory.
  static PictureKey pictureKey(const std::string& path, const platform::Rect& place, const platform::Matrix& px);
  static ShapeKey shapeKey(const platform::ShapeContent& shape, bool stroke, std::uint32_t argb, int width, int height,
                           int steps);
  // Whether two looks of a text field rasterise alike.
  static bool sameText(const platform::TextContent& a, const platform::TextContent& b);

  // Each draw is a frame of its own; what it uses is stamped with it.
  void nextFrame() { ++frame_; }
  std::uint64_t frame() const { return frame_; }
  // Frees what was not drawn for its time.
  void sweep();

  SDL_PixelFormatEnum textureFormat() const { return textureFormat_; }
  // A smaller texture limit than the renderer's, to check the tiling.
  void limitTextureSize(int pixels) { maxTexture_ = maxTexture_ > 0 ? std::min(maxTexture_, pixels) : pixels; }

  Raster* findPicture(const PictureKey& key);
  const Raster* findPicture(const PictureKey& key) const;
  Raster& picture(const PictureKey& key) { return pictures_[key]; }
  // Another size of the same picture, the nearest in width, to stand in.
  Raster* nearestPicture(const std::string& path, int width);
  // Notes the size `clip` shows its picture at this frame; true while it
  // changes size too often to rasterise each one.
  bool zooming(const platform::Clip& clip, int width, int height);
  // The same, without noting the size.
  bool wouldZoom(const platform::Clip& clip, int width, int height) const;

  // The clip's raster when it holds this very text at this scale. The clip's
  // address alone is not enough: a new clip may take a freed one's place.
  TextRaster* text(const platform::Clip& clip, const platform::TextContent& content, double scale);
  // The clip's raster emptied for a new look of it.
  TextRaster& newText(const platform::Clip& clip, const platform::TextContent& content, double scale);

  Raster* findShape(const ShapeKey& key);
  Raster& addShape(const ShapeKey& key, Raster&& raster);

  // An opaque square of one colour, kCell on a side, that translucent fills
  // are copied from.
  SDL_Texture* flatTexture(SDL_Color colour);

  // Cuts pixels into the raster's tiles (the raster takes their size).
  bool makeTiles(Raster& raster, SDL_Surface* surface);
  // Cuts pixels that stand at `at` within their raster into textures.
  bool cutTiles(SDL_Surface* surface, SDL_Point at, std::vector<Tile>& tiles, bool* blank, bool* opaque);

 private:
  struct SizeHistory {
    int width = 0, height = 0;
    std::vector<std::uint64_t> changes;
    std::uint64_t seen = 0;
  };
  struct Flat {
    TexturePtr texture;
    std::uint64_t lastUsed = 0;
  };

  SDL_Renderer* renderer_;
  SDL_PixelFormatEnum textureFormat_ = SDL_PIXELFORMAT_ARGB8888;
  int maxTexture_ = 0;  // 0: no limit
  std::uint64_t frame_ = 0;
  std::map<PictureKey, Raster> pictures_;
  // When each clip showing a picture last changed size on the output.
  std::map<const platform::Clip*, SizeHistory> sizes_;
  std::map<ShapeKey, Raster> shapes_;
  std::map<std::uint32_t, Flat> flats_;  // by colour
  std::map<const platform::Clip*, TextRaster> texts_;
};

}  // namespace desktop
