#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

using FieldValue = std::variant<double, std::string>;

// What the scripted driver may read of an object: its public fields by name,
// and the objects it holds by name or list index. Each class answers from one
// small table of its own; there is no other reflection.
class Queryable {
 public:
  virtual ~Queryable() = default;
  virtual std::optional<FieldValue> field(std::string_view name) const {
    (void)name;
    return std::nullopt;
  }
  virtual const Queryable* member(std::string_view name) const {
    (void)name;
    return nullptr;
  }
};

// The table a class answers from: {"rushStat", [](const GameScene& s) { return s.rushStat; }}.
template <typename T>
struct FieldTable {
  struct Entry {
    std::string_view name;
    std::function<FieldValue(const T&)> get;
  };
  std::vector<Entry> entries;

  std::optional<FieldValue> find(const T& object, std::string_view name) const {
    for (auto& e : entries)
      if (e.name == name) return e.get(object);
    return std::nullopt;
  }
};

// Resolves a dotted path ("kidou.speed", "targetArray.3.stat") from an object.
std::optional<FieldValue> queryField(const Queryable& from, std::string_view path);
std::string formatField(const FieldValue& value);

}  // namespace platform
