/*
 * Builds a page in one pass from left to right, copying plain text and replacing each placeholder
 * by its value, escaped unless it has three braces. Inserted values are not scanned again, so a
 * "{{" inside one stays text.
 */
#include "Template.hpp"

#include <stdexcept>

namespace murko_server {

std::string escapeHtml(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string render(std::string_view tmpl, const Values& values) {
  std::string out;
  std::size_t at = 0;
  while (true) {
    std::size_t open = tmpl.find("{{", at);
    if (open == std::string_view::npos) break;
    out.append(tmpl.substr(at, open - at));
    // "{{{x}}}" also matches "{{", so the third brace is tested here before the name's start and
    // the closing mark are chosen.
    bool raw = tmpl.substr(open, 3) == "{{{";
    std::string_view close = raw ? "}}}" : "}}";
    std::size_t nameAt = open + (raw ? 3 : 2);
    std::size_t end = tmpl.find(close, nameAt);
    if (end == std::string_view::npos) throw std::out_of_range("unclosed {{ in a template");
    std::string name(tmpl.substr(nameAt, end - nameAt));
    // The name is looked up exactly as written: "{{ x }}" asks for " x ", spaces included.
    auto it = values.find(name);
    if (it == values.end()) throw std::out_of_range("no value for {{" + name + "}}");
    out += raw ? it->second : escapeHtml(it->second);
    at = end + close.size();
  }
  out.append(tmpl.substr(at));
  return out;
}

}  // namespace murko_server
