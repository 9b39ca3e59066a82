#pragma once

#include "core/QsArray.h"
#include "core/QsBoolArray.h"
#include "core/Vector3f.h"

class VxEdgeData;
class VxFaceSetDesc;
class VxPoint2EdgesCacheData;
class VxPoint2FacesCacheData;

// Smooths point positions without changing topology, of a curve (a point list, open or closed)
// or of a polygon mesh (points with the mesh's face description and topology caches). Relax
// (mode 0) moves each point towards the mean of its neighbours, mid-mid (any other mode) towards
// the mean of neighbouring edge midpoints (curves) or face centres (meshes). A run repeats the
// method `level` times; within a level every target comes from the positions at its start and
// each point goes `coefficient` of the way. Cost: levels times the points' neighbourhoods.
//
// Selections without a set bit mean everything; bits past a selection's end count as unset.
// Freezing keeps boundary points (and, for mid-mid, the border of a point selection) in place.
// Inputs that do not fit together (null arrays, caches not covering the points, neighbours out
// of range) move nothing.
class VxSoftenAlgo {
public:
  // Taken only when above 0.
  void setLevel(int level) {
    if (level > 0) m_level = level;
  }
  void setCoeff(float coefficient) {
    if (coefficient > 0.0f) m_coefficient = coefficient;
  }
  void setMode(int mode) { m_mode = mode; }
  void setFreezeBoundaries(bool freeze) { m_freeze = freeze; }
  // Copied.
  void setFlags(const QsBoolArray& points, const QsBoolArray& edges) {
    m_pointFlags = points;
    m_edgeFlags = edges;
  }
  // Not owned; moved in place.
  void setPoints(Vector3f* points, int count, bool closed) {
    m_points = points;
    m_count = count;
    m_closed = closed;
  }
  // Not owned. The face description gives the face centres of the mesh mid-mid.
  void setFaceDesc(VxFaceSetDesc* faces) { m_faces = faces; }
  // Not owned. An entry of the point-to-edges list names edge entry / 2.
  void setTopo(const QsArray<VxEdgeData>* edges, const VxPoint2EdgesCacheData* pointEdges,
               const VxPoint2FacesCacheData* pointFaces) {
    m_edges = edges;
    m_pointEdges = pointEdges;
    m_pointFaces = pointFaces;
  }

  void softenCurve();
  void softenMesh();

private:
  void relaxCurve();
  void midMidCurve();
  void relaxMesh();
  void midMidMesh();
  // The mesh inputs cover the points and name nothing out of range.
  bool meshInputsFit(bool needFaces) const;
  bool anySet(const QsBoolArray& flags, int count) const;

  QsBoolArray m_pointFlags;
  QsBoolArray m_edgeFlags;
  float m_coefficient = 1.0f;
  int m_level = 1;
  bool m_freeze = false;
  int m_mode = 0;
  Vector3f* m_points = nullptr;
  int m_count = 0;
  bool m_closed = false;
  VxFaceSetDesc* m_faces = nullptr;
  const QsArray<VxEdgeData>* m_edges = nullptr;
  const VxPoint2EdgesCacheData* m_pointEdges = nullptr;
  const VxPoint2FacesCacheData* m_pointFaces = nullptr;
};
