/*
 * Checks that conversions to integers truncate toward zero, saturate at the limits of the target
 * type and turn NaN into 0, first on truncateToInt itself and then through the pixel mapping of
 * KCamera and the colours of KColor.
 */
#include "core/Color.h"
#include "core/FloatToInt.h"
#include "kernel/KCamera.h"
#include "kernel/KColor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

// NaN, infinities and values beyond the range become defined integers (the test build runs with
// float-cast-overflow, which stops on an undefined conversion).
TEST(FloatToIntegerTest, EveryValueHasAnInteger) {
  EXPECT_EQ(truncateToInt<int32_t>(std::nan("")), 0);
  EXPECT_EQ(truncateToInt<int32_t>(1e30), INT32_MAX);
  EXPECT_EQ(truncateToInt<int32_t>(-INFINITY), INT32_MIN);
  // The largest int32_t is exact as a double, so this is the upper edge of the range, not an
  // overflow.
  EXPECT_EQ(truncateToInt<int32_t>(2147483647.0), INT32_MAX);
  EXPECT_EQ(truncateToInt<int32_t>(-2.9), -2);
  EXPECT_EQ(truncateToInt<short>(40000.0f), 32767);
  EXPECT_EQ(truncateToInt<short>(-1e9f), -32768);
  EXPECT_EQ(truncateToInt<short>(12.7f), 12);
}

TEST(FloatToIntegerTest, PixelsAndColoursOfNonFiniteValues) {
  const Vector2s viewport(640, 480);
  Vector2s pixel;
  const float nanPoint[2] = {std::nanf(""), INFINITY};
  KCamera::normalized2Window(pixel, nanPoint, viewport);
  EXPECT_EQ(pixel.x(), 0);
  // Window y runs opposite to normalized y: +infinity ends at the lowest short, and -1e20 below at
  // the highest.
  EXPECT_EQ(pixel.y(), -32768);
  const float far[2] = {1e20f, -1e20f};
  KCamera::normalized2Window(pixel, far, viewport);
  EXPECT_EQ(pixel.x(), 32767);
  EXPECT_EQ(pixel.y(), 32767);
  const float centre[2] = {0.0f, 0.0f};
  KCamera::normalized2Window(pixel, centre, viewport);
  EXPECT_EQ(pixel.x(), 320);
  EXPECT_EQ(pixel.y(), 240);

  KColor colour;
  colour.setColor(Color(std::nanf(""), 1e30f, 0.5f, 1.0f));
  EXPECT_EQ(colour.getRed(), 0);
  // Channels are not limited to 255; only the integer type bounds them.
  EXPECT_EQ(colour.getGreen(), INT32_MAX);
  EXPECT_EQ(colour.getBlue(), 127);
  const KColor grey = KColor::HSLtoRGB(0.0f, 0.0f, std::nanf(""));
  EXPECT_EQ(grey.getRed(), 0);
}
