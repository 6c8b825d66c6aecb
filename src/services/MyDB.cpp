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
    // Any answer counts; a request that got none is retried on a later start.
    if (r.status == 0) return;
    so.set(record::install.name, 1);
    so.flush();
  });
}

}  // namespace murko
