/*
 * Carries a record of named numbers between the page's Module.murkoStore and memory, as lines of
 * key, tab and value. open() fills the map once, get() and set() then work on memory alone, and
 * flush() hands over just the keys set since the flush before.
 */
#include "backends/web/WebStore.hpp"

#include <emscripten.h>

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace web {

namespace {

// The record as the page read it: "key\tvalue\n" lines, values as JavaScript
// writes numbers (shortest round trip).
EM_JS(char*, storeRead, (const char* name), {
  var s = Module.murkoStore;
  var rows = (s && s.values[UTF8ToString(name)]) || {};
  var text = "";
  for (var k in rows) text += k + "\t" + rows[k] + "\n";
  var n = lengthBytesUTF8(text) + 1;
  var p = _malloc(n);
  stringToUTF8(text, p, n);
  return p;
});

EM_JS(int, storeWrite, (const char* name, const char* lines), {
  var s = Module.murkoStore;
  if (!s) return 0;
  var rows = {};
  UTF8ToString(lines).split("\n").forEach(function(line) {
    var tab = line.lastIndexOf("\t");
    // The text ends in a line break, so split() yields a last empty line; its tab index of -1
    // drops it here.
    if (tab > 0) rows[line.substring(0, tab)] = Number(line.substring(tab + 1));
  });
  return s.write(UTF8ToString(name), rows) ? 1 : 0;
});

EM_JS(int, storeSaving, (), { return Module.murkoStore && !Module.murkoStore.refused ? 1 : 0; });

// Seventeen digits bring a finite double back exactly: 0.1 goes out as 0.10000000000000001, which
// Number() reads as the same double. Infinity needs JavaScript's spelling, as Number() turns the
// stream's "inf" into NaN.
std::string numberText(double v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  std::ostringstream out;
  out.precision(17);
  out << v;
  return out.str();
}

}  // namespace

std::unique_ptr<WebStore> WebStore::open(const std::string& name) {
  std::unique_ptr<WebStore> store(new WebStore(name));
  char* text = storeRead(name.c_str());
  // The stream keeps its own copy of the text, so the buffer from _malloc can be freed before the
  // lines are read.
  std::istringstream in(text);
  std::free(text);
  for (std::string line; std::getline(in, line);) {
    auto tab = line.rfind('\t');
    if (tab == std::string::npos || tab == 0) continue;
    store->values_[line.substr(0, tab)] = std::strtod(line.c_str() + tab + 1, nullptr);
  }
  return store;
}

std::optional<double> WebStore::get(const std::string& key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

void WebStore::set(const std::string& key, double value) {
  values_[key] = value;
  dirty_.insert(key);
}

bool WebStore::flush() {
  if (dirty_.empty()) return saving();
  std::string lines;
  for (auto& key : dirty_) {
    // A key with a tab or a line break in it cannot be written as a line; the
    // game's keys never have one.
    if (key.find_first_of("\t\n") != std::string::npos) continue;
    lines += key + "\t" + numberText(values_[key]) + "\n";
  }
  dirty_.clear();
  return storeWrite(name_.c_str(), lines.c_str()) != 0;
}

bool WebStore::saving() const { return storeSaving() != 0; }

}  // namespace web
