#include "geometry/Operation/Deformation/VxBendAlgo.h"

#include "core/QsArray.h"
#include "geometry/Data/Geometry/VxPointBounds.h"
#include "geometry/Data/Geometry/VxPolylineGeometry.h"
#include "geometry/Data/Geometry/VxPolylineSetData.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kBendTolerance = 0.0001f;

// The bend axis E and the cross axis A of the plane: the in-plane axis along which the moving
// points' extent is larger, then the guide's, then X for the XY plane and Z for the others.
void chooseBendAxes(int plane, const Vector3f& e, const Vector3f& g, int& E, int& A) {
  // The test compares first - second; above the tolerance the first-named axis wins.
  int first = 0, second = 2;
  if (plane == 1) first = 1, second = 0;
  if (plane == 3) first = 1, second = 2;
  const int tieAxis = plane == 1 ? 0 : 2;
  auto pick = [&](const Vector3f& v, int& out) {
    const float d = v[first] - v[second];
    if (d > kBendTolerance) out = first;
    else if (d < -kBendTolerance) out = second;
    else return false;
    return true;
  };
  if (!pick(e, E) && !pick(g, E)) E = tieAxis;
  A = E == first ? second : first;
}

}  // namespace

void VxBendAlgo::bend() {
  if (!m_curve || !m_points || m_count <= 0) return;

  // Guide points, the first one repeated for a closed guide.
  const int numGuide = m_curve->getNumPoints(-1);
  const Vector3f* guide = m_curve->getPoints(0);
  if (numGuide < 2 || !guide) return;
  QsArray<Vector3f> G(guide, guide + numGuide);
  if (m_curve->getClosure(0)) G.push_back(G[0]);
  const float L = lengthPts(G, false);
  if (!(std::fabs(L) > kBendTolerance)) return;

  // The moving points and their box; only bits below the count select.
  QsArray<int> moving;
  for (int i = 0; i < m_count; ++i)
    if (m_flags.get(i)) moving.push_back(i);
  if (moving.empty())
    for (int i = 0; i < m_count; ++i) moving.push_back(i);
  Vector3f pmin, pmax, c, gmin, gmax;
  getBoundingBox(pmin, pmax, moving.begin(), moving.end(), m_points);
  getGeomCenter(c, moving.begin(), moving.end(), m_points);
  getBoundingBox(gmin, gmax, G);
  const Vector3f e = pmax - pmin;

  int E = 0, A = 1;
  chooseBendAxes(m_plane, e, gmax - gmin, E, A);
  const float D = std::fabs(e[E]);
  if (!(D > kBendTolerance)) return;

  // Reference side: the box side along E nearest to the guide's start. A guide running towards
  // larger E is used reversed, and the reference moves to the other side with it.
  float r = std::fabs(pmin[E] - G[0][E]) <= std::fabs(pmax[E] - G[0][E]) ? pmin[E] : pmax[E];
  if (G[G.size() - 1][E] - G[0][E] > kBendTolerance) {
    std::reverse(G.vbegin(), G.vend());
    r = std::fabs(r - pmin[E]) <= kBendTolerance ? pmax[E] : pmin[E];
  }
  Vector3f anchor = c;
  anchor[E] = r;
  const float b = c[A];

  // Segments without length in the plane have no normal: their end points are dropped, so the
  // arc length and the normals come from the segments that remain.
  QsArray<Vector3f> kept;
  kept.push_back(G[0]);
  for (int k = 1; k < G.size(); ++k) {
    const Vector3f& last = kept[kept.size() - 1];
    const float dA = G[k][A] - last[A], dE = G[k][E] - last[E];
    if (std::sqrt(dA * dA + dE * dE) > 0.0f) kept.push_back(G[k]);
  }
  G.swap(kept);
  const int n = G.size();
  if (n < 2) return;

  // Normalised arc length s and segment normals N, as (A, E) components.
  QsArray<float> s(n, 0.0f);
  QsArray<float> NA(n, 0.0f), NE(n, 0.0f);
  float run = 0.0f;
  for (int k = 0; k + 1 < n; ++k) {
    const float dA = G[k + 1][A] - G[k][A], dE = G[k + 1][E] - G[k][E];
    const float l = std::sqrt(dA * dA + dE * dE);
    run += l;
    s[k + 1] = run / L;
    NA[k] = -dE / l;
    NE[k] = dA / l;
  }
  s[n - 1] = 1.0f;
  NA[n - 1] = NA[n - 2];
  NE[n - 1] = NE[n - 2];

  // The guide's start onto the anchor, then scaled about it to the points' extent.
  const Vector3f shift = anchor - G[0];
  const float scale = D / L;
  for (Vector3f& p : G) p = anchor + (p + shift - anchor) * scale;

  for (int index : moving) {
    Vector3f& p = m_points[index];
    const float t = std::fabs(p[E] - r) / D;
    int i = 0;
    while (i < n && !(s[i] >= t - kBendTolerance)) ++i;
    if (i == n) continue;  // only for a NaN coordinate
    const float delta = p[A] - b;
    if (std::fabs(t - s[i]) <= kBendTolerance) {
      float nA = NA[i], nE = NE[i];
      if (i > 0 && i < n - 1) {
        Vector3f sum(NA[i - 1] + NA[i], NE[i - 1] + NE[i], 0.0f);
        sum.normalize();
        nA = sum[0], nE = sum[1];
      }
      p[A] = G[i][A] + delta * nA;
      p[E] = G[i][E] + delta * nE;
    } else {
      const float h = (t - s[i - 1]) / (s[i] - s[i - 1]);
      const Vector3f q = G[i - 1] + (G[i] - G[i - 1]) * h;
      p[A] = q[A] + delta * NA[i - 1];
      p[E] = q[E] + delta * NE[i - 1];
    }
  }
}
