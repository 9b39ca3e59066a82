// Convex decomposition of faces.
#include <cmath>
#include <limits>

#include "core/GeomInfo.h"
#include "core/Intersection.h"
#include "core/MatRot4f.h"
#include "core/QsBoolArray.h"
#include "core/QsLine.h"
#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxFacesDesc.h"
#include "geometry/Data/Geometry/VxIndexesDesc.h"
#include "geometry/Data/Geometry/VxPolygonMeasures.h"
#include "geometry/Data/Geometry/VxPolygonNormal.h"
#include "geometry/Operation/MeshEdit/VxTessSurfAlgo.h"
#include "geometry/Operation/MeshEdit/VxTessSurfAlgoDetail.h"

// Splits concave polygon faces into smaller loops by cutting from reflex corners, then puts the
// pieces in place of the faces. Control runs from convexifyFaceSet through convexify, which picks
// the faces to cut, to ConvexifyFacet and the recursive ConvexSplitter, which appends finished
// loops to a VxTessPieces. Corners travel as positions within their face and become point indices
// after the cutting, so the optional vertex map can be recorded in between. Descriptors from
// desc() point into the pieces' arrays, so the pieces must stay alive and unchanged until the mesh
// has taken them.
void VxTessPieces::addPiece(const int* points, int count) {
  m_vertices.insert(m_vertices.vend(), points, points + count);
  m_loops.push_back(m_vertices.size());
  m_faces.push_back(m_loops.size() - 1);
}

VxFacesDesc VxTessPieces::desc() const {
  VxFacesDesc d;
  d.m_numFaces = numFaces();
  d.m_loops = m_loops.begin();
  d.m_vertices = m_vertices.begin();
  d.m_faces = m_faces.begin();
  return d;
}

namespace {

// Edges not longer than this, and turns whose sine is not above it, are passed over.
constexpr float c_convexSkip = 0.001f;
// Sign tolerance of the convexity test, and the parameter tolerance of ray hits.
constexpr float c_convexSign = 0.0001f;
// A ray meets an edge when the closest points of their lines are closer than this.
constexpr float c_convexHit = 0.001f;

// Negative positions work too: for i = -1 and n = 5 the inner remainder is -1, adding 5 gives 4. n
// must not be zero.
int convexWrap(int i, int n) { return ((i % n) + n) % n; }

// A vector too short to normalize comes back as it is. Its cross product with a unit vector then
// stays below c_convexSkip, so split passes over that corner.
Vector3f convexUnit(Vector3f v) {
  if (v.norm() > c_convexSign) v.normalize();
  return v;
}

// The loop turns one way only around its own normal.
bool convexLoopIsConvex(const Vector3f* points, const int* loop, int n) {
  if (n <= 3) return true;
  Vector3f normal;
  getNormal(normal, loop, loop + n, points, true);
  float s = 0.0f;
  for (int i = 0; i < n; ++i) {
    Vector3f e1 = points[loop[(i + 1) % n]] - points[loop[i]];
    Vector3f e2 = points[loop[(i + 2) % n]] - points[loop[(i + 1) % n]];
    if (e1.norm() <= c_convexSkip || e2.norm() <= c_convexSkip) continue;
    e1.normalize();
    e2.normalize();
    const Vector3f x = e1 ^ e2;
    if (x.norm() <= c_convexSkip) continue;
    const float d = x * normal;
    // The reference sign is replaced until one exceeds the tolerance; after that a turn of the
    // opposite sign settles the answer, however small it is.
    if (std::fabs(s) <= c_convexSign)
      s = d;
    else if (d * s < 0.0f)
      return false;
  }
  return true;
}

// Cuts a loop in two at a reflex corner and recurses into both parts. The parts share the
// diagonal, so their sizes add up to n + 2; with at least three corners each, both are smaller
// than the loop and the recursion ends.
class ConvexSplitter {
public:
  ConvexSplitter(const Vector3f* points, const Vector3f& normal, int flags, VxTessPieces& out)
      : m_points(points), m_normal(normal), m_flags(flags), m_out(out) {}

  void split(const QsArray<int>& q) {
    const int n = q.size();
    auto pt = [&](int i) { return m_points[q[convexWrap(i, n)]]; };
    for (int b = 0; b < n; ++b) {
      const int v = b + 1;
      const Vector3f x = convexUnit(pt(v) - pt(b)) ^ convexUnit(pt(v + 1) - pt(v));
      // A corner counts as reflex when its turn points against m_normal. Straight or nearly
      // straight corners are passed over, since the sign of so small a cross product means little.
      if (onSegment(pt(v), pt(b), pt(v + 1)) || x.norm() < c_convexSkip || x * m_normal >= 0.0f) continue;
      QsArray<int> first, second;
      if (cut(q, convexWrap(v, n), first, second) && first.size() >= 3 && second.size() >= 3) {
        split(first);
        split(second);
        return;
      }
      // Reached when the first reflex corner yields no usable cut: later corners are not tried and
      // the loop goes out as one piece.
      break;
    }
    m_out.addPiece(q.begin(), n);
  }

private:
  // p lies within the tolerance of the segment from a to b, its projection inside it.
  static bool onSegment(const Vector3f& p, const Vector3f& a, const Vector3f& b) {
    const Vector3f ab = b - a;
    const float len2 = ab * ab;
    // With a and b at the same place there is no direction to project on, and dividing by len2
    // would fail.
    if (len2 <= 0.0f) return (p - a).norm() <= c_convexSkip;
    const float t = (ab * (p - a)) / len2;
    return t >= 0.0f && t <= 1.0f && (a + ab * t - p).norm() <= c_convexSkip;
  }

  // Positions from to to (inclusive) going forward around q.
  static QsArray<int> run(const QsArray<int>& q, int from, int to) {
    const int n = q.size();
    QsArray<int> out;
    // Wraps past the end: from 3 to 1 with n = 5 gives positions 3, 4, 0, 1. The size test stops
    // the walk should to never come up.
    for (int i = from;; i = (i + 1) % n) {
      out.push_back(q[i]);
      if (i == to || out.size() > n) break;
    }
    return out;
  }

  bool cut(const QsArray<int>& q, int v, QsArray<int>& first, QsArray<int>& second) const {
    const int n = q.size();
    if (n == 4) {
      // The diagonal joins v to the opposite corner: v = 1 gives corners 1, 2, 3 and 1, 3, 0.
      first = QsArray<int>{q[v], q[(v + 1) % 4], q[(v + 2) % 4]};
      second = QsArray<int>{q[v], q[(v + 2) % 4], q[(v + 3) % 4]};
      return true;
    }
    // Elsewhere a cut from the unrefined hit needs a point on the hit edge, which is not made.
    if (m_flags != 1) return false;
    const int t = target(q, v);
    // A target at v or just before it spans no diagonal. One just after v gets through here, but
    // its two-corner run is turned down by the size test in split.
    if (t < 0 || t == v || convexWrap(t + 1, n) == v) return false;
    first = run(q, t, v);
    second = run(q, v, t);
    return true;
  }

  // Tests the diagonal from v to g against the edges starting at from up to, but not including,
  // stop. Edge j joins corners j and j + 1.
  bool blocked(const QsArray<int>& q, int v, int g, int from, int stop) const {
    const int n = q.size();
    Vector3f p;
    float t = 0.0f;
    const QsSegment diagonal(m_points[q[v]], m_points[q[g]]);
    for (int j = convexWrap(from, n), steps = 0; j != convexWrap(stop, n) && steps < n; j = (j + 1) % n, ++steps)
      if (interSegmentSegment(p, t, diagonal, QsSegment(m_points[q[j]], m_points[q[(j + 1) % n]])) == e_intersection)
        return true;
    return false;
  }

  // Shoots a ray from reflex corner v, finds the nearest edge it meets and picks an existing
  // corner near that hit as the diagonal's other end.
  int target(const QsArray<int>& q, int v) const {
    const int n = q.size();
    auto pt = [&](int i) { return m_points[q[convexWrap(i, n)]]; };
    const Vector3f prev = pt(v - 1), cur = pt(v), next = pt(v + 1);
    Vector3f dir = m_normal ^ Direction(&prev, &cur, &next);
    dir.normalize();
    int hit = -1;
    float best = std::numeric_limits<float>::max();
    for (int i = 0; i < n; ++i) {
      const int k = (v + i) % n;
      // An edge touching v would meet the ray at its origin and beat every real hit.
      if (q[k] == q[v] || q[(k + 1) % n] == q[v]) continue;
      const Vector3f s0 = pt(k), f = pt(k + 1) - pt(k), w0 = cur - s0;
      const float a = dir * dir, b = dir * f, c = f * f, d = dir * w0, e = f * w0;
      const float den = a * c - b * b;
      // Parallel lines have no single closest pair. The bound scales with a * c, so edge length
      // does not matter, and a zero-length edge is dropped here too.
      if (std::fabs(den) <= 1e-12f * a * c) continue;
      // rc is the distance along the ray and sc the fraction along the edge. From (0,0) along
      // (1,0), the edge (2,-1) to (2,3) gives a = 1, b = 0, c = 16, d = -2, e = 4, hence rc = 2
      // and sc = 0.25.
      const float rc = (b * e - c * d) / den;
      const float sc = (a * e - b * d) / den;
      // Rejects lines that pass without meeting, hits behind the corner and hits farther than the
      // best. An equal rc passes, so the later edge wins a tie.
      if (((cur + dir * rc) - (s0 + f * sc)).norm() >= c_convexHit || rc < 0.0f || rc > best) continue;
      if (!(sc <= 1.0f || std::fabs(sc - 1.0f) <= c_convexSign) || !(sc >= 0.0f || std::fabs(sc) <= c_convexSign))
        continue;
      hit = k;
      best = rc;
      if (std::fabs(rc) <= c_convexSign) break;
    }
    if (!(m_flags & 1)) return hit;
    int g = 1;
    if (hit >= 0) {
      g = hit;
      const Vector3f t = pt(hit);
      // True when the hit edge's start lies counter-clockwise from along, seen against m_normal:
      // the unit cross product must then match the normal in each coordinate.
      auto leftOf = [&](const Vector3f& along) {
        Vector3f side = along ^ (t - cur);
        side.normalize();
        const Vector3f gap = side - m_normal;
        return std::fabs(gap[0]) <= c_convexSign && std::fabs(gap[1]) <= c_convexSign &&
               std::fabs(gap[2]) <= c_convexSign;
      };
      if (!leftOf(cur - prev) && !leftOf(next - cur)) g = convexWrap(hit + 1, n);
    }
    if (!blocked(q, v, g, v + 1, g - 1)) return g;
    // Here g + 1 is the corner just before v, which cut refuses, so the loop stays whole.
    if (convexWrap(g + 2, n) == v) return convexWrap(g + 1, n);
    // The fallback v + 2 cuts off the triangle v, v + 1, v + 2.
    if (blocked(q, v, convexWrap(g + 1, n), g + 2, v)) return convexWrap(v + 2, n);
    return convexWrap(g + 1, n);
  }

  const Vector3f* m_points;
  Vector3f m_normal;
  // Loops of more than four corners are cut when this equals 1; quads are split whatever its
  // value.
  int m_flags;
  VxTessPieces& m_out;
};

}  // namespace

// Returns the number of pieces: 0 for unusable input, 1 when the loop was left whole. Earlier
// contents of pieces are dropped.
int ConvexifyFacet(const Vector3f* points, const int* loop, int n, VxTessPieces& pieces, int flags) {
  pieces = VxTessPieces();
  if (!points || !loop || n < 3) return 0;
  QsArray<int> q(loop, loop + n);
  Vector3f normal;
  getNormal(normal, q.begin(), q.end(), points, true);
  // The corner farthest along an axis is convex: a turn against the normal there means the
  // loop runs the other way.
  const int axis = std::fabs(normal[0]) > std::fabs(normal[2]) ? 2 : (std::fabs(normal[0]) > std::fabs(normal[1]) ? 1 : 0);
  int k = 0;
  for (int i = 1; i < n; ++i)
    if (points[q[i]][axis] >= points[q[k]][axis]) k = i;
  // Moves to the end of a run of equally high corners, even across the loop's end: heights 1, 0,
  // 0, 1 give k = 3 above, then k = 0. The step limit covers a loop whose corners are all level.
  for (int steps = 0; steps < n && points[q[(k + 1) % n]][axis] == points[q[k]][axis]; ++steps) k = (k + 1) % n;
  const Vector3f& a = points[q[convexWrap(k - 1, n)]];
  const Vector3f& b = points[q[k]];
  const Vector3f& c = points[q[(k + 1) % n]];
  if (((b - a) ^ (c - b)) * normal < 0.0f) {
    std::reverse(q.vbegin(), q.vend());
    normal = normal * -1.0f;
  }
  ConvexSplitter(points, normal, flags, pieces).split(q);
  return pieces.numFaces();
}

bool VxTessSurfAlgo::convexify(const VxFaceSetData& faceSet, int flags, QsArray<VxTessPieces>& records,
                               QsArray<int>& faces, QsArray<int>& vertexMap, bool buildMap,
                               const QsBoolArray* selection) {
  records.clear();
  faces.clear();
  vertexMap.clear();
  if (!VxTessSurfDetail::faceSetSound(faceSet) || (selection && selection->size() != faceSet.getNumFaces()))
    return false;
  // Outer-loop slots of the selected faces handled so far. Unselected faces neither advance it nor
  // add to the map.
  int offset = 0;
  for (int f = 0; f < faceSet.getNumFaces(); ++f) {
    if (selection && !selection->get(f)) continue;
    const int n = faceSet.getNumVertices(f, 0);
    const int* loop = faceSet.getPtrVertices(f, 0);
    auto identity = [&]() {
      if (buildMap)
        for (int i = 0; i < n; ++i) vertexMap.push_back(offset + i);
    };
    // A face with holes stays: pieces of its outer loop would cover them.
    if (n < 4 || faceSet.hasHoles(f) || convexLoopIsConvex(faceSet.m_points.begin(), loop, n)) {
      identity();
      offset += n;
      continue;
    }
    // The face's own corners, flattened into its plane when it is not planar.
    QsArray<Vector3f> local;
    // The loop handed on holds positions 0 to n - 1 rather than point indices, matching the
    // entries of local.
    QsArray<int> order;
    for (int i = 0; i < n; ++i) {
      local.push_back(faceSet.m_points[loop[i]]);
      order.push_back(i);
    }
    Vector3f normal;
    if ((flags & 1) && facetType(faceSet.m_points.begin(), loop, n, normal, 0.001f) == e_facetNonPlanar) {
      MatRot4f rotation;
      rotation.setRotateAround(normal, Vector3f(0, 0, 1), faceSet.barycenter(f));
      for (Vector3f& p : local) {
        p = rotation * p;
        // Flattens the rotated copy; the face set's own points do not move.
        p[2] = 0.0f;
      }
    }
    VxTessPieces pieces;
    if (ConvexifyFacet(local.begin(), order.begin(), n, pieces, flags) < 2) {
      identity();
      offset += n;
      continue;
    }
    // The map entry must be taken before the slot is overwritten: with offset 10, slot 2 and
    // loop[2] = 7, the map gets 12 and the slot becomes 7.
    for (int& slot : pieces.m_vertices) {
      if (buildMap) vertexMap.push_back(offset + slot);
      slot = loop[slot];
    }
    // faces and records grow together, so entry i of one belongs to entry i of the other.
    faces.push_back(f);
    records.push_back(std::move(pieces));
    offset += n;
  }
  return true;
}

bool VxTessSurfAlgo::convexifyFaceSet(VxFaceSetData& faceSet, int flags, QsArray<int>& vertexMap,
                                      const QsBoolArray* selection, bool buildMap) {
  QsArray<VxTessPieces> records;
  QsArray<int> faces;
  if (!convexify(faceSet, flags, records, faces, vertexMap, buildMap, selection)) return false;
  if (faces.size() == 0) return true;
  QsArray<VxFacesDesc> descs;
  // Taken once records is complete, as growing it could move the arrays the descriptors point
  // into.
  for (const VxTessPieces& r : records) descs.push_back(r.desc());
  VxIndexesDesc which;
  which.m_numIndices = faces.size();
  which.m_indices = faces.begin();
  // Pieces may have other than four corners, which the all-quad layout cannot express.
  faceSet.generateFacesLoopsForQuadSet();
  return faceSet.expandFaces(which, descs.begin());
}
