#pragma once

// Small curve records shared by the curve operation tests.

#include "geometry/Data/Geometry/VxNurbsCurveData.h"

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

// A clamped cubic of seven points with inner knots 0.25 (once) and 0.5 (twice), over [0, 1].
inline VxNurbsCurveData wavyCubicRecord() {
  return curveRecord({{0, 0, 0}, {1, 2, 0.5f}, {2, -1, 1}, {3, 3, -1}, {4, 0, 0}, {5, 1.5f, 2}, {6.5f, -0.5f, 0}}, 3,
                     {0, 0.25f, 0.5f, 1}, {4, 1, 2, 4});
}
