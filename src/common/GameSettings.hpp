#pragma once
#include <string>

namespace murko {

// The game's fixed configuration: where the maker's servers are and who the
// game is to them, and the stage's and the battle's sizes. The hosts come from
// the platform's settings at launch; everything else never changes.
struct GameSettings {
  std::string domain;  // the maker's app server, "" when none is set
  const int appID = 49;
  const std::string vNo = "1.1.0";
  const std::string appName = "murko";
  std::string push_domain;  // the maker's push server, "" when none is set
  const std::string push_app_id = "xq-murko";
  const std::string push_client_id = "1";
  const int MaxZombieShurui = 40;
  const int Lane = 4;
  const int LaneWidth = 9;
  const int stageWidth = 640;
  const int stageHeight = 960;
};

}  // namespace murko
