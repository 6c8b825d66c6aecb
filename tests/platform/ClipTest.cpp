/*
 * Builds a clip tree three levels deep and checks that a dotted path finds a grandchild or yields
 * null.
 */
#include <gtest/gtest.h>

#include "platform/Clip.hpp"

TEST(Clip, FindsChildrenByDottedPath) {
  platform::Clip root("root");
  auto& menu = root.add(std::make_unique<platform::Clip>("menu_box"));
  menu.add(std::make_unique<platform::Clip>("shop_btn"));
  EXPECT_EQ(root.find("menu_box.shop_btn")->name(), "shop_btn");
  EXPECT_EQ(root.find("menu_box.nothing"), nullptr);
}
