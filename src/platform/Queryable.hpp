#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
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

// The table a class answers from. A public field is named with a pointer to
// it, {"rushStat", &GameScene::rushStat} (numbers read as doubles, texts as
// texts); anything worked out is a lambda, {"noticeFrame", [](const T& s) {…}}.
template <typename T>
struct FieldTable {
  struct Entry {
    template <typename Get>
    requires std::is_invocable_r_v<FieldValue, Get, const T&> Entry(std::string_view name, Get get)
        : name(name), get(std::move(get)) {}
    template <typename M, typename Owner>
    requires std::is_base_of_v<Owner, T> &&
        (std::is_arithmetic_v<M> || std::is_same_v<M, std::string>)Entry(std::string_view name, M Owner::*field)
        : name(name), get([field](const T& object) -> FieldValue {
            if constexpr (std::is_arithmetic_v<M>) return static_cast<double>(object.*field);
            else return object.*field;
          }) {}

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
