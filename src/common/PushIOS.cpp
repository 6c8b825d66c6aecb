/*
 * Turns a push token from the device into two flags in the record and one request to the push
 * server. The constructor reads the environment out of the descriptor text and, when there is one,
 * listens for tokens; _regist then subscribes, and an arriving token runs onToken. That sets
 * pushYes straight away and pushComp only once the server has answered 200. With an empty apn_div,
 * neither the listening nor the subscribing happens.
 */
#include "common/PushIOS.hpp"

#include <cmath>

#include "common/Progress.hpp"
#include "services/ShareLinks.hpp"

namespace murko {

namespace {

void eraseFirst(std::string& text, const std::string& what) {
  auto at = text.find(what);
  if (at != std::string::npos) text.erase(at, what.size());
}

}  // namespace

// Whitespace goes first, so that tags indented or split over several lines still match the compact
// patterns below.
std::string PushIOS::environmentOf(std::string d) {
  std::string out;
  const std::string ideographicSpace = "\xE3\x80\x80";
  for (size_t i = 0; i < d.size();) {
    if (d.compare(i, ideographicSpace.size(), ideographicSpace) == 0) {
      i += ideographicSpace.size();
      continue;
    }
    char c = d[i++];
    if (c != '\n' && c != '\r' && c != '\t' && c != ' ') out += c;
  }
  // A commented-out entitlement does not count.
  eraseFirst(out, "<!--<string>development</string>-->");
  eraseFirst(out, "<!--<string>production</string>-->");
  // Production wins when the descriptor names both.
  if (out.find("<string>production</string>") != std::string::npos) return "production";
  if (out.find("<string>development</string>") != std::string::npos) return "development";
  return {};
}

PushIOS::PushIOS(std::string appId, std::string clientId, std::string pushDomain, platform::KeyValueStore& so,
                 platform::Notifications& notifications, platform::HttpClient& http, const platform::Clock& clock,
                 const std::string& descriptor)
    : app_id(std::move(appId)),
      client_id(std::move(clientId)),
      domain(std::move(pushDomain)),
      apn_div(environmentOf(descriptor)),
      so_(so),
      notifications_(notifications),
      http_(http),
      clock_(clock) {
  if (apn_div.empty()) return;  // no environment: no registration at all
  handles_.push_back(notifications_.onToken.connect([this](const std::string& token) { onToken(token); }));
  // Incoming notifications and status reports are not acted on.
  handles_.push_back(notifications_.onError.connect([](const std::string&) {}));
}

void PushIOS::_regist() {
  if (apn_div.empty()) return;
  double now = std::floor(clock_.wallMs() / 1000);
  // After a subscription at second 1000, a call at 1059 returns here and one at 1060 goes through.
  if (now - regDate < 60) return;
  regDate = now;
  if (!notifications_.supportedStyles().empty()) notifications_.subscribe(notifications_.supportedStyles());
}

std::string PushIOS::registrationUrl(const std::string& token) const {
  std::string b = ShareLinks::base(domain);
  if (b.empty()) return b;
  return b + "/APN/regist.php?registration_id=" + ShareLinks::encode(token) + "&app_id=" + ShareLinks::encode(app_id) +
         "&client_id=" + ShareLinks::encode(client_id) + "&apn_div=" + apn_div;
}

void PushIOS::onToken(const std::string& token) {
  // Flushed before the address is built, so pushYes is kept even when no server is set and no
  // request goes out.
  so_.set(record::pushYes.name, 1);
  so_.flush();
  std::string url = registrationUrl(token);
  if (url.empty()) return;
  request_ = http_.get(url, [this](const platform::HttpResponse& r) {
    // Any other status leaves pushComp as it was; nothing is retried here.
    if (r.status != 200) return;
    so_.set(record::pushComp.name, 1);
    so_.flush();
  });
}

}  // namespace murko
