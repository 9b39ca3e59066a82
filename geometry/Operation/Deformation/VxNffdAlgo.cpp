/*
 * Deforms the selected points of a polyhedron through a NURBS surface or volume lattice.
 * setPolyhedra fixes the selection, the mode and the flat axis, which the later steps read.
 * NFFDInit then builds a lattice around the selection's box and has NFFDParamCoord find each
 * point's parameters on it, while setBox takes a lattice from given control points instead.
 * NFFDUpdateCoord finally evaluates the current lattice at those parameters, so they must have
 * been computed in the same mode. The caller holds the parameter list, where -1 marks a point
 * without parameters.
 */
#include "geometry/Operation/Deformation/VxNffdAlgo.h"

#include "geometry/Data/Geometry/VxPointBounds.h"
#include "geometry/Data/Geometry/VxPolyhedricData.h"
#include "geometry/Data/Geometry/VxQuadMeshData.h"
#include "geometry/Data/Geometry/VxQuadWireData.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kLatticeTolerance = 0.0001f;
// The slack of the bisection: a value this far outside a span still falls in it.
constexpr float kSpanSlack = 0.001f;

// Break points of one direction from the control coordinates c[0 ... n - 1] of degree d: the
// ends, and between them the means of neighbouring coordinates.
void breakPoints(const QsArray<float>& c, int d, QsArray<float>& T) {
  const int n = c.size();
  // There are n - d spans, so n must exceed d, which lattice() has checked for the callers.
  // Coordinates 0, 1, 2, 3 of degree 2 give the breaks 0, 1.5, 3.
  T.assign(n - d + 1, 0.0f);
  T[0] = c[0];
  for (int i = 1; i < n - d; ++i) T[i] = (c[i] + c[i + 1]) / 2.0f;
  T[n - d] = c[n - 1];
}

// Span 0 starts at the knot with index degree, so span 1 of degree 2 lies between knots 3 and 4.
// The middle serves as the start value for the Newton search.
float knotMidpoint(const QsArray<float>& knots, int span, int degree) {
  return (knots[span + degree] + knots[span + degree + 1]) / 2.0f;
}

}  // namespace

// Bisects the breaks for the span holding x. Values beyond either end are clamped to the first or
// last span; -1 is left for NaN or fewer than two breaks.
int VxNffdAlgo::findSpan(float x, const QsArray<float>& T) {
  const int m = T.size();
  if (m < 2 || std::isnan(x)) return -1;
  if (x <= T[0] + kLatticeTolerance) return 0;
  if (x >= T[m - 1] - kLatticeTolerance) return m - 2;
  int low = 0, high = m - 1;
  int s = (low + high) / 2;
  for (;;) {
    if (T[s] - kSpanSlack <= x && x <= T[s + 1] + kSpanSlack) break;
    if (x < T[s])
      high = s;
    else
      low = s;
    const int mid = (low + high) / 2;
    // The interval can't shrink further, so the loop has to end here even if no span matched.
    if (mid == s) break;
    s = mid;
  }
  // A value on an inner break belongs to the span below it: with breaks 0, 1.5, 3, x = 1.5 stops
  // at s = 1 and returns 0.
  return s > 0 && std::fabs(x - T[s]) <= kLatticeTolerance ? s - 1 : s;
}

void VxNffdAlgo::setPolyhedra(VxPolyhedricData* points, const QsBoolArray* selection, int dimension) {
  m_points = points;
  const int n = points ? points->getNumPoints() : 0;
  if (selection) {
    m_selection = *selection;
    m_selection.resize(n, false);
  } else {
    m_selection.assign(n, true);
  }
  // -1 derives the mode from the selected points themselves. Any other value than 2 or 3 leaves
  // the mode as it was.
  if (dimension == -1) {
    computeDimAxisPlane();
    return;
  }
  m_axisOrPlane = computeAxisOrPlane();
  if (dimension == 2) m_mode = e_surface;
  if (dimension == 3) m_mode = e_volume;
}

void VxNffdAlgo::computeDimAxisPlane() {
  if (!m_points) return;
  const int dim = dimension(m_points->m_points, m_selection);
  if (dim == 2) m_mode = e_surface;
  if (dim == 3) m_mode = e_volume;
  m_axisOrPlane = computeAxisOrPlane();
}

// Codes 1, 2, 3 mean flat in Z, Y, X only; 4, 5, 6 mean extent along X, Y, Z only. Extents (2, 0,
// 3) give 2. No extent at all, or extent in all three axes, gives -1.
int VxNffdAlgo::computeAxisOrPlane() {
  if (!m_points) return -1;
  Vector3f min, max;
  getBoundingBox(min, max, m_points->m_points, m_selection);
  const Vector3f e = max - min;
  const bool fx = std::fabs(e.x()) <= kLatticeTolerance;
  const bool fy = std::fabs(e.y()) <= kLatticeTolerance;
  const bool fz = std::fabs(e.z()) <= kLatticeTolerance;
  if (fz && !fx && !fy) return 1;
  if (fy && !fx && !fz) return 2;
  if (fx && !fy && !fz) return 3;
  if (fy && fz && !fx) return 4;
  if (fx && fz && !fy) return 5;
  if (fx && fy && !fz) return 6;
  return -1;
}

void VxNffdAlgo::setBox(VxQuadWireData* lattice) {
  m_wire = lattice;
  // Converted at once, with the degrees and ranges held at this moment; null keeps the volume
  // built before.
  if (lattice) m_volume.quadWire2nurbsVolume(*lattice, m_degrees, m_ranges);
}

void VxNffdAlgo::setBox(VxQuadMeshData* lattice) {
  m_mesh = lattice;
  if (lattice) m_surface.quadMesh2nurbsSurface(*lattice, m_degrees, m_ranges);
}

// Tells whether the stored lattice fits the current degrees and ranges, so that the callers can
// index control points and knots without further checks. Four control points of degree 2 need 4 +
// 2 + 1 = 7 knots.
bool VxNffdAlgo::lattice(int directions) const {
  for (int i = 0; i < directions; ++i)
    if (m_degrees[i] < 1 || m_ranges[i] <= m_degrees[i]) return false;
  if (directions == 3) {
    const VxQuadWireData& cv = m_volume.m_CVs;
    return cv.m_nbU == m_ranges[0] && cv.m_nbV == m_ranges[1] && cv.m_nbW == m_ranges[2] &&
           cv.getNumPoints() == m_ranges[0] * m_ranges[1] * m_ranges[2] &&
           m_volume.m_uDegree == m_degrees[0] && m_volume.m_vDegree == m_degrees[1] &&
           m_volume.m_wDegree == m_degrees[2] && m_volume.m_uKnots.size() == m_ranges[0] + m_degrees[0] + 1 &&
           m_volume.m_vKnots.size() == m_ranges[1] + m_degrees[1] + 1 &&
           m_volume.m_wKnots.size() == m_ranges[2] + m_degrees[2] + 1;
  }
  const VxQuadMeshData& cv = *m_surface.getCVs();
  return cv.m_nbColumns == m_ranges[0] && cv.m_nbRows == m_ranges[1] &&
         cv.getNumPoints() == m_ranges[0] * m_ranges[1] && m_surface.getUDegree() == m_degrees[0] &&
         m_surface.getVDegree() == m_degrees[1] && m_surface.getUKnots()->size() == m_ranges[0] + m_degrees[0] + 1 &&
         m_surface.getVKnots()->size() == m_ranges[1] + m_degrees[1] + 1;
}

void VxNffdAlgo::NFFDInit(QsArray<float>& parameters) {
  if (m_mode == e_none || !m_points) return;
  Vector3f min, max;
  getBoundingBox(min, max, m_points->m_points, m_selection);
  if (m_mode == e_volume)
    m_volume.box2nurbsVolume(min, max, m_degrees, m_ranges);
  else
    m_surface.plane2nurbsSurface(min, max, m_degrees, m_ranges);
  NFFDParamCoord(parameters);
}

void VxNffdAlgo::NFFDParamCoord(QsArray<float>& parameters) {
  if (!m_points) return;
  const int n = m_points->getNumPoints();
  const QsArray<Vector3f>& pts = m_points->m_points;
  if (m_mode == e_volume) {
    parameters.assign(3 * n, -1.0f);
    if (!lattice(3)) return;
    const VxQuadWireData& cv = m_volume.m_CVs;
    QsArray<float> T[3];
    const int sizes[3] = {cv.m_nbU, cv.m_nbV, cv.m_nbW};
    for (int dir = 0; dir < 3; ++dir) {
      QsArray<float> c(sizes[dir]);
      // Each direction is sampled along one edge of the grid, the other two indices staying 0, so
      // the breaks describe a lattice whose directions follow x, y and z.
      for (int i = 0; i < sizes[dir]; ++i)
        c[i] = cv.getPoint(dir == 0 ? i : 0, dir == 1 ? i : 0, dir == 2 ? i : 0)[dir];
      breakPoints(c, m_degrees[dir], T[dir]);
    }
    const QsArray<float>* knots[3] = {&m_volume.m_uKnots, &m_volume.m_vKnots, &m_volume.m_wKnots};
    for (int d = 0; d < n; ++d) {
      if (!m_selection.get(d)) continue;
      float uvw[3];
      bool found = true;
      for (int dir = 0; dir < 3 && found; ++dir) {
        const int span = findSpan(pts[d][dir], T[dir]);
        found = span >= 0;
        if (found) uvw[dir] = knotMidpoint(*knots[dir], span, m_degrees[dir]);
      }
      // The parameters are written only after the search succeeds, all three together; otherwise
      // the point keeps its -1 entries.
      if (!found || !m_volume.NewtonOnVolumePt(pts[d], uvw[0], uvw[1], uvw[2])) continue;
      for (int dir = 0; dir < 3; ++dir) parameters[3 * d + dir] = uvw[dir];
    }
    return;
  }
  if (m_mode != e_surface) return;
  // A selection flat in X or along an axis gets no parameters; the list is still rewritten, so
  // that an update never reads what an earlier selection left in it.
  parameters.assign(2 * n, -1.0f);
  if (m_axisOrPlane >= 3 || !lattice(2)) return;
  const VxQuadMeshData& cv = *m_surface.getCVs();
  // The surface spans x and its second coordinate: z for a selection flat in Y, else y.
  const int second = m_axisOrPlane == 2 ? 2 : 1;
  QsArray<float> cu(cv.m_nbColumns), cvv(cv.m_nbRows), Tu, Tv;
  for (int i = 0; i < cv.m_nbColumns; ++i) cu[i] = cv.getPoint(i, 0)->x();
  for (int j = 0; j < cv.m_nbRows; ++j) cvv[j] = (*cv.getPoint(0, j))[second];
  breakPoints(cu, m_degrees[0], Tu);
  breakPoints(cvv, m_degrees[1], Tv);
  for (int d = 0; d < n; ++d) {
    if (!m_selection.get(d)) continue;
    const int a = findSpan(pts[d].x(), Tu);
    const int b = findSpan(pts[d][second], Tv);
    if (a < 0 || b < 0) continue;
    float u = knotMidpoint(*m_surface.getUKnots(), a, m_degrees[0]);
    float v = knotMidpoint(*m_surface.getVKnots(), b, m_degrees[1]);
    if (!m_surface.NewtonOnPatchPt(pts[d], u, v, m_axisOrPlane)) continue;
    parameters[2 * d] = u;
    parameters[2 * d + 1] = v;
  }
}

void VxNffdAlgo::NFFDUpdateCoord(VxPolyhedricData& points, const QsArray<float>& parameters) {
  if (parameters.empty()) return;
  const int stride = m_mode == e_volume ? 3 : m_mode == e_surface ? 2 : 0;
  if (stride == 0 || !lattice(stride)) return;
  // Bounded by both lists, as the parameters may come from a different number of points.
  const int n = std::min(points.getNumPoints(), parameters.size() / stride);
  for (int d = 0; d < n; ++d) {
    // The exact comparison works because -1 is stored as a literal, and the first entry is enough
    // because a point's parameters are written together.
    if (!m_selection.get(d) || parameters[stride * d] == -1.0f) continue;
    const float* p = parameters.begin() + stride * d;
    points.m_points[d] = stride == 3 ? m_volume.computePoint(p[0], p[1], p[2]) : m_surface.computePoint(p[0], p[1]);
  }
}
