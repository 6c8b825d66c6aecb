/*
 * Checks the addresses built for the review, sharing and install pages: percent-encoding of
 * messages, joining server and path, and the empty result without a server.
 */
#include <gtest/gtest.h>

#include "services/ShareLinks.hpp"

using murko::ShareLinks;

TEST(ShareLinks, EncodesEveryByteButTheSafeCharacters) {
  EXPECT_EQ(ShareLinks::encode("aZ09@-_.*+/"), "aZ09@-_.*+/");
  EXPECT_EQ(ShareLinks::encode("a b&c=d?"), "a%20b%26c%3Dd%3F");
  std::string jp = ShareLinks::encode("全世界をゾンビで埋め尽くしました！");
  // Every non-ASCII byte has to be escaped; 体 is three UTF-8 bytes and so becomes three escapes.
  for (unsigned char c : jp) EXPECT_LT(c, 0x80) << jp;
  EXPECT_EQ(ShareLinks::encode("体"), "%E4%BD%93");
}

TEST(ShareLinks, BuildsThePagesOfTheMakersServer) {
  EXPECT_EQ(ShareLinks::review("http://s.test/", 49), "http://s.test/api_v1/review.php?app_id=49");
  EXPECT_EQ(
      ShareLinks::twitter("s.test", 49, 0, "東北エリアを開放しました！"),
      "http://s.test/api_v1/tw_ver3.php?app_id=49&tw_ins=0&in_msg=" + ShareLinks::encode("東北エリアを開放しました！"));
  EXPECT_EQ(ShareLinks::line("http://s.test:8080", 49, "a b"),
            "http://s.test:8080/api_v1/line.php?app_id=49&in_msg=a%20b");
  EXPECT_EQ(ShareLinks::install("http://s.test", "murko", 77, 2),
            "http://s.test/install/murko_install.php?ram=77&os=2");
}

TEST(ShareLinks, NoServerMeansNoAddress) {
  EXPECT_EQ(ShareLinks::review("", 49), "");
  EXPECT_EQ(ShareLinks::twitter("", 49, 1, "x"), "");
  EXPECT_EQ(ShareLinks::install("", "murko", 1, 1), "");
}
