// Fonts without fontconfig: the browser has the site's own font in its file
// system, node the machine's IPAGothic. Coverage is asked of FreeType itself.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>

#include "backends/desktop/FontLocator.hpp"

namespace desktop {

namespace {

// Hiragana, katakana and a few kanji of the game's own words, as on the desktop.
constexpr unsigned long kProbe[] = {0x3042 /* あ */, 0x30a2 /* ア */, 0x6f22 /* 漢 */, 0x4f53 /* 体 */,
                                    0x611f /* 感 */};

constexpr const char* kKnownFonts[] = {"/font/murko.ttf", "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf",
                                       "/usr/share/fonts/truetype/fonts-japanese-gothic.ttf"};

struct Library {
  FT_Library lib = nullptr;
  Library() {
    if (FT_Init_FreeType(&lib)) lib = nullptr;
  }
  ~Library() {
    if (lib) FT_Done_FreeType(lib);
  }
};

// Faces in the file (0 when it is no font), and whether face `index` covers Japanese.
int faceCount(const std::string& path, int index, bool* covers) {
  Library ft;
  if (!ft.lib) return 0;
  FT_Face face = nullptr;
  if (FT_New_Face(ft.lib, path.c_str(), index, &face)) return 0;
  int count = int(face->num_faces);
  bool all = true;
  for (unsigned long c : kProbe) all = all && FT_Get_Char_Index(face, c) != 0;
  if (covers) *covers = all;
  FT_Done_Face(face);
  return count;
}

int firstCoveringFace(const std::string& path) {
  bool covers = false;
  int count = faceCount(path, 0, &covers);
  if (covers) return 0;
  for (int i = 1; i < count; ++i)
    if (faceCount(path, i, &covers) && covers) return i;
  return -1;
}

}  // namespace

bool FontLocator::coversJapanese(const std::string& path, int index) {
  bool covers = false;
  return faceCount(path, index, &covers) > 0 && covers;
}

std::optional<FontFace> FontLocator::locate(const std::string& fontFile, std::string* error) {
  if (!fontFile.empty()) {
    int face = firstCoveringFace(fontFile);
    if (face >= 0) return FontFace{fontFile, face};
    if (error) *error = "the font " + fontFile + " is missing or has no Japanese kana and kanji";
    return std::nullopt;
  }
  for (const char* path : kKnownFonts)
    if (int face = firstCoveringFace(path); face >= 0) return FontFace{path, face};
  if (error) *error = "no font with Japanese kana and kanji was found (pass --font FILE)";
  return std::nullopt;
}

}  // namespace desktop
