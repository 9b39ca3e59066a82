#include "framework/foundation/Framework.h"
#include "framework/services/FScreenDeviceServer.h"

#include <gtest/gtest.h>

#include <vector>

// The test display is 1280 x 1024 x 24 (Xvfb); the numbers are checked against each other.
TEST(ScreenQueriesTest, DisplaySizeAndWorkArea) {
  int width = 0, height = 0;
  FScreenDeviceServer::getSize(width, height);
  EXPECT_GT(width, 0);
  EXPECT_GT(height, 0);

  int x = -1, y = -1, w = 0, h = 0, depth = 0;
  EXPECT_TRUE(Framework::getScreenInfos(x, y, w, h, depth, false, false));
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  EXPECT_EQ(w, width);
  EXPECT_EQ(h, height);
  EXPECT_GT(depth, 0);

  int cx = 0, cy = 0, cw = 0, ch = 0;
  FScreenDeviceServer::getClientSize(cx, cy, cw, ch);
  EXPECT_TRUE(Framework::getScreenInfos(x, y, w, h, depth, true, true));
  EXPECT_EQ(std::vector<int>({x, y, w, h}), std::vector<int>({cx, cy, cw, ch}));
  EXPECT_LE(cw, width);
  EXPECT_LE(ch, height);

  FScreenDeviceServer::hackGetTotalScreensSize(x, y, w, h);
  EXPECT_GE(w, width);
  EXPECT_GE(h, height);
}

TEST(ScreenQueriesTest, PerScreenQueriesLeaveTheirOutputs) {
  EXPECT_EQ(FScreenDeviceServer::getNumberOfScreens(), 0);
  EXPECT_TRUE(FScreenDeviceServer::isBuilt());
  int x = 7, y = 8, w = 9, h = 10;
  FScreenDeviceServer::getScreenSize(w, h, 0);
  FScreenDeviceServer::getScreenRect(x, y, w, h, 0);
  FScreenDeviceServer::getScreenClientRect(x, y, w, h, 1);
  EXPECT_EQ(std::vector<int>({x, y, w, h}), std::vector<int>({7, 8, 9, 10}));
}
