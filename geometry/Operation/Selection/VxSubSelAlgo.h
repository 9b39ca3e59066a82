#pragma once

#include "core/QsArray.h"
#include "core/QsBoolArray.h"
#include "core/Vector2f.h"
#include "core/Vector3f.h"
#include "geometry/Data/Geometry/VxEdgeData.h"
#include "kernel/DirIndex.h"

class VxEdge2FacesCacheData;
class VxFaceAsEdgesCacheData;
class VxFaceSetData;
class VxPoint2EdgesCacheData;
class VxPoint2FacesCacheData;

// Sub-selections of a polygon mesh and the small topological questions behind them: selection
// conversions between points, edges, faces and UV indices, lookups inside faces, edge rings,
// loops and fans, rings turning around selected edges, connecting selections, and index lists
// with a marker buffer. Static functions only.
//
// Selections are bit arrays; outputs grow with setAutoResize, so an output may end shorter than
// the element count. The caches passed beside a face set must be its own; lookups check the
// indices they read from them against the face set and the other caches, so that a cache of
// another mesh gives false (or ends a walk) instead of a read out of range.
//
// The functions whose names end in HP work on index lists with a byte marker buffer that is
// never cleared as a whole: each call writes 0 exactly where it will test, so its cost follows
// the indices it touches, not the size of the mesh. On return the marks of every element met
// are 1. They trust the buffer to cover every index; their size forms size it themselves.
class VxSubSelAlgo {
public:
  // One entry of a ring turning around selected edges: an edge to cut (isEdge, first directed
  // from the chain point it leaves) or a corner between two selected edges of one face (first
  // arrives at the corner point, second leaves it, both directed to start there). In an edge
  // entry second holds whatever the walk's previous entry left there.
  class RTAEItem {
  public:
    RTAEItem() : first(DirIndex::fromRaw(-2)), second(DirIndex::fromRaw(-2)) {}
    RTAEItem(const RTAEItem& other) = default;
    RTAEItem& operator=(const RTAEItem& other) = default;
    bool operator==(const RTAEItem& other) const {
      return first == other.first && second == other.second && isEdge == other.isEdge;
    }

    DirIndex first;
    DirIndex second;
    bool isEdge = true;
  };

  // Plain conversions (VxSubSelAlgoConvert.cpp): they only add bits. Corners are those of all
  // loops, face edges those of the first loop. False, output untouched, for a missing cache,
  // for UV conversions on a face set without UVs (flag set and one UV index per vertex), and for
  // a cache that does not cover the face set.
  static bool convertFacesSelToPointsSel(QsBoolArray& pointSel, const QsBoolArray& faceSel, const VxFaceSetData& faceSet);
  static bool convertFacesSelToEdgesSel(QsBoolArray& edgeSel, const QsBoolArray& faceSel, const VxFaceSetData& faceSet,
                                        const VxFaceAsEdgesCacheData* faceEdges);
  static bool convertFacesSelToUVsSel(QsBoolArray& uvSel, const QsBoolArray& faceSel, const VxFaceSetData& faceSet);
  static bool convertPointsSelToEdgesSel(QsBoolArray& edgeSel, const QsBoolArray& pointSel,
                                         const VxPoint2EdgesCacheData* pointEdges);
  static bool convertPointsSelToFacesSel(QsBoolArray& faceSel, const QsBoolArray& pointSel,
                                         const VxPoint2FacesCacheData* pointFaces);
  static bool convertPointsSelToFacesSel(QsBoolArray& faceSel, const QsBoolArray& pointSel,
                                         const VxPoint2EdgesCacheData* pointEdges,
                                         const VxEdge2FacesCacheData* edgeFaces);
  static bool convertEdgesSelToPointsSel(QsBoolArray& pointSel, const QsBoolArray& edgeSel,
                                         const QsArray<VxEdgeData>* edges);
  // With both rank arrays, each face of a selected edge ends with the smallest rank of its
  // selected edges (-1 when none has one); faceRank grows with -1 to cover the faces met.
  static bool convertEdgesSelToFacesSel(QsBoolArray& faceSel, const QsBoolArray& edgeSel,
                                        const VxEdge2FacesCacheData* edgeFaces, QsArray<int>* faceRank,
                                        const QsArray<int>* edgeRank);

  // Inside conversions: the elements all of whose parts are selected. The output is cleared
  // first (clearAll, size kept), except faces to edges, which empties it (clearArray) and
  // takes the edges with two or more selected faces.
  static bool convertPointsSelToEdgesInsideSel(QsBoolArray& edgeSel, const QsBoolArray& pointSel,
                                               const QsArray<VxEdgeData>* edges);
  static bool convertFacesSelToEdgesInsideSel(QsBoolArray& edgeSel, const QsBoolArray& faceSel,
                                              const VxEdge2FacesCacheData* edgeFaces);
  static bool convertFacesSelToEdgesInsideSel(QsBoolArray& edgeSel, const QsBoolArray& faceSel,
                                              const VxEdge2FacesCacheData* edgeFaces,
                                              const VxFaceAsEdgesCacheData* faceEdges);
  static bool convertPointsSelToFacesInsideSel(QsBoolArray& faceSel, const QsBoolArray& pointSel,
                                               const VxFaceSetData& faceSet);
  static bool convertUVsSelToFacesInsideSel(QsBoolArray& faceSel, const QsBoolArray& uvSel,
                                            const VxFaceSetData& faceSet);
  // Not supported: always false, output untouched.
  static bool convertEdgesSelToPointsInsideSel(QsBoolArray& pointSel, const QsBoolArray& edgeSel,
                                               const QsArray<VxEdgeData>* edges, const VxPoint2EdgesCacheData& pointEdges);

  // Special elements; they add to the output and return true. The face-shape ones select
  // nothing in an all-quad face set; holed faces are those of more than one loop.
  static bool selectNotManifoldEdges(QsBoolArray& edgeSel, const VxEdge2FacesCacheData& edgeFaces);
  static bool selectNot4EdgesPoints(QsBoolArray& pointSel, const VxFaceSetData& faceSet,
                                    const VxPoint2EdgesCacheData& pointEdges);
  static bool selectMoreThan4PointsFaces(QsBoolArray& faceSel, const VxFaceSetData& faceSet);
  static bool select3PointsFaces(QsBoolArray& faceSel, const VxFaceSetData& faceSet);
  static bool selectNot4PointsFaces(QsBoolArray& faceSel, const VxFaceSetData& faceSet);
  static bool selectHoledFaces(QsBoolArray& faceSel, const VxFaceSetData& faceSet);
  // Faces farther than 0.001 from planar (all loops).
  static bool selectNotPlanarFaces(QsBoolArray& faceSel, const VxFaceSetData& faceSet);

  // The kernel's element maps (KConvertAlgo).
  static void buildA2B(int countA, int countB, int pairCount, const int* a, const int* b, QsArray<int>& offsets,
                       QsArray<int>& values);
  static void buildA2B(int countA, int countB, int pairCount, const DirIndex* a, const DirIndex* b,
                       QsArray<int>& offsets, QsArray<int>& values);
  static void convertA2B(const QsBoolArray& selA, const QsArray<int>& offsets, const QsArray<int>& values,
                         QsBoolArray& selB, int countB);
  static void convertA2B(const QsBoolArray& selA, const QsArray<int>& offsetsAB, const QsArray<int>& valuesAB,
                         const QsArray<int>& offsetsBA, const QsArray<int>& valuesBA, QsBoolArray& selB, int countB);
  static int validateNumElements(const QsArray<int>& indices, int& count);

  // Lookups (VxSubSelAlgo.cpp). A vertex is a position in the vertex array; a corner's position
  // in its face counts all loops, first loop first.
  //
  // The first corner of the face holding point (or a point at exactly position p, or UV index
  // uvIndex, or exactly UV value uv): its vertex and position. Not found: both -1, false.
  static bool findVertexFromPointIndInFace(int& vertex, int& position, int point, int face,
                                           const VxFaceSetData& faceSet);
  static bool findVertexFromPointInFace(int& vertex, int& position, const Vector3f& p, int face,
                                        const VxFaceSetData& faceSet);
  static bool findVertexFromUVIndInFace(int& vertex, int& position, int uvIndex, int face,
                                        const VxFaceSetData& faceSet);
  static bool findVertexFromUVInFace(int& vertex, int& position, const Vector2f& uv, int face,
                                     const VxFaceSetData& faceSet);
  // The corner and its neighbours within the face's whole run of corners (all loops as one
  // cyclic sequence). False when the point is not in the face; the outputs other than vertex
  // (then -1) are left as they were.
  static bool findPrevNextPointInFace(int& prevPoint, int& nextPoint, int& prevVertex, int& nextVertex, int& vertex,
                                      int point, int face, const VxFaceSetData& faceSet);
  static bool findPrevNextPointInFace(int& prevPoint, int& nextPoint, int& prevVertex, int& nextVertex, int& vertex,
                                      const Vector3f& p, int face, const VxFaceSetData& faceSet);

  // Edges of a face's first loop. prev and next point into the cache (null first); the index
  // form leaves its outputs untouched when false.
  static bool findPrevNextEdgeInFace(DirIndex*& prev, DirIndex*& next, int edge, int face,
                                     const VxFaceSetData& faceSet, const VxFaceAsEdgesCacheData& faceEdges);
  static bool findPrevNextEdgeInFace(int& prevEdge, int& nextEdge, int edge, int face, const VxFaceSetData& faceSet,
                                     const VxFaceAsEdgesCacheData& faceEdges);
  // The edge n / 2 places further in the face's first loop of n edges; none (-1) for odd n.
  static bool getOppositeEdgeInFace(int& opposite, int edge, int face, const VxFaceSetData& faceSet,
                                    const VxFaceAsEdgesCacheData& faceEdges);
  static bool getCommonEdgeFrom2Faces(int& edge, int faceA, int faceB, const VxFaceSetData& faceSet,
                                      const VxFaceAsEdgesCacheData& faceEdges);
  // The other edge of the face at point, beside edge, directed to start at point (raw -2 first).
  static bool getAdjEdgeInFace(DirIndex& adjacent, int point, int edge, int face, const VxFaceSetData& faceSet,
                               const QsArray<VxEdgeData>& edges, const VxFaceAsEdgesCacheData& faceEdges);
  static bool getAdjEdgeInFace(int& adjacent, int point, int edge, int face, const VxFaceSetData& faceSet,
                               const QsArray<VxEdgeData>& edges, const VxFaceAsEdgesCacheData& faceEdges);

  // The face across edge from face: false, output untouched, unless the edge has exactly two
  // faces and face is one of them.
  static bool getAdjFaceThroughEdge(int& other, int face, int edge, const VxEdge2FacesCacheData& edgeFaces);
  static bool getCommonFaceFrom2Edges(int& face, int edgeA, int edgeB, const VxEdge2FacesCacheData& edgeFaces);
  static bool getCommonFaceFrom2Points(int& face, int pointA, int pointB, const VxPoint2FacesCacheData& pointFaces);
  static bool getCommonFacesFrom2Points(QsArray<int>& faces, int pointA, int pointB,
                                        const VxPoint2FacesCacheData& pointFaces);
  static bool getCommonEdgeFrom2Points(int& edge, int pointA, int pointB, const QsArray<VxEdgeData>& edges,
                                       const VxPoint2EdgesCacheData& pointEdges);
  static bool getCommonPointsFrom2Faces(QsArray<int>& points, QsArray<int>* verticesA, QsArray<int>* verticesB,
                                        int faceA, int faceB, const VxFaceSetData& faceSet);
  // The first face that gets (corners of its first loop) - missing of the listed points.
  static bool getCommonFacesFromPoints(QsArray<int>& faces, const QsArray<int>& points, const VxFaceSetData& faceSet,
                                       const VxPoint2FacesCacheData& pointFaces, int missing);
  // Without the caches these cannot answer: false.
  static bool getCommonFaceFrom2Points(int& face, int pointA, int pointB, const VxFaceSetData& faceSet);
  static bool getCommonFacesFrom2Points(QsArray<int>& faces, QsArray<int>* vertices, int pointA, int pointB,
                                        const VxFaceSetData& faceSet);
  static bool findEdgesFromPointsInd(QsArray<int>& found, const QsArray<int>& starts, const QsArray<int>& ends,
                                     const QsArray<VxEdgeData>& edges);

  // Edges by their points in the sorted edge list; positions compare exactly.
  static bool findEdgeFromPointsInd(int& edge, int pointA, int pointB, const QsArray<VxEdgeData>& edges);
  static bool findEdgeFromPointsVal(int& edge, const Vector3f& a, const Vector3f& b, const QsArray<VxEdgeData>& edges,
                                    const QsArray<Vector3f>& points);
  static bool findEdgesFromPointsInd(QsArray<int>& found, const QsArray<VxEdgeData>& wanted,
                                     const QsArray<VxEdgeData>& edges);
  static bool findEdgesFromPointsVal(QsArray<int>& found, const QsArray<Vector3f>& starts,
                                     const QsArray<Vector3f>& ends, const QsArray<VxEdgeData>& edges,
                                     const QsArray<Vector3f>& points);
  // The edges of an edited mesh at the positions of the listed old edges; false at the first
  // one that is gone (the ones found before it stay appended).
  static bool findNewEdgesfromOldEdges(QsArray<int>& found, const QsArray<Vector3f>& newPoints,
                                       const QsArray<VxEdgeData>& newEdges, const QsArray<int>& oldEdgeIds,
                                       const QsArray<Vector3f>& oldPoints, const QsArray<VxEdgeData>& oldEdges);
  static void dirIndicesToIndices(QsArray<int>& indices, const QsArray<DirIndex>& dirIndices);

  // Rings, loops and fans (VxSubSelAlgoWalk.cpp). A ring steps across faces to opposite edges,
  // a loop straight on through points, a fan around a point face by face. Rings and loops stop
  // after 500,000 steps, fans after 10,000; closed rings and loops repeat their start edge,
  // closed fans do not. The bit-array forms number the edges they reach in rank (when given):
  // the start edge 0 unless it has a rank, then steps along the walk, earlier ranks kept.
  static bool getEdgeRing(QsArray<int>& ring, int edge, bool throughFirstFace, const VxFaceSetData& faceSet,
                          const VxFaceAsEdgesCacheData& faceEdges, const VxEdge2FacesCacheData& edgeFaces);
  static bool getEdgeRing(QsBoolArray& ringSel, int edge, QsArray<int>* rank, bool throughFirstFace,
                          const VxFaceSetData& faceSet, const VxFaceAsEdgesCacheData& faceEdges,
                          const VxEdge2FacesCacheData& edgeFaces);
  static bool getEdgeRing(QsBoolArray& ringSel, const QsBoolArray& edgeSel, QsArray<int>* rank,
                          const VxFaceSetData& faceSet, const VxFaceAsEdgesCacheData& faceEdges,
                          const VxEdge2FacesCacheData& edgeFaces);
  static bool getEdgeLoop(QsArray<int>& loop, int edge, bool fromFirstPoint, const VxFaceSetData& faceSet,
                          const QsArray<VxEdgeData>& edges, const VxFaceAsEdgesCacheData& faceEdges,
                          const VxEdge2FacesCacheData& edgeFaces);
  static bool getEdgeLoop(QsBoolArray& loopSel, int edge, QsArray<int>* rank, bool fromFirstPoint,
                          const VxFaceSetData& faceSet, const QsArray<VxEdgeData>& edges,
                          const VxFaceAsEdgesCacheData& faceEdges, const VxEdge2FacesCacheData& edgeFaces);
  static bool getEdgeLoop(QsBoolArray& loopSel, const QsBoolArray& edgeSel, QsArray<int>* rank,
                          const VxFaceSetData& faceSet, const QsArray<VxEdgeData>& edges,
                          const VxFaceAsEdgesCacheData& faceEdges, const VxEdge2FacesCacheData& edgeFaces);
  // The edge that continues edge straight on through its end point (one loop step).
  static bool getOppositeEdgeThroughPoint(int& next, int edge, int point, const VxFaceSetData& faceSet,
                                          const QsArray<VxEdgeData>& edges, const VxFaceAsEdgesCacheData& faceEdges,
                                          const VxEdge2FacesCacheData& edgeFaces, bool unevenRule);
  // The fan around point from edge, turning first through face (emptied first).
  static bool getEdgesAroundPoint(QsArray<int>& fan, int edge, int face, int point, const VxFaceSetData& faceSet,
                                  const QsArray<VxEdgeData>& edges, const VxFaceAsEdgesCacheData& faceEdges,
                                  const VxEdge2FacesCacheData& edgeFaces);
  // The same with directed entries (each after the first starts at point), stopping after an
  // interior stop edge (reached); closed when the fan came back to edge.
  static bool getSubEdgesAroundPoint(QsArray<DirIndex>& fan, bool& closed, bool& reached, int edge, int face,
                                     int point, int stopEdge, const VxFaceSetData& faceSet,
                                     const QsArray<VxEdgeData>& edges, const VxFaceAsEdgesCacheData& faceEdges,
                                     const VxEdge2FacesCacheData& edgeFaces);
  static bool getSubEdgesAroundPoint(QsArray<DirIndex>& fan, bool& closed, bool& reached, int edge, int face,
                                     int point, const QsBoolArray& stopEdges, const VxFaceSetData& faceSet,
                                     const QsArray<VxEdgeData>& edges, const VxFaceAsEdgesCacheData& faceEdges,
                                     const VxEdge2FacesCacheData& edgeFaces);

  // Rings turning around selected edges (VxSubSelAlgoRTAE.cpp): for each side of each chain of
  // selected edges, the edges to cut and the corners between selected edges, in walking order.
  // A closed ring ends with a copy of its first entry. wrapEnds: at a chain end, turn about the
  // point and go on along the other side. False when a walk fails (rings found so far stay).
  static bool computeRingsTurningAroundEdges(QsArray<QsArray<RTAEItem>>& rings, const QsBoolArray& edgeSel,
                                             const VxFaceSetData& faceSet, const QsArray<VxEdgeData>& edges,
                                             const VxPoint2FacesCacheData& pointFaces,
                                             const VxEdge2FacesCacheData& edgeFaces,
                                             const VxFaceAsEdgesCacheData& faceEdges, bool wrapEnds);
  // One walk from the selected edge on the side of face, leaving through point; visited holds
  // one bit array per edge (bit f of edge e: e was passed on the side of f).
  static bool computeRingsTurningAroundEdges(QsArray<RTAEItem>& ring, QsArray<QsBoolArray>& visited,
                                             const QsBoolArray& edgeSel, int edge, int face, int point,
                                             const VxFaceSetData& faceSet, const QsArray<VxEdgeData>& edges,
                                             const VxPoint2FacesCacheData& pointFaces,
                                             const VxEdge2FacesCacheData& edgeFaces,
                                             const VxFaceAsEdgesCacheData& faceEdges, bool wrapEnds);
  // Rings that touch (share chain points) in groups, with the selected edges inside each.
  static bool groupRingsTurningAroundEdges(QsArray<QsArray<int>>& groups, QsArray<QsArray<int>>& groupEdges,
                                           const QsArray<QsArray<RTAEItem>>& rings, const QsBoolArray& edgeSel,
                                           const QsArray<VxEdgeData>& edges);

  // Connecting selections (VxSubSelAlgoConnect.cpp). connectFaces adds the faces of the quad
  // strips between selected faces (the shorter of two opposite strips); connectEdges adds the
  // rings (mode 0) or loops (mode 1) between selected edges, or in any other mode the shortest
  // edge path where fronts grown from all selected edges first meet. rank, when given, numbers
  // the result along its paths. False for a missing required cache, nothing changed.
  static bool connectFaces(QsBoolArray& faceOut, const QsBoolArray& faceSel, QsArray<int>* rank,
                           const VxFaceSetData& faceSet, const QsArray<VxEdgeData>& edges,
                           const VxFaceAsEdgesCacheData& faceEdges, const VxEdge2FacesCacheData& edgeFaces);
  static bool connectEdges(QsBoolArray& edgeOut, const QsBoolArray& edgeSel, QsArray<int>* rank,
                           const VxFaceSetData& faceSet, const VxFaceAsEdgesCacheData* faceEdges,
                           const VxEdge2FacesCacheData* edgeFaces, const QsArray<VxEdgeData>* edges,
                           const VxPoint2EdgesCacheData* pointEdges, int mode);

  // Index lists with a marker buffer (VxSubSelAlgoHP.cpp): outputs are emptied and hold each
  // index once, in first-met order. False, nothing done, when marks is null.
  //
  // Appends to target the elements of added it does not hold yet, in added's order, each once;
  // target keeps its order and its own repeats. An empty target becomes a copy of added.
  static bool mergeIndicesHP(QsArray<int>& target, const QsArray<int>& added, char* marks);
  // Keeps the first occurrence of each index, in order.
  static bool makeUniqueIndicesHP(QsArray<int>& list, char* marks);
  // The points (or edges) of all corners of the listed faces. Offset form: face f owns the
  // vertices loopOffsets[faceOffsets[f]] to loopOffsets[faceOffsets[f + 1]]; four-per-face
  // form: vertices 4f to 4f + 3.
  static bool getPointsInFacesHP(const QsArray<int>& faces, const QsArray<int>& faceOffsets,
                                 const QsArray<int>& loopOffsets, const QsArray<int>& vertices, QsArray<int>& out,
                                 char* marks);
  static bool getPointsInFacesHP(const QsArray<int>& faces, const QsArray<int>& vertices, QsArray<int>& out,
                                 char* marks);
  // The offset form when both offset arrays are given, else the four-per-face form.
  static void getPointsInFacesHP(const QsArray<int>& faces, const QsArray<int>* faceOffsets,
                                 const QsArray<int>* loopOffsets, const QsArray<int>& vertices, QsArray<int>& out,
                                 char* marks);
  static bool getEdgesInFacesHP(const QsArray<int>& faces, const QsArray<int>& faceOffsets,
                                const QsArray<int>& loopOffsets, const QsArray<DirIndex>& faceEdges,
                                QsArray<int>& out, char* marks);
  static bool getEdgesInFacesHP(const QsArray<int>& faces, const QsArray<DirIndex>& faceEdges, QsArray<int>& out,
                                char* marks);
  // The faces in the runs of the listed points (or edges), runs in list order.
  static bool getFacesAdjacentToPointsHP(const QsArray<int>& points, const QsArray<int>& offsets,
                                         const QsArray<int>& faces, QsArray<int>& out, char* marks);
  static bool getFacesAdjacentToPointsHP(const QsArray<int>& points, const VxPoint2FacesCacheData& pointFaces,
                                         QsArray<int>& out, char* marks);
  static bool getFacesAdjacentToEdgesHP(const QsArray<int>& edges, const QsArray<int>& offsets,
                                        const QsArray<DirIndex>& faces, QsArray<int>& out, char* marks);

  // Size forms: a marker buffer of size bytes from the kernel's scratch memory, not zeroed;
  // size -1 means the largest index the call meets plus one.
  static void mergeIndicesHP(QsArray<int>& target, const QsArray<int>& added, int size);
  static void makeUniqueIndicesHP(QsArray<int>& list, int size);
  static void getPointsInFacesHP(const QsArray<int>& faces, const QsArray<int>& faceOffsets,
                                 const QsArray<int>& loopOffsets, const QsArray<int>& vertices, QsArray<int>& out,
                                 int size);
  static void getPointsInFacesHP(const QsArray<int>& faces, const QsArray<int>& vertices, QsArray<int>& out, int size);
  static void getEdgesInFacesHP(const QsArray<int>& faces, const QsArray<int>& faceOffsets,
                                const QsArray<int>& loopOffsets, const QsArray<DirIndex>& faceEdges,
                                QsArray<int>& out, int size);
  static void getEdgesInFacesHP(const QsArray<int>& faces, const QsArray<DirIndex>& faceEdges, QsArray<int>& out,
                                int size);
  static void getFacesAdjacentToPointsHP(const QsArray<int>& points, const QsArray<int>& offsets,
                                         const QsArray<int>& faces, QsArray<int>& out, int size);
  static void getFacesAdjacentToEdgesHP(const QsArray<int>& edges, const QsArray<int>& offsets,
                                        const QsArray<DirIndex>& faces, QsArray<int>& out, int size);
};

// The first i (in increasing order) for which some b[j] equals a[i], with the smallest such j;
// false, outputs untouched, when there is none.
bool findFirstCommonItem(int& i, int& j, const int* a, int countA, const int* b, int countB);
bool findFirstCommonItem(int& i, int& j, const QsArray<int>& a, const QsArray<int>& b);

// Appends start, its predecessor, and so on, up to the first index below 0 (not appended).
// A cycle in the table ends after as many steps as the table has entries.
void findPath(QsArray<int>& path, const QsArray<int>& predecessor, int start);
