#pragma once
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "LoopbackSocket.hpp"

// A small HTTP server on the loopback interface for tests: answers every
// request with `reply` (200 "ok" unless given), `delayMs` after reading it, and
// keeps the request lines. While held, it keeps the answers back until
// released, so a test can show that nothing waits for it.
class TestHttpServer {
 public:
  static constexpr const char* kOk = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";

  explicit TestHttpServer(std::string reply = kOk, int delayMs = 0) : reply_(std::move(reply)), delayMs_(delayMs) {
    fd_ = listenOnLoopback(8, &port_);
    thread_ = std::thread([this] { serve(); });
  }
  ~TestHttpServer() {
    release();
    stopping_ = true;
    shutdown(fd_, SHUT_RDWR);
    close(fd_);
    thread_.join();
  }
  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
  std::string url(const std::string& path) const { return base() + path; }
  int port() const { return port_; }
  void hold() {
    std::lock_guard<std::mutex> lock(mutex_);
    held_ = true;
  }
  void release() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      held_ = false;
    }
    cv_.notify_all();
  }
  std::vector<std::string> requests() {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
  }
  // How many answers have gone out, whole.
  int answered() const { return answered_; }

 private:
  void serve() {
    while (!stopping_) {
      int client = accept(fd_, nullptr, nullptr);
      if (client < 0) return;
      char buf[8192];
      ssize_t got = recv(client, buf, sizeof buf - 1, 0);
      std::string head(buf, got > 0 ? static_cast<size_t>(got) : 0);
      {
        std::unique_lock<std::mutex> lock(mutex_);
        requests_.push_back(head.substr(0, head.find("\r\n")));
        cv_.wait(lock, [this] { return !held_; });
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(delayMs_));
      [[maybe_unused]] auto sent = send(client, reply_.data(), reply_.size(), MSG_NOSIGNAL);
      close(client);
      ++answered_;
    }
  }

  std::string reply_;
  int delayMs_;
  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<int> answered_{0};
  std::mutex mutex_;
  std::condition_variable cv_;
  bool held_ = false;
  std::vector<std::string> requests_;
  std::thread thread_;
};
