#pragma once
#include <string>
#include <vector>

#include "platform/record/KeyValueStore.hpp"
#include "platform/Services.hpp"

namespace murko {

// Registers the device for remote notifications once and reports its token to
// the maker's push server. The token is never logged.
class PushIOS {
 public:
  PushIOS(std::string app_id, std::string client_id, std::string domain, platform::KeyValueStore& so,
          platform::Notifications& notifications, platform::HttpClient& http, const platform::Clock& clock,
          const std::string& descriptor);
  PushIOS(const PushIOS&) = delete;
  PushIOS& operator=(const PushIOS&) = delete;

  void _regist();

  // The environment named by the descriptor, "" when it names none.
  static std::string environmentOf(std::string descriptor);
  // The push server's registration address for a token ("" with no server set).
  std::string registrationUrl(const std::string& token) const;

  std::string app_id;
  std::string client_id;
  std::string domain;
  std::string apn_div;
  double regDate = 0;

 private:
  void onToken(const std::string& token);

  platform::KeyValueStore& so_;
  platform::Notifications& notifications_;
  platform::HttpClient& http_;
  const platform::Clock& clock_;
  std::vector<platform::Connection> handles_;
  platform::Connection request_;
};

}  // namespace murko
