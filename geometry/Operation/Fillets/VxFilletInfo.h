#pragma once

#include "core/QsArray.h"
#include "core/Vector3f.h"

class QsBoolArray;
class VxEdgeData;
class VxFaceSetData;
class VxGeomModifData;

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
  // Chooses the generator of the point's arcs from its counts and flags and runs it: the rounded
  // point, points of two or three faces, all edges filleted, some of five or more, some of four,
  // or the sharp fallback.
  void ComputeArcsPoints(VxFaceSetData& out, const VxFaceSetData& in, const QsArray<VxEdgeData>& edges,
                         const QsBoolArray& edgeFlags, const QsBoolArray& pointFlags, int point, int range);
  // Makes the corner patch of the point from its arcs (sphere, torus, Coons or Gregory); a border
  // point of five or more edges gets PEAK and no patch. modif is not used.
  void GenSurfaceByVertex(VxFaceSetData& out, VxGeomModifData& modif, const VxFaceSetData& control,
                          const QsArray<VxEdgeData>& edges, const QsBoolArray& edgeFlags,
                          const QsBoolArray& pointFlags, int point, int range, const Vector3f& normal);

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
  // The far end of edge arc k's edge.
  Vector3f farEnd(const VxFaceSetData& control, const QsArray<VxEdgeData>& edges, int point, int k) const;
  // The edge flag of edge arc k's edge; an edge beyond the flags is not flagged.
  bool edgeFlagOf(const QsBoolArray& edgeFlags, int k) const;
  // The edge points Q (at m_radius along every edge) and the face corner points K of the faces
  // beside a filleted edge; false when the two corner lines of a face with both edges filleted
  // do not meet in one point.
  bool faceCornerPoints(const VxFaceSetData& in, const QsArray<VxEdgeData>& edges, const QsBoolArray& edgeFlags,
                        int point, QsArray<Vector3f>& q, QsArray<Vector3f>& k) const;
  // faceCornerPoints; where the lines do not meet the point stays sharp (PeakVertex, no PATCH).
  bool faceCornerPointsOrPeak(VxFaceSetData& out, const VxFaceSetData& in, const QsArray<VxEdgeData>& edges,
                              const QsBoolArray& edgeFlags, int point, QsArray<Vector3f>& q, QsArray<Vector3f>& k);

  void Gen_N_Arcs(VxFaceSetData& out, const VxFaceSetData& in, const QsArray<VxEdgeData>& edges,
                  const QsBoolArray& edgeFlags, int point, int range);
  void Gen_Mixed_Arcs(VxFaceSetData& out, const VxFaceSetData& in, const QsArray<VxEdgeData>& edges,
                      const QsBoolArray& edgeFlags, int point, int range);
  void Gen_4_Arcs(VxFaceSetData& out, const VxFaceSetData& in, const QsArray<VxEdgeData>& edges,
                  const QsBoolArray& edgeFlags, int point, int range);
  void Gen_2_3_Arcs(VxFaceSetData& out, const VxFaceSetData& in, const QsArray<VxEdgeData>& edges,
                    const QsBoolArray& edgeFlags, const QsBoolArray& pointFlags, int point, int range);
  void GenSpecialTorusArcs(VxFaceSetData& out, const VxFaceSetData& in, const QsBoolArray& edgeFlags, int point,
                           int range);

  void GenCoonsPortion(VxFaceSetData& out, const VxFaceSetData& in, int range);
  void GenTorusPortion(VxFaceSetData& out, const VxFaceSetData& in, int range);
  void GenTorusSpecialPortion(VxFaceSetData& out, const VxFaceSetData& in, const QsBoolArray& edgeFlags, int range);
  void GenSpherePortion(VxFaceSetData& out, const VxFaceSetData& in, int range);
  void GenGregoryPortion(VxFaceSetData& out, const VxFaceSetData& in, const QsArray<VxEdgeData>& edges, int p,
                         int range, const Vector3f& normal);
  void GenSeveralGregorySurf(VxFaceSetData& out, const VxFaceSetData& in, const QsArray<VxEdgeData>& edges,
                             const QsBoolArray& edgeFlags, int p, int range);
};

// The four-sided corner patch bounded by the loop of arcs[0 .. 3] (n segments each): rows are the
// boundary rows in patch orientation (rows 2 and 3 already reversed); the inner points come from
// Coons blending of the rows and are appended, then n * n quadrilaterals. n = 1: one quadrilateral
// of the arcs' first points.
void GenCoonsSurf(int n, VxFaceSetData& out, const QsArray<Vector3f>* rows, const VxFilletArc* arcs);
// The N-sided patch bounded by the loop of sides (2h segments each, Beziers in m_bezier): the
// centre and S * h * (h - 1) grid points of the N-sided algorithm are appended, then S * h * h
// quadrilaterals. h = 0: one polygon of the sides' first points; when the N-sided algorithm
// refuses the loop, one polygon through all the boundary points closes the corner instead.
void GenGregorySurf(VxFaceSetData& out, QsArray<VxFilletArc*> sides, int h, const Vector3f* centre,
                    const Vector3f* normal);
