// Triangle meetings of the polygonal booleans and the intersector.
#include "platform/kit/IwPolyMeet.h"

#include "platform/kit/IwPolyBrep.h"
#include "platform/kit/IwPolyPredicates.h"
#include "platform/kit/IwPolyTriangulate.h"

#include <algorithm>
#include <cmath>

namespace {

// The side of x against t's plane, exactly: +1 on the side its normal points to.
int sideOf(const IwPolyTri& t, const IwPoint3d& x) { return -iwOrient3d(t.p[0], t.p[1], t.p[2], x); }

// The points where triangle x meets the plane (n, d), with their parameters along dir; side
// holds the exact side of each corner, the plane's distances place the crossings.
void planeCrossing(const IwPolyTri& x, const int side[3], const IwVector3d& n, double d, const IwVector3d& dir,
                   double& tMin, IwPoint3d& pMin, double& tMax, IwPoint3d& pMax, bool& any) {
  double s[3];
  for (int k = 0; k < 3; ++k) s[k] = n.Dot(x.p[k]) - d;
  any = false;
  const auto take = [&](const IwPoint3d& p) {
    const double t = dir.Dot(p);
    if (!any || t < tMin) tMin = t, pMin = p;
    if (!any || t > tMax) tMax = t, pMax = p;
    any = true;
  };
  for (int k = 0; k < 3; ++k) {
    const int j = (k + 1) % 3;
    if (side[k] == 0) take(x.p[k]);
    if (side[k] * side[j] < 0) {
      // The distances' signs may disagree with the exact sides right at the plane: clamp.
      const double f = s[k] - s[j] != 0.0 ? std::min(1.0, std::max(0.0, s[k] / (s[k] - s[j]))) : 0.5;
      take(x.p[k] + (x.p[j] - x.p[k]) * f);
    }
  }
}

}  // namespace


// The triangles of every face (ear clipping, holes bridged to the outer loop).
void iwPolyTriangles(const IwPolyBrep& brep, std::vector<IwPolyTri>& out) {
  const IwTA<IwPolyFace*>& faces = brep.PolyFaces();
  const IwPolyFace* const* first = faces.GetSize() ? &faces[0] : nullptr;
  iwPolyTriangles(first, first + faces.GetSize(), out);
}

// The triangles of faces [first, last), in their order.
void iwPolyTriangles(const IwPolyFace* const* first, const IwPolyFace* const* last, std::vector<IwPolyTri>& out) {
  std::vector<IwPoint3d> corners;
  std::vector<const IwPolyVertex*> vertices;
  std::vector<uint32_t> starts;
  std::vector<uint32_t> triangles;
  // A face of n corners in h + 1 loops gives n + 2h − 2 triangles.
  size_t count = 0;
  for (const IwPolyFace* const* f = first; f != last; ++f) {
    size_t corners = 0;
    for (const IwPolyLoop* loop : (*f)->PolyLoops()) corners += loop->PolyEdges().GetSize() + 2;
    if (corners >= 6) count += corners - 4;
  }
  out.reserve(out.size() + count);
  for (const IwPolyFace* const* f = first; f != last; ++f) {
    const IwPolyFace* face = *f;
    corners.clear();
    vertices.clear();
    starts.clear();
    triangles.clear();
    for (const IwPolyLoop* loop : face->PolyLoops()) {
      starts.push_back(static_cast<uint32_t>(corners.size()));
      for (const IwPolyEdge* e : loop->PolyEdges()) {
        corners.push_back(e->GetStartPoint());
        vertices.push_back(e->GetStartVertex());
      }
    }
    if (starts.size() == 1 && corners.size() == 3) {
      triangles = {0, 1, 2};  // a triangle is its own triangulation
    } else {
      const IwVector3d normal = const_cast<IwPolyFace*>(face)->GetNormal(1, 1, nullptr);
      iwTriangulateLoops(corners, starts, normal, triangles);
    }
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
      IwPolyTri tri;
      for (int k = 0; k < 3; ++k) {
        tri.p[k] = corners[triangles[t + k]];
        tri.v[k] = vertices[triangles[t + k]];
        tri.box.AddPoint(tri.p[k]);
      }
      tri.n = (tri.p[1] - tri.p[0]).Cross(tri.p[2] - tri.p[0]);
      if (tri.n.Unitize() != IW_SUCCESS) continue;  // a sliver carries no area
      // Three corners on one line carry no area either, however the rounding fell.
      if (iwOrient2d(tri.p[0], tri.p[1], tri.p[2], 0, 1) == 0 && iwOrient2d(tri.p[0], tri.p[1], tri.p[2], 1, 2) == 0 &&
          iwOrient2d(tri.p[0], tri.p[1], tri.p[2], 2, 0) == 0)
        continue;
      tri.d = tri.n.Dot(tri.p[0]);
      tri.face = face;
      out.push_back(tri);
    }
  }
}

// How a and b meet: along a segment pq, in one plane, or not at all. The sides of the corners
// are exact.
IwPolyMeeting iwPolyMeet(const IwPolyTri& a, const IwPolyTri& b, double eps, IwPoint3d& p, IwPoint3d& q) {
  int sb[3], sa[3];
  int above = 0, below = 0;
  for (int k = 0; k < 3; ++k) {
    sb[k] = sideOf(a, b.p[k]);
    above += sb[k] > 0;
    below += sb[k] < 0;
  }
  if (above == 0 && below == 0) return IwPolyMeeting::kCoplanar;
  if (above == 3 || below == 3) return IwPolyMeeting::kNone;
  above = below = 0;
  for (int k = 0; k < 3; ++k) {
    sa[k] = sideOf(b, a.p[k]);
    above += sa[k] > 0;
    below += sa[k] < 0;
  }
  if (above == 3 || below == 3) return IwPolyMeeting::kNone;
  const IwVector3d dir = a.n.Cross(b.n);
  if (dir.Length() < 1e-12) return IwPolyMeeting::kNone;
  double a0 = 0, a1 = 0, b0 = 0, b1 = 0;
  IwPoint3d pa0, pa1, pb0, pb1;
  bool anyA = false, anyB = false;
  planeCrossing(a, sa, b.n, b.d, dir, a0, pa0, a1, pa1, anyA);
  planeCrossing(b, sb, a.n, a.d, dir, b0, pb0, b1, pb1, anyB);
  if (!anyA || !anyB) return IwPolyMeeting::kNone;
  const double lo = std::max(a0, b0), hi = std::min(a1, b1);
  if (hi - lo <= eps * dir.Length()) return IwPolyMeeting::kNone;
  p = a0 >= b0 ? pa0 : pb0;
  q = a1 <= b1 ? pa1 : pb1;
  return IwPolyMeeting::kCrossing;
}

// The axes of t's plane seen along its normal (the normal's largest coordinate dropped).
void iwPlaneAxes(const IwVector3d& n, int& i, int& j) {
  const double x = std::fabs(n.x()), y = std::fabs(n.y()), z = std::fabs(n.z());
  const int drop = x >= y && x >= z ? 0 : y >= z ? 1 : 2;
  i = (drop + 1) % 3, j = (drop + 2) % 3;
}

// Whether two triangles of one plane share more than a point or a side: some corner strictly
// inside the other, two sides crossing, or one's centre inside the other.
bool iwOverlapInPlane(const IwPolyTri& a, const IwPolyTri& b) {
  int i = 0, j = 1;
  iwPlaneAxes(a.n, i, j);
  const auto inside = [&](const IwPolyTri& t, const IwPoint3d& x) {
    const int o = iwOrient2d(t.p[0], t.p[1], t.p[2], i, j);
    return iwOrient2d(t.p[0], t.p[1], x, i, j) == o && iwOrient2d(t.p[1], t.p[2], x, i, j) == o &&
           iwOrient2d(t.p[2], t.p[0], x, i, j) == o;
  };
  for (int k = 0; k < 3; ++k)
    if (inside(a, b.p[k]) || inside(b, a.p[k])) return true;
  for (int k = 0; k < 3; ++k)
    for (int l = 0; l < 3; ++l) {
      const IwPoint3d &p = a.p[k], &q = a.p[(k + 1) % 3], &r = b.p[l], &t = b.p[(l + 1) % 3];
      if (iwOrient2d(p, q, r, i, j) * iwOrient2d(p, q, t, i, j) < 0 &&
          iwOrient2d(r, t, p, i, j) * iwOrient2d(r, t, q, i, j) < 0)
        return true;
    }
  // Neither corners nor sides show it when one lies in the other with its corners on the
  // other's sides (equal triangles among them): then its centre lies inside the other.
  return inside(a, (b.p[0] + b.p[1] + b.p[2]) / 3.0) || inside(b, (a.p[0] + a.p[1] + a.p[2]) / 3.0);
}

