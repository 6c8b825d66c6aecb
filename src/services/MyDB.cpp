#include "services/MyDB.hpp"

#include "common/MyUtil.hpp"
#include "common/Progress.hpp"
#include "services/ShareLinks.hpp"

namespace murko {

platform::Connection MyDB::_install(platform::HttpClient& http, MyUtil& util, const std::string& domain,
                                    const std::string& appName, platform::KeyValueStore& so, int os) {
  std::string url = ShareLinks::install(domain, appName, util.xGetRandom(1, 99999), os);
  if (url.empty()) return {};
  return http.get(url, [&so](const platform::HttpResponse& r) {
    // An answer counts, but not the server's own failure (5xx, such as a
    // full disk or its database away): a report it did not store is sent
    // again on a later start, as one that got no answer at all.
    if (r.status == 0 || r.status >= 500) return;
    so.set(record::install.name, 1);
    so.flush();
  });
}

}  // namespace murko
