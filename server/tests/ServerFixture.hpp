#pragma once
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <sstream>
#include <string>
#include <thread>

#include "MurkoServer.hpp"
#include "SqliteStore.hpp"
#include "TempDir.hpp"

// A murko-server in this process on a free loopback port, with its database
// in a fresh folder (or the store given), and a client for it.
class ServerFixture {
 public:
  explicit ServerFixture(murko_server::ServerSettings settings = {}, murko_server::Store* store = nullptr)
      : own_(store ? nullptr : std::make_unique<murko_server::SqliteStore>(dir_.path())),
        store_(store ? *store : *own_),
        server_(store_, std::move(settings), log_) {
    port_ = server_.bind("127.0.0.1", 0);
    thread_ = std::thread([this] { server_.run(); });
    client_ = std::make_unique<httplib::Client>("127.0.0.1", port_);
    client_->set_connection_timeout(5);
    client_->set_read_timeout(5);
    // The server needs a moment before it accepts; bind() already holds the
    // socket, so connections wait in its backlog rather than fail.
  }
  ~ServerFixture() { stop(); }
  ServerFixture(const ServerFixture&) = delete;
  ServerFixture& operator=(const ServerFixture&) = delete;
  void stop() {
    if (!thread_.joinable()) return;
    server_.stop();
    thread_.join();
  }

  httplib::Result get(const std::string& target) { return client_->Get(target.c_str()); }
  httplib::Result get(const std::string& target, const httplib::Headers& headers) {
    return client_->Get(target.c_str(), headers);
  }
  // The answer's head as it came over the wire: the client library decodes a
  // Location header, and the encoding is what is tested.
  std::string rawHead(const std::string& target) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port_));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string head;
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
      std::string request = "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
      if (send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size())) {
        char buf[4096];
        ssize_t got;
        while ((got = recv(fd, buf, sizeof buf, 0)) > 0) head.append(buf, static_cast<size_t>(got));
      }
    }
    close(fd);
    return head.substr(0, head.find("\r\n\r\n"));
  }
  std::string location(const std::string& target) {
    std::string head = rawHead(target);
    auto at = head.find("\r\nLocation: ");
    if (at == std::string::npos) return {};
    at += 12;
    return head.substr(at, head.find("\r\n", at) - at);
  }
  murko_server::Store& store() { return store_; }
  const std::string& dataDir() const { return dir_.path(); }
  int port() const { return port_; }
  // Read it after stop(): the workers write it.
  std::string log() const { return log_.str(); }

 private:
  TempDir dir_;
  std::unique_ptr<murko_server::SqliteStore> own_;
  murko_server::Store& store_;
  std::ostringstream log_;
  murko_server::MurkoServer server_;
  int port_ = -1;
  std::thread thread_;
  std::unique_ptr<httplib::Client> client_;
};

// What the game asks of a page's title: not empty, and none of "404", "Not", "ページが".
inline bool titlePasses(const std::string& title) {
  return !title.empty() && title.find("404") == std::string::npos && title.find("Not") == std::string::npos &&
         title.find("ページが") == std::string::npos;
}

inline std::string titleOf(const std::string& html) {
  auto open = html.find("<title>");
  auto close = html.find("</title>");
  if (open == std::string::npos || close == std::string::npos || close < open) return {};
  return html.substr(open + 7, close - open - 7);
}
