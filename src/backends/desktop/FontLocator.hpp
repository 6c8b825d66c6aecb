#pragma once
#include <optional>
#include <string>

namespace desktop {

// A face of a font file: collections (.ttc) hold several, picked by index.
struct FontFace {
  std::string path;
  int index = 0;
};

// Finds a font that shows the game's Japanese text. A font without kana or
// kanji would draw boxes, so such a font is never taken.
class FontLocator {
 public:
  // The given file when not empty (its first face that covers Japanese),
  // else the best Japanese font fontconfig knows. nullopt, with the reason in
  // *error, when there is none.
  static std::optional<FontFace> locate(const std::string& fontFile, std::string* error);
  // Whether that face of the file has every character the game relies on.
  static bool coversJapanese(const std::string& path, int index);
};

}  // namespace desktop
