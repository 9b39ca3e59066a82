#include "platform/kit/IwPolyTriangulate.h"

#include "platform/kit/IwPolyPredicates.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

namespace {

// The two coordinates kept when the normal's largest one is dropped, in the order that keeps
// the turning sense seen along the normal.
void projectionAxes(const IwVector3d& normal, int& a, int& b) {
  int drop = 2;
  if (std::fabs(normal.x()) >= std::fabs(normal.y()) && std::fabs(normal.x()) >= std::fabs(normal.z())) {
    drop = 0;
  } else if (std::fabs(normal.y()) >= std::fabs(normal.z())) {
    drop = 1;
  }
  a = (drop + 1) % 3, b = (drop + 2) % 3;
  if (normal[drop] < 0.0) std::swap(a, b);
}

bool samePoint(const IwPoint3d& p, const IwPoint3d& q) { return p.x() == q.x() && p.y() == q.y() && p.z() == q.z(); }

// Ear clipping of ring (positions in corners) in the plane of axes (a, b).
void clipRing(const std::vector<IwPoint3d>& corners, std::vector<uint32_t> ring, int a, int b,
              std::vector<uint32_t>& out) {
  const auto cross = [&](uint32_t i, uint32_t j, uint32_t k) {
    const IwPoint3d &p = corners[i], &q = corners[j], &r = corners[k];
    return (q[a] - p[a]) * (r[b] - p[b]) - (q[b] - p[b]) * (r[a] - p[a]);
  };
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
          // A bridge visits its two ends twice: the copies are the ear's own corners.
          if (samePoint(corners[s], corners[p]) || samePoint(corners[s], corners[q]) ||
              samePoint(corners[s], corners[r]))
            continue;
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

// Whether the open segments pq and rs cross or touch (shared end points aside).
bool segmentsMeet(const IwPoint3d& p, const IwPoint3d& q, const IwPoint3d& r, const IwPoint3d& s, int a, int b) {
  if (samePoint(p, r) || samePoint(p, s) || samePoint(q, r) || samePoint(q, s)) return false;
  const int o1 = iwOrient2d(p, q, r, a, b), o2 = iwOrient2d(p, q, s, a, b);
  const int o3 = iwOrient2d(r, s, p, a, b), o4 = iwOrient2d(r, s, q, a, b);
  if (o1 * o2 < 0 && o3 * o4 < 0) return true;
  const auto within = [&](const IwPoint3d& x, const IwPoint3d& y, const IwPoint3d& z) {
    return std::min(x[a], y[a]) <= z[a] && z[a] <= std::max(x[a], y[a]) && std::min(x[b], y[b]) <= z[b] &&
           z[b] <= std::max(x[b], y[b]);
  };
  return (o1 == 0 && within(p, q, r)) || (o2 == 0 && within(p, q, s)) || (o3 == 0 && within(r, s, p)) ||
         (o4 == 0 && within(r, s, q));
}

}  // namespace

void iwTriangulateLoop(const std::vector<IwPoint3d>& corners, const IwVector3d& normal, std::vector<uint32_t>& out) {
  int a = 0, b = 1;
  projectionAxes(normal, a, b);
  std::vector<uint32_t> ring(corners.size());
  for (uint32_t i = 0; i < ring.size(); ++i) ring[i] = i;
  clipRing(corners, std::move(ring), a, b, out);
}

void iwTriangulateLoops(const std::vector<IwPoint3d>& corners, const std::vector<uint32_t>& loopStarts,
                        const IwVector3d& normal, std::vector<uint32_t>& out) {
  int a = 0, b = 1;
  projectionAxes(normal, a, b);
  const size_t loops = loopStarts.size();
  const auto loopEnd = [&](size_t l) { return l + 1 < loops ? loopStarts[l + 1] : static_cast<uint32_t>(corners.size()); };
  if (loops == 0) return;
  std::vector<uint32_t> ring;
  ring.reserve(corners.size() + 2 * (loops - 1));  // every corner, and each bridge's two ends again
  for (uint32_t i = loopStarts[0]; i < loopEnd(0); ++i) ring.push_back(i);
  // Holes in falling order of their largest first coordinate: each bridge then runs from the
  // hole's extreme corner towards parts already joined.
  std::vector<size_t> holes;
  for (size_t l = 1; l < loops; ++l)
    if (loopEnd(l) > loopStarts[l]) holes.push_back(l);
  const auto extreme = [&](size_t l) {
    uint32_t best = loopStarts[l];
    for (uint32_t i = loopStarts[l]; i < loopEnd(l); ++i)
      if (corners[i][a] > corners[best][a]) best = i;
    return best;
  };
  if (holes.empty()) {
    clipRing(corners, std::move(ring), a, b, out);
    return;
  }
  std::sort(holes.begin(), holes.end(), [&](size_t x, size_t y) { return corners[extreme(x)][a] > corners[extreme(y)][a]; });
  std::vector<bool> joined(loops, false);
  joined[0] = true;
  for (size_t h : holes) {
    const uint32_t m = extreme(h);
    // The nearest corner of the ring whose bridge to m crosses no side of the ring or of a hole.
    size_t bestAt = ring.size();
    double bestDistance = std::numeric_limits<double>::infinity();
    for (size_t k = 0; k < ring.size(); ++k) {
      const IwPoint3d& p = corners[ring[k]];
      const double d = (p[a] - corners[m][a]) * (p[a] - corners[m][a]) + (p[b] - corners[m][b]) * (p[b] - corners[m][b]);
      if (d >= bestDistance) continue;
      bool clear = true;
      for (size_t s = 0; s < ring.size() && clear; ++s)
        clear = !segmentsMeet(corners[m], p, corners[ring[s]], corners[ring[(s + 1) % ring.size()]], a, b);
      for (size_t l = 1; l < loops && clear; ++l) {
        if (joined[l]) continue;
        for (uint32_t i = loopStarts[l]; i < loopEnd(l) && clear; ++i) {
          const uint32_t j = i + 1 < loopEnd(l) ? i + 1 : loopStarts[l];
          clear = !segmentsMeet(corners[m], p, corners[i], corners[j], a, b);
        }
      }
      // The bridge must leave the ring's corner into the polygon: between its two sides.
      if (clear) {
        const uint32_t prev = ring[(k + ring.size() - 1) % ring.size()], next = ring[(k + 1) % ring.size()];
        const IwPoint3d &u = corners[prev], &v = corners[next];
        const bool convex = iwOrient2d(u, p, v, a, b) >= 0;
        const int left = iwOrient2d(p, v, corners[m], a, b), right = iwOrient2d(u, p, corners[m], a, b);
        clear = convex ? (left > 0 && right > 0) : (left > 0 || right > 0);
      }
      if (clear) bestAt = k, bestDistance = d;
    }
    if (bestAt == ring.size()) continue;  // no visible corner: the hole is left out
    // ring … p, m, the hole from m round to m, p …
    std::vector<uint32_t> splice;
    splice.push_back(m);
    for (uint32_t i = m + 1; i < loopEnd(h); ++i) splice.push_back(i);
    for (uint32_t i = loopStarts[h]; i < m; ++i) splice.push_back(i);
    splice.push_back(m);
    splice.push_back(ring[bestAt]);
    ring.insert(ring.begin() + static_cast<std::ptrdiff_t>(bestAt) + 1, splice.begin(), splice.end());
    joined[h] = true;
  }
  clipRing(corners, std::move(ring), a, b, out);
}
