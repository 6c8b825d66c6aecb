/*
 * Plays a game on a record file whose numbers are replaced by infinities, NULL, huge values, text
 * or a blob, and checks that it still runs, shows no "nan" and saves finite numbers. For each
 * value the test writes the file with plain SQLite, lets a driver launch, play and exit, and then
 * reads the file again without the game's own code.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "Driver.hpp"
#include "TempDir.hpp"

namespace {

// Writes the record file as another tool (or a damaged disk) might have:
// `value` is an SQL literal.
void writeRecord(const std::string& dir, const std::string& value) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((dir + "/murko.sqlite").c_str(), &db), SQLITE_OK);
  // The value column has no declared type, so SQLite keeps each literal in its own storage class
  // instead of converting it. Three keys get the odd value, the other four ordinary numbers.
  std::string sql =
      "CREATE TABLE record (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
      "INSERT INTO record VALUES ('storyView', 1), ('pushFlg', 1), ('install', 1), ('Next_Area_Jpn', 3),"
      "('stock', " +
      value + "), ('play_jikan', " + value + "), ('Area_Norma1', " + value + ");";
  char* err = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
  sqlite3_free(err);
  sqlite3_close(db);
}

struct Stored {
  int type;
  double value;
};

// A missing row keeps the SQLITE_NULL set below and so fails the caller's type check.
Stored readBack(const std::string& dir, const std::string& key) {
  sqlite3* db = nullptr;
  sqlite3_open_v2((dir + "/murko.sqlite").c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* stmt = nullptr;
  Stored got{SQLITE_NULL, 0};
  sqlite3_prepare_v2(db, "SELECT value FROM record WHERE key = ?1", -1, &stmt, nullptr);
  sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
  // Braces evaluate from left to right, so the type is read before sqlite3_column_double() can
  // convert the value, after which the type would be undefined.
  if (sqlite3_step(stmt) == SQLITE_ROW) got = {sqlite3_column_type(stmt, 0), sqlite3_column_double(stmt, 0)};
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return got;
}

// Whatever a record holds, the game plays on it and saves numbers it can read.
TEST(OddRecordValues, AnAreaPlaysOnEveryKindOfStoredValueAndSavesFiniteNumbers) {
  // 9e999 overflows a double to infinity, 1.7e308 does so once doubled, and 9.3e18 lies just above
  // the largest 64-bit integer.
  const std::vector<const char*> values = {
      "9e999",  "-9e999",  "NULL", "1.7e308", "-1.7e308", "9.3e18", "9223372036854775807", "-9223372036854775808",
      "'many'", "x'00ff'", "0.5"};
  for (const char* value : values) {
    SCOPED_TRACE(value);
    TempDir dir;
    writeRecord(dir.path(), value);
    app::Options o;
    o.dataDir = dir.path();
    std::ostringstream out;
    int code;
    {
      // The driver lives in this inner block so that it is destroyed before the record is read
      // back.
      app::Driver driver(o, out);
      int line = 0;
      auto run = [&](const std::string& command) { return driver.run(command, ++line); };
      run("launch");
      run("frames 12");
      driver.game()->nav().toGame(1);
      // Up to 2000 frames of play, with taps moving down from y 300 to 680; the loop ends early if
      // a frames command fails.
      for (int i = 0; i < 20 && run("frames 100"); ++i) run("tap 320 " + std::to_string(300 + i * 20));
      run("expect-scene GameScene");
      auto* stockText = driver.clip("Stock_Box.stock_txt");
      ASSERT_TRUE(stockText);
      EXPECT_EQ(stockText->text().find("nan"), std::string::npos) << stockText->text();
      run("exit");
      code = driver.exitCode();
    }
    EXPECT_EQ(code, 0) << out.str();
    EXPECT_EQ(out.str().find("nan"), std::string::npos) << out.str();
    for (const char* key : {"stock", "play_jikan", "Area_Norma1"}) {
      Stored s = readBack(dir.path(), key);
      // SQLite stores a NaN as NULL, so this line catches a saved NaN and the next one an
      // infinity.
      EXPECT_TRUE(s.type == SQLITE_FLOAT || s.type == SQLITE_INTEGER) << key << " type " << s.type;
      EXPECT_TRUE(std::isfinite(s.value)) << key << " " << s.value;
    }
  }
}

}  // namespace
