/*
 * Turns a base polyline and a list of affine frames into a grid of points, one transformed copy of
 * the base per frame. setBase stores the points with a normal and a centre, frames are then
 * collected in m_frames, and buildQMData lays them out as rows. The build closes the rows of a
 * closed base; closing along a path is left to closureFromPath, which must run after the build
 * because a build with frames clears the closure.
 */
#include "geometry/Operation/MeshEdit/VxExtrudeLinearAlgo.h"

#include <algorithm>

#include "geometry/Data/Geometry/VxPointBounds.h"
#include "geometry/Data/Geometry/VxPointTransforms.h"
#include "geometry/Data/Geometry/VxPolygonNormal.h"
#include "geometry/Data/Geometry/VxPolylineDataPtr.h"
#include "geometry/Data/Geometry/VxQuadMeshClosure.h"
#include "geometry/Data/Geometry/VxQuadMeshData.h"
#include "geometry/Operation/Primitives/VxRuledSurfaceAlgo.h"

VxExtrudeLinearAlgo::VxExtrudeLinearAlgo() { m_frames.reserve(20); }

void VxExtrudeLinearAlgo::setBase(const VxPolylineDataPtr& base, const Vector3f* centre) {
  m_base.m_points.assign(base.m_begin, base.m_end);
  m_base.m_closed = base.m_closed;
  m_flipped = false;
  Vector3f n(0, 0, 1);
  m_normalValid = ::getNormal(n, m_base.m_points.begin(), m_base.m_points.size(), true);
  if (n.normalize() < 0.0001f) m_normalValid = false;
  m_normal = n;
  if (centre) {
    m_center = *centre;
    m_centerGiven = true;
  } else {
    m_center = Vector3f(0, 0, 0);
    if (!m_base.m_points.empty()) getGeomCenter(m_center, m_base.m_points.begin(), m_base.m_points.end());
    m_centerGiven = false;
  }
}

void VxExtrudeLinearAlgo::matrixRelPushBack(QsArray<MatAff4f>& frames, const MatAff4f& m) {
  if (frames.empty()) {
    frames.push_back(m);
    return;
  }
  MatAff4f relative;
  relative.setMultOf(m, frames.back());
  frames.push_back(relative);
}

bool VxExtrudeLinearAlgo::buildQMData(VxQuadMeshData& mesh, const VxPolylineDataPtr& base,
                                      const QsArray<MatAff4f>& frames, bool reverse) {
  // Owns the reversed points that source refers to, so it must outlive the copying below.
  VxPolylineData reversed;
  VxPolylineDataPtr source = base;
  if (reverse) {
    reversed.reversedCopy(base);
    source.set(reversed);
  }
  if (frames.empty()) {
    mesh.m_points.clear();
    mesh.m_nbRows = 0;
    mesh.m_nbColumns = 0;
    return true;
  }
  mesh.clearData();
  const int columns = source.size();
  mesh.m_nbRows = frames.size();
  mesh.m_nbColumns = columns;
  mesh.m_points.resize(frames.size() * columns);
  // Row r starts at r * columns: 3 frames and 4 base points give 12 points, with row 2 beginning
  // at index 8.
  for (int r = 0; r < frames.size(); ++r)
    if (columns > 0) makeTransformedCopy(mesh.m_points.begin() + r * columns, source.m_begin, source.m_end, frames[r]);
  mesh.m_closure.clear();
  if (source.m_closed) mesh.m_closure.closeRows();
  return true;
}

bool VxExtrudeLinearAlgo::buildQMData(VxQuadMeshData& mesh) const {
  return buildQMData(mesh, VxPolylineDataPtr(m_base), m_frames, !m_baseOrder);
}

void VxExtrudeLinearAlgo::closureFromPath(VxQuadMeshClosure& closure, const VxPolylineDataPtr& base,
                                          const VxPolylineDataPtr& path) {
  closure.clear();
  if (path.m_closed)
    closure.closeColumns();
  else
    closure.openColumns();
  if (base.m_closed)
    closure.closeRows();
  else
    closure.openRows();
}

void VxExtrudeLinearAlgo::orientateBase(VxPolylineData& base, Vector3f& normal, const Vector3f& direction) {
  if (normal * direction >= 0.0f) return;
  // Points and normal turn together, since reversing the order reverses the winding about the
  // normal.
  std::reverse(base.m_points.begin(), base.m_points.end());
  normal = normal * -1.0f;
}

void VxExtrudeLinearAlgo::fillTopBottom(VxQuadMeshData& mesh, bool top, bool bottom) {
  VxRuledSurfaceAlgo::fillTopBottom(mesh, top, bottom);
}

void VxExtrudeLinearAlgo::updateNormalIfNull(const VxPolylineDataPtr& path) {
  if (m_normalValid || path.size() == 0) return;
  const QsArray<Vector3f>& points = m_base.m_points;
  int segment = -1;
  for (int i = 0; i + 1 < points.size() && segment < 0; ++i) {
    const Vector3f d = points[i + 1] - points[i];
    // The limit is on the squared length, so a segment counts once it is longer than 0.01; one of
    // 0.005 gives 0.000025 and is passed over.
    if (d * d > 0.0001f) segment = i;
  }
  if (segment < 0) return;
  const Vector3f& first = path.m_begin[0];
  int farthest = 0;
  float best = 0.0f;
  for (int i = 0; i < path.size(); ++i) {
    const Vector3f d = path.m_begin[i] - first;
    if (d * d > best) {
      best = d * d;
      farthest = i;
    }
  }
  Vector3f p = points[segment + 1] - points[segment];
  p.normalize();
  // Removes the part along the segment. For a base along x and a path from the origin to a
  // farthest point (3, 0, 4), the difference of the projections is (0, 0, 4) and the normal
  // becomes (0, 0, 1).
  auto project = [&](const Vector3f& x) { return x - p * (x * p); };
  Vector3f n = project(path.m_begin[farthest]) - project(first);
  n.normalize();
  // m_normalValid stays false, so a later call derives the normal again from its own path.
  m_normal = n;
}
