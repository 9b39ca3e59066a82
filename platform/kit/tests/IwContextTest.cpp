/*
 * Pins the four default construction values of IwContext, the order in which its constructor takes
 * them, and the numbers behind the status codes, which IwEllipseTest compares as plain 1000.
 */
#include "platform/kit/IwContext.h"
#include "platform/kit/IwStatus.h"

#include <gtest/gtest.h>

TEST(IwContextTest, KeepsItsConstructionValues) {
  IwContext defaults;
  IwContext given(10, 20, 30, 40);
  const int expectedDefaults[] = {1000, 200, 200, 200};
  const int expectedGiven[] = {10, 20, 30, 40};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(defaults.getConstructionValue(i), expectedDefaults[i]) << i;
    EXPECT_EQ(given.getConstructionValue(i), expectedGiven[i]) << i;
  }
}

TEST(IwContextTest, StatusCodes) {
  EXPECT_EQ(IW_SUCCESS, 1000);
  EXPECT_EQ(IW_FAILURE, 1001);
}
