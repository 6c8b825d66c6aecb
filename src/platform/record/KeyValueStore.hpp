#pragma once
#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string>

namespace platform {

// The largest whole number a double holds exactly. A stored value is held
// within it, so that sums of a few stored values stay finite and exact.
inline constexpr double kLargestNumber = 9007199254740992.0;  // 2^53

// v cut toward zero as an int, held at the int range; NaN is 0. Never undefined.
inline int clampToInt(double v) {
  v = std::trunc(v);
  if (!(v == v)) return 0;
  if (v >= 2147483647.0) return 2147483647;
  if (v <= -2147483648.0) return -2147483647 - 1;
  return static_cast<int>(v);
}

// The local persistent record: key texts to numbers. Writes go to memory;
// flush() writes every key to storage at once.
class KeyValueStore {
 public:
  virtual ~KeyValueStore() = default;
  virtual std::optional<double> get(const std::string& key) const = 0;
  virtual void set(const std::string& key, double value) = 0;
  // True when the values in memory are now on storage.
  virtual bool flush() = 0;
  // Every key as held in memory, sorted by key.
  virtual std::map<std::string, double> entries() const = 0;

  bool has(const std::string& key) const { return get(key).has_value(); }
  // The stored number; 0 when absent or not a number (NaN, a NULL or a text
  // in the file), infinities and beyond held at ±kLargestNumber.
  double number(const std::string& key) const {
    double v = get(key).value_or(0);
    if (!(v == v)) return 0;
    return std::clamp(v, -kLargestNumber, kLargestNumber);
  }
  // The stored number cut toward zero and held at the int range; 0 when absent.
  int whole(const std::string& key) const { return clampToInt(number(key)); }
};

// A store that keeps everything in memory, for tests.
class MemoryStore : public KeyValueStore {
 public:
  std::optional<double> get(const std::string& key) const override {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
  }
  void set(const std::string& key, double value) override { values_[key] = value; }
  bool flush() override {
    ++flushes;
    return true;
  }
  std::map<std::string, double> entries() const override { return values_; }
  int flushes = 0;

 private:
  std::map<std::string, double> values_;
};

}  // namespace platform
