#pragma once
#include <string>

namespace murko {

class MyUtil;
struct GameSettings;

// The maker's pages a button opens outside the game: the review page and the
// Twitter and LINE shares. Without a server set nothing is opened.
class MakerServer {
 public:
  MakerServer(const GameSettings& settings, MyUtil& myUtil) : settings_(settings), myUtil_(myUtil) {}

  // 1 when the Twitter app can take the share itself; learnt once at launch.
  int tw_ins = 0;

  void _review();
  void _tw(const std::string& in_msg);
  void _line(const std::string& in_msg);

 private:
  const GameSettings& settings_;
  MyUtil& myUtil_;
};

}  // namespace murko
