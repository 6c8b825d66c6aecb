/*
 * Rewrites SVG source as plain text, with regular expressions rather than an XML parser, before it
 * is decoded. One function changes coordinates inside gradient start tags, the other replaces the
 * size and viewBox of the root tag; they share no state. Both copy the text between matches
 * through unchanged, so the rest of the drawing stays as written.
 */
#include "backends/desktop/SvgCompat.hpp"

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <regex>

namespace desktop {

namespace {

std::string percent(const std::string& number) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g%%", std::strtod(number.c_str(), nullptr) * 100);
  return buffer;
}

}  // namespace

std::string svgForDecoder(std::string svg) {
  static const std::regex tag(R"(<(linear|radial)Gradient\b[^>]*>)");
  // The closing quote must follow the digits directly, so a value already in percent or with a
  // unit does not match and is left alone.
  static const std::regex coordinate(R"re(\b(x1|y1|x2|y2|cx|cy|r|fx|fy)="(-?[0-9]*\.?[0-9]+)")re");
  std::string out;
  auto last = svg.cbegin();
  for (std::sregex_iterator it(svg.begin(), svg.end(), tag), end; it != end; ++it) {
    const std::smatch& m = *it;
    out.append(last, m[0].first);
    std::string start = m[0].str();
    // These coordinates are in the drawing's units, not fractions of a box, so turning them into
    // percent would change their meaning.
    if (start.find("userSpaceOnUse") == std::string::npos) {
      std::string fixed;
      auto from = start.cbegin();
      for (std::sregex_iterator a(start.begin(), start.end(), coordinate), none; a != none; ++a) {
        fixed.append(from, (*a)[0].first);
        fixed += (*a)[1].str() + "=\"" + percent((*a)[2].str()) + "\"";
        from = (*a)[0].second;
      }
      fixed.append(from, start.cend());
      start = fixed;
    }
    out += start;
    last = m[0].second;
  }
  out.append(last, svg.cend());
  return out;
}

std::string svgWindow(const std::string& svg, int width, int height, int x, int y, int w, int h) {
  static const std::regex root(R"(<svg\b[^>]*>)");
  static const std::regex size(R"re(\s(width|height|viewBox)="([^"]*)")re");
  std::smatch m;
  if (width <= 0 || height <= 0 || w <= 0 || h <= 0 || !std::regex_search(svg, m, root)) return "";
  const std::string start = m[0].str();
  double units[2] = {0, 0};
  std::string viewBox, rest;
  auto from = start.cbegin();
  // Cuts the three attributes out of the tag, each with the space before it; requiring that space
  // also keeps stroke-width from matching as width.
  for (std::sregex_iterator a(start.begin(), start.end(), size), none; a != none; ++a) {
    rest.append(from, (*a)[0].first);
    from = (*a)[0].second;
    std::string name = (*a)[1].str(), value = (*a)[2].str();
    if (name == "viewBox") {
      viewBox = value;
      continue;
    }
    char* end = nullptr;
    double v = std::strtod(value.c_str(), &end);
    // "64" and "64px" pass; "100%" and "10mm" do not.
    if (end == value.c_str() || (*end && std::string(end) != "px") || v <= 0) return "";
    units[name == "height"] = v;
  }
  rest.append(from, start.cend());
  if (units[0] <= 0 || units[1] <= 0) return "";
  if (!viewBox.empty()) {
    double box[4];
    if (std::sscanf(viewBox.c_str(), "%lf%*[ ,]%lf%*[ ,]%lf%*[ ,]%lf", &box[0], &box[1], &box[2], &box[3]) != 4 ||
        box[0] != 0 || box[1] != 0 || box[2] != units[0] || box[3] != units[1])
      return "";
  }
  // The decoder's own scale, in its own precision.
  float scale = std::min(float(width) / float(units[0]), float(height) / float(units[1]));
  // Pixels become drawing units by dividing by the scale. A 64 x 64 drawing at 128 x 128 has scale
  // 2, so a window 16 wide at x = 32 gets width 8 and a viewBox starting at 16.
  char window[200];
  std::snprintf(window, sizeof window, R"( width="%.6f" height="%.6f" viewBox="%.6f %.6f %.6f %.6f")", w / scale,
                h / scale, x / scale, y / scale, w / scale, h / scale);
  // Inserted right after "<svg": the root's other attributes stay as they were.
  return m.prefix().str() + rest.substr(0, 4) + window + rest.substr(4) + m.suffix().str();
}

}  // namespace desktop
