/*
 * Builds clamped, evenly spaced knot vectors, replacing whatever the caller's array held.
 */
#include "geometry/Data/Geometry/VxNurbsKnots.h"

void VxNurbsKnots::fullClamped(QsArray<float>& knots, int n, int degree) {
  knots.clear();
  const int d = degree;
  if (d < 0) return;
  knots.reserve(n + d + 1 > 0 ? n + d + 1 : 0);
  knots.insert(knots.vend(), d + 1, 0.0f);
  // For n = 5 and d = 2 this adds 1/3 and 2/3, giving 0 0 0 1/3 2/3 1 1 1.
  for (int i = 1; i < n - d; ++i) knots.push_back(static_cast<float>(i) / static_cast<float>(n - d));
  knots.insert(knots.vend(), d + 1, 1.0f);
}
