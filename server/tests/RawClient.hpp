#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <string>

// One TCP connection to the server on loopback, from a chosen loopback
// address (127.0.0.2 is another client than 127.0.0.1), speaking raw bytes.
class RawClient {
 public:
  RawClient(int port, const char* from = "127.0.0.1") {
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    inet_pton(AF_INET, from, &local.sin_addr);
    bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  }
  ~RawClient() { close(fd_); }
  RawClient(const RawClient&) = delete;
  RawClient& operator=(const RawClient&) = delete;

  bool connected() const { return connected_; }
  // False once the server stopped taking bytes (closed or reset).
  bool send(const std::string& bytes) {
    std::size_t at = 0;
    while (at < bytes.size()) {
      ssize_t n = ::send(fd_, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
      if (n <= 0) return false;
      at += static_cast<std::size_t>(n);
    }
    return true;
  }
  // Everything until the server closes, or what came within timeoutMs of quiet.
  std::string readAll(int timeoutMs = 5000) {
    std::string out;
    char buf[65536];
    for (;;) {
      pollfd p{fd_, POLLIN, 0};
      if (poll(&p, 1, timeoutMs) <= 0) break;
      ssize_t n = recv(fd_, buf, sizeof buf, 0);
      if (n <= 0) {
        closedByServer_ = true;
        break;
      }
      out.append(buf, static_cast<std::size_t>(n));
    }
    return out;
  }
  // Reads one answer with a Content-Length body (or none for HEAD and 304).
  std::string readAnswer(bool head = false, int timeoutMs = 5000) {
    std::string out;
    char buf[65536];
    for (;;) {
      std::size_t end = out.find("\r\n\r\n");
      if (end != std::string::npos) {
        std::size_t length = 0;
        auto at = out.find("Content-Length: ");
        if (at != std::string::npos && at < end) length = std::stoul(out.substr(at + 16));
        if (head || out.compare(9, 3, "304") == 0) length = 0;
        if (out.size() >= end + 4 + length) {
          std::string answer = out.substr(0, end + 4 + length);
          pending_ = out.substr(end + 4 + length);
          return answer;
        }
      }
      if (!pending_.empty()) {
        out += pending_;
        pending_.clear();
        continue;
      }
      pollfd p{fd_, POLLIN, 0};
      if (poll(&p, 1, timeoutMs) <= 0) return out;
      ssize_t n = recv(fd_, buf, sizeof buf, 0);
      if (n <= 0) {
        closedByServer_ = true;
        return out;
      }
      out.append(buf, static_cast<std::size_t>(n));
    }
  }
  // Whether the server has closed this connection, waiting up to timeoutMs for it.
  bool closedByServer(int timeoutMs) {
    if (closedByServer_) return true;
    pollfd p{fd_, POLLIN, 0};
    if (poll(&p, 1, timeoutMs) <= 0) return false;
    char c;
    ssize_t n = recv(fd_, &c, 1, MSG_DONTWAIT);
    closedByServer_ = n == 0 || (n < 0 && errno != EAGAIN);
    return closedByServer_;
  }
  int fd() const { return fd_; }

 private:
  int fd_ = -1;
  bool connected_ = false;
  bool closedByServer_ = false;
  std::string pending_;
};

inline int statusOf(const std::string& answer) {
  return answer.size() >= 12 && answer.rfind("HTTP/1.1 ", 0) == 0 ? std::stoi(answer.substr(9, 3)) : -1;
}
