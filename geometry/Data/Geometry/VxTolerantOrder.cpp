#include "geometry/Data/Geometry/VxTolerantOrder.h"

#include "core/Vector3f.h"

#include <algorithm>
#include <cmath>

namespace {

// Exact order on one coordinate, NaN after every number; a strict weak order.
bool exactLess(float a, float b) {
  const bool aNan = std::isnan(a);
  const bool bNan = std::isnan(b);
  if (aNan || bNan) return !aNan && bNan;
  return a < b;
}

// True when b, following a in exact order, joins a's class.
bool chained(float a, float b, float tol) {
  const bool aNan = std::isnan(a);
  const bool bNan = std::isnan(b);
  if (aNan || bNan) return aNan && bNan;
  return Vector3f::compFloat(b, a, tol) == 0;
}

}  // namespace

void tolerantLexOrder(QsArray<int>& order, int n, const float* coords, int stride, int dims, float tol,
                      QsArray<int>* classes) {
  order.assignArithmeticalSuite(std::max(n, 0), 0, 1);
  QsArray<int> rank(std::max(n, 0), 0);
  if (n <= 0) {
    if (classes) classes->clear();
    return;
  }
  auto value = [&](int i, int level) { return coords[static_cast<long>(i) * stride + level]; };
  for (int level = 0; level < dims; ++level) {
    // Within the classes of the previous levels, sort by this coordinate exactly (ties by index,
    // so the order is total), then split each class where neighbours are farther apart than tol.
    std::sort(order.vbegin(), order.vend(), [&](int i, int j) {
      if (rank[i] != rank[j]) return rank[i] < rank[j];
      const float a = value(i, level);
      const float b = value(j, level);
      if (exactLess(a, b)) return true;
      if (exactLess(b, a)) return false;
      return i < j;
    });
    QsArray<int> next(n, 0);
    int current = 0;
    for (int k = 1; k < n; ++k) {
      const int prev = order[k - 1];
      const int cur = order[k];
      if (rank[prev] != rank[cur] || !chained(value(prev, level), value(cur, level), tol)) ++current;
      next[cur] = current;
    }
    rank.swap(next);
  }
  std::sort(order.vbegin(), order.vend(), [&](int i, int j) {
    if (rank[i] != rank[j]) return rank[i] < rank[j];
    return i < j;
  });
  if (classes) classes->swap(rank);
}
