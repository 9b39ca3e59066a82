#pragma once

#include "core/QsBoolArray.h"
#include "core/Vector3f.h"

class VxPolylineSetData;

// Bends points along a planar guide curve. The moving points' extent along the bend axis E (one
// axis of the chosen coordinate plane) is mapped onto the guide by arc length, and each point's
// offset along the other in-plane axis A is laid along the guide's normal; the third axis never
// changes. The guide is first placed with its start on the points' box and scaled to the
// points' extent, so a straight guide along E leaves the points where they are. Cost: linear in
// the points times the guide's points.
//
// The guide is the set's whole point list in storage order, the first point repeated at the end
// when polyline 0 is closed. Planes: 1 XY, 3 YZ, anything else XZ. A guide without length or
// points without extent along E move nothing.
class VxBendAlgo {
public:
  // Not owned.
  void setCurve(VxPolylineSetData* curve) { m_curve = curve; }
  // Not owned; moved in place.
  void setPoints(Vector3f* points, int count) {
    m_points = points;
    m_count = count;
  }
  void setPlane(int plane) { m_plane = plane; }
  // The points to move (copied); no bit set among the points: all of them. Bits past the end
  // count as unset, bits past the points are ignored.
  void setFlags(const QsBoolArray& flags) { m_flags = flags; }
  void bend();

private:
  VxPolylineSetData* m_curve = nullptr;
  Vector3f* m_points = nullptr;
  int m_count = 0;
  int m_plane = 1;
  QsBoolArray m_flags;
};
