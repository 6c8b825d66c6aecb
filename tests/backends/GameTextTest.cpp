/*
 * Gathers the strings the game can show and measures text with SDL_ttf, so that missing glyphs,
 * lines too wide for their boxes and uneven wording fail here and not on screen. TextCollection
 * pairs each string with its source, and two of the tests walk that list. GameTextTest locates one
 * font face for the whole suite and caches the sizes opened from it, and drawnWidth measures
 * through that cache. The number test drives real game sessions into several scenes, while the
 * TextFit test works on a bare clip without the fixture.
 */
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>

#include "GameSession.hpp"
#include "backends/desktop/FontLocator.hpp"
#include "common/TextFit.hpp"
#include "tables/EnemyTable.hpp"

// The texts the game draws, checked against the font the desktop draws them
// with: every character must have a glyph, and the numbers that grow without
// bound must fit their boxes at the largest stock.

namespace {

namespace fs = std::filesystem;

// Code points of a UTF-8 text.
std::vector<char32_t> codePoints(const std::string& s) {
  // The lead byte gives the length and the bytes after it add six bits each. と is e3 81 a8: e3
  // leaves 3, then 3 << 6 | 1 is 0xc1, and 0xc1 << 6 | 0x28 is 0x3068.
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < s.size();) {
    auto b = static_cast<unsigned char>(s[i]);
    int extra = b >= 0xf0 ? 3 : b >= 0xe0 ? 2 : b >= 0xc0 ? 1 : 0;
    // The mask keeps only the payload of the lead byte: 0x1f for one extra byte, 0x0f for two,
    // 0x07 for three.
    char32_t c = extra ? b & (0x3f >> extra) : b;
    // The size check keeps a sequence cut off at the end of the string from reading past it; the
    // step below then ends the outer loop.
    for (int k = 1; k <= extra && i + k < s.size(); ++k) c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3f);
    out.push_back(c);
    i += 1 + extra;
  }
  return out;
}

std::string utf8(char32_t c) {
  std::string s;
  if (c < 0x80) s += char(c);
  else if (c < 0x800) s += {char(0xc0 | (c >> 6)), char(0x80 | (c & 0x3f))};
  else if (c < 0x10000) s += {char(0xe0 | (c >> 12)), char(0x80 | ((c >> 6) & 0x3f)), char(0x80 | (c & 0x3f))};
  else
    s += {char(0xf0 | (c >> 18)), char(0x80 | ((c >> 12) & 0x3f)), char(0x80 | ((c >> 6) & 0x3f)),
          char(0x80 | (c & 0x3f))};
  return s;
}

// Every text the game can show, each with where it comes from.
class TextCollection {
 public:
  void add(const std::string& text, const std::string& from) {
    // Empty strings are left out, so the size of the list counts real texts. Duplicates stay, each
    // with its own source.
    if (!text.empty()) texts_.emplace_back(text, from);
  }
  const std::vector<std::pair<std::string, std::string>>& all() const { return texts_; }

  // Reads only the folder itself, not its subfolders. A file that is not valid JSON makes parse
  // throw, which fails the test that called.
  void addLayouts(const fs::path& folder) {
    for (auto& entry : fs::directory_iterator(folder)) {
      if (entry.path().extension() != ".json") continue;
      std::ifstream in(entry.path());
      walkLayout(nlohmann::json::parse(in), entry.path().filename().string());
    }
  }
  // Takes every string value at any depth, whatever its key, unlike walkLayout, which takes only
  // those under "text". Keys themselves, numbers and booleans are passed over.
  void addStrings(const nlohmann::json& j, const std::string& from) {
    if (j.is_string()) add(j.get<std::string>(), from);
    else if (j.is_structured())
      for (auto& child : j) addStrings(child, from);
  }
  // The words the code writes at run time: its string literals that are not
  // plain ASCII (notices, labels, the records screen's lines).
  void addSourceLiterals(const fs::path& folder) {
    // Group 1 is what stands between the quotes. A backslash is matched together with the
    // character after it, so \" does not end the literal, and the barred newline keeps a stray
    // quote from pairing with one on a later line.
    static const std::regex literal(R"re("((?:[^"\\\n]|\\.)*)")re");
    for (auto& entry : fs::recursive_directory_iterator(folder)) {
      auto ext = entry.path().extension();
      if (ext != ".cpp" && ext != ".hpp") continue;
      std::ifstream in(entry.path());
      std::stringstream code;
      code << in.rdbuf();
      std::string source = code.str();
      for (std::sregex_iterator it(source.begin(), source.end(), literal), end; it != end; ++it) {
        std::string text = unescape((*it)[1].str());
        bool wide = false;
        for (unsigned char c : text) wide = wide || c >= 0x80;
        if (wide) add(text, entry.path().filename().string());
      }
    }
  }

 private:
  // Collects a string under "text" and descends into every other key, so texts are found however
  // the layout nests them. Names, colours and other string values are not collected, as a bare
  // string matches neither branch.
  void walkLayout(const nlohmann::json& node, const std::string& from) {
    if (node.is_object()) {
      if (auto t = node.find("text"); t != node.end() && t->is_string()) add(t->get<std::string>(), from);
      for (auto& [key, child] : node.items())
        if (key != "text") walkLayout(child, from);
    } else if (node.is_array()) {
      for (auto& child : node) walkLayout(child, from);
    }
  }
  static std::string unescape(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
      if (s[i] != '\\' || i + 1 == s.size()) {
        out += s[i];
        continue;
      }
      char e = s[++i];
      if (e == 'n') out += '\n';
      else if (e == 'u' && i + 4 < s.size()) {
        out += utf8(static_cast<char32_t>(std::stoul(s.substr(i + 1, 4), nullptr, 16)));
        // Leaves i on the last digit, and the loop's own step moves past it.
        i += 4;
      } else out += e;
    }
    return out;
  }
  std::vector<std::pair<std::string, std::string>> texts_;
};

// Everything here is static because opening a font is shared work: the face is located once, and
// each size, weight and rim is opened once for all the tests.
class GameTextTest : public ::testing::Test {
 protected:
  // Runs once before the first test of the suite. face_ has to be set and SDL_ttf started before
  // font() can open anything.
  static void SetUpTestSuite() {
    std::string error;
    // MURKO_GLYPH_FONT checks another font the game ships, the web build's.
    const char* other = std::getenv("MURKO_GLYPH_FONT");
    auto face = desktop::FontLocator::locate(other ? other : "", &error);
    ASSERT_TRUE(face) << error;
    face_ = *face;
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
  }
  static void TearDownTestSuite() {
    // The fonts must be closed while SDL_ttf is still running, so this comes before TTF_Quit.
    for (auto& [key, font] : fonts_) TTF_CloseFont(font);
    fonts_.clear();
    TTF_Quit();
  }

  // The font as the renderer opens it, one stage unit a pixel.
  static TTF_Font* font(int size, bool bold, int outline) {
    // Weight and rim belong in the key because they are set on the opened font itself and change
    // what it measures; sharing one font between looks would mix their widths.
    auto key = std::make_tuple(size, bold, outline);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFontIndex(face_.path.c_str(), size, face_.index);
    if (f && bold) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
    if (f && outline > 0) TTF_SetFontOutline(f, outline);
    if (f) TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    // A failed open is stored as null too, so the same key is not tried again.
    return fonts_[key] = f;
  }

  // How far the widest line of a text field reaches across, rim included.
  static int drawnWidth(const platform::TextContent& text) {
    // Any outline at all gives a rim of at least one pixel: a width of 0.4 rounds to 0 and is
    // raised to 1, while no outline stays 0.
    int rim = text.outlineWidth > 0 ? std::max(1, int(std::lround(text.outlineWidth))) : 0;
    TTF_Font* f = font(std::max(1, int(std::lround(text.size))), text.bold, rim);
    int widest = 0;
    std::stringstream lines(text.text);
    // The measuring call knows nothing of line breaks, so each line is measured alone. Empty lines
    // are skipped, and a text without any characters comes out as 0.
    for (std::string line; std::getline(lines, line);) {
      int w = 0, h = 0;
      if (!line.empty() && TTF_SizeUTF8(f, line.c_str(), &w, &h) == 0) widest = std::max(widest, w);
    }
    return widest;
  }

  static desktop::FontFace face_;
  // Owns the opened fonts until TearDownTestSuite closes them; callers of font() must not close
  // what they get.
  static std::map<std::tuple<int, bool, int>, TTF_Font*> fonts_;
};

desktop::FontFace GameTextTest::face_;
std::map<std::tuple<int, bool, int>, TTF_Font*> GameTextTest::fonts_;

}  // namespace

TEST_F(GameTextTest, EveryCharacterTheGameDrawsHasAGlyphInTheFont) {
  fs::path assets = MURKO_SOURCE_ASSETS;
  TextCollection texts;
  texts.addLayouts(assets / "layouts");
  {
    std::ifstream in(assets / "texts" / "news.json");
    texts.addStrings(nlohmann::json::parse(in), "news.json");
  }
  murko::EnemyTable table;
  for (const auto& list : {table.eNameArray(), table.getItemNameArray(), table.getItemEffectNum(),
                           table.geteffectsIntroduceTextArray(), table.getShougouArray()})
    for (auto& text : list) texts.add(text, "tables");
  texts.addSourceLiterals(assets.parent_path() / "src");
  // Guards against an empty pass: if the folders or tables yielded next to nothing, no glyph could
  // be missing and the test would succeed without checking anything.
  ASSERT_GT(texts.all().size(), 100u);

  // One size is enough, since which glyphs a face holds does not depend on the size it is opened
  // at.
  TTF_Font* f = font(30, true, 0);
  ASSERT_NE(f, nullptr) << TTF_GetError();
  // Keyed by character, so each missing one is reported once, with the first text that uses it.
  // Control characters below 0x20, such as line breaks, need no glyph and are not looked up.
  std::map<char32_t, std::string> missing;
  for (auto& [text, from] : texts.all())
    for (char32_t c : codePoints(text))
      if (c >= 0x20 && !TTF_GlyphIsProvided32(f, c) && !missing.count(c)) missing[c] = from + ": " + text;
  for (auto& [c, where] : missing) ADD_FAILURE() << "no glyph for U+" << std::hex << uint32_t(c) << " in " << where;
}

TEST_F(GameTextTest, EveryLayoutTextFitsTheWidthOfItsBox) {
  // The layouts' own texts, as drawn: each line within its box, where the
  // renderer keeps 2 units clear on each side.
  std::function<void(const nlohmann::json&, const std::string&)> walk = [&](const nlohmann::json& node,
                                                                            const std::string& where) {
    // The walk follows arrays and "children" only, and it calls itself, which is why it is a
    // std::function captured by reference.
    if (node.is_array()) {
      for (auto& child : node) walk(child, where);
      return;
    }
    if (!node.is_object()) return;
    if (auto t = node.find("text"); t != node.end() && t->is_string() && !t->get<std::string>().empty()) {
      platform::TextContent text;
      text.text = t->get<std::string>();
      // A layout may leave these keys out; the text is then measured at size 24, not bold, in a
      // box 100 wide.
      text.size = node.value("size", 24.0);
      text.width = node.value("w", 100.0);
      text.bold = node.value("bold", false);
      // A width without an "outline" key draws no rim and counts as 0; an outline without a width
      // counts as 2.
      text.outlineWidth = node.contains("outline") ? node.value("outlineWidth", 2.0) : 0;
      // A lone glyph is a cell of a number strip, drawn wider than its cell on purpose.
      if (codePoints(text.text).size() > 1) {
        EXPECT_LE(drawnWidth(text), int(text.width) - 4) << where << " \"" << text.text << "\" at size " << text.size;
      }
    }
    // Outside the text check, because a node with a text of its own can have children as well.
    if (auto kids = node.find("children"); kids != node.end()) walk(*kids, where);
  };
  for (auto& entry : fs::directory_iterator(fs::path(MURKO_SOURCE_ASSETS) / "layouts")) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path());
    walk(nlohmann::json::parse(in), entry.path().filename().string());
  }
}

TEST_F(GameTextTest, NumberBoxesHoldTheLargestStock) {
  // One screen that shows the number: the name is for failure messages, go navigates there, and
  // the fields are dotted paths of clips inside it.
  struct Box {
    const char* scene;
    std::function<void(murko::Main&)> go;
    std::vector<const char*> fields;
  };
  const std::vector<Box> boxes = {
      {"Japan map", [](murko::Main& m) { m.nav().toJapan(1); }, {"major_data.stock_txt"}},
      {"world map", [](murko::Main& m) { m.nav().toWorld(2); }, {"major_data.stock_txt"}},
      {"area", [](murko::Main& m) { m.nav().toGame(1); }, {"Stock_Box.stock_txt"}},
      {"shop", [](murko::Main& m) { m.nav().toShop(1, 1); }, {"major_data.stock_txt"}},
      {"records", [](murko::Main& m) { m.nav().toData(1, 1); }, {"get_allZombie_txt"}},
      {"battle", [](murko::Main& m) { m.nav().toBattle(4); }, {"Hp_Box.my_HP", "Hp_Box.max_HP"}},
  };
  // A stock of fourteen digits, and 2^53, the largest whole stock the record keeps exactly.
  for (double stock : {99999999999999.0, 9007199254740992.0, 1234.0}) {
    for (auto& box : boxes) {
      // A new session for each stock and screen, so no size fitted for one number carries over to
      // the next. The stock and totalZombie are the same number, which lets one expected string
      // serve every field.
      GameSession game({{"storyView", 1},
                        {"Next_Area_Jpn", 10},
                        {"Next_Area_Wrd", 4},
                        {"standBy4", 1},
                        {"stock", stock},
                        {"totalZombie", stock}});
      box.go(game.main());
      game.frames(2);
      for (const char* path : box.fields) {
        // The assertion stops the test before a missing clip or one without text is dereferenced.
        auto* field = game.clip(path);
        ASSERT_TRUE(field && field->textContent()) << box.scene << " " << path;
        const auto& text = *field->textContent();
        SCOPED_TRACE(std::string(box.scene) + " " + path + " \"" + text.text + "\" at size " +
                     std::to_string(text.size));
        // The full number must be in the text, or a blank or shortened field would pass the width
        // check below.
        EXPECT_NE(text.text.find(murko::MyUtil::spritNumber(stock)), std::string::npos);
        // The renderer keeps 2 units clear inside each side of the box.
        EXPECT_LE(drawnWidth(text), text.width - 4);
        if (stock < 10000) { EXPECT_EQ(text.size, text.fitFrom) << "a short number keeps the layout's size"; }
        EXPECT_GE(text.size, murko::TextFit::kMinSize);
      }
    }
  }
}

TEST(TextFit, ShrinksStepByStepAndComesBackWhenTheTextShortens) {
  platform::Clip field;
  // The 40, 260 and 3 given here are the same values the fittingSize calls at the end pass
  // directly.
  field.setTextContent({"0体", 40, 0xffffff, platform::TextAlign::Right, 260, 56, true, 0, 3});
  field.y = 100;
  murko::TextFit::write(field, "1,234体");
  EXPECT_EQ(field.textContent()->size, 40);
  EXPECT_EQ(field.y, 100);
  murko::TextFit::write(field, "99,999,999,999,999体");
  // Kept so that the next checks can relate the new size to 40: it must be smaller, and smaller by
  // a whole number of steps.
  double shrunk = field.textContent()->size;
  EXPECT_LT(shrunk, 40);
  EXPECT_EQ(std::fmod(40 - shrunk, murko::TextFit::kStep), 0) << "sizes step down evenly";
  EXPECT_GT(field.y, 100) << "the smaller type keeps the baseline";
  // After shrinking, a short text must bring back both the size and y exactly, so repeated writes
  // cannot make the field drift.
  murko::TextFit::write(field, "5体");
  EXPECT_EQ(field.textContent()->size, 40);
  EXPECT_DOUBLE_EQ(field.y, 100);
  // Beyond all reason the type stops at its smallest size rather than vanishing.
  EXPECT_EQ(murko::TextFit::fittingSize(std::string(400, '9'), 40, 260, 3), murko::TextFit::kMinSize);
  // The widest line of several decides.
  EXPECT_EQ(murko::TextFit::fittingSize("1\n99,999,999,999体", 40, 260, 3),
            murko::TextFit::fittingSize("99,999,999,999体", 40, 260, 3));
}

TEST_F(GameTextTest, EachActionHasOneWordingEverywhere) {
  // Closing is とじる, in kana, and the hint to tap says it one way; the share
  // buttons carry the services' own names.
  fs::path assets = MURKO_SOURCE_ASSETS;
  TextCollection texts;
  texts.addLayouts(assets / "layouts");
  {
    std::ifstream in(assets / "texts" / "news.json");
    texts.addStrings(nlohmann::json::parse(in), "news.json");
  }
  texts.addSourceLiterals(assets.parent_path() / "src");
  // A text may name closing among other things (the keys' list) as とじる.
  int closes = 0;
  // The sources are code as well as layouts and news, so a wording written at run time is held to
  // the same rule.
  for (auto& [text, from] : texts.all()) {
    if (text.find("閉じ") != std::string::npos || text.find("とじ") != std::string::npos) {
      ++closes;
      EXPECT_EQ(text.find("閉じ"), std::string::npos) << from << ": " << text;
      // Each occurrence is checked, not just the first. Searching on from at + 1 lands inside a
      // character, which is harmless: in UTF-8 a match cannot begin there.
      for (auto at = text.find("とじ"); at != std::string::npos; at = text.find("とじ", at + 1))
        EXPECT_EQ(text.compare(at, std::string("とじる").size(), "とじる"), 0) << from << ": " << text;
      if (text.find("タップ") != std::string::npos) { EXPECT_EQ(text, "タップでとじる") << from; }
    }
    for (const char* other : {"ツイート", "LINEで送る", "LINEで", "つぶやく"})
      EXPECT_EQ(text.find(other), std::string::npos)
          << from << ": " << text << " (the share buttons read Twitter and LINE)";
  }
  // Proves the loop met texts about closing; without it, a collection that found none would pass.
  EXPECT_GT(closes, 5);
}
