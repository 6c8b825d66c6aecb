/*
 * Builds a page address from the domain and app number in the settings and has MyUtil open it. An
 * empty address is the builder's sign that there is no server, so it is never opened.
 */
#include "services/MakerServer.hpp"

#include "common/GameSettings.hpp"
#include "common/MyUtil.hpp"
#include "services/ShareLinks.hpp"

namespace murko {

void MakerServer::_review() {
  std::string url = ShareLinks::review(settings_.domain, settings_.appID);
  if (!url.empty()) myUtil_.webOpen(url);
}

void MakerServer::_tw(const std::string& in_msg) {
  std::string url = ShareLinks::twitter(settings_.domain, settings_.appID, tw_ins, in_msg);
  if (!url.empty()) myUtil_.webOpen(url);
}

void MakerServer::_line(const std::string& in_msg) {
  std::string url = ShareLinks::line(settings_.domain, settings_.appID, in_msg);
  if (!url.empty()) myUtil_.webOpen(url);
}

}  // namespace murko
