#pragma once
#include <string>
#include <vector>

namespace murko_server {

// The maker's apps that the ads and the own-apps page recommend. Each has a
// store page on this server ("/store/app.php?id=N") and an icon picture.
struct App {
  int id;
  std::string name;     // as the store shows it
  std::string catchy;   // one line for banners
  std::string about;    // a few lines for the store page
  std::string icon;     // picture name under img/, without ".svg"
  std::string colour;   // the banner's accent
  int stars;            // 1 to 5, shown on the store page
};

const std::vector<App>& catalogue();
const App* findApp(int id);
// The apps other than `selfId`, for recommending: the game never advertises itself.
std::vector<const App*> othersThan(int selfId);

}  // namespace murko_server
