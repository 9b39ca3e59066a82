#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "core/QsArray.h"
#include "core/Vector3f.h"
#include "geometry/Data/Geometry/VxPolyhedricData.h"

// Checks several tests of this folder share.
namespace OperationTests {

// The items of an array, for comparing with a list.
template <class T>
std::vector<T> list(const QsArray<T>& a) {
  return std::vector<T>(a.vbegin(), a.vend());
}

inline bool nearly(const Vector3f& a, const Vector3f& b, float tol = 1e-5f) { return (a - b).norm() <= tol; }

// A point set of the given points.
inline VxPolyhedricData pointSet(const std::vector<Vector3f>& points) {
  VxPolyhedricData ps;
  for (const Vector3f& p : points) ps.m_points.push_back(p);
  return ps;
}

inline void expectNear(const Vector3f& a, const Vector3f& b, float tol = 1e-5f) {
  EXPECT_NEAR(a.x(), b.x(), tol);
  EXPECT_NEAR(a.y(), b.y(), tol);
  EXPECT_NEAR(a.z(), b.z(), tol);
}

}  // namespace OperationTests
