#pragma once
#include <string>

#include "platform/record/KeyValueStore.hpp"
#include "platform/Services.hpp"

namespace murko {

class MyUtil;

// The one-time install report to the maker's app server.
class MyDB {
 public:
  // Sends the report (os 1 on iOS, 2 elsewhere); on an answer, whatever it
  // says, the record's `install` becomes 1. A failure stores nothing, so the
  // next start of the title tries again. No server set: nothing is sent.
  // The returned handle keeps the request's handler; dropping it detaches it.
  [[nodiscard]] static platform::Connection _install(platform::HttpClient& http, MyUtil& util,
                                                     const std::string& domain, const std::string& appName,
                                                     platform::KeyValueStore& so, int os);
};

}  // namespace murko
