/*
 * Finds a picture's size from the start of its file. A path ending in .png goes to a read at fixed
 * header offsets; other files are searched as text for an svg opening tag, whose attributes are
 * then picked out. The caller's width and height may be overwritten even when the result is false,
 * so they count only after true.
 */
#include "platform/display/Picture.hpp"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <cctype>
#include <sstream>

namespace platform {

namespace {

// The value of attribute `name` in an opening tag: name="value" or name='value'.
bool attribute(const std::string& tag, const std::string& name, std::string& out) {
  for (size_t at = tag.find(name); at != std::string::npos; at = tag.find(name, at + 1)) {
    // A match must follow whitespace: the "width" inside "stroke-width" follows a hyphen, so the
    // search moves on.
    bool startsWord = at > 0 && std::isspace(static_cast<unsigned char>(tag[at - 1]));
    size_t i = at + name.size();
    while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
    if (!startsWord || i >= tag.size() || tag[i] != '=') continue;
    ++i;
    while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
    if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) continue;
    char quote = tag[i];
    size_t end = tag.find(quote, i + 1);
    if (end == std::string::npos) return false;
    out = tag.substr(i + 1, end - i - 1);
    return true;
  }
  return false;
}

bool pngSize(std::ifstream& in, double& w, double& h) {
  unsigned char head[24];
  in.read(reinterpret_cast<char*>(head), 24);
  if (in.gcount() != 24 || head[0] != 0x89 || head[1] != 'P') return false;
  // PNG stores integers high byte first: bytes 0, 0, 2, 128 give 2 * 256 + 128 = 640.
  auto be = [&](int at) {
    return (std::uint32_t(head[at]) << 24) | (std::uint32_t(head[at + 1]) << 16) | (std::uint32_t(head[at + 2]) << 8) |
           head[at + 3];
  };
  // The 8-byte signature and the first chunk's length and type, 4 bytes each, put the width at
  // offset 16.
  w = be(16);
  h = be(20);
  return w > 0 && h > 0;
}

}  // namespace

bool Picture::readSize(const std::string& path, double& width, double& height) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  if (path.size() > 4 && path.compare(path.size() - 4, 4, ".png") == 0) return pngSize(in, width, height);
  std::string head(4096, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  // A file under 4096 bytes ends the read early, but gcount still holds what arrived.
  head.resize(static_cast<size_t>(in.gcount()));
  auto start = head.find("<svg");
  if (start == std::string::npos) return false;
  auto end = head.find('>', start);
  std::string tag = head.substr(start, end == std::string::npos ? std::string::npos : end - start);
  std::string w, h;
  if (attribute(tag, "width", w) && attribute(tag, "height", h)) {
    // atof stops at the first non-numeric character, so "32px" gives 32; text such as "auto" gives
    // 0 and falls through to viewBox.
    width = std::atof(w.c_str());
    height = std::atof(h.c_str());
    if (width > 0 && height > 0) return true;
  }
  std::string box;
  if (attribute(tag, "viewBox", box)) {
    std::istringstream s(box);
    double x0, y0;
    if (s >> x0 >> y0 >> width >> height && width > 0 && height > 0) return true;
  }
  return false;
}

}  // namespace platform
