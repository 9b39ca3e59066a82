#include "framework/services/FTabletServer.h"
#include "platform/wintab/Wintab.h"

#include <gtest/gtest.h>

// The X server of the tests (Xvfb) has the input extension but only its core and test
// pointers, none named like a tablet: the look-up reads every device and finds no tablet.
TEST(TabletLookupTest, NoTabletOnTheTestDisplay) {
  EXPECT_EQ(wintab::openXInputTablet(false), nullptr);
  EXPECT_FALSE(FTabletServer::build(static_cast<void*>(nullptr)));
  EXPECT_EQ(FTabletServer::getTabletDriver(), nullptr);
  EXPECT_EQ(FTabletServer::getDescriptor(), -1);
}
