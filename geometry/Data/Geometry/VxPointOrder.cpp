/*
 * Compares points coordinate by coordinate within a tolerance and passes index sorting on to
 * tolerantLexOrder with that same tolerance.
 */
#include "geometry/Data/Geometry/VxPointOrder.h"

#include "geometry/Data/Geometry/VxTolerantOrder.h"

bool operator<(const Vector3f& a, const Vector3f& b) {
  for (int i = 0; i < 3; ++i) {
    const int c = Vector3f::compFloat(a[i], b[i], kPointOrderTolerance);
    // For (1, 5, 0) and (1.000001, 2, 0) the x values tie, so y decides and the second point is
    // the lesser.
    if (c != 0) return c < 0;
  }
  return false;
}

void indexedSort(QsArray<int>& order, int n, const Vector3f* values, const BasicComparator<Vector3f>&) {
  // Vector3f is three packed floats (its arrays are read by OpenGL as such).
  static_assert(sizeof(Vector3f) == 3 * sizeof(float));
  tolerantLexOrder(order, n, n > 0 ? values->getValue() : nullptr, 3, 3, kPointOrderTolerance);
}

void indexedSort(QsArray<int>& order, const QsArray<Vector3f>& values, const BasicComparator<Vector3f>& compare) {
  indexedSort(order, values.size(), values.begin(), compare);
}
