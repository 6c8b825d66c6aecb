#include "backends/desktop/SvgCompat.hpp"

#include <cstdio>
#include <cstdlib>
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
  static const std::regex coordinate(R"re(\b(x1|y1|x2|y2|cx|cy|r|fx|fy)="(-?[0-9]*\.?[0-9]+)")re");
  std::string out;
  auto last = svg.cbegin();
  for (std::sregex_iterator it(svg.begin(), svg.end(), tag), end; it != end; ++it) {
    const std::smatch& m = *it;
    out.append(last, m[0].first);
    std::string start = m[0].str();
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

}  // namespace desktop
