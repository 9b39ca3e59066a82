#include "platform/kit/IwPolyTriangulate.h"

#include <cmath>
#include <cstddef>

void iwTriangulateLoop(const std::vector<IwPoint3d>& corners, const IwVector3d& normal, std::vector<uint32_t>& out) {
  // Project by dropping the normal's largest coordinate; the sign keeps the sense.
  int drop = 2;
  if (std::fabs(normal.x()) >= std::fabs(normal.y()) && std::fabs(normal.x()) >= std::fabs(normal.z())) {
    drop = 0;
  } else if (std::fabs(normal.y()) >= std::fabs(normal.z())) {
    drop = 1;
  }
  const int a = (drop + 1) % 3, b = (drop + 2) % 3;
  const double sense = normal[drop] < 0.0 ? -1.0 : 1.0;
  const auto cross = [&](uint32_t i, uint32_t j, uint32_t k) {
    const IwPoint3d &p = corners[i], &q = corners[j], &r = corners[k];
    return sense * ((q[a] - p[a]) * (r[b] - p[b]) - (q[b] - p[b]) * (r[a] - p[a]));
  };
  std::vector<uint32_t> ring(corners.size());
  for (uint32_t i = 0; i < ring.size(); ++i) ring[i] = i;
  while (ring.size() > 3) {
    const size_t n = ring.size();
    size_t ear = n;
    for (int strict = 1; strict >= 0 && ear == n; --strict)
      for (size_t i = 0; i < n && ear == n; ++i) {
        const uint32_t p = ring[(i + n - 1) % n], q = ring[i], r = ring[(i + 1) % n];
        const double c = cross(p, q, r);
        if (strict ? c <= 0.0 : c < 0.0) continue;
        bool empty = true;
        for (size_t k = 0; k < n && empty; ++k) {
          const uint32_t s = ring[k];
          if (s == p || s == q || s == r) continue;
          empty = !(cross(p, q, s) >= 0.0 && cross(q, r, s) >= 0.0 && cross(r, p, s) >= 0.0);
        }
        if (empty) ear = i;
      }
    if (ear == n) ear = 0;  // no ear (a self-touching loop): cut anyway so that the loop shrinks
    out.insert(out.end(), {ring[(ear + n - 1) % n], ring[ear], ring[(ear + 1) % n]});
    ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(ear));
  }
  if (ring.size() == 3) out.insert(out.end(), ring.begin(), ring.end());
}
