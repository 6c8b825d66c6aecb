#pragma once
#include <libpq-fe.h>
#include <pwd.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "TempDir.hpp"

// A throwaway PostgreSQL of its own: initdb into a fresh folder, the server
// listening only on a Unix socket in that folder, stopped and removed at the
// end. PostgreSQL refuses to run as root, so under root (as CI runs) its
// programs run as the postgres user the Debian package makes, which then owns
// the folder.
class PgCluster {
 public:
  // settings: more "-c name=value" for the server, as a benchmark tunes it.
  explicit PgCluster(std::string settings = {}) : settings_(std::move(settings)) {
    if (dir_.path().empty()) throw std::runtime_error("no temporary folder for PostgreSQL");
    const char* bin = std::getenv("MURKO_PG_BIN");
    bin_ = bin && *bin ? bin : "/usr/lib/postgresql/15/bin";
    if (::geteuid() == 0) {
      passwd* pg = ::getpwnam("postgres");
      if (!pg) throw std::runtime_error("running as root and there is no postgres user to run PostgreSQL as");
      if (::chown(dir_.path().c_str(), pg->pw_uid, pg->pw_gid) != 0)
        throw std::runtime_error("cannot hand " + dir_.path() + " to the postgres user");
      as_ = "runuser -u postgres -- ";
    }
    // No sync while the cluster is made: its files are thrown away anyway.
    // The running server keeps fsync and synchronous_commit on.
    if (!shell(bin_ + "/initdb -D " + data() + " -U murko -A trust -E UTF8 --locale=C --no-sync"))
      throw std::runtime_error("initdb failed: " + logText());
    if (!start()) throw std::runtime_error("PostgreSQL did not start: " + logText());
    std::string why;
    if (!exec("postgres", "CREATE DATABASE murko", &why)) throw std::runtime_error("cannot make a database: " + why);
  }
  ~PgCluster() { shell(bin_ + "/pg_ctl -D " + data() + " -m immediate -w stop"); }
  PgCluster(const PgCluster&) = delete;
  PgCluster& operator=(const PgCluster&) = delete;

  // Both wait until the server is up or down.
  bool start() {
    return shell(bin_ + "/pg_ctl -D " + data() + " -l " + dir_.path() +
                 "/log -w -t 60 -o \"-c listen_addresses='' -k " + dir_.path() + " -p 5432 " + settings_ + "\" start");
  }
  bool stop() { return shell(bin_ + "/pg_ctl -D " + data() + " -m fast -w stop"); }

  // Stops every process of the server where it is (SIGSTOP), as a machine
  // that hangs or a network that drops everything looks to a client: nothing
  // is refused, nothing is answered. resume() lets them go on.
  bool pause() { return signalAll(SIGSTOP); }
  bool resume() { return signalAll(SIGCONT); }

  // The address the server and the tests use, on the socket in the folder.
  std::string address(const std::string& database = "murko") const {
    return "postgresql:///" + database + "?host=" + dir_.path() + "&port=5432&user=murko";
  }

  // Runs SQL on the database; each row as its columns joined by spaces,
  // one line a row. Fails the caller's expectations by returning "ERROR: …".
  std::string query(const std::string& sql, const std::string& database = "murko") const {
    PGconn* conn = PQconnectdb(address(database).c_str());
    std::string out;
    if (PQstatus(conn) != CONNECTION_OK) {
      out = std::string("ERROR: ") + PQerrorMessage(conn);
    } else {
      PGresult* r = PQexec(conn, sql.c_str());
      if (PQresultStatus(r) == PGRES_TUPLES_OK || PQresultStatus(r) == PGRES_COMMAND_OK) {
        for (int row = 0; row < PQntuples(r); ++row) {
          for (int col = 0; col < PQnfields(r); ++col) {
            if (col) out += ' ';
            out += PQgetisnull(r, row, col) ? "NULL" : PQgetvalue(r, row, col);
          }
          out += "\n";
        }
      } else {
        out = std::string("ERROR: ") + PQresultErrorMessage(r);
      }
      PQclear(r);
    }
    PQfinish(conn);
    return out;
  }
  bool exec(const std::string& database, const std::string& sql, std::string* why = nullptr) const {
    std::string out = query(sql, database);
    if (why) *why = out;
    return out.rfind("ERROR: ", 0) != 0;
  }

  const std::string& folder() const { return dir_.path(); }

 private:
  std::string data() const { return dir_.path() + "/data"; }
  // The postmaster (the first line of its pid file) and its children.
  bool signalAll(int signal) const {
    pid_t postmaster = 0;
    std::ifstream(data() + "/postmaster.pid") >> postmaster;
    if (postmaster <= 0) return false;
    std::vector<pid_t> pids{postmaster};
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
      std::string name = entry.path().filename();
      if (name.find_first_not_of("0123456789") != std::string::npos) continue;
      std::ifstream stat(entry.path() / "stat");
      std::string line;
      std::getline(stat, line);
      // pid (comm) state ppid …; comm may hold spaces, so read after the last ')'.
      auto close = line.rfind(')');
      if (close == std::string::npos) continue;
      std::istringstream rest(line.substr(close + 1));
      std::string state;
      pid_t parent = 0;
      rest >> state >> parent;
      if (parent == postmaster) pids.push_back(static_cast<pid_t>(std::stoi(name)));
    }
    bool ok = true;
    for (pid_t pid : pids) ok = ::kill(pid, signal) == 0 && ok;
    return ok;
  }
  bool shell(const std::string& command) const {
    return std::system((as_ + command + " >>" + dir_.path() + "/setup.log 2>&1").c_str()) == 0;
  }
  std::string logText() const {
    std::stringstream text;
    text << std::ifstream(dir_.path() + "/setup.log").rdbuf() << std::ifstream(dir_.path() + "/log").rdbuf();
    return text.str();
  }

  std::string settings_;
  TempDir dir_;
  std::string bin_;
  std::string as_;
};
