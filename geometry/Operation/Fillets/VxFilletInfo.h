#pragma once

#include "core/QsArray.h"
#include "core/Vector3f.h"

class VxEdgeData;
class VxFaceSetData;

// One run of new output points that replaces a control point along one edge (an edge arc) or
// inside one face (a face arc) of a mesh fillet. The interior points of an arc are consecutive
// output indices, ascending from m_firstIndex, or descending when m_lastIndex + segments equals
// m_firstIndex; m_lastIndex is usually the first point of the neighbouring arc.
class VxFilletArc {
public:
  enum Kind { FILLET_NONE = 0, FILLET_POINT = 1, FILLET_ARC = 2, FILLET_HALF_ARC = 3, FILLET_DROITE = 4 };

  VxFilletArc() = default;

  void Init_FILLET_ARC(int element);
  void AddIndex_FILLET_POINT(int i);
  void AddIndex_FILLET_ARC(int a, int b);
  void AddIndex_FILLET_HALF_ARC(int a, int b);
  // Kind FILLET_POINT at the next index of points, then p is appended.
  void Add_FILLET_POINT(QsArray<Vector3f>& points, const Vector3f& p);
  // Kind FILLET_ARC from the next index of points; the first max(n, 1) arc points are appended
  // and the last index is left to the caller.
  void AddNoEnd_FILLET_ARC(QsArray<Vector3f>& points, const QsArray<Vector3f>& arcPoints, int n);
  void AddNoEnd_FILLET_DROITE(QsArray<Vector3f>& points, const QsArray<Vector3f>& arcPoints, int n);
  // AddNoEnd_FILLET_ARC, then the last index is the last point appended.
  void Add_FILLET_ARC(QsArray<Vector3f>& points, const QsArray<Vector3f>& arcPoints, int n);

  int m_type = FILLET_NONE;
  int m_firstIndex = -1;
  int m_lastIndex = -1;  // -1 for a FILLET_POINT
  int m_elementIndex = -1;
  Vector3f m_bezier[4];
};

// The corner record of one control point of a mesh fillet: one arc per edge and per face around
// the point (in the fan order of the faces-around-point cache: edge k lies between faces k - 1
// and k), the corner state bits and the points of a sphere or torus corner.
class VxFilletInfo {
public:
  enum Flags {
    PEAK = 0x01,
    ROUNDED_POINT = 0x02,
    SPHERE = 0x04,
    TORUS_DIRECT = 0x10,
    TORUS_MIRRORED = 0x20,
    PATCH = 0x80,
    REVERSED_FACES = 0x100,
    SPHERE_MASK = 0x0C,
    TORUS_MASK = 0x30,
  };

  VxFilletInfo() = default;

  // The point stays sharp: its position is appended once and every arc points at it.
  void PeakVertex(VxFaceSetData& out, const VxFaceSetData& control, int point);
  // At a point of three faces and three edges: records a sphere corner (the ball of m_radius
  // touching the three face planes with its contact points inside the faces) or a torus
  // corner. Parallel faces, a singular system or a degenerate corner leave the record as it was.
  void IntersectWithSphere(VxFaceSetData& out, const VxFaceSetData& control, const QsArray<VxEdgeData>& edges,
                           int point, int range);
  // Arc points of a recorded sphere or torus corner (a sharp peak without either).
  void ComputeSphereTorusArcsPoints(VxFaceSetData& out, const VxFaceSetData& control, int point, int range);
  // Rounds a flagged point without filleted edges by a ring of corner arcs of m_radius2.
  void DieCorner(VxFaceSetData& out, const VxFaceSetData& control, const QsArray<VxEdgeData>& edges, int point,
                 int range);

  int m_flags = 0;
  int m_numFilletEdges = 0;
  float m_radius = 0.0f;
  float m_radius2 = 0.0f;
  QsArray<VxFilletArc> m_edgeArcs;
  QsArray<VxFilletArc> m_faceArcs;
  QsArray<Vector3f> m_ringPoints;
  QsArray<Vector3f> m_cornerPoints;
  Vector3f m_center;

private:
  Vector3f edgeVector(const VxFaceSetData& control, const QsArray<VxEdgeData>& edges, int point, int k) const;
};
