/*
 * Plays three scripted battles through the Driver and writes a picture of the stage at chosen
 * moments. The look of a picture is left to the eye: a test failure here means that a command did
 * not run or that a conversion failed. For each picture the live display tree goes through
 * drawClip, which turns it recursively into SVG text, and writePng, which saves that text and has
 * rsvg-convert make the PNG. Each battle has its own data folder and Driver, so no record carries
 * over from one to the next.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "Driver.hpp"
#include "TempDir.hpp"
#include "scenes/battle/BattleScene.hpp"

namespace {

// Drops the top byte, since SVG takes opacity in a separate attribute: 0x80ff0000 gives "#ff0000".
// The mask also keeps the text at seven characters, which with the terminator just fill the
// buffer.
std::string hex(std::uint32_t rgb) {
  char b[8];
  std::snprintf(b, sizeof b, "#%06x", rgb & 0xffffff);
  return b;
}

std::string escaped(const std::string& s) {
  std::string o;
  // Works character by character, so the ampersand of an entity just written is not escaped again.
  // Quotes pass through as they are, so the result fits between tags but not inside an attribute.
  for (char c : s) o += c == '<' ? "&lt;" : c == '>' ? "&gt;" : c == '&' ? "&amp;" : std::string(1, c);
  return o;
}

// The display tree as SVG, for rsvg-convert, while the game draws no PNG of
// its own: pictures, shapes and texts with each clip's matrix, alpha and tint.
void drawClip(const platform::Clip& c, std::ostream& o, int& ids) {
  // A hidden clip takes its whole subtree out of the picture, whatever its children's own flags
  // say.
  if (!c.visible) return;
  auto m = c.localMatrix();
  o << "<g transform=\"matrix(" << m.a << " " << m.b << " " << m.c << " " << m.d << " " << m.tx << " " << m.ty
    << ")\" opacity=\"" << c.alpha << "\"";
  if (!c.colorTransform.identity()) {
    auto& t = c.colorTransform;
    // The counter is shared by reference through the recursion, because filter ids must be unique
    // in the whole document.
    int id = ++ids;
    // This piece ends the group's opening tag itself and stops at "</filter" without its bracket,
    // so the ">" written next closes whichever tag is pending, with or without a tint. Offsets are
    // divided by 255 because feColorMatrix works on channels from 0 to 1: an offset of 51 becomes
    // 0.2.
    o << " filter=\"url(#f" << id << ")\"><filter id=\"f" << id
      << "\" x=\"-50%\" y=\"-50%\" width=\"200%\" height=\"200%\"><feColorMatrix type=\"matrix\" values=\""
      << t.redMultiplier << " 0 0 0 " << t.redOffset / 255 << " 0 " << t.greenMultiplier << " 0 0 "
      << t.greenOffset / 255 << " 0 0 " << t.blueMultiplier << " 0 " << t.blueOffset / 255 << " 0 0 0 "
      << t.alphaMultiplier << " 0\"/></filter";
  }
  o << ">\n";
  if (auto* p = c.pictureContent(); p && p->picture && p->picture->width() > 0 && p->picture->height() > 0) {
    // The picture's own SVG, inlined: its body scaled into the placed box.
    std::ifstream in(p->picture->path());
    std::string svg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Starting from "<svg" skips an XML declaration or comment ahead of the root element. A file
    // that can't be read gives an empty string, both searches then return npos, and the picture is
    // left out.
    auto open = svg.find('>', svg.find("<svg"));
    auto close = svg.rfind("</svg>");
    if (open != std::string::npos && close != std::string::npos && close > open)
      o << "<g transform=\"translate(" << p->place.x << " " << p->place.y << ") scale("
        << p->place.width / p->picture->width() << " " << p->place.height / p->picture->height() << ")\">"
        << svg.substr(open + 1, close - open - 1) << "</g>\n";
  }
  // The top byte of the fill is its alpha. A shape with zero alpha and no stroke would draw
  // nothing, so it is skipped; with a stroke it still gets its outline.
  if (auto* s = c.shapeContent(); s && (s->fill >> 24 || s->strokeWidth > 0)) {
    auto& r = s->rect;
    std::string fill = s->fill >> 24 ? hex(s->fill) : "none";
    double fo = (s->fill >> 24) / 255.0;
    std::string common = " fill=\"" + fill + "\" fill-opacity=\"" + std::to_string(fo) + "\" stroke=\"" +
                         (s->strokeWidth > 0 ? hex(s->stroke) : "none") + "\" stroke-width=\"" +
                         std::to_string(s->strokeWidth) + "\"";
    if (s->ellipse)
      o << "<ellipse cx=\"" << r.x + r.width / 2 << "\" cy=\"" << r.y + r.height / 2 << "\" rx=\"" << r.width / 2
        << "\" ry=\"" << r.height / 2 << "\"" << common << "/>\n";
    else
      o << "<rect x=\"" << r.x << "\" y=\"" << r.y << "\" width=\"" << r.width << "\" height=\"" << r.height
        << "\" rx=\"" << s->radius << "\"" << common << "/>\n";
  }
  if (auto* t = c.textContent(); t && !t->text.empty()) {
    std::vector<std::string> lines;
    std::stringstream ss(t->text);
    for (std::string l; std::getline(ss, l);) lines.push_back(l);
    const char* anchor = t->align == platform::TextAlign::Center  ? "middle"
                         : t->align == platform::TextAlign::Right ? "end"
                                                                  : "start";
    // The x must agree with the anchor, as SVG places text relative to that point: a centred field
    // 200 wide is anchored "middle" at 100, a right-aligned one "end" at 200.
    double x = t->align == platform::TextAlign::Center  ? t->width / 2
               : t->align == platform::TextAlign::Right ? t->width
                                                        : 0;
    // SVG's y is the baseline, so the first line sits one font size down and each further one 1.25
    // sizes lower: size 40 gives 40, 90, 140. The outline width is doubled because a stroke
    // straddles the glyph's edge and the fill, painted after it, covers the inner half.
    for (size_t i = 0; i < lines.size(); ++i)
      o << "<text x=\"" << x << "\" y=\"" << t->size * (1.0 + 1.25 * i)
        << "\" font-family=\"IPAGothic, sans-serif\" font-size=\"" << t->size << "\" font-weight=\""
        << (t->bold ? "bold" : "normal") << "\" text-anchor=\"" << anchor << "\" fill=\"" << hex(t->color)
        << "\" stroke=\"" << hex(t->outline) << "\" stroke-width=\"" << t->outlineWidth * 2
        << "\" paint-order=\"stroke\" stroke-linejoin=\"round\">" << escaped(lines[i]) << "</text>\n";
  }
  // Children come after the clip's own content, so they lie on top of it, and before the group
  // closes, so they inherit its matrix, opacity and tint.
  for (auto& child : c.children()) drawClip(*child, o, ids);
  o << "</g>\n";
}

void writePng(const platform::Clip& stage, int height, const std::string& png) {
  std::string svgPath = png + ".svg";
  {
    // The stream lives in its own block so that it is flushed and closed before the converter
    // reads the file.
    std::ofstream o(svgPath);
    // The 960 units of the stage are centred in the visible height. With a height of 1136 the view
    // starts at -88 and ends at 1048, so the extra strips above and below show too.
    double top = -(height - 960) / 2.0;
    o << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"640\" height=\"" << height << "\" viewBox=\"0 " << top
      << " 640 " << height << "\"><rect x=\"0\" y=\"" << top << "\" width=\"640\" height=\"" << height
      << "\" fill=\"#000\"/>\n";
    int ids = 0;
    drawClip(stage, o, ids);
    o << "</svg>\n";
  }
  std::string cmd = "rsvg-convert \"" + svgPath + "\" -o \"" + png + "\"";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
}

}  // namespace

// Pictures of the battle for a person to look at: runs only when
// MURKO_SCREENSHOTS names a folder to write them into.
TEST(BattleScreens, StartViewFightAndBothOutcomes) {
  const char* dir = std::getenv("MURKO_SCREENSHOTS");
  if (!dir) GTEST_SKIP() << "set MURKO_SCREENSHOTS to a folder";
  auto shoot = [&](app::Driver& d, const std::string& name) {
    writePng(d.app()->stage, d.game()->visibleArea().height, std::string(dir) + "/" + name + ".png");
  };
  // An ASSERT returns only from the function it stands in, here the lambda. A failed command
  // therefore marks the test as failed, but the script goes on.
  auto run = [](app::Driver& d, const std::string& cmd) { ASSERT_TRUE(d.run(cmd, 0)); };
  {
    TempDir data;
    std::ostringstream out;
    app::Options o;
    o.dataDir = data.path();
    app::Driver d(o, out);
    run(d, "record stock 123456");
    run(d, "record Next_Area_Jpn 4");
    run(d, "launch");
    d.game()->nav().toBattle(4);
    run(d, "frames 14");
    shoot(d, "battle_enemy_pop");
    run(d, "frames 120");
    shoot(d, "battle_start_view");
    // Like the other waits in this test, it has an upper limit: if the state never comes, the
    // script moves on and takes the picture anyway instead of hanging.
    for (int i = 0; i < 100 && d.clip("Haikei")->y <= 2500; ++i) run(d, "frames 1");
    shoot(d, "battle_start_view_town");
    auto& s = *d.game()->live<murko::BattleScene>();
    for (int i = 0; i < 400 && s.unable_esc() == 1; ++i) run(d, "frames 1");
    shoot(d, "battle_ready");
    // The comma makes both calls the loop's body, so each pass is one tap followed by one frame.
    for (int i = 0; i < 400 && s.attack_mode() == 0; ++i) run(d, "tap-on advance_btn"), run(d, "frames 1");
    run(d, "tap-on advance_btn");
    for (int i = 0; i < 200 && s.damageCnt != 2; ++i) {
      run(d, "tap-on advance_btn");
      run(d, "frames 1");
    }
    shoot(d, "battle_fight_hit");
    for (int i = 0; i < 4000 && s.goTown_flg() == 0; ++i) run(d, "tap-on advance_btn"), run(d, "frames 1");
    shoot(d, "battle_march_start");
    run(d, "frames 60");
    shoot(d, "battle_march");
    for (int i = 0; i < 1000 && !d.clip("battle_pop")->visible; ++i) run(d, "frames 1");
    shoot(d, "battle_win");
  }
  {
    TempDir data;
    std::ostringstream out;
    app::Options o;
    o.dataDir = data.path();
    app::Driver d(o, out);
    run(d, "record stock 20");
    run(d, "record Next_Area_Jpn 12");
    run(d, "launch");
    d.game()->nav().toBattle(12);
    auto& s = *d.game()->live<murko::BattleScene>();
    run(d, "frames 14");
    for (int i = 0; i < 400 && s.unable_esc() == 1; ++i) run(d, "frames 1");
    // The loop stops on the frame where the flag changes; one more runs before the tapping begins.
    run(d, "frames 1");
    for (int i = 0; i < 400 && s.attack_mode() == 0; ++i) run(d, "tap-on advance_btn"), run(d, "frames 1");
    shoot(d, "battle_engaged");
    run(d, "tap-on advance_btn");
    run(d, "frames 200");
    shoot(d, "battle_loss");
  }
  {
    TempDir data;
    std::ostringstream out;
    app::Options o;
    o.dataDir = data.path();
    app::Driver d(o, out);
    run(d, "record stock 800");
    run(d, "launch");
    d.game()->nav().toBattle(2);
    auto& s = *d.game()->live<murko::BattleScene>();
    run(d, "frames 14");
    for (int i = 0; i < 400 && s.unable_esc() == 1; ++i) run(d, "frames 1");
    run(d, "frames 8");
    shoot(d, "battle_notice");
    // The notice ignores presses for a short while after it opens, so these frames must pass
    // before the tap that closes it. The help and escape buttons are pressed only after that.
    run(d, "frames 21");
    run(d, "tap-on notice_pop");
    run(d, "tap-on help_btn");
    shoot(d, "battle_help");
    run(d, "tap-on help");
    run(d, "tap-on Esc_btn");
    shoot(d, "battle_escape");
  }
}
