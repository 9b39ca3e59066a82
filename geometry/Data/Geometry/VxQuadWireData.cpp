/*
 * Keeps a three-index point lattice in one flat array, fills it as a box and deforms it slice by
 * slice. The slice getter, taper and bender share forEachSlicePoint, which hands each point's
 * slice number and flat index to their function. It visits nothing when the array does not fit the
 * sizes or the kind is not 1, 2 or 3, so their targets then stay as they were.
 */
#include "geometry/Data/Geometry/VxQuadWireData.h"

#include "geometry/Data/Geometry/VxGeomDataType.h"
#include "geometry/Data/Geometry/VxQuadMeshData.h"

#include <algorithm>
#include <cmath>
#include <utility>

VX_GEOM_DATA_TYPE_DEFINITIONS(VxQuadWireData, VxPolyhedricData, "QuadWireData")

void VxQuadWireData::clearData(VxEntity*) {
  VxPolyhedricData::clearData();
  m_nbU = m_nbV = m_nbW = 0;
}

void VxQuadWireData::copyData(const VxQuadWireData& other, VxEntity*) {
  VxPolyhedricData::copyData(other);
  m_nbU = other.m_nbU;
  m_nbV = other.m_nbV;
  m_nbW = other.m_nbW;
}

void VxQuadWireData::swapData(VxQuadWireData& other, VxEntity*) {
  VxPolyhedricData::swapData(other);
  std::swap(m_nbU, other.m_nbU);
  std::swap(m_nbV, other.m_nbV);
  std::swap(m_nbW, other.m_nbW);
}

Vector3f VxQuadWireData::getPoint(int i, int j, int k) const {
  const int index = getPointIndex(i, j, k);
  // Only the flat index is tested; outside the array the result is a default Vector3f.
  return index >= 0 && index < m_points.size() ? m_points[index] : Vector3f();
}

template <class Visit>
bool VxQuadWireData::forEachSlicePoint(int kind, Visit visit) const {
  if (m_nbU < 0 || m_nbV < 0 || m_nbW < 0 || m_points.size() != m_nbU * m_nbV * m_nbW) return false;
  if (kind == 1) {
    for (int i = 0; i < m_nbU; ++i)
      for (int j = 0; j < m_nbV; ++j)
        for (int k = 0; k < m_nbW; ++k) visit(i, getPointIndex(i, j, k));
  } else if (kind == 2) {
    for (int j = 0; j < m_nbV; ++j)
      for (int i = 0; i < m_nbU; ++i)
        for (int k = 0; k < m_nbW; ++k) visit(j, getPointIndex(i, j, k));
  } else if (kind == 3) {
    for (int k = 0; k < m_nbW; ++k)
      for (int i = 0; i < m_nbU; ++i)
        for (int j = 0; j < m_nbV; ++j) visit(k, getPointIndex(i, j, k));
  } else {
    return false;
  }
  return true;
}

void VxQuadWireData::getCtrlSliceByNum(int index, int kind, QsArray<Vector3f*>& out, int) {
  int n = 0;
  Vector3f* base = m_points.begin();
  // The whole lattice is walked to pick one slice, and filling stops at the size out came with, so
  // the caller sizes it first.
  forEachSlicePoint(kind, [&](int slice, int p) {
    if (slice == index && n < out.size()) out[n++] = base + p;
  });
}

void VxQuadWireData::makeBox(const Vector3f& min, const Vector3f& max, const int sizes[3]) {
  m_nbU = std::max(sizes[0], 0);
  m_nbV = std::max(sizes[1], 0);
  m_nbW = std::max(sizes[2], 0);
  m_points.resize(m_nbU * m_nbV * m_nbW);
  // A size of 1 has step 0 and sits at min; 5 points from 0 to 10 step by 2.5.
  auto step = [](float a, float b, int n) { return n > 1 ? (b - a) / static_cast<float>(n - 1) : 0.0f; };
  const float dx = step(min.x(), max.x(), m_nbU), dy = step(min.y(), max.y(), m_nbV),
              dz = step(min.z(), max.z(), m_nbW);
  for (int i = 0; i < m_nbU; ++i)
    for (int j = 0; j < m_nbV; ++j)
      for (int k = 0; k < m_nbW; ++k)
        m_points[getPointIndex(i, j, k)] = Vector3f(min.x() + i * dx, min.y() + j * dy, min.z() + k * dz);
}

namespace {

int sliceCount(const VxQuadWireData& w, int kind) { return kind == 1 ? w.m_nbU : kind == 2 ? w.m_nbV : w.m_nbW; }

// Direction 1 rises from 0 at the first slice to 1 at the last, direction 0 falls: k = 1 of 5
// slices gives 0.25 or 0.75. Fewer than two slices give 0, which avoids dividing by zero.
double sliceFraction(int direction, int k, int m) {
  if (m < 2) return 0.0;
  return static_cast<double>(direction == 1 ? k : m - 1 - k) / (m - 1);
}

}  // namespace

void VxQuadWireData::taper(int direction, float startScale, float endScale, int kind, const Vector3f& centre,
                           VxQuadWireData& reference) {
  if (direction != 0 && direction != 1) return;
  if (reference.m_points.size() != m_points.size()) return;
  const int m = sliceCount(*this, kind);
  forEachSlicePoint(kind, [&](int slice, int p) {
    // Scales 1 to 0.5 over 5 slices give slice 2 the scale 0.75. Points are read from reference,
    // so repeated tapers from one unchanged reference do not pile up.
    const float s = m > 1 ? startScale - slice * (startScale - endScale) / (m - 1) : startScale;
    Vector3f v = reference.m_points[p];
    for (int c = 0; c < 3; ++c)
      if (c != kind - 1) v[c] = centre[c] + s * (v[c] - centre[c]);
    m_points[p] = v;
  });
}

void VxQuadWireData::twister(int direction, double angle, int kind, const Vector3f& centre) {
  bender(direction, angle, kind, kind, centre);
}

void VxQuadWireData::bender(int direction, double angle, int kind, int axis, const Vector3f& centre) {
  if (direction != 0 && direction != 1) return;
  const int m = sliceCount(*this, kind);
  forEachSlicePoint(kind, [&](int slice, int p) {
    // The rotation starts from the current points, so repeated calls add up; angle is in radians.
    const double a = angle * sliceFraction(direction, slice, m);
    m_points[p] = vxRotateAboutAxis(m_points[p], centre, axis, std::cos(a), std::sin(a));
  });
}
