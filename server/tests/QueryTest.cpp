/*
 * Checks how a raw query string is decoded and read back, and how text is percent-encoded. Tests
 * that read values first require a result from Query::parse, then pass the limits with each
 * whole() or text() call.
 */
#include "Query.hpp"

#include <gtest/gtest.h>

using murko_server::Query;

TEST(Query, DecodesValuesAndKeepsPlusAsItIs) {
  // The doubled and the trailing & leave empty pieces, which parse() tolerates.
  auto q = Query::parse("app_id=49&in_msg=%E6%97%A5%E6%9C%AC+1%20%26&&v_no=1.1.0&");
  ASSERT_TRUE(q);
  EXPECT_EQ(q->whole("app_id", 1, 100), 49);
  EXPECT_EQ(q->text("in_msg", 100, murko_server::messageChar), "日本+1 &");
  EXPECT_EQ(q->text("v_no", 16, murko_server::versionChar), "1.1.0");
  EXPECT_FALSE(q->has("xram"));
}

TEST(Query, RefusesWhatNoClientSends) {
  for (const char* raw : {
           "a=%", "a=%4", "a=%zz", "a=1&a=2",      // broken escapes, a key twice
           "a=%C3%28", "a=%ED%A0%80", "a=%C0%AF",  // not UTF-8: bad continuation, surrogate, overlong
           "a=%0A", "a=%00", "a=%7F", "=1",        // control characters, an empty key
       }) {
    EXPECT_FALSE(Query::parse(raw)) << raw;
  }
}

TEST(Query, WholeNumbersAreDigitsInRange) {
  // Parsing succeeds although most values are no valid numbers: whole() judges them at reading,
  // and f has twenty digits, more than 64 bits hold.
  auto q = Query::parse("a=7&b=-1&c=1e3&d=&e=0x10&f=99999999999999999999&g=007");
  ASSERT_TRUE(q);
  EXPECT_EQ(q->whole("a", 1, 9), 7);
  EXPECT_FALSE(q->whole("a", 8, 9));
  for (const char* key : {"b", "c", "d", "e", "f", "missing"}) EXPECT_FALSE(q->whole(key, 0, 1000000)) << key;
  EXPECT_EQ(q->whole("g", 0, 10), 7);
}

TEST(Query, TextsAreLimitedInCharactersNotBytes) {
  std::string jp;
  // Each あ takes three UTF-8 bytes, so 280 of them are 840 bytes yet still fit a limit of 280.
  for (int i = 0; i < 280; ++i) jp += "あ";
  auto q = Query::parse("ok=" + murko_server::percentEncode(jp) + "&long=" + murko_server::percentEncode(jp + "あ") +
                        "&quote=a%27b&empty=");
  ASSERT_TRUE(q);
  EXPECT_TRUE(q->text("ok", 280, murko_server::messageChar));
  EXPECT_FALSE(q->text("long", 280, murko_server::messageChar));
  EXPECT_FALSE(q->text("quote", 64, murko_server::idChar));
  EXPECT_FALSE(q->text("empty", 64, murko_server::messageChar));
}

TEST(Query, PercentEncodeKeepsOnlyUnreservedCharacters) {
  EXPECT_EQ(murko_server::percentEncode("Az09-._~"), "Az09-._~");
  EXPECT_EQ(murko_server::percentEncode("a b&c=d+e/f?#%"), "a%20b%26c%3Dd%2Be%2Ff%3F%23%25");
  // Every byte is escaped separately: three characters of three bytes give nine escapes.
  EXPECT_EQ(murko_server::percentEncode("日本！"), "%E6%97%A5%E6%9C%AC%EF%BC%81");
}
