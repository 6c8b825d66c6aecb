#pragma once
#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "backends/desktop/FontLocator.hpp"
#include "platform/display/Clip.hpp"

namespace desktop {

// Lays out and rasterises text fields with the game's font: each line in its
// colour and outline, aligned in the field's box, pause dots drawn round.
class TextRasteriser {
 public:
  // The faces of one thread: a FreeType face is used by one thread at a time,
  // so each thread that rasterises text has its own.
  class Faces {
   public:
    Faces() = default;
    Faces(Faces&&) = default;
    Faces& operator=(Faces&&) = default;

   private:
    friend class TextRasteriser;
    struct FontDeleter {
      void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
    };
    struct SizedFont {
      std::unique_ptr<TTF_Font, FontDeleter> font;
      int size = 0, outline = 0;
    };
    std::map<std::pair<bool, bool>, SizedFont> fonts_;  // by bold, outlined
  };

  // `face` may be empty: text is then not drawn.
  explicit TextRasteriser(FontFace face);
  ~TextRasteriser();
  TextRasteriser(const TextRasteriser&) = delete;
  TextRasteriser& operator=(const TextRasteriser&) = delete;

  // Whether text can be drawn at all.
  bool ready() const { return ttfStarted_; }

  // The field's pixels at `scale` pixels per unit, and in *place where they
  // sit in the field's own coordinates. Null when nothing shows.
  SDL_Surface* rasterise(Faces& faces, const platform::TextContent& text, double scale, platform::Rect& place);

  // The drawing thread's faces, and those of `count` helpers that rasterise
  // text beside it; asked for on the drawing thread, before they start.
  Faces& own() { return own_; }
  std::vector<Faces>& helpers(std::size_t count);

 private:
  TTF_Font* font(Faces& faces, int pixelSize, bool bold, int outline);

  FontFace face_;
  bool ttfStarted_ = false;
  Faces own_;
  std::vector<Faces> helpers_;
};

}  // namespace desktop
