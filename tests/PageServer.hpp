#pragma once
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "LoopbackSocket.hpp"

// A loopback HTTP server for web pages: each path (without its query) has its
// own answer, every connection is served on a thread of its own (a browser
// opens several at once), and a held server reads requests but answers none
// until released.
class PageServer {
 public:
  PageServer() {
    fd_ = listenOnLoopback(32, &port_);
    accepter_ = std::thread([this] { accept_loop(); });
  }
  ~PageServer() {
    // Held workers must be let go first, or joining them below would wait forever.
    release();
    stopping_ = true;
    shutdown(fd_, SHUT_RDWR);
    close(fd_);
    // Once the accepter has ended no worker can be added, so the swap below takes the complete
    // list.
    accepter_.join();
    std::vector<std::thread> workers;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      workers.swap(workers_);
      // Wakes a worker still blocked in recv(); closing the socket is left to that worker.
      for (int c : clients_) shutdown(c, SHUT_RDWR);
    }
    // Joined without the lock, because each worker needs mutex_ once more before it ends.
    for (auto& t : workers) t.join();
  }
  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

  static std::string html(const std::string& body, int status = 200, const std::string& type = "text/html") {
    std::string reason = status == 200 ? "OK" : status == 302 ? "Found" : status == 404 ? "Not Found" : "Error";
    return "HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\nContent-Type: " + type +
           "; charset=utf-8\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
  }
  static std::string redirect(const std::string& to) {
    return "HTTP/1.1 302 Found\r\nLocation: " + to + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
  }
  void route(const std::string& path, std::string reply) {
    std::lock_guard<std::mutex> lock(mutex_);
    routes_[path] = std::move(reply);
  }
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
  // The paths asked for so far, queries included, in order.
  std::vector<std::string> requests() {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
  }
  // The latest of a page's reports to `path`, made as "PATH?n=N&REST": REST
  // of the one numbered highest. A page's fetches each take a connection of
  // their own, so they may arrive in any order; the page numbers them.
  std::string lastReport(const std::string& path) {
    const std::string prefix = path + "?n=";
    long best = -1;
    std::string rest;
    for (const std::string& r : requests()) {
      if (r.rfind(prefix, 0) != 0) continue;
      std::size_t amp = r.find('&', prefix.size());
      long n = std::strtol(r.c_str() + prefix.size(), nullptr, 10);
      if (n > best) {
        best = n;
        rest = amp == std::string::npos ? std::string() : r.substr(amp + 1);
      }
    }
    return rest;
  }

 private:
  void accept_loop() {
    while (!stopping_) {
      int client = accept(fd_, nullptr, nullptr);
      if (client < 0) return;
      std::lock_guard<std::mutex> lock(mutex_);
      clients_.push_back(client);
      workers_.emplace_back([this, client] { serve(client); });
    }
  }
  void serve(int client) {
    std::string head;
    char buf[4096];
    while (head.find("\r\n\r\n") == std::string::npos) {
      ssize_t got = recv(client, buf, sizeof buf, 0);
      if (got <= 0) break;
      head.append(buf, size_t(got));
    }
    std::string line = head.substr(0, head.find("\r\n"));
    std::string target = line.size() > 4 ? line.substr(line.find(' ') + 1) : "";
    target = target.substr(0, target.find(' '));
    std::string reply;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      if (!target.empty()) requests_.push_back(target);
      cv_.wait(lock, [this] { return !held_ || stopping_; });
      auto it = routes_.find(target.substr(0, target.find('?')));
      reply = it != routes_.end() ? it->second : html("<title>404 Not Found</title>", 404);
    }
    if (!target.empty()) [[maybe_unused]]
      auto sent = send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
    // Under the lock, so the destructor never shuts a number already reused.
    std::lock_guard<std::mutex> lock(mutex_);
    std::erase(clients_, client);
    close(client);
  }

  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::mutex mutex_;
  std::condition_variable cv_;
  bool held_ = false;
  std::map<std::string, std::string> routes_;
  std::vector<std::string> requests_;
  std::vector<int> clients_;
  std::vector<std::thread> workers_;
  std::thread accepter_;
};
