#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>

#include "platform/record/KeyValueStore.hpp"

namespace web {

// The record in the browser's IndexedDB: database "murko", one object store
// per record, a key a row. The page reads the whole record before the game
// starts (web/pre.js); here every value is held in memory, and flush() hands
// the keys changed since the last flush to one IndexedDB transaction, so a
// reload or a killed tab leaves the last flush whole. When the browser
// refuses storage (private mode, quota) the game plays on from memory,
// saving() is false and the console is told once.
class WebStore : public platform::KeyValueStore {
 public:
  static std::unique_ptr<WebStore> open(const std::string& name);

  std::optional<double> get(const std::string& key) const override;
  void set(const std::string& key, double value) override;
  bool flush() override;
  std::map<std::string, double> entries() const override { return values_; }
  bool saving() const;

 private:
  explicit WebStore(std::string name) : name_(std::move(name)) {}
  std::string name_;
  std::map<std::string, double> values_;
  std::set<std::string> dirty_;
};

}  // namespace web
