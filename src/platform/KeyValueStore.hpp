#pragma once
#include <cmath>
#include <map>
#include <optional>
#include <string>

namespace platform {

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
  // The stored number; 0 when absent.
  double number(const std::string& key) const { return get(key).value_or(0); }
  // The stored number cut toward zero; 0 when absent.
  // Out-of-range values are held at the int range, never undefined.
  int whole(const std::string& key) const {
    double v = std::trunc(number(key));
    if (!(v == v)) return 0;
    if (v >= 2147483647.0) return 2147483647;
    if (v <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(v);
  }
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
