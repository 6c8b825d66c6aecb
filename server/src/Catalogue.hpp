#pragma once
#include <string>
#include <vector>

namespace murko_server {

// The maker's apps that the ads and the own-apps page recommend. Each has a
// store page on this server ("/store/app.php?id=N") and an icon picture.
struct App {
  int id;
  std::string name;  // as the store shows it
  // The texts mark their phrases with "|": a line breaks only between phrases
  // (the pages set Japanese with word-break: keep-all), never before a lone kana.
  std::string catchy;  // one line for banners
  std::string about;   // a few lines for the store page
  std::string icon;    // picture name under img/, without ".svg"
  std::string colour;  // the banner's accent
  int stars;           // 1 to 5, shown on the store page
};

const std::vector<App>& catalogue();
// A text with its phrase marks as break opportunities (zero-width spaces).
std::string phrased(const std::string& text);
const App* findApp(int id);
// The apps other than `selfId`, for recommending: the game never advertises itself.
std::vector<const App*> othersThan(int selfId);

}  // namespace murko_server
