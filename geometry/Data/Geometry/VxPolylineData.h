#pragma once

#include "geometry/Data/Geometry/VxPolyhedricData.h"

class VxEntity;
class VxPolylineDataPtr;

// A polyline: points in order and a closed flag. A closed polyline does not repeat its first
// point: n points make n - 1 edges open and n closed, the last edge implied by the flag. The
// operations that detect closure (cleaning, appending) drop the duplicated end point and set the
// flag instead.
//
// The entity arguments mirror the polyline set's interface; a single polyline writes no change
// record. Operations that rebuild the point list from outside (copy from a view, reversed copy,
// block insertion and removal) set the added-point count to the new number of points.
class VxPolylineData : public VxPolyhedricData {
  VX_DATA_TYPE_DECLARATIONS

  VxPolylineData() = default;
  VxPolylineData(const VxPolylineData&) = default;
  VxPolylineData& operator=(const VxPolylineData&) = default;
  explicit VxPolylineData(const VxPolylineDataPtr& view);

  // Same flag and exactly the same points; normals and the added-point count take no part.
  bool operator==(const VxPolylineData& other) const;
  bool operator!=(const VxPolylineData& other) const { return !(*this == other); }

  // Empties the arrays; the closed flag stays.
  void clearData(VxEntity* entity = nullptr);
  void copyData(const VxPolylineData& other, VxEntity* entity = nullptr);
  void swapData(VxPolylineData& other, VxEntity* entity = nullptr);
  void setClosure(bool closed, VxEntity* entity = nullptr);
  // The view's points (or reversed) and flag; normals stay as they were.
  void copyData(const VxPolylineDataPtr& view, VxEntity* entity = nullptr);
  void reversedCopy(const VxPolylineDataPtr& view, VxEntity* entity = nullptr);

  // Drops each point equal (within 0.00001 per coordinate) to the last one kept; removed is the
  // number dropped plus one, or 0 when none was. With detectClosure, a last point equal to the
  // first is dropped too and the polyline becomes closed.
  void cleanPoints(int& removed, bool detectClosure, VxEntity* entity = nullptr);
  // Joins the other open polyline at the nearest pair of ends (ties: last-last, last-first,
  // first-last, then first-first only when strictly nearest), skipping the other's joining point
  // when the ends coincide (within 0.0001); closes the result when its ends then coincide.
  void appendData(const VxPolylineData& other, VxEntity* entity = nullptr);
  // Rotates the points so that point start comes first, for 0 < start < size.
  void changeClosure(int start, VxEntity* entity = nullptr);
  // Block k inserts counts[k] points in front of old point positions[k] (the size appends);
  // points are read block after block in ascending position order. Blocks whose position lies
  // outside [0, size] or whose count is negative are skipped.
  void insertPoints(int numBlocks, const int* positions, const int* counts, const Vector3f* points,
                    VxEntity* entity = nullptr);
  // Block k removes counts[k] points from old index positions[k]; the parts of blocks outside
  // the array or over an earlier block are ignored.
  void erasePoints(int numBlocks, const int* positions, const int* counts, VxEntity* entity = nullptr);

  bool m_closed = false;
};
