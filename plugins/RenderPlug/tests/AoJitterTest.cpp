// The random light directions of the occlusion pass.

#include "plugins/RenderPlug/VxRenderOGL15.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

TEST(AoJitterTest, TheGeneratorRepeatsForASeedAndStaysWithin15Bits) {
  VxRenderOGL15::AoRandom a, b;
  a.seed(1973);
  b.seed(1973);
  // The extremes start at the opposite ends of the range, so the first value replaces both and a
  // generator stuck in a narrow band fails the checks after the loop.
  int highest = 0, lowest = VxRenderOGL15::AoRandom::kMax;
  for (int i = 0; i < 100000; ++i) {
    const int v = a.next();
    ASSERT_EQ(v, b.next());
    ASSERT_GE(v, 0);
    ASSERT_LE(v, VxRenderOGL15::AoRandom::kMax);
    highest = std::max(highest, v);
    lowest = std::min(lowest, v);
  }
  // The whole range is used.
  EXPECT_GT(highest, 32700);
  EXPECT_LT(lowest, 70);
  // The first value of the C standard's portable generator from seed 1.
  VxRenderOGL15::AoRandom c;
  c.seed(1);
  // From seed 1 the state becomes 1 * 1103515245 + 12345 = 1103527590, and dividing by 65536
  // leaves 16838, which is below 32768.
  EXPECT_EQ(c.next(), 16838);
}

TEST(AoJitterTest, DirectionsStayWithinTheirStepAndTwiceItsSpacing) {
  VxRenderOGL15 renderer;
  renderer.getAoRandom().seed(1973);
  const int n1 = renderer.getAOLatitudeSteps(), n2 = renderer.getAOLongitudeSteps();
  std::vector<float> first;
  for (int i = 0; i < n1; ++i)
    for (int j = 0; j < n2; ++j) {
      float latitude = 0, longitude = 0;
      renderer.jitterAoDirection(i, j, latitude, longitude);
      const float lat0 = renderer.getAOMinLatitude() + renderer.getAOLatitudeRange() * i / n1;
      EXPECT_GE(latitude, lat0);
      // Latitude may move by one step, longitude by two: with 8 longitude steps of 45 degrees, a
      // direction may lie up to 90 past its start. The 1e-4 absorbs float rounding.
      EXPECT_LE(latitude, lat0 + 180.0f / n1 + 1e-4f);
      EXPECT_GE(longitude, 360.0f * j / n2);
      EXPECT_LE(longitude, 360.0f * j / n2 + 720.0f / n2 + 1e-4f);
      first.push_back(latitude);
      first.push_back(longitude);
    }
  // Seeded again, the computation gives the same directions.
  renderer.getAoRandom().seed(1973);
  // The loops must run in the same order as above, because k walks the stored latitude and
  // longitude pairs in the order they were drawn.
  size_t k = 0;
  for (int i = 0; i < n1; ++i)
    for (int j = 0; j < n2; ++j) {
      float latitude = 0, longitude = 0;
      renderer.jitterAoDirection(i, j, latitude, longitude);
      EXPECT_EQ(latitude, first[k++]);
      EXPECT_EQ(longitude, first[k++]);
    }
}
