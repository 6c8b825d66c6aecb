#pragma once
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace platform {

// A registration of a handler. Move-only; destroying it, or calling
// disconnect(), detaches the handler, which then never runs again, even when
// its signal is in the middle of a dispatch.
class Connection {
 public:
  Connection() = default;
  explicit Connection(std::weak_ptr<bool> alive) : alive_(std::move(alive)) {}
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  Connection(Connection&& other) noexcept : alive_(std::move(other.alive_)) { other.alive_.reset(); }
  Connection& operator=(Connection&& other) noexcept {
    if (this != &other) {
      disconnect();
      alive_ = std::move(other.alive_);
      other.alive_.reset();
    }
    return *this;
  }
  ~Connection() { disconnect(); }

  void disconnect() {
    if (auto alive = alive_.lock()) *alive = false;
    alive_.reset();
  }
  bool connected() const {
    auto alive = alive_.lock();
    return alive && *alive;
  }

 private:
  std::weak_ptr<bool> alive_;
};

// Handlers run in registration order. A dispatch works on a snapshot, so a
// handler may connect or disconnect handlers (itself included) while it runs:
// new ones wait for the next emit, detached ones are skipped at once.
template <typename... Args>
class Signal {
 public:
  using Handler = std::function<void(Args...)>;

  Signal() = default;
  ~Signal() {
    // A handler that destroys the signal's owner ends the dispatch under way.
    for (auto& slot : slots_) *slot->alive = false;
  }
  Signal(const Signal&) = delete;
  Signal& operator=(const Signal&) = delete;

  [[nodiscard]] Connection connect(Handler handler) {
    auto slot = std::make_shared<Slot>();
    slot->handler = std::move(handler);
    slot->alive = std::make_shared<bool>(true);
    Connection connection{slot->alive};
    slots_.push_back(std::move(slot));
    return connection;
  }

  void emit(Args... args) {
    prune();
    auto snapshot = slots_;
    for (auto& slot : snapshot) {
      if (*slot->alive) slot->handler(args...);
    }
  }

  bool empty() {
    prune();
    return slots_.empty();
  }

 private:
  struct Slot {
    Handler handler;
    std::shared_ptr<bool> alive;
  };
  void prune() {
    std::erase_if(slots_, [](const std::shared_ptr<Slot>& s) { return !*s->alive; });
  }
  std::vector<std::shared_ptr<Slot>> slots_;
};

}  // namespace platform
