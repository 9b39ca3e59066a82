#pragma once

#include "core/QsArray.h"
#include "core/QsBoolArray.h"
#include "core/Vector2f.h"
#include "core/Vector3f.h"

class VxFaceSetData;
class VxFaceSetTopologyCacheData;
class VxTriangleData;

// One triangle corner of the chart being flattened: its point, the points of the triangle's two
// other corners in triangle order, its vertex slot (whose UV entry it writes) and the chart
// vertex it belongs to (u is solver variable 2 * index, v 2 * index + 1).
class LscmVert {
public:
  enum Flags : short { e_seamToFirst = 1, e_seamToSecond = 2, e_numbered = 4 };

  int m_point = -1;
  int m_partner1 = -1;
  int m_partner2 = -1;
  int m_vertex = -1;
  int m_index = -1;
  short m_flags = 0;
};

// Texture coordinates by least-squares conformal maps. The mesh is cut into charts along seam
// edges; each chart is flattened by one sparse least-squares solve over its triangulation (the
// triangle cache's vertex-slot triangles and per-face offsets), with pinned points fixed at their
// initial (u, v) or, without pins, the two chart vertices of smallest and largest projected u
// locked; the charts can then be scaled to their 3-D area and laid in one row along U. Cost:
// one sparse factorisation per chart, plus one merge of the chart's texture entries.
//
// Pin position modes: 0 the planar projection on the axis plane (P.U, P.V), 1 the current
// texture coordinates (0 when the mesh has none), 2 the point's two coordinates other than the
// axis. The axis gives U and V only for projection type 0 and a coordinate axis (X: U = Y, V =
// Z; Y: X, Z; Z: X, Y), exchanged by the swap flag; otherwise they are zero.
//
// Pointers are borrowed. Charts solve one at a time (the solver has one current context).
class VxLSCMUnwrapAlgo {
public:
  void setFSData(VxFaceSetData* faceSet, VxFaceSetTopologyCacheData* topology) {
    m_faceSet = faceSet;
    m_topology = topology;
  }
  // Triangles as vertex slots; face f owns triangles offsets[f] ... offsets[f + 1] - 1.
  void setTriangles(const QsArray<VxTriangleData>* triangles, const QsArray<int>* offsets) {
    m_triangles = triangles;
    m_offsets = offsets;
  }
  // One bit per edge of the topology's edge list; null: no seam.
  void setSeams(const QsBoolArray* seams) { m_seams = seams; }
  // One bit per point; null: no pin. Missing bits are unpinned.
  void setPinnedPoints(const QsBoolArray* pinned) { m_pinned = pinned; }
  void setPinPositionMode(int mode) { m_pinMode = mode; }
  void setInitProjType(int type) { m_projType = type; }
  void setInitProjAxis(const Vector3f& axis) { m_projAxis = axis; }
  void setInitProjUV(int swap) { m_swapUV = swap; }
  // Kept for the callers; the unwrapping does not read it.
  void setInitPinUVPositions(const QsArray<Vector2f>* positions) { m_pinUVPositions = positions; }

  // Always true, seams unchanged: seams are the caller's.
  bool autoComputeSeams(QsBoolArray& seams);
  // Gives every vertex slot its own texture entry (mapping type explicit when the mesh had
  // none), flattens every chart, merges equal entries within each chart and, with pack, scales
  // and lays out the charts. False, nothing changed, when the charts cannot be built (missing or
  // inconsistent inputs); false as well when a chart failed, whose entries then keep the values
  // prepared for it while the others are solved and packed.
  bool unwrap(bool pack);
  // Flattens chart g of the charts last built; true when it was solved. A failed chart (pins
  // at one (u, v), no unique solution, mode 1 without texture indices) keeps its entries.
  bool unwrapGroup(int chart);

  // Signed area of the polygon uvs[*first] ... uvs[*(last - 1)], positive counter-clockwise.
  static float _computeSurfaceFacet(const Vector2f* uvs, const int* first, const int* last);

  int getNumCharts() const { return m_numCharts; }
  // The chart of each face (-1 for none) and of each triangle, from the last build.
  const QsArray<int>& getFaceCharts() const { return m_faceCharts; }
  const QsArray<int>& getTriangleCharts() const { return m_triangleCharts; }

protected:
  bool buildFaceGroupsFromSeams();

private:
  bool inputsFit() const;
  // U and V of the planar projection, zero for another projection type or axis.
  void projectionAxes(Vector3f& U, Vector3f& V) const;
  // The records of the chart's corners and their chart vertices; the vertex count.
  int buildChartVertices(int chart, QsArray<LscmVert>& records);
  void mergeChartEntries();
  void packCharts();

  VxFaceSetData* m_faceSet = nullptr;
  VxFaceSetTopologyCacheData* m_topology = nullptr;
  const QsArray<VxTriangleData>* m_triangles = nullptr;
  const QsArray<int>* m_offsets = nullptr;
  const QsBoolArray* m_seams = nullptr;
  const QsBoolArray* m_pinned = nullptr;
  int m_pinMode = 0;
  int m_projType = 0;
  Vector3f m_projAxis;
  int m_swapUV = 0;
  const QsArray<Vector2f>* m_pinUVPositions = nullptr;
  QsArray<int> m_faceCharts;
  QsArray<int> m_triangleCharts;
  // The triangles of chart g: m_chartTriangles[m_chartTriangleStarts[g] ...].
  QsArray<int> m_chartTriangleStarts;
  QsArray<int> m_chartTriangles;
  int m_numCharts = 0;
};
