#pragma once

#include <gtest/gtest.h>

#include <numbers>
#include <vector>

#include "core/QsArray.h"
#include "core/Vector3f.h"

// Checks and values several tests of this folder share.
namespace CoreTests {

constexpr float kPi = std::numbers::pi_v<float>;

// The items of an array, for comparing with a list.
inline std::vector<int> items(const QsArray<int>& a) { return std::vector<int>(a.vbegin(), a.vend()); }

// Each coordinate to the last bit.
inline void expectSameVec(const Vector3f& v, float x, float y, float z) {
  EXPECT_EQ(v.x(), x);
  EXPECT_EQ(v.y(), y);
  EXPECT_EQ(v.z(), z);
}

// Each coordinate within four units in the last place.
inline void expectFloatVec(const Vector3f& v, float x, float y, float z) {
  EXPECT_FLOAT_EQ(v.x(), x);
  EXPECT_FLOAT_EQ(v.y(), y);
  EXPECT_FLOAT_EQ(v.z(), z);
}

inline void expectNear(const Vector3f& v, const Vector3f& expected, float eps) {
  EXPECT_NEAR(v.x(), expected.x(), eps);
  EXPECT_NEAR(v.y(), expected.y(), eps);
  EXPECT_NEAR(v.z(), expected.z(), eps);
}

}  // namespace CoreTests
