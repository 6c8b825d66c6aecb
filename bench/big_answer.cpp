// How much memory an answer of 50 MB costs the game's HTTP client: the peak
// resident size grows by what the client keeps of the body while a server in
// another process streams it.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>

#include "backends/desktop/CurlHttp.hpp"

namespace {

constexpr size_t kAnswer = 50u * 1024 * 1024;

long peakKb() {
  rusage r{};
  getrusage(RUSAGE_SELF, &r);
  return r.ru_maxrss;
}

// A child process that answers every request with `bytes` bytes of body.
pid_t serve(size_t bytes, int* port) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  *port = ntohs(addr.sin_port);
  listen(fd, 4);
  pid_t pid = fork();
  if (pid != 0) {
    close(fd);
    return pid;
  }
  for (;;) {
    int client = accept(fd, nullptr, nullptr);
    char buf[4096];
    [[maybe_unused]] auto got = recv(client, buf, sizeof buf, 0);
    std::string head = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(bytes) + "\r\nConnection: close\r\n\r\n";
    send(client, head.data(), head.size(), MSG_NOSIGNAL);
    std::string piece(64 * 1024, 'x');
    for (size_t sent = 0; sent < bytes;) {
      ssize_t n = send(client, piece.data(), std::min(piece.size(), bytes - sent), MSG_NOSIGNAL);
      if (n <= 0) break;
      sent += static_cast<size_t>(n);
    }
    close(client);
  }
}

// Fetches one answer, pumping as the game loop does; returns the body size kept.
size_t fetch(desktop::CurlHttp& http, int port) {
  std::optional<platform::HttpResponse> answer;
  auto connection = http.get("http://127.0.0.1:" + std::to_string(port) + "/install/murko_install.php",
                             [&](const platform::HttpResponse& r) { answer = r; });
  while (!answer) {
    http.pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return answer->body.size();
}

}  // namespace

int main() {
  int smallPort = 0, bigPort = 0;
  pid_t small = serve(2, &smallPort);
  pid_t big = serve(kAnswer, &bigPort);
  desktop::CurlHttp http;
  fetch(http, smallPort);  // curl's own set-up is not the answer's cost
  long before = peakKb();
  auto t0 = std::chrono::steady_clock::now();
  size_t kept = fetch(http, bigPort);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  long after = peakKb();
  kill(small, SIGKILL);
  kill(big, SIGKILL);
  waitpid(small, nullptr, 0);
  waitpid(big, nullptr, 0);
  std::printf("answer of %zu bytes: kept %zu bytes of body, peak memory +%ld KiB (%ld -> %ld KiB), %.2f s\n", kAnswer,
              kept, after - before, before, after, seconds);
  return 0;
}
