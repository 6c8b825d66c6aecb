#pragma once
// The real murko-server program run from tests, and a shell command runner.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

struct Ran {
  int code;
  std::string out;
};

// Runs a command through the shell; its standard output, and its exit code.
inline Ran run(const std::string& command) {
  Ran r{-1, {}};
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return r;
  char buf[4096];
  std::size_t got;
  while ((got = fread(buf, 1, sizeof buf, pipe)) > 0) r.out.append(buf, got);
  int status = pclose(pipe);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

inline std::string shellQuoted(const std::string& s) { return "'" + s + "'"; }

// The real murko-server program on a free loopback port, with the arguments
// given (its store: "--data DIR" or "--database ADDRESS", and any other);
// stopped by SIGTERM at the end unless killed before.
class ServerProcess {
 public:
  // Its log (stderr) goes to logFile, or nowhere.
  explicit ServerProcess(std::vector<std::string> arguments, const std::string& logFile = "/dev/null") {
    std::vector<std::string> args{MURKO_SERVER_BINARY, "--listen", "127.0.0.1:0"};
    args.insert(args.end(), arguments.begin(), arguments.end());
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(fds[1], 1);
      close(fds[0]);
      close(fds[1]);
      int log = ::open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      dup2(log, 2);
      std::vector<char*> argv;
      for (std::string& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(MURKO_SERVER_BINARY, argv.data());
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
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;
  ~ServerProcess() { stop(); }
  // The exit code after SIGTERM; -1 when it did not exit by itself.
  int stop() { return end(SIGTERM); }
  void kill9() { end(SIGKILL); }
  int port() const { return port_; }
  pid_t pid() const { return pid_; }
  // Whether it still runs (not ended by a signal or by itself).
  bool alive() {
    int status = 0;
    if (pid_ <= 0) return false;
    if (waitpid(pid_, &status, WNOHANG) != pid_) return true;
    exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    pid_ = -1;
    return false;
  }
  // Its peak resident memory in KiB, from /proc.
  long peakKiB() const {
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    std::string line;
    while (std::getline(status, line))
      if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return -1;
  }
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
