#pragma once

// Small curve records shared by the curve operation tests.

#include "geometry/Data/Geometry/VxNurbsCurveData.h"
#include "geometry/Operation/Curves/VxNurbsCurveAlgo.h"
#include "platform/kit/IwOs.h"

#include <gtest/gtest.h>

#include <initializer_list>

// The record of the points, degree, distinct knots and multiplicities (and weights), over the
// knots' domain.
inline VxNurbsCurveData curveRecord(std::initializer_list<Vector3f> points, int degree,
                                    std::initializer_list<float> knots, std::initializer_list<int> mults,
                                    std::initializer_list<float> weights = {}) {
  VxNurbsCurveData c;
  VxPolylineData cvs;
  for (const Vector3f& p : points) cvs.m_points.push_back(p);
  cvs.m_numAddedPoints = cvs.getNumPoints();
  c.setCVs(cvs, false);
  c.setDegree(degree);
  QsArray<float> k(knots);
  QsArray<int> m(mults);
  c.setKnots(k, m, false);
  c.setWeights(QsArray<float>(weights), false);
  c.setStartEnd(*knots.begin(), *(knots.end() - 1));
  return c;
}

// The straight degree-1 record from a to b over [0, 1].
inline VxNurbsCurveData segmentRecord(const Vector3f& a, const Vector3f& b) {
  return curveRecord({a, b}, 1, {0, 1}, {2, 2});
}

// A clamped cubic of seven points with inner knots 0.25 (once) and 0.5 (twice), over [0, 1].
inline VxNurbsCurveData wavyCubicRecord() {
  return curveRecord({{0, 0, 0}, {1, 2, 0.5f}, {2, -1, 1}, {3, 3, -1}, {4, 0, 0}, {5, 1.5f, 2}, {6.5f, -0.5f, 0}}, 3,
                     {0, 0.25f, 0.5f, 1}, {4, 1, 2, 4});
}

inline float distance(const Vector3f& a, const Vector3f& b) { return (a - b).norm(); }

// The curve's point at t (a failure of the evaluation fails the test).
inline Vector3f at(const VxNurbsCurveData& c, float t) {
  Vector3f P(-99, -99, -99);
  EXPECT_TRUE(VxNurbsCurveAlgo::computePoint(P, t, c));
  return P;
}

// Silences the kit's error reports while a test feeds it records it refuses.
struct QuietKit {
  IwErrorSink previous = iwos_SetErrorSink([](int32_t, const char*, int32_t, const char*) {});
  QuietKit() = default;
  QuietKit(const QuietKit&) = delete;
  QuietKit& operator=(const QuietKit&) = delete;
  ~QuietKit() { iwos_SetErrorSink(previous); }
};
