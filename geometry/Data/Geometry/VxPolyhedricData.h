#pragma once

#include "core/QsArray.h"
#include "core/Vector3f.h"
#include "geometry/Data/Geometry/VxGeometryData.h"

class BoundingBox;
struct VxIndexesDesc;

// The point set that every point-based record extends: the points (a point's index is its
// position), normals kept beside them, integers that the mesh classes keep in step with the
// normals, and the number of points appended by the mesh's point-append operation. Operations
// that move points through an index list discard the normals and normal indices, which are
// derived data rebuilt by the owner.
class VxPolyhedricData : public VxGeometryData {
  VX_DATA_TYPE_DECLARATIONS

  VxPolyhedricData() = default;
  VxPolyhedricData(const VxPolyhedricData&) = default;
  VxPolyhedricData& operator=(const VxPolyhedricData&) = default;

  // Empties and releases the arrays; the added-point count becomes 0.
  void clearData();
  void copyData(const VxPolyhedricData& other);
  void swapData(VxPolyhedricData& other);

  int getNumPoints() const { return m_points.size(); }
  // Null when there is no point.
  const Vector3f* getPoints() const { return m_points.begin(); }
  Vector3f getPoint(int i) const { return m_points[i]; }
  // (sum of |x|, sum of |y|, sum of |z|) over all points.
  Vector3f getPointsSum() const;
  // The box is cleared, then grown by every point.
  void getBoundingBox(BoundingBox& box) const;
  // Point which.indices[k] becomes values[k]; an index out of range is skipped and still takes
  // its value. Normals and normal indices are emptied.
  void setPoints(const VxIndexesDesc& which, const Vector3f* values);

  int32_t m_numAddedPoints = 0;
  QsArray<Vector3f> m_points;
  QsArray<Vector3f> m_normals;
  QsArray<int> m_normalIndices;
};
