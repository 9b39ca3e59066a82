/*
 * Measures, steps through and converts polylines, with VxPolylineData overloads that wrap their
 * argument in a non-owning view and forward to the view version. Line distances for plain and
 * indexed polylines meet in one template that fetches its points through a callable. Two
 * tolerances are in play: coincide decides in inter2Arrays, cleanPolyline and the in-place
 * cleanClosure, while the tighter equal decides in concatPolylines and the cleanClosure that fills
 * a set. The functions keep no state between calls. A caller has to track whether a closed curve
 * is in polyline or CV form, because the closed flag is the same in both.
 */
#include "geometry/Data/Geometry/VxPolylineGeometry.h"

#include "core/Distances.h"
#include "core/GeomInfo.h"
#include "core/Intersection.h"
#include "core/Plane.h"
#include "core/QsLine.h"
#include "geometry/Data/Geometry/VxDataInternals.h"
#include "geometry/Data/Geometry/VxIndexedPolylineData.h"
#include "geometry/Data/Geometry/VxPolylineData.h"
#include "geometry/Data/Geometry/VxPolylineDataPtr.h"
#include "geometry/Data/Geometry/VxPolylineSetData.h"
#include "geometry/Data/Geometry/VxQuadMeshData.h"

#include <cmath>
#include <limits>

using VxDataInternals::coincide;

namespace {

// Ten times tighter than coincide: points 0.00005 apart in x coincide but are not equal.
constexpr float kEqualTolerance = 0.00001f;

bool equal(const Vector3f& a, const Vector3f& b) { return a.equalsEps(b, kEqualTolerance); }

// The line distance over n points given by at(i), closed or not.
template <class At>
float lineToPoints(const QsLine& line, int n, bool closed, At at, float& lineParam, float& polyParam,
                   float& unitParam, Vector3f& closest) {
  float best = std::numeric_limits<float>::max();
  if (n < 2) return best;
  const int segments = closed ? n : n - 1;
  // Stays false when no distance falls below the largest float, and then none of the outputs is
  // written.
  bool found = false;
  for (int i = 0; i < segments; ++i) {
    const Vector3f& a = at(i);
    // The index wraps to 0 only for the closing segment, since the open run stops at i = n - 2.
    const Vector3f& b = at(i + 1 < n ? i + 1 : 0);
    float t = 0.0f, s = 0.0f;
    const float d = distanceLineSegment(line, QsSegment(a, b), t, s);
    if (d < best) {
      best = d;
      lineParam = t;
      // s is 0 at a and 1 at b. On a closed polyline of 4 points, s = 0.25 on segment 2 gives
      // polyParam 2.25 and unitParam 2.25 / 4 = 0.5625.
      polyParam = static_cast<float>(i) + s;
      closest = a * (1.0f - s) + b * s;
      found = true;
    }
  }
  if (found) unitParam = polyParam / static_cast<float>(segments);
  return best;
}

}  // namespace

float distancePointPolyline(const Vector3f& p, const VxPolylineDataPtr& v, Vector3f& closest) {
  const int n = v.size();
  const Vector3f* P = v.m_begin;
  if (n == 0) return 0.0f;
  if (n == 1) {
    closest = P[0];
    return (p - P[0]).norm();
  }
  Vector3f c;
  // Measuring the first segment ahead of the loop gives closest a value whatever the later
  // comparisons decide.
  float best = distancePointSegment(p, P[0], P[1], c);
  closest = c;
  const int segments = v.m_closed ? n : n - 1;
  for (int i = 1; i < segments; ++i) {
    const float d = distancePointSegment(p, P[i], P[i + 1 < n ? i + 1 : 0], c);
    if (d < best) {
      best = d;
      closest = c;
    }
  }
  return best;
}

float distancePointPolyline(const Vector3f& p, const VxPolylineData& polyline, Vector3f& closest) {
  return distancePointPolyline(p, VxPolylineDataPtr(polyline), closest);
}

float distanceLinePolyline(const QsLine& line, const VxPolylineDataPtr& v, float& lineParam, float& polyParam,
                           float& unitParam, Vector3f& closest) {
  const Vector3f* P = v.m_begin;
  return lineToPoints(line, v.size(), v.m_closed, [P](int i) -> const Vector3f& { return P[i]; }, lineParam,
                      polyParam, unitParam, closest);
}

float distanceLinePolyline(const QsLine& line, const VxPolylineData& polyline, float& lineParam, float& polyParam,
                           float& unitParam, Vector3f& closest) {
  return distanceLinePolyline(line, VxPolylineDataPtr(polyline), lineParam, polyParam, unitParam, closest);
}

float distanceLineIndexedPolyline(const QsLine& line, const VxIndexedPolylineData& ip, const QsArray<Vector3f>& points,
                                  float& lineParam, float& polyParam, float& unitParam, Vector3f& closest) {
  const QsArray<int>& indices = ip.m_indices;
  // The lambda below indexes points without a check, so the whole index list is verified first and
  // one bad index rejects the polyline.
  for (int index : indices)
    if (index < 0 || index >= points.size()) return std::numeric_limits<float>::max();
  return lineToPoints(
      line, indices.size(), ip.m_closed, [&](int i) -> const Vector3f& { return points[indices[i]]; }, lineParam,
      polyParam, unitParam, closest);
}

bool inter2Arrays(int& i, int& j, const Vector3f* a, const Vector3f* aEnd, const Vector3f* b, const Vector3f* bEnd) {
  // The pair found has the lowest i and, for that i, the lowest j. A null start ends its loop at
  // once, and the search compares up to every pair.
  for (const Vector3f* p = a; p && p < aEnd; ++p)
    for (const Vector3f* q = b; q && q < bEnd; ++q)
      if (coincide(*p, *q)) {
        i = static_cast<int>(p - a);
        j = static_cast<int>(q - b);
        return true;
      }
  i = j = -1;
  return false;
}

bool inter2Arrays(int& i, int& j, const QsArray<Vector3f>& a, const QsArray<Vector3f>& b) {
  return inter2Arrays(i, j, a.begin(), a.end(), b.begin(), b.end());
}

bool pointsTouchPolyline(const VxPolylineDataPtr& v, const Vector3f* first, const Vector3f* end, int& index,
                         Vector3f& closest) {
  if (!first || first >= end) return false;
  float best = 0.0f;
  for (const Vector3f* p = first; p < end; ++p) {
    Vector3f c;
    const float d = distancePointPolyline(*p, v, c);
    // The first point is taken unconditionally, so index and closest are set even when the result
    // is false because nothing touches.
    if (p == first || d < best) {
      best = d;
      index = static_cast<int>(p - first);
      closest = c;
    }
  }
  return std::fabs(best) <= 0.0001f;
}

bool pointsTouchPolyline(const VxPolylineDataPtr& v, const QsArray<Vector3f>& pts, int& index, Vector3f& closest) {
  return pointsTouchPolyline(v, pts.begin(), pts.end(), index, closest);
}

bool interPlanePolyline(QsArray<Vector3f>& out, const VxPolylineDataPtr& v, const Plane& plane) {
  out.clear();
  out.reserve(10);
  const int n = v.size();
  if (n == 0) return false;
  const Vector3f* P = v.m_begin;
  auto segment = [&](const Vector3f& a, const Vector3f& b, bool inPlaneCounts) {
    QsLine line;
    line.origin = a;
    // The direction is left unnormalised so that t runs from 0 at a to 1 at b, which the range
    // test below relies on.
    line.direction = b - a;
    Vector3f hit;
    float t = 0.0f;
    const e_geomInfo code = interLinePlane(hit, t, line, plane);
    if (code == e_intersection) {
      // The margin keeps a crossing at a vertex from being lost to rounding. It is a fraction of
      // the segment, 0.001 for a length of 10, and a vertex on the plane can be reported by both
      // segments that share it.
      if (t > -0.0001f && t < 1.0001f) out.push_back(hit);
    } else if (code == e_lineInPlane && inPlaneCounts) {
      out.push_back(a);
      out.push_back(b);
    }
  };
  for (int i = 0; i + 1 < n; ++i) segment(P[i], P[i + 1], true);
  // When the closing segment lies in the plane, its two ends are also ends of open segments that
  // meet the plane there, so they are not added again.
  if (v.m_closed && n > 1) segment(P[n - 1], P[0], false);
  // True says only that the polyline had points; out may still be empty.
  return true;
}

float lengthPts(const QsArray<Vector3f>& pts, bool closed) {
  const int n = pts.size();
  if (n == 0) return 0.0f;
  float length = 0.0f;
  for (int i = 0; i + 1 < n; ++i) length += (pts[i + 1] - pts[i]).norm();
  if (closed) length += (pts[0] - pts[n - 1]).norm();
  return length;
}

const Vector3f* next(int& j, const VxPolylineData& p, int i) {
  const int n = p.m_points.size();
  // With 4 points, i = 3 gives 0 when closed and 3 when open. On an empty polyline j falls outside
  // the array and the result is null.
  j = i < n - 1 ? i + 1 : (p.m_closed ? 0 : n - 1);
  return j >= 0 && j < n ? &p.m_points[j] : nullptr;
}

const Vector3f* prev(int& j, const VxPolylineData& p, int i) {
  const int n = p.m_points.size();
  j = i > 0 ? i - 1 : (p.m_closed ? n - 1 : 0);
  return j >= 0 && j < n ? &p.m_points[j] : nullptr;
}

void cleanClosure(VxPolylineData& p) {
  QsArray<Vector3f>& P = p.m_points;
  // The size test matters because a single point coincides with itself and would be removed,
  // leaving nothing.
  if (p.m_closed || P.size() < 2 || !coincide(P.back(), P.front())) return;
  P.pop_back();
  p.m_closed = true;
}

void cleanClosure(VxPolylineSetData& out, const VxPolylineSetData& in) {
  for (int i = 0; i < in.getNumPolylines(); ++i) {
    VxPolylineDataPtr view(in, i);
    if (!view.m_closed && view.size() > 1 && equal(view.m_begin[0], view.m_end[-1])) {
      // Only the view is shortened; the points of in stay as they are.
      view.m_end -= 1;
      view.m_closed = true;
    }
    out.addPolyline(view);
  }
}

void unCleanClosure(VxPolylineData& p) {
  if (!p.m_closed || p.m_points.empty()) return;
  // Taken by value, because push_back may move the array that front() refers to.
  const Vector3f first = p.m_points.front();
  p.m_points.push_back(first);
  p.m_closed = false;
}

void cleanPolyline(VxPolylineData& out, const VxPolylineDataPtr& v) {
  const int n = v.size();
  if (n == 0) return;
  QsArray<Vector3f>& P = out.m_points;
  P.reserve(P.size() + n);
  P.push_back(v.m_begin[0]);
  // Each point is compared with its predecessor in v, not with the last one kept: x = 0, 0.00008,
  // 0.00016 leaves just the first point.
  for (int i = 1; i < n; ++i)
    if (!coincide(v.m_begin[i], v.m_begin[i - 1])) P.push_back(v.m_begin[i]);
  out.m_closed = v.m_closed;
  // P also holds whatever out contained before, so the ends compared are those of the whole
  // accumulated run.
  if (P.size() >= 2 && coincide(P.back(), P.front())) {
    P.pop_back();
    out.m_closed = true;
  }
}

// The last point goes without being compared with the first, so p must really be in CV form; a
// second call would remove a genuine point.
void formatCVsAsPolyline(VxPolylineData& p) {
  if (p.m_closed && !p.m_points.empty()) p.m_points.pop_back();
}

void formatCVsAsPolyline(VxPolylineDataPtr& v) {
  // Moves the end of the view only, leaving the owner's array at its full length.
  if (v.m_closed && v.size() > 0) v.m_end -= 1;
}

// Four points become five while the flag stays set, unlike unCleanClosure, which opens the
// polyline. Each further call repeats the point again.
void formatPolylineAsCVs(VxPolylineData& p) {
  if (!p.m_closed || p.m_points.empty()) return;
  const Vector3f first = p.m_points.front();
  p.m_points.push_back(first);
}

void formatQuadAsCVs(VxQuadMeshData& q) { q.removeClosureAndAddPoints(false); }

void formatCVsAsQuad(VxQuadMeshData& q) { q.computeClosure(static_cast<VxEntity*>(nullptr)); }

void extractLoop(VxPolylineData& out, const int* loopRange, const int* vertices, const Vector3f* points) {
  out.m_points.clear();
  // Two lookups: loopRange {3, 6} reads vertices[3] to vertices[5], and those values index points.
  // Neither index is checked.
  for (int k = loopRange[0]; k < loopRange[1]; ++k) out.m_points.push_back(points[vertices[k]]);
  out.m_closed = true;
}

void extractLoop(VxPolylineSetData& out, const int* loopRange, const int* vertices, const Vector3f* points) {
  VxPolylineData loop;
  extractLoop(loop, loopRange, vertices, points);
  out.addPolyline(loop);
}

void extractFace(VxPolylineData& out, const int* faceRange, const int* loops, const int* vertices,
                 const Vector3f* points) {
  // faceRange[0] is the slot of the face's first loop, and that entry of loops with the one after
  // it forms the loop range. With loops {0, 4, 8, 11} and faceRange[0] = 2, slots 8 to 10 are
  // read.
  extractLoop(out, loops + faceRange[0], vertices, points);
}

void extractFace(VxPolylineSetData& out, const int* faceRange, const int* loops, const int* vertices,
                 const Vector3f* points) {
  extractLoop(out, loops + faceRange[0], vertices, points);
}

bool concatPolylines(const QsArray<VxPolylineData>& polylines, const QsArray<DirIndex>& path, VxPolylineData& out) {
  if (path.empty()) return false;
  auto takesPart = [&](const DirIndex& entry) {
    const int k = entry.getIndex();
    return k >= 0 && k < polylines.size() && polylines[k].m_points.size() >= 2;
  };
  // A first pass counts the usable entries, which settles the single-polyline case and gives an
  // upper bound for the points to reserve.
  int taking = 0, total = 0;
  const DirIndex* only = nullptr;
  for (const DirIndex& entry : path)
    if (takesPart(entry)) {
      ++taking;
      total += polylines[entry.getIndex()].m_points.size();
      only = &entry;
    }
  if (taking == 0) return false;
  QsArray<Vector3f>& P = out.m_points;
  if (taking == 1) {
    // The assignment brings the closed flag along, so a lone closed polyline stays closed.
    out = polylines[only->getIndex()];
    if (only->getDir()) P.reverse();
  } else {
    P.reserve(total);
    for (const DirIndex& entry : path) {
      if (!takesPart(entry)) continue;
      const QsArray<Vector3f>& Q = polylines[entry.getIndex()].m_points;
      if (!entry.getDir()) {
        // Only a joint point equal to the last one placed is skipped; where the ends differ, both
        // stay and an edge bridges the gap.
        int from = !P.empty() && equal(P.back(), Q.front()) ? 1 : 0;
        P.insert(P.vend(), Q.vbegin() + from, Q.vend());
      } else {
        int from = Q.size() - 1;
        if (!P.empty() && equal(P.back(), Q[from])) --from;
        for (int i = from; i >= 0; --i) P.push_back(Q[i]);
      }
    }
  }
  // Edges ab, bc and ca chain to a, b, c, a; the repeated a is removed here, leaving a closed
  // triangle of three points.
  if (!P.empty() && P.size() > 1 && equal(P.front(), P.back())) {
    P.pop_back();
    out.m_closed = true;
  }
  return true;
}
