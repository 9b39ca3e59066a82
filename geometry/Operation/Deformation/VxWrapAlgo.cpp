/*
 * Rolls flat points onto a sphere or cylinder in two stages. setPolyhedra stores scaled in-plane
 * coordinates in a work copy and converts radius and interval; wrap then reads that copy and
 * writes the results into the caller's points. Because the source is the copy, calling wrap again
 * gives the same positions instead of wrapping wrapped points.
 */
#include "geometry/Operation/Deformation/VxWrapAlgo.h"

#include "core/QsBoolArray.h"
#include "geometry/Data/Geometry/VxPointBounds.h"
#include "geometry/Data/Geometry/VxPolyhedricData.h"

#include <cmath>

namespace {

// The single-precision pi the wrap has always used: the interval and angles are floats.
constexpr float kWrapPi = 3.1415927f;
constexpr float kWrapTolerance = 0.0001f;

// Keeps the divisions in setPolyhedra away from zero: a scale within the tolerance leaves the
// coordinate undivided.
float orOne(float scale) { return std::fabs(scale) <= kWrapTolerance ? 1.0f : scale; }

}  // namespace

void VxWrapAlgo::setPolyhedra(VxPolyhedricData* points, const QsBoolArray* selection) {
  m_points = points;
  m_selection = selection;
  m_work.clear();
  if (!points) return;
  m_work = points->m_points;
  Vector3f max;
  // The box covers all points, unselected ones too, so the selection does not shift the origin.
  getBoundingBox(m_origin, max, m_work);
  const float a = orOne(m_radius);
  const float b = orOne(m_height);
  const bool altitude = std::fabs(m_altitude) > kWrapTolerance;
  for (Vector3f& w : m_work) {
    w -= m_origin;
    switch (m_plane) {
      case 1:
        w[0] /= a;
        w[1] /= b;
        if (altitude) w[2] = m_altitude;
        break;
      case 2:
        w[0] /= a;
        w[2] /= b;
        if (altitude) w[1] = m_altitude;
        break;
      case 3:
        w[2] /= a;
        w[1] /= b;
        if (altitude) w[0] = m_altitude;
        break;
      default:
        break;
    }
  }
  if (m_mode == 1 || m_mode == 2) {
    // Must follow the division above, which uses the full radius: with radius 10, an offset of 5
    // gives u = 0.5 on a sphere of radius 5.
    m_radius /= 2.0f;
    // Only the upper ends are scaled: 0, 1, 0, 1 becomes 0 to 2 pi and, for the sphere, 0 to pi.
    m_interval[1] *= 2.0f * kWrapPi;
    if (m_mode == 1) m_interval[3] *= kWrapPi;
  }
}

// The axes must match the scaling in setPolyhedra: u is the one divided by radius, v the one
// divided by height.
bool VxWrapAlgo::planeCoordinates(const Vector3f& w, float& u, float& v, float& t) const {
  switch (m_plane) {
    case 1:
      u = w[0], v = w[1], t = w[2];
      return true;
    case 2:
      u = w[0], v = w[2], t = w[1];
      return true;
    case 3:
      u = w[2], v = w[1], t = w[0];
      return true;
    default:
      return false;
  }
}

bool VxWrapAlgo::moves(int i) const { return !m_selection || m_selection->get(i); }

void VxWrapAlgo::wrap() {
  // The work copy and the point set must still agree: a point set changed since setPolyhedra
  // is not wrapped.
  if (!m_points || m_work.size() != m_points->getNumPoints()) return;
  if (m_mode == 1) wrapSphere();
  if (m_mode == 2) wrapCylinder();
  // Mode 0, the plane wrap, leaves the points where they are.
}

void VxWrapAlgo::wrapSphere() {
  const float* iv = m_interval;
  const float R = m_radius;
  Vector3f centre = m_origin;
  // The centre lies one radius from the minimum corner along both in-plane axes.
  if (m_plane == 1) centre += Vector3f(R, R, 0.0f);
  if (m_plane == 2) centre += Vector3f(R, 0.0f, R);
  if (m_plane == 3) centre += Vector3f(0.0f, R, R);
  for (int i = 0; i < m_work.size(); ++i) {
    float u = 0.0f, v = 0.0f, t = 0.0f;
    if (!moves(i) || !planeCoordinates(m_work[i], u, v, t)) continue;
    const float theta = iv[0] + (iv[1] - iv[0]) * u;
    // Runs backwards, so with 0 to pi, v = 0 lands on the lower pole and v = 1 on the upper.
    float phi = iv[3] - (iv[3] - iv[2]) * v;
    if (m_latitudeMapping) {
      // The formula below only approaches the poles, so both ends are pinned to the interval; v =
      // 0.5 gives half the interval's length.
      if (std::fabs(v - 1.0f) <= kWrapTolerance)
        phi = iv[2];
      else if (std::fabs(v) <= kWrapTolerance)
        phi = iv[3];
      else
        phi = std::atan(std::sinh((0.5f - v) * (iv[3] - iv[2]))) + (iv[3] - iv[2]) / 2.0f;
    }
    const float w = R + m_altitude * t;
    // Turns the middle of the width towards the positive third axis: in plane 1, theta = pi gives
    // cosine 0 and sine 1, so the point faces +z.
    const float turned = m_plane == 3 ? theta - kWrapPi : -theta - kWrapPi / 2.0f;
    const float c = std::cos(turned), s = std::sin(turned);
    const float sp = std::sin(phi), cp = std::cos(phi);
    if (m_plane == 2)
      m_points->m_points[i] = centre + Vector3f(c * sp * w, s * sp * w, cp * w);
    else
      m_points->m_points[i] = centre + Vector3f(c * sp * w, cp * w, s * sp * w);
  }
}

void VxWrapAlgo::wrapCylinder() {
  const float* iv = m_interval;
  const float R = m_radius;
  const Vector3f centre = m_origin + (m_plane == 3 ? Vector3f(0.0f, 0.0f, R) : Vector3f(R, 0.0f, 0.0f));
  for (int i = 0; i < m_work.size(); ++i) {
    float u = 0.0f, v = 0.0f, t = 0.0f;
    if (!moves(i) || !planeCoordinates(m_work[i], u, v, t)) continue;
    const float theta = iv[0] + (iv[1] - iv[0]) * u;
    // Multiplying by the height undoes the earlier division: height 4 and offset 3 give v = 0.75
    // and, with interval ends 0 and 1, 3 again.
    const float along = (iv[3] - iv[2]) * v * m_height;
    const float rho = t * m_altitude + R;
    const float turned = m_plane == 3 ? theta - kWrapPi : -theta - kWrapPi / 2.0f;
    const float c = std::cos(turned) * rho, s = std::sin(turned) * rho;
    m_points->m_points[i] = centre + (m_plane == 2 ? Vector3f(c, s, along) : Vector3f(c, along, s));
  }
}
