/*
 * Derives one frame per path point by finding where path and base touch, turning the normal to
 * face the path, then combining a scale about the touch point with the path's displacement.
 * QMDataFromPath runs these steps and hands the frames to the base class to build the mesh.
 */
#include "geometry/Operation/MeshEdit/VxExtrudeOrthoAlgo.h"

#include "geometry/Data/Geometry/VxPolylineDataPtr.h"
#include "geometry/Data/Geometry/VxPolylineGeometry.h"
#include "geometry/Data/Geometry/VxQuadMeshData.h"
#include "geometry/Data/Geometry/VxSequenceTangents.h"

namespace {

// Distance from x to the line through origin along dir; a direction shorter than 0.0001 is
// no direction (the distance to the origin).
float orthoAxisDistance(const Vector3f& x, const Vector3f& origin, Vector3f dir) {
  const Vector3f d = x - origin;
  if (dir.normalize() < 0.0001f) return d.norm();
  return (d - dir * (d * dir)).norm();
}

}  // namespace

void VxExtrudeOrthoAlgo::matrixPushBack(float height, float scale) {
  MatAff4f scaling;
  scaling.setScaleAround(Vector3f(scale, scale, scale), m_center);
  MatAff4f frame;
  frame.setMultOf(MatAff4f::translate(m_normal * height), scaling);
  m_frames.push_back(frame);
}

void VxExtrudeOrthoAlgo::matricesFromPath(const VxPolylineDataPtr& path) {
  m_frames.clear();
  const int n = path.size();
  if (n < 2) return;
  m_frames.reserve(n);
  Vector3f offset(0, 0, 0);
  // A kept touch reuses the stored point and leaves offset at zero; a searched one shifts the path
  // so that its nearest point falls on the base.
  if (!(m_fixedTouch && m_touchIndex != -1)) {
    int index = -1;
    Vector3f closest(0, 0, 0);
    pointsTouchPolyline(VxPolylineDataPtr(m_base), path.m_begin, path.m_end, index, closest);
    if (index < 0) return;
    m_touchIndex = index;
    m_touchPoint = closest;
    offset = m_touchPoint - path.m_begin[m_touchIndex];
  }
  if (m_touchIndex < 0 || m_touchIndex >= n) return;
  updateNormalIfNull(path);
  if (m_allowReverse) {
    Vector3f direction(0, 0, 0);
    // The two ends of a closed path give no useful heading, so the tangent at the touch is used.
    if (path.m_closed)
      computeTangent(direction, m_touchIndex, path.m_begin, n, true, VxInterpolatedTypeEnum::e_interpolateType(2),
                     0.5f);
    else
      direction = path.m_begin[n - 1] - path.m_begin[0];
    if (m_normal * direction < 0.0f) {
      m_normal = m_normal * -1.0f;
      m_flipped = !m_flipped;
      m_baseOrder = !m_baseOrder;
    }
  }
  const float reference = orthoAxisDistance(m_touchPoint, m_center, m_normal);
  const Vector3f& anchor = path.m_begin[m_touchIndex];
  for (int i = 0; i < n; ++i) {
    const Vector3f r = path.m_begin[i] + offset;
    // With the touch 2 from the axis and r 3 from it, the scale is 1.5. A touch practically on the
    // axis would divide by almost zero, so the size is kept.
    const float scale = reference < 0.0001f ? 1.0f : orthoAxisDistance(r, m_center, m_normal) / reference;
    MatAff4f scaling;
    scaling.setScaleAround(Vector3f(scale, scale, scale), m_touchPoint);
    MatAff4f frame;
    frame.setMultOf(MatAff4f::translate(path.m_begin[i] - anchor), scaling);
    m_frames.push_back(frame);
  }
}

bool VxExtrudeOrthoAlgo::QMDataFromPath(VxQuadMeshData& mesh, const VxPolylineDataPtr& path) {
  matricesFromPath(path);
  // The frames come first because computing them may toggle the row order that the build reads.
  buildQMData(mesh);
  closureFromPath(mesh.m_closure, VxPolylineDataPtr(m_base), path);
  // A path of fewer than two points (or that the base cannot touch) gives no row.
  return !m_frames.empty();
}
