/*
 * Checks what the screen queries answer on a virtual display of known size. The first test expects
 * the display size, the work area and the total over all screens to agree, since nothing reserves
 * space there. The second pins down that the per-screen queries leave the caller's variables alone
 * while no screens are counted.
 */
#include "framework/foundation/Framework.h"
#include "framework/services/FScreenDeviceServer.h"

#include <gtest/gtest.h>

#include <vector>

// The gui tests run on Xvfb's "-screen 0 1280x1024x24" (tools/test.sh, tools/own-display.sh),
// with no window manager: no panel takes a part of the screen from the work area.
constexpr int kScreenWidth = 1280, kScreenHeight = 1024, kScreenDepth = 24;

TEST(ScreenQueriesTest, DisplaySizeAndWorkArea) {
  int width = 0, height = 0;
  FScreenDeviceServer::getSize(width, height);
  EXPECT_EQ(width, kScreenWidth);
  EXPECT_EQ(height, kScreenHeight);

  // The position starts at -1 so that an output left unwritten cannot pass for the expected 0.
  int x = -1, y = -1, w = 0, h = 0, depth = 0;
  EXPECT_TRUE(Framework::getScreenInfos(x, y, w, h, depth, false, false));
  EXPECT_EQ(std::vector<int>({x, y, w, h, depth}),
            std::vector<int>({0, 0, kScreenWidth, kScreenHeight, kScreenDepth}));

  int cx = 0, cy = 0, cw = 0, ch = 0;
  FScreenDeviceServer::getClientSize(cx, cy, cw, ch);
  EXPECT_EQ(std::vector<int>({cx, cy, cw, ch}), std::vector<int>({0, 0, kScreenWidth, kScreenHeight}));
  EXPECT_TRUE(Framework::getScreenInfos(x, y, w, h, depth, true, true));
  EXPECT_EQ(std::vector<int>({x, y, w, h}), std::vector<int>({cx, cy, cw, ch}));

  FScreenDeviceServer::hackGetTotalScreensSize(x, y, w, h);
  EXPECT_EQ(std::vector<int>({x, y, w, h}), std::vector<int>({0, 0, kScreenWidth, kScreenHeight}));
}

TEST(ScreenQueriesTest, PerScreenQueriesLeaveTheirOutputs) {
  EXPECT_EQ(FScreenDeviceServer::getNumberOfScreens(), 0);
  EXPECT_TRUE(FScreenDeviceServer::isBuilt());
  // Four different values, none a likely answer, show any output that gets written or swapped.
  int x = 7, y = 8, w = 9, h = 10;
  FScreenDeviceServer::getScreenSize(w, h, 0);
  FScreenDeviceServer::getScreenRect(x, y, w, h, 0);
  FScreenDeviceServer::getScreenClientRect(x, y, w, h, 1);
  EXPECT_EQ(std::vector<int>({x, y, w, h}), std::vector<int>({7, 8, 9, 10}));
}
