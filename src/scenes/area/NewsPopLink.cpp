/*
 * Builds no viewer: each call returns null, whatever the arguments.
 */
#include "scenes/area/NewsPopLink.hpp"

namespace murko {

std::unique_ptr<NewsPopLink> makeNewsPop(GameScene& host, int callScene, int callObjNo) {
  (void)host;
  (void)callScene;
  (void)callObjNo;
  return nullptr;
}

}  // namespace murko
