#pragma once

#include "core/QsArray.h"
#include "core/QsBoolArray.h"
#include "core/Vector2f.h"
#include "core/Vector3f.h"
#include "geometry/Data/Geometry/VxEdgeData.h"
#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxFaceSetDesc.h"
#include "geometry/Data/Geometry/VxFaceSetTopologyCacheData.h"
#include "geometry/Data/Geometry/VxFacesAroundPointCacheData.h"

// The step machinery shared by the triangle subdivisions that split every triangle into four
// (butterfly and Loop): configuration, the step loop, the edge flags of a step and the split.
//
// A step numbers the new level's points as the old points (same indices, moved or not by the
// scheme) followed by one point per edge of the input (P + e for edge e in sorted edge order),
// and writes 4F triangles: the corner triangles point by point, then the middle triangles face by
// face. An edge is flagged (split at its midpoint, its halves flagged again at the next step)
// when it is a caller break at the first step, a border edge, or a half of an edge flagged at the
// step before. Caller break bits beyond the control's edges are ignored.
//
// Input that a step cannot handle is refused before anything is written to the result: a control
// whose arrays do not fit together, a face that is not a single triangle, a mesh whose fans
// around points cannot be built (an edge of three or more faces, a point on no face).
class VxTriangleSubdivisionAlgo {
public:
  VxTriangleSubdivisionAlgo() = default;
  virtual ~VxTriangleSubdivisionAlgo() = default;

  void setControl(VxFaceSetDesc& desc) { m_control = desc; }
  // One bit per control edge (sorted edge order).
  void setBreaks(const QsBoolArray& breaks) { m_breaks = breaks; }
  // Recorded only (held by pointer): the result carries no texture coordinates.
  void setUVs(const QsArray<Vector2f>* uvs) { m_uvs = uvs; }
  void setRange(int range) { m_range = range; }
  int getRange() const { return m_range; }

  // Runs `range` steps on a copy of the control and copies the last level into result; false,
  // result untouched, when the control is refused or a step fails. Texture coordinates are not
  // carried over.
  bool buildSmoothing(VxFaceSetData& result);

  // The halves of the last step's flagged edges, in the numbering of that step's output.
  const QsArray<VxEdgeData>& getInheritedBreaks() const { return m_inheritedBreaks; }

protected:
  // The scheme's points of one step: the P old points (moved by the scheme or not) and the E edge
  // points appended to dst; flagged edges' halves recorded with recordHalves.
  virtual bool stepPoints(const VxFaceSetData& src, VxFaceSetData& dst, const QsBoolArray& flags) = 0;

  // Topology parts edges, face-as-edges, edge-to-faces and point-to-edges, then the fans; the
  // flags sized to the edges (bits beyond dropped, missing ones false), border edges and inherited
  // breaks flagged. False when the fans cannot be built.
  bool buildTopo(VxFaceSetData& mesh, QsBoolArray& flags);
  // The four-triangle split; false unless exactly 4F triangles and 12F slots come out.
  bool splitFaces(const VxFaceSetData& src, VxFaceSetData& dst) const;
  // Topology parts edges, face-as-edges and edge-to-faces of dst, the split of src, as the
  // combined pass would build them, but read off src's parts and fans instead of sorting dst's
  // slots: dst's edges are the halves (p, P + e) of src's edges point by point, then the inner
  // edges (P + a, P + b) of src's faces. False, out unusable, for a src it does not cover (an
  // edge with both ends at one point, a pair of faces sharing two edges).
  bool deriveSplitTopology(const VxFaceSetData& src, const VxFaceSetData& dst, VxFaceSetTopologyCacheData& out);
  // Appends the halves (a, P + e) and (P + e, b) of flagged edge e.
  void recordHalves(int numPoints, int e);

  // Far end of a fan edge (fan edges start at the fan's point).
  int farEnd(DirIndex edge) const {
    const VxEdgeData& e = m_topology.m_edges.m_edges[edge.getIndex()];
    return edge.getDir() ? e.getFirst() : e.getSecond();
  }
  // Position of edge e in point p's fan of edges (all cycles in order); -1 when absent.
  int fanPosition(int p, int e) const;

  VxFaceSetDesc m_control;
  QsBoolArray m_breaks;
  VxFaceSetTopologyCacheData m_topology;
  VxFacesAroundPointCacheData m_fans;
  // The next level's parts 1, 2 and 16 when the last split could derive them, with working
  // arrays of the derivation kept between levels.
  VxFaceSetTopologyCacheData m_nextTopology;
  bool m_nextTopologyValid = false;
  QsArray<int> m_work;
  QsArray<VxEdgeData> m_inheritedBreaks;
  int m_range = 2;
  const QsArray<Vector2f>* m_uvs = nullptr;

private:
  // Copies the control into mesh and checks it: arrays that fit and only single-triangle faces.
  bool loadControl(VxFaceSetData& mesh) const;
};
