#include "PgStore.hpp"

#include <libpq-fe.h>
#include <poll.h>

#include <chrono>
#include <stdexcept>

#include "StoreMigrations.hpp"

namespace murko_server {
namespace {

// The same tables and meaning as the embedded store's, in PostgreSQL's words.
const Migration kMigrations[] = {
    {1,
     "CREATE TABLE installs ("
     "  id BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY,"
     "  ram BIGINT NOT NULL,"
     "  os INTEGER NOT NULL,"
     "  received_at BIGINT NOT NULL);"
     "CREATE TABLE registrations ("
     "  registration_id TEXT PRIMARY KEY,"
     "  app_id TEXT NOT NULL,"
     "  client_id TEXT NOT NULL,"
     "  apn_div TEXT NOT NULL,"
     "  first_at BIGINT NOT NULL,"
     "  updated_at BIGINT NOT NULL);"},
};

// Every server of one database takes this lock around its schema steps.
constexpr const char* kMigrationLock = "7165516395634835201";

struct Statement {
  const char* name;
  const char* sql;
};
const Statement kStatements[] = {
    {"install", "INSERT INTO installs (ram, os, received_at) VALUES ($1, $2, $3)"},
    // One statement, so two servers storing the same id at once leave one row.
    {"regist",
     "INSERT INTO registrations (registration_id, app_id, client_id, apn_div, first_at, updated_at)"
     " VALUES ($1, $2, $3, $4, $5, $5)"
     " ON CONFLICT (registration_id) DO UPDATE SET"
     " app_id = excluded.app_id, client_id = excluded.client_id, apn_div = excluded.apn_div,"
     " updated_at = excluded.updated_at"},
    {"installs", "SELECT COUNT(*) FROM installs"},
    {"registrations", "SELECT COUNT(*) FROM registrations"},
    {"ping", "SELECT 1"},
};

// A request waits this long for a free connection before it is refused, and
// this long for the database's answer to a statement (a commit takes
// milliseconds).
constexpr auto kPoolWait = std::chrono::seconds(5);
constexpr auto kStatementWait = std::chrono::seconds(5);

std::string lastError(PGconn* conn) {
  std::string why = conn ? PQerrorMessage(conn) : "out of memory";
  while (!why.empty() && (why.back() == '\n' || why.back() == ' ')) why.pop_back();
  if (auto nl = why.find('\n'); nl != std::string::npos) why = why.substr(0, nl);
  return why.empty() ? "unknown error" : why;
}

// Whether an idle connection of the pool is still worth using. The server
// says nothing on an idle connection except when it is closing it (a restart,
// an administrator's kill), so anything waiting to be read drops it; that
// catches a restarted database before a report is sent into a dead socket.
bool stillOpen(PGconn* conn) {
  if (PQstatus(conn) != CONNECTION_OK || PQtransactionStatus(conn) != PQTRANS_IDLE) return false;
  pollfd p{PQsocket(conn), POLLIN, 0};
  return poll(&p, 1, 0) == 0;
}

// Runs a plain command during set-up; throws its reason.
void command(PGconn* conn, const std::string& sql, const std::string& what) {
  PGresult* r = PQexec(conn, sql.c_str());
  ExecStatusType status = PQresultStatus(r);
  std::string why = PQresultErrorMessage(r);
  PQclear(r);
  if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return;
  while (!why.empty() && why.back() == '\n') why.pop_back();
  throw std::runtime_error(what + ": " + (why.empty() ? lastError(conn) : why));
}

std::string value(PGconn* conn, const std::string& sql, const std::string& what) {
  PGresult* r = PQexec(conn, sql.c_str());
  std::string out;
  bool ok = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == 1;
  if (ok) out = PQgetvalue(r, 0, 0);
  std::string why = PQresultErrorMessage(r);
  PQclear(r);
  if (!ok) {
    while (!why.empty() && why.back() == '\n') why.pop_back();
    throw std::runtime_error(what + ": " + (why.empty() ? lastError(conn) : why));
  }
  return out;
}

}  // namespace

std::string redactedAddress(const std::string& address) {
  std::string out = address;
  std::size_t scheme = out.find("://");
  if (scheme != std::string::npos) {
    std::size_t from = scheme + 3;
    std::size_t end = out.find_first_of("/?", from);
    if (end == std::string::npos) end = out.size();
    std::size_t at = out.rfind('@', end - 1);
    if (at != std::string::npos && at >= from) {
      std::size_t colon = out.find(':', from);
      if (colon != std::string::npos && colon < at) out.replace(colon + 1, at - colon - 1, "***");
    }
  }
  // password=… among the address's parameters.
  for (std::size_t at = out.find("password="); at != std::string::npos; at = out.find("password=", at + 1)) {
    if (at > 0 && out[at - 1] != '?' && out[at - 1] != '&') continue;
    std::size_t from = at + 9, end = out.find('&', from);
    out.replace(from, (end == std::string::npos ? out.size() : end) - from, "***");
  }
  return out;
}

int PgStore::schemaVersion() { return kMigrations[std::size(kMigrations) - 1].version; }

PgStore::PgStore(const std::string& address, int poolSize, bool createIfMissing)
    : address_(address), size_(poolSize > 0 ? poolSize : kDefaultPoolSize) {
  std::string why;
  PGconn* conn = connect(&why);
  if (!conn) throw std::runtime_error("cannot connect to " + redactedAddress(address) + ": " + why);
  try {
    if (createIfMissing) {
      migrate(conn);
    } else if (value(conn,
                     "SELECT to_regclass('schema_migrations') IS NOT NULL AND to_regclass('installs') IS NOT NULL",
                     "cannot read " + redactedAddress(address)) != "t") {
      throw std::runtime_error("no murko-server tables in " + redactedAddress(address));
    }
    for (const Statement& s : kStatements) {
      PGresult* r = PQprepare(conn, s.name, s.sql, 0, nullptr);
      bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
      PQclear(r);
      if (!ok) throw std::runtime_error("cannot use " + redactedAddress(address) + ": " + lastError(conn));
    }
  } catch (...) {
    PQfinish(conn);
    throw;
  }
  idle_.push_back(conn);
}

PgStore::~PgStore() {
  for (PGconn* conn : idle_) PQfinish(conn);
}

void PgStore::migrate(PGconn* conn) {
  std::string where = redactedAddress(address_);
  // Session locks end with the connection, so a server that dies halfway
  // leaves the lock to the next one.
  command(conn, std::string("SELECT pg_advisory_lock(") + kMigrationLock + ")", "cannot lock " + where);
  try {
    command(conn,
            "CREATE TABLE IF NOT EXISTS schema_migrations ("
            "  version INTEGER PRIMARY KEY,"
            "  applied_at BIGINT NOT NULL)",
            "cannot set up " + where);
    int at = std::stoi(value(conn, "SELECT COALESCE(MAX(version), 0) FROM schema_migrations", "cannot read " + where));
    for (const Migration& m : kMigrations) {
      if (m.version <= at) continue;
      std::string step = "cannot set up " + where + " (step " + std::to_string(m.version) + ")";
      command(conn, "BEGIN", step);
      try {
        command(conn, m.sql, step);
        command(conn,
                "INSERT INTO schema_migrations (version, applied_at) VALUES (" + std::to_string(m.version) + ", " +
                    std::to_string(nowSeconds()) + ")",
                step);
        command(conn, "COMMIT", step);
      } catch (...) {
        PGresult* r = PQexec(conn, "ROLLBACK");
        PQclear(r);
        throw;
      }
    }
  } catch (...) {
    PGresult* r = PQexec(conn, (std::string("SELECT pg_advisory_unlock(") + kMigrationLock + ")").c_str());
    PQclear(r);
    throw;
  }
  command(conn, std::string("SELECT pg_advisory_unlock(") + kMigrationLock + ")", "cannot unlock " + where);
}

PGconn* PgStore::connect(std::string* why) {
  // The address comes last so that what it says wins over these defaults.
  const char* keys[] = {"connect_timeout", "application_name", "dbname", nullptr};
  const char* values[] = {"3", "murko-server", address_.c_str(), nullptr};
  PGconn* conn = PQconnectdbParams(keys, values, 1);
  if (PQstatus(conn) != CONNECTION_OK) {
    if (why) *why = lastError(conn);
    PQfinish(conn);
    return nullptr;
  }
  // Notices ("already exists, skipping") are no news to the server's log.
  PQsetNoticeProcessor(
      conn, [](void*, const char*) {}, nullptr);
  return conn;
}

PGconn* PgStore::acquire(std::string* why) {
  PGconn* conn = nullptr;
  {
    std::unique_lock<std::mutex> lock(mutex_);
    if (!freed_.wait_for(lock, kPoolWait, [this] { return inUse_ < size_; })) {
      *why = "no free database connection within 5 s";
      return nullptr;
    }
    ++inUse_;
    while (!idle_.empty() && !conn) {
      conn = idle_.back();
      idle_.pop_back();
      if (!stillOpen(conn)) {
        PQfinish(conn);
        conn = nullptr;
      }
    }
  }
  if (conn) return conn;
  conn = connect(why);
  bool prepared = conn != nullptr;
  for (const Statement& s : kStatements) {
    if (!prepared) break;
    PGresult* r = PQprepare(conn, s.name, s.sql, 0, nullptr);
    prepared = PQresultStatus(r) == PGRES_COMMAND_OK;
    if (!prepared) *why = lastError(conn);
    PQclear(r);
  }
  if (!prepared) {
    PQfinish(conn);
    release(nullptr);
    return nullptr;
  }
  return conn;
}

void PgStore::release(PGconn* conn) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    --inUse_;
    if (conn) idle_.push_back(conn);
  }
  freed_.notify_one();
}

bool PgStore::exec(PGconn*& conn, const char* name, int n, const char* const* values, std::string* firstValue,
                   std::string* why) {
  // Sent, then waited for with a deadline: a database that stopped answering
  // (a hung machine, a cut network) must not hold the request, and with it
  // one of the server's workers, for good.
  auto broken = [&conn, why] {
    if (why->empty()) *why = lastError(conn);
    PQfinish(conn);
    conn = nullptr;
    return false;
  };
  if (!PQsendQueryPrepared(conn, name, n, values, nullptr, nullptr, 0)) return broken();
  auto deadline = std::chrono::steady_clock::now() + kStatementWait;
  while (PQisBusy(conn)) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd p{PQsocket(conn), POLLIN, 0};
    // Whether or not it was stored is unknown; the connection goes with it.
    if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) == 0) {
      *why = "no answer from the database within 5 s";
      return broken();
    }
    if (!PQconsumeInput(conn)) return broken();
  }
  bool ok = false, first = true;
  while (PGresult* r = PQgetResult(conn)) {
    ExecStatusType status = PQresultStatus(r);
    if (first) {
      ok = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
      if (!ok) *why = PQresultErrorMessage(r);
      if (ok && firstValue) {
        if (PQntuples(r) == 1) *firstValue = PQgetvalue(r, 0, 0);
        else ok = false;
      }
      first = false;
    }
    PQclear(r);
  }
  if (PQstatus(conn) != CONNECTION_OK || PQtransactionStatus(conn) != PQTRANS_IDLE) broken();
  // One line for the log: the message without its DETAIL and HINT lines.
  if (auto nl = why->find('\n'); nl != std::string::npos) why->erase(nl);
  return ok;
}

bool PgStore::addInstall(std::int64_t ram, int os) {
  std::string why;
  PGconn* conn = acquire(&why);
  if (!conn) {
    reportError(why);
    return false;
  }
  std::string texts[] = {std::to_string(ram), std::to_string(os), std::to_string(nowSeconds())};
  const char* values[] = {texts[0].c_str(), texts[1].c_str(), texts[2].c_str()};
  // Never sent twice: a connection that broke under the statement leaves
  // unknown whether it was stored, and a second row would count one install
  // twice. The game reports again on a later launch.
  bool ok = exec(conn, "install", 3, values, nullptr, &why);
  release(conn);
  if (!ok) reportError(why);
  return ok;
}

bool PgStore::putRegistration(const std::string& registrationId, const std::string& appId, const std::string& clientId,
                              const std::string& apnDiv) {
  std::string now = std::to_string(nowSeconds());
  const char* values[] = {registrationId.c_str(), appId.c_str(), clientId.c_str(), apnDiv.c_str(), now.c_str()};
  // Storing a registration twice is the same as once, so a connection that
  // broke under it (not one that timed out) gets one more try on a new one.
  std::string why;
  for (int attempt = 0; attempt < 2; ++attempt) {
    why.clear();
    PGconn* conn = acquire(&why);
    if (!conn) break;
    bool ok = exec(conn, "regist", 5, values, nullptr, &why);
    bool broke = conn == nullptr;
    release(conn);
    if (ok) return true;
    if (!broke || why.find("within 5 s") != std::string::npos) break;
  }
  reportError(why);
  return false;
}

std::int64_t PgStore::count(const char* statement) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    std::string why;
    PGconn* conn = acquire(&why);
    if (!conn) return -1;
    std::string text;
    bool ok = exec(conn, statement, 0, nullptr, &text, &why);
    bool broke = conn == nullptr && why.find("within 5 s") == std::string::npos;
    release(conn);
    if (ok) {
      try {
        return std::stoll(text);
      } catch (const std::exception&) { return -1; }
    }
    if (!broke) return -1;
  }
  return -1;
}

std::int64_t PgStore::installs() { return count("installs"); }
std::int64_t PgStore::registrations() { return count("registrations"); }
bool PgStore::healthy() { return count("ping") == 1; }

PgStore::PoolUse PgStore::poolUse() {
  std::lock_guard<std::mutex> lock(mutex_);
  return {inUse_, size_};
}

}  // namespace murko_server
