/*
 * Checks how PushIOS reads the push environment from a descriptor text and how it registers the
 * device. The tests drive a registration step by step: _regist() subscribes, pumping the
 * notifications delivers the token, stores pushYes and sends the HTTP request, and pumping the
 * HTTP backend delivers the answer, which stores pushComp on success. The order of these calls
 * therefore decides which state a test sees.
 */
#include <gtest/gtest.h>

#include "backends/headless/ManualClock.hpp"
#include "backends/headless/RecordingHttp.hpp"
#include "backends/headless/RecordingServices.hpp"
#include "common/PushIOS.hpp"

using murko::PushIOS;

TEST(PushIOS, ReadsTheEnvironmentFromTheDescriptor) {
  struct Case {
    std::string descriptor, expected;
  };
  // Commented-out text is dropped before the value is looked for: in the fourth case production
  // sits in a comment, so development wins. The key is not needed, as the second case shows.
  for (const Case& c : std::vector<Case>{
           {"<key>aps-environment</key>\n  <string>development</string>", "development"},
           {"<string>production</string>", "production"},
           {"<!-- <string>production</string> -->", ""},  // commented out, spaces and all
           {"<!--<string>production</string>--><string>development</string>", "development"},
           {"<string>prod\xE3\x80\x80uction</string>", "production"},  // ideographic space removed
           {"nothing here", ""},
       })
    EXPECT_EQ(PushIOS::environmentOf(c.descriptor), c.expected) << c.descriptor;
}

struct PushFixture : ::testing::Test {
  platform::MemoryStore so;
  headless::HeadlessNotifications notifications{"tok-123"};
  headless::RecordingHttp http;
  headless::ManualClock clock{1893456000000.0};
};

TEST_F(PushFixture, SubscribesOnceWithinSixtySeconds) {
  PushIOS push("xq-murko", "1", "http://push.test", so, notifications, http, clock, "<string>development</string>");
  int subscriptions = 0;
  // Clearing the list after a look keeps an earlier subscription from being counted twice.
  auto count = [&] {
    subscriptions += notifications.subscribed.empty() ? 0 : 1;
    notifications.subscribed.clear();
  };
  push._regist();
  count();
  clock.advance(59000);
  push._regist();
  count();
  EXPECT_EQ(subscriptions, 1);
  // 59000 + 1000 makes exactly 60000 ms since the first call, so the limit itself lets a new
  // subscription through. The refused call at 59 s must not restart the wait.
  clock.advance(1000);
  push._regist();
  count();
  EXPECT_EQ(subscriptions, 2);
}

TEST_F(PushFixture, ReportsTheTokenAndMarksAcceptance) {
  PushIOS push("xq-murko", "1", "http://push.test", so, notifications, http, clock, "<string>development</string>");
  push._regist();
  http.answer("http://push.test/APN/regist.php", 200, "");
  notifications.pump();
  EXPECT_EQ(so.whole("pushYes"), 1);
  auto requests = http.takeRequests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_NE(requests[0].find("registration_id=tok-123"), std::string::npos);
  EXPECT_NE(requests[0].find("apn_div=development"), std::string::npos);
  // The request is out but its answer has not been delivered, so acceptance is not recorded yet.
  EXPECT_FALSE(so.has("pushComp"));
  http.pump();
  EXPECT_EQ(so.whole("pushComp"), 1);
}

TEST_F(PushFixture, NoEnvironmentMeansNoRegistration) {
  PushIOS push("xq-murko", "1", "http://push.test", so, notifications, http, clock,
               "<!--<string>production</string>-->");
  push._regist();
  notifications.pump();
  EXPECT_TRUE(notifications.subscribed.empty());
  EXPECT_FALSE(so.has("pushYes"));
}

TEST_F(PushFixture, AStatusOtherThan200LeavesPushCompUnset) {
  PushIOS push("xq-murko", "1", "http://push.test", so, notifications, http, clock, "<string>production</string>");
  push._regist();
  http.answer("http://push.test/", 500, "");
  notifications.pump();
  http.pump();
  // pushYes records that the token arrived, whatever the server says later.
  EXPECT_EQ(so.whole("pushYes"), 1);
  EXPECT_FALSE(so.has("pushComp"));
}
