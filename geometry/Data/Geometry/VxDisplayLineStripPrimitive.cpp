/*
 * Turns polylines and point lattices into display vertices plus a start and a count for each
 * strip. The build methods copy the points, while swapArrays takes over finished arrays; all of
 * them remember the source array by address and end in finishBuild. Display vertices can outnumber
 * source points, so the two counts are kept separately.
 */
#include "geometry/Data/Geometry/VxDisplayLineStripPrimitive.h"

#include <algorithm>

// Normals left from an earlier build are dropped before the primitive is marked built.
void VxDisplayLineStripPrimitive::finishBuild() {
  m_normals.clear();
  m_numNormals = 0;
  m_hasNormals = false;
  setBuilt();
}

void VxDisplayLineStripPrimitive::buildArraysFromPolyline(const QsArray<Vector3f>& points,
                                                          bool closed) {
  m_points = points;
  if (closed && !points.empty()) m_points.push_back(points[0]);
  m_numPoints = m_points.size();
  m_stripStarts.assign(1, 0);
  m_stripCounts.assign(1, m_numPoints);
  // Only the address is kept, not a copy. Four closed points give 5 display vertices but 4 source
  // points.
  m_sourcePoints = &points;
  m_numSourcePoints = points.size();
  finishBuild();
}

void VxDisplayLineStripPrimitive::buildArraysFromPolylineSet(const QsArray<Vector3f>& points,
                                                             const QsArray<int>& offsets,
                                                             const QsBoolArray& closed) {
  if (points.empty()) return;
  int numPolylines = std::max(offsets.size() - 1, 0);
  m_points.clear();
  m_stripStarts.clear();
  m_stripCounts.clear();
  for (int c = 0; c < numPolylines; ++c) {
    int start = m_points.size();
    m_points.insert(m_points.vend(), points.vbegin() + offsets[c], points.vbegin() + offsets[c + 1]);
    // A polyline without a bit in closed stays open, and an empty one has no first point to
    // repeat. Offsets 0, 3, 5 with only the first closed give strips (0, 4) and (4, 2).
    if (c < closed.size() && closed.get(c) && offsets[c + 1] > offsets[c])
      m_points.push_back(points[offsets[c]]);
    m_stripStarts.push_back(start);
    m_stripCounts.push_back(m_points.size() - start);
  }
  m_numPoints = m_points.size();
  m_sourcePoints = &points;
  m_numSourcePoints = points.size();
  finishBuild();
}

void VxDisplayLineStripPrimitive::buildArraysFromQuadWire(const QsArray<Vector3f>& points, int na,
                                                          int nb, int nc) {
  const int n = na * nb * nc;
  m_points.resize(3 * n);
  for (int a = 0; a < na; ++a)
    for (int b = 0; b < nb; ++b)
      for (int c = 0; c < nc; ++c) {
        // Each copy makes a different index run fastest, so that its lines are contiguous. In a 2
        // x 3 x 4 lattice, point (1, 0, 2) is source 14 and goes to 13, 42 and 54.
        const Vector3f& p = points[(a * nb + b) * nc + c];
        m_points[a + na * (b + nb * c)] = p;
        m_points[n + b + nb * (c + nc * a)] = p;
        m_points[2 * n + c + nc * (a + na * b)] = p;
      }
  m_stripStarts.clear();
  m_stripCounts.clear();
  auto addStrips = [&](int first, int numStrips, int length) {
    for (int k = 0; k < numStrips; ++k) {
      m_stripStarts.push_back(first + k * length);
      m_stripCounts.push_back(length);
    }
  };
  addStrips(0, nb * nc, na);
  addStrips(n, na * nc, nb);
  addStrips(2 * n, na * nb, nc);
  m_numPoints = 3 * n;
  m_sourcePoints = &points;
  m_numSourcePoints = n;
  finishBuild();
}

void VxDisplayLineStripPrimitive::swapArrays(QsArray<int>& starts, QsArray<int>& counts,
                                             QsArray<Vector3f>& vertices, int numSourcePoints,
                                             const QsArray<Vector3f>* sourcePoints,
                                             const QsArray<int>* vertexPoints) {
  m_points.swap(vertices);
  m_stripStarts.swap(starts);
  m_stripCounts.swap(counts);
  m_sourcePoints = sourcePoints;
  m_numSourcePoints = numSourcePoints;
  m_numPoints = m_points.size();
  // Needs m_numSourcePoints and m_numPoints, so it follows their assignment.
  if (vertexPoints) buildDataToCachePoints(*vertexPoints);
  finishBuild();
}

void VxDisplayLineStripPrimitive::buildDataToCachePoints(const QsArray<int>& vertexPoints) {
  // The maximum taken below needs at least one element.
  if (vertexPoints.empty()) {
    m_pointOffsets.clear();
    m_pointList.clear();
    m_pointOffsetsPtr = nullptr;
    m_pointListPtr = nullptr;
    return;
  }
  int m = *std::max_element(vertexPoints.vbegin(), vertexPoints.vend());
  // Counting sort of the display vertices by their source point.
  m_pointOffsets.assign(m + 2, 0);
  for (int p : vertexPoints) ++m_pointOffsets[p + 1];
  for (int p = 0; p <= m; ++p) m_pointOffsets[p + 1] += m_pointOffsets[p];
  m_pointList.assign(vertexPoints.size(), 0);
  // Filling advances a copy, so m_pointOffsets keeps the row starts. Vertex points 1, 0, 1 give
  // offsets 0, 1, 3 and list 1, 0, 2.
  QsArray<int> cursor(m_pointOffsets);
  for (int v = 0; v < vertexPoints.size(); ++v) m_pointList[cursor[vertexPoints[v]]++] = v;
  // Points above m own no vertex.
  int last = m_pointOffsets.back();
  m_pointOffsets.resize(m_numSourcePoints + 1, last);
  m_pointList.resize(m_numPoints, 0);
  m_pointOffsetsPtr = &m_pointOffsets;
  m_pointListPtr = &m_pointList;
}

void VxDisplayLineStripPrimitive::deleteArrays() {
  VxDisplayPrimitive::deleteArrays();
  m_stripStarts.clear();
  m_stripCounts.clear();
}
