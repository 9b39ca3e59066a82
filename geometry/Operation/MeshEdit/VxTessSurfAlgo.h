#pragma once

#include <cstdint>

#include "core/QsArray.h"
#include "core/Vector3f.h"

class QsBoolArray;
class VxEdge2FacesCacheData;
class VxEdgeData;
class VxExpandLink;
class VxFaceAsEdgesCacheData;
class VxFaceSetData;
class VxFaceSetTopologyCacheData;
class VxFacesDesc;
class VxGeomModifData;

// The faces replacing one face, in face-set form: face offsets into the loop offsets, loop
// offsets into the slots (both first 0), the slots naming points.
struct VxTessPieces {
  QsArray<int> m_faces{0};
  QsArray<int> m_loops{0};
  QsArray<int> m_vertices;

  int numFaces() const { return m_faces.size() - 1; }
  // Appends a face of one loop.
  void addPiece(const int* points, int count);
  // A borrowed view for VxFaceSetData::expandFaces.
  VxFacesDesc desc() const;
};

// Decomposes the polygon of n point indices into convex pieces by splitting at its first
// reflex corner, recursively, along a diagonal towards the edge an inward ray from the corner
// meets; no point is added. Returns the piece count (pieces is filled anew). flags 1 is the
// splitter every caller uses; with other flags only quads are split, as a cut elsewhere could
// need a point on an edge that this splitter does not make.
int ConvexifyFacet(const Vector3f* points, const int* loop, int n, VxTessPieces& pieces, int flags);

// A point to insert into a face's outer loop on the edge at position m_edge (from vertex k to
// vertex k + 1), at parameter m_param along it (0 at the edge's start in loop order).
class VxPoint2Insert {
public:
  VxPoint2Insert() = default;
  VxPoint2Insert(const VxPoint2Insert& other) = default;
  VxPoint2Insert& operator=(const VxPoint2Insert& other) = default;
  // -1 when a comes first, 1 when b does, 0 when equal: by edge position, then parameter.
  static int point2InsertSortFunc(const VxPoint2Insert& a, const VxPoint2Insert& b);

  int32_t m_point = -1;
  int32_t m_edge = -1;
  float m_param = 0.0f;
};

// Retessellation of selected faces of a polygon mesh, in place. Selections are one bit per face
// and must be exactly as long as the face count. New points are appended after the existing
// ones, no point is removed; the replaced faces take their old index and later faces move up
// (VxFaceSetData::expandFaces), and the face set's normals and texture coordinates are dropped.
// A face set that is not sound (see VxFaceSetData::isValid, or a loop of fewer than three
// slots) or a selection of the wrong length is refused: false, nothing changed. Costs: linear in
// the mesh for modes 0 to 2, each building one topology and replacing once; in mode 0 each face
// sees the result of the faces before it, the topology being kept current face by face.
class VxTessSurfAlgo {
public:
  VxTessSurfAlgo() = default;

  // mode 0: quads around each face's centre; 1: a fan of triangles around each face's
  // barycenter; 2 and 3: mid-edge split into corner triangles and a centre face; 5: convex
  // decomposition (a null selection: every face). True for these modes also when the selection
  // is null (modes 0 to 3) or empty and nothing changes; false for any other mode or refused
  // input.
  static bool buildTesselation(VxFaceSetData& faceSet, int mode, const QsBoolArray* selection);

  // The fan of mode 1 made on a copy: result becomes source with the selected faces fanned.
  // faceLink gets, per new triangle (in face order over the selected faces), the ordinal of its
  // face among the selected faces; pointLink the identity over the result's points. False (with
  // result, links untouched) for refused input.
  static bool triTesselate(const VxFaceSetData& source, VxFaceSetData& result, const QsBoolArray* selection,
                           VxExpandLink& pointLink, VxExpandLink& faceLink);

  // Convex decomposition of the selected faces (all for a null selection) by ConvexifyFacet.
  // Faces of fewer than four corners, convex faces and faces with holes stay. faces receives
  // the decomposed faces ascending, records their pieces (parallel); with buildMap, vertexMap
  // receives per slot of the result the slot it comes from, counted over the selected faces'
  // outer loops (else it is emptied). Non-planar faces (flags bit 0) are decomposed in their
  // own plane. Nothing in the face set changes. False for an unsound face set or a selection
  // of the wrong length.
  static bool convexify(const VxFaceSetData& faceSet, int flags, QsArray<VxTessPieces>& records, QsArray<int>& faces,
                        QsArray<int>& vertexMap, bool buildMap, const QsBoolArray* selection);
  // convexify, then the decomposed faces are replaced in place by their pieces.
  static bool convexifyFaceSet(VxFaceSetData& faceSet, int flags, QsArray<int>& vertexMap,
                               const QsBoolArray* selection, bool buildMap);

  // Detaches the selected faces: the points on the border of the selection (edges of one
  // selected face, or of two faces one of them selected) get copies, which the selected faces
  // use; no face is added or removed, unselected faces and texture indices stay. pointMap (when
  // given) receives per input point -1 or its copy. The caches must describe faceSet. False,
  // nothing changed, for a null cache, a cache of another mesh, a selection of the wrong length
  // or a border edge out of range.
  static bool separateSelectedFaces(VxFaceSetData& faceSet, VxGeomModifData* record, const QsArray<VxEdgeData>* edges,
                                    const VxEdge2FacesCacheData* edgeToFaces, const QsBoolArray& selection,
                                    QsArray<int>* pointMap);
  static bool separateSelectedFaces(VxFaceSetData& faceSet, VxGeomModifData* record, const QsArray<VxEdgeData>* edges,
                                    const VxEdge2FacesCacheData* edgeToFaces, const QsArray<int>& borderEdges,
                                    const QsBoolArray& selection, QsArray<int>* pointMap);

  // Cutting along point paths. A path runs from one vertex of a face to another; its inner
  // points become vertices of both pieces. Each path cuts every face (existing before it) that
  // holds both its ends: A = s[0..j-1] + p[0..last-1] + s[k..] and B = s[j..k-1] + p[last..1]
  // are appended and the face is erased (s all the face's slots as one sequence). A cut that
  // would leave a piece of fewer than three slots, or whose ends are one point, is not made.
  // False, nothing changed, for a path naming a point that does not exist or an unsound face set.
  static bool splitAllFacesAtPoints(VxFaceSetData& faceSet, VxGeomModifData* record,
                                    const QsArray<QsArray<int>>& paths);
  // The same on the listed faces only (entry i of pathsPerFace for entry i of faces): their
  // pieces replace them (appended after the other faces) and points no face uses are erased.
  // False, nothing changed, for lists of unequal length, a face listed twice or out of range.
  static bool splitFacesAtPoints(VxFaceSetData& faceSet, VxGeomModifData* record, const QsArray<int>& faces,
                                 const QsArray<QsArray<QsArray<int>>>& pathsPerFace);
  static bool splitFaceAtPoints(VxFaceSetData& faceSet, VxGeomModifData* record, int face,
                                const QsArray<QsArray<int>>& paths);
  // Cut jobs j (entry j of every list): the face, the edges its path starts and ends on (a
  // value that is not an edge of the face: the path starts / ends at a vertex), the path and
  // its links (empty, or per path point -1 or a point to join it to). The path's ends are
  // inserted into the face's outer loop on their edges and the face is cut; newFaces receives a
  // face set without points per face (its slots name faceSet's points), replacedFaces the faces,
  // ascending. The caches must describe faceSet. False, outputs empty, for lists of unequal
  // length, indices out of range, links of the wrong length or a face with holes that a path of
  // two or more points would cut.
  static bool splitFacesAtEdges(QsArray<VxFaceSetData>& newFaces, QsArray<int>& replacedFaces,
                                const VxFaceSetData& faceSet, const QsArray<int>& faces, const QsArray<int>& startEdges,
                                const QsArray<int>& endEdges, const QsArray<QsArray<int>>& paths,
                                const QsArray<QsArray<int>>& links, const QsArray<VxEdgeData>& edges,
                                const VxEdge2FacesCacheData& edgeToFaces, const VxFaceAsEdgesCacheData& faceAsEdges);
  // The same with positions: a position exactly equal to a point is that point, any other is
  // appended (the record, when given, gets the point maps). Refused input appends nothing.
  static bool splitFacesAtEdges(QsArray<VxFaceSetData>& newFaces, QsArray<int>& replacedFaces, VxFaceSetData& faceSet,
                                VxGeomModifData* record, const QsArray<int>& faces, const QsArray<int>& startEdges,
                                const QsArray<int>& endEdges, const QsArray<QsArray<Vector3f>>& pathPoints,
                                const QsArray<QsArray<int>>& links, const QsArray<VxEdgeData>& edges,
                                const VxEdge2FacesCacheData& edgeToFaces, const VxFaceAsEdgesCacheData& faceAsEdges);

  // Inset rings: job j rebuilds face faces[j] (its first job only) as the quads (inner[k],
  // outer[k], outer[k + 1], inner[k + 1]) and the inner face, outer[k] the face vertex inner
  // point k joins (both lists reversed first when they run against the face). Faces whose data
  // do not fit (holes, lengths, fewer than three inner points, a missing corner) give nothing.
  // False, outputs empty, for lists of unequal length or points that do not exist.
  static bool insetFaces(QsArray<VxFaceSetData>& newFaces, QsArray<int>& replacedFaces, const VxFaceSetData& faceSet,
                         const QsArray<int>& faces, const QsArray<QsArray<int>>& innerLoops,
                         const QsArray<QsArray<int>>& outer, const QsArray<VxEdgeData>& edges,
                         const VxEdge2FacesCacheData& edgeToFaces, const VxFaceAsEdgesCacheData& faceAsEdges);
  static bool insetFaces(QsArray<VxFaceSetData>& newFaces, QsArray<int>& replacedFaces, VxFaceSetData& faceSet,
                         VxGeomModifData* record, const QsArray<int>& faces, const QsArray<QsArray<Vector3f>>& innerPoints,
                         const QsArray<QsArray<int>>& outer, const QsArray<VxEdgeData>& edges,
                         const VxEdge2FacesCacheData& edgeToFaces, const VxFaceAsEdgesCacheData& faceAsEdges);
  // The faces a cut crosses: position k of the chain (positions[positionIndex[k]]) lies on edge
  // chainEdges[k], or at the point exactly there for -1; each consecutive pair's first common
  // face is listed. False at the first pair without one (faces found so far stay), for a face
  // with holes, an edge of more than two faces, or indices out of range. cache is rebuilt.
  bool buildFacesBetweenEdges(const VxFaceSetData& faceSet, VxFaceSetTopologyCacheData& cache,
                              QsArray<int>& crossedFaces, const QsArray<int>& chainEdges,
                              const QsArray<Vector3f>& positions, const QsArray<int>& positionIndex) const;

  // Slicing along cuts i given as parallel lists: crossed edges, the faces between them,
  // positions, the position index of each crossed edge, links. Crossed faces are split, open
  // cuts seal their ends into the faces beyond, a cut with no crossed edge and one face is an
  // inset ring. The caches must describe faceSet. False, nothing changed, for lists that do not
  // fit together, indices out of range, an edge of no face, or a face both crossed and inset.
  bool sliceTesselate(VxFaceSetData& faceSet, VxGeomModifData* record, const QsArray<QsArray<int>>& cutEdges,
                      const QsArray<QsArray<int>>& cutFaces, const QsArray<QsArray<Vector3f>>& cutPoints,
                      const QsArray<QsArray<int>>& edgePointIndex, const QsArray<QsArray<int>>& links,
                      const QsArray<VxEdgeData>& edges, const VxEdge2FacesCacheData& edgeToFaces,
                      const VxFaceAsEdgesCacheData& faceAsEdges) const;
  bool sliceTesselate(VxFaceSetData& faceSet, VxFaceSetTopologyCacheData& cache, VxGeomModifData* record,
                      const QsArray<QsArray<int>>& cutEdges, const QsArray<QsArray<int>>& cutFaces,
                      const QsArray<QsArray<Vector3f>>& cutPoints, const QsArray<QsArray<int>>& edgePointIndex,
                      const QsArray<QsArray<int>>& links) const;
  bool sliceTesselate(VxFaceSetData& faceSet, VxFaceSetTopologyCacheData& cache, VxGeomModifData* record,
                      const QsArray<int>& cutEdges, const QsArray<int>& cutFaces, const QsArray<Vector3f>& cutPoints,
                      const QsArray<int>& edgePointIndex, const QsArray<int>& links) const;
  // One cut whose position k lies on crossed edge k.
  bool sliceTesselate(VxFaceSetData& faceSet, VxFaceSetTopologyCacheData& cache, VxGeomModifData* record,
                      const QsArray<int>& cutEdges, const QsArray<int>& cutFaces,
                      const QsArray<Vector3f>& cutPoints) const;
  // Edge-loop insertion: walks the strip of faces from edge's first face, cutting each from the
  // edge it enters by to the opposite edge at the same relative place as point. The faces
  // beyond the strip's ends gain the end points, so the mesh stays closed. An edge out of range
  // or of no face does nothing.
  void autoSliceTesselate(VxFaceSetData& faceSet, VxGeomModifData* record, const Vector3f& point, int edge) const;
  // The replacement without applying it; the new positions are already added to faceSet.
  void autoSliceTesselate(QsArray<VxFaceSetData>& newFaces, QsArray<int>& replacedFaces, VxFaceSetData& faceSet,
                          const Vector3f& point, int edge) const;

private:
  // Each returns false for refused input (nothing changed), true otherwise.
  static bool quadTesselate(VxFaceSetData& faceSet, const QsBoolArray* selection);
  static bool triTesselate(VxFaceSetData& faceSet, const QsBoolArray* selection);
  static bool midEdgeTesselate(VxFaceSetData& faceSet, const QsBoolArray* selection);
};
