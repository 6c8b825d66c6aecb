#pragma once
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

// The real murko-server program on a free loopback port, with the store
// arguments given; stopped by SIGTERM at the end unless killed before.
class ServerInstance {
 public:
  explicit ServerInstance(const std::string& storeArguments) {
    std::vector<std::string> args{MURKO_SERVER_BINARY, "--listen", "127.0.0.1:0"};
    std::istringstream words(storeArguments);
    for (std::string w; words >> w;) args.push_back(w);
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(fds[1], 1);
      close(fds[0]);
      close(fds[1]);
      int null = ::open("/dev/null", O_WRONLY);
      dup2(null, 2);
      std::vector<char*> argv;
      for (auto& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
    close(fds[1]);
    // The first line tells the address.
    std::string line;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n') line += c;
    close(fds[0]);
    std::smatch m;
    if (std::regex_search(line, m, std::regex("http://127\\.0\\.0\\.1:(\\d+)"))) port_ = std::stoi(m[1]);
  }
  ~ServerInstance() { stop(); }
  ServerInstance(const ServerInstance&) = delete;
  ServerInstance& operator=(const ServerInstance&) = delete;

  // The exit code after SIGTERM; -1 when it did not exit by itself.
  int stop() { return end(SIGTERM); }
  void kill9() { end(SIGKILL); }
  int port() const { return port_; }
  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  int end(int signal) {
    if (pid_ <= 0) return exitCode_;
    ::kill(pid_, signal);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return exitCode_;
  }

  pid_t pid_ = -1;
  int port_ = -1;
  int exitCode_ = -1;
};

struct CommandRun {
  int code;
  std::string out;
};

// Runs a command through the shell; its standard output and exit code.
inline CommandRun runCommand(const std::string& command) {
  CommandRun r{-1, {}};
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return r;
  char buf[4096];
  std::size_t got;
  while ((got = fread(buf, 1, sizeof buf, pipe)) > 0) r.out.append(buf, got);
  int status = pclose(pipe);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}
