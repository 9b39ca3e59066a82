/*
 * Keeps a point array together with its normals, normal indices and added-point count. Clearing,
 * copying and swapping treat the four as one unit, while moving single points drops the normals,
 * which no longer fit the new positions.
 */
#include "geometry/Data/Geometry/VxPolyhedricData.h"

#include "core/BoundingBox.h"
#include "geometry/Data/Geometry/VxGeomDataType.h"
#include "geometry/Data/Geometry/VxIndexesDesc.h"

#include <cmath>

VX_GEOM_DATA_TYPE_DEFINITIONS(VxPolyhedricData, VxGeometryData, "PolyhedricData")

void VxPolyhedricData::clearData() {
  m_points.destroy();
  m_numAddedPoints = 0;
  m_normals.destroy();
  m_normalIndices.destroy();
}

void VxPolyhedricData::copyData(const VxPolyhedricData& other) {
  if (&other == this) return;
  m_numAddedPoints = other.m_numAddedPoints;
  m_points = other.m_points;
  m_normals = other.m_normals;
  m_normalIndices = other.m_normalIndices;
}

void VxPolyhedricData::swapData(VxPolyhedricData& other) {
  std::swap(m_numAddedPoints, other.m_numAddedPoints);
  m_points.swap(other.m_points);
  m_normals.swap(other.m_normals);
  m_normalIndices.swap(other.m_normalIndices);
}

// Absolute values keep opposite points from cancelling: (1,0,0) and (-1,0,0) give 2 in x, not 0.
Vector3f VxPolyhedricData::getPointsSum() const {
  Vector3f sum;
  for (const Vector3f& p : m_points) {
    sum.x() += std::fabs(p.x());
    sum.y() += std::fabs(p.y());
    sum.z() += std::fabs(p.z());
  }
  return sum;
}

void VxPolyhedricData::getBoundingBox(BoundingBox& box) const {
  box.clear();
  for (const Vector3f& p : m_points) box.add(p);
}

void VxPolyhedricData::setPoints(const VxIndexesDesc& which, const Vector3f* values) {
  m_normals.clear();
  m_normalIndices.clear();
  const int n = getNumPoints();
  for (int k = 0; k < which.m_numIndices; ++k) {
    const int i = which.m_indices[k];
    // values is read by k, not by a count of accepted indices, so for indices 4, -1, 2 point 2
    // takes values[2].
    if (i >= 0 && i < n) m_points[i] = values[k];
  }
}
