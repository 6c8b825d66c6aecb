/*
 * Picks one font face whose character set holds all the probe characters, and gives back its file
 * path and face index. A file named by the caller is the only candidate: when it fails, the search
 * ends with an error and does not fall back to fontconfig. Otherwise fontconfig's list is walked
 * from the closest match on, and the first covering face wins.
 */
#include "backends/desktop/FontLocator.hpp"

#include <fontconfig/fontconfig.h>

#include <memory>

namespace desktop {

namespace {

// Hiragana, katakana and a few kanji of the game's own words.
constexpr FcChar32 kProbe[] = {0x3042 /* あ */, 0x30a2 /* ア */, 0x6f22 /* 漢 */, 0x4f53 /* 体 */, 0x611f /* 感 */};

bool covers(FcPattern* pattern) {
  FcCharSet* chars = nullptr;
  if (FcPatternGetCharSet(pattern, FC_CHARSET, 0, &chars) != FcResultMatch || !chars) return false;
  for (FcChar32 c : kProbe)
    if (!FcCharSetHasChar(chars, c)) return false;
  return true;
}

struct PatternDeleter {
  void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
struct ConfigDeleter {
  void operator()(FcConfig* c) const { FcConfigDestroy(c); }
};
struct FontSetDeleter {
  void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};

// The first face of the file that covers Japanese, or -1.
int firstCoveringFace(const std::string& path) {
  // Starts at 1 so that face 0 is tried; the query then writes the file's real face count here, so
  // a collection of three is searched at 0, 1 and 2.
  int count = 1;
  for (int id = 0; id < count; ++id) {
    std::unique_ptr<FcPattern, PatternDeleter> face(
        FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(path.c_str()), id, nullptr, &count));
    if (!face) return -1;
    if (covers(face.get())) return id;
  }
  return -1;
}

}  // namespace

bool FontLocator::coversJapanese(const std::string& path, int index) {
  int count = 0;
  std::unique_ptr<FcPattern, PatternDeleter> face(
      FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(path.c_str()), index, nullptr, &count));
  return face && covers(face.get());
}

std::optional<FontFace> FontLocator::locate(const std::string& fontFile, std::string* error) {
  auto fail = [&](std::string why) -> std::optional<FontFace> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  if (!fontFile.empty()) {
    int face = firstCoveringFace(fontFile);
    if (face < 0) return fail("the font " + fontFile + " is missing or has no Japanese kana and kanji");
    return FontFace{fontFile, face};
  }
  // A config of our own, destroyed after the lookup: the library's global one
  // is never freed.
  std::unique_ptr<FcConfig, ConfigDeleter> config(FcInitLoadConfigAndFonts());
  if (!config) return fail("fontconfig could not be started");
  std::unique_ptr<FcPattern, PatternDeleter> want(FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif:lang=ja")));
  FcConfigSubstitute(config.get(), want.get(), FcMatchPattern);
  FcDefaultSubstitute(want.get());
  FcResult result = FcResultNoMatch;
  // Untrimmed, so fonts that add no new characters stay in the list. A sorted list is only a
  // preference: fonts without Japanese can be in it too, hence the check on each.
  std::unique_ptr<FcFontSet, FontSetDeleter> fonts(FcFontSort(config.get(), want.get(), FcFalse, nullptr, &result));
  if (fonts) {
    for (int i = 0; i < fonts->nfont; ++i) {
      FcPattern* font = fonts->fonts[i];
      FcChar8* file = nullptr;
      int index = 0;
      if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch || !file) continue;
      FcPatternGetInteger(font, FC_INDEX, 0, &index);
      if (!covers(font)) continue;
      // The path is copied into the result here, because `file` points into the font set, which is
      // freed on return.
      return FontFace{reinterpret_cast<const char*>(file), index};
    }
  }
  return fail("no font with Japanese kana and kanji was found (install fonts-ipafont-gothic or pass --font FILE)");
}

}  // namespace desktop
