#pragma once

#include "core/QsBoolArray.h"
#include "geometry/Data/Geometry/VxDisplayPrimitive.h"

// Polylines, polyline sets and the three line families of a point lattice, drawn as strips of
// consecutive display vertices: strip k runs from vertex m_stripStarts[k] over m_stripCounts[k]
// vertices. No normals.
class VxDisplayLineStripPrimitive : public VxDisplayPrimitive {
public:
  VxDisplayLineStripPrimitive() = default;
  ~VxDisplayLineStripPrimitive() override = default;

  VxDisplayPrimitiveType getType() const override { return LINE_STRIP_PRIMITIVE; }
  static VxDisplayPrimitiveType getClassType() { return LINE_STRIP_PRIMITIVE; }

  // One strip over the points, the first repeated at the end when closed.
  void buildArraysFromPolyline(const QsArray<Vector3f>& points, bool closed);
  // Polyline c owns points offsets[c] ... offsets[c + 1] - 1; bit c of closed repeats its first
  // point at its end. No points: nothing happens.
  void buildArraysFromPolylineSet(const QsArray<Vector3f>& points, const QsArray<int>& offsets,
                                  const QsBoolArray& closed);
  // A lattice of na x nb x nc points, point (a, b, c) at (a nb + b) nc + c, as three copies of
  // its points with strips along a, then b, then c.
  void buildArraysFromQuadWire(const QsArray<Vector3f>& points, int na, int nb, int nc);
  // Exchanges the tables and vertices with the caller's; vertexPoints, when given, names the
  // source point of every display vertex and becomes the point mapping.
  void swapArrays(QsArray<int>& starts, QsArray<int>& counts, QsArray<Vector3f>& vertices,
                  int numSourcePoints, const QsArray<Vector3f>* sourcePoints,
                  const QsArray<int>* vertexPoints);
  void deleteArrays() override;

  const QsArray<int>& getStripStarts() const { return m_stripStarts; }
  const QsArray<int>& getStripCounts() const { return m_stripCounts; }
  const QsArray<int>* getPointOffsets() const { return m_pointOffsetsPtr; }
  const QsArray<int>* getPointList() const { return m_pointListPtr; }

protected:
  void buildDataToCachePoints(const QsArray<int>& vertexPoints);

private:
  void finishBuild();

  QsArray<int> m_stripStarts;
  QsArray<int> m_stripCounts;
};
