#pragma once

#include "core/QsArray.h"
#include "core/Vector3f.h"
#include "geometry/Data/Geometry/VxCoordsUVWData.h"
#include "geometry/Data/Geometry/VxPolyhedricData.h"

class MatAff4fBase;
class QsBoolArray;
class VxEdge2FacesCacheData;
class VxEdgeData;
class VxEntity;
class VxFaceSetTopologyCacheData;
class VxFacesDesc;
class VxGeomModifData;
class VxLoopsDesc;
struct VxIndexesDesc;

// The polygon mesh: a point set plus faces made of closed loops of vertex slots, each slot
// naming a point. m_faces holds F + 1 offsets into m_loops (first 0), m_loops L + 1 offsets
// into m_vertices (first 0); a face's first loop is its outer boundary, further loops are
// holes. Texture coordinates (a UV index per slot) and normal indices (one per slot, beside the
// normals list) are optional and move with their slots.
//
// In the all-quad layout (m_allQuads, made only by Catmull-Clark subdivision) face k is slots
// 4k to 4k + 3 and the two offset arrays hold their single 0; the accessors honour it, most
// editing operations expect the general layout (see generateFacesLoopsForQuadSet).
class VxFaceSetData : public VxPolyhedricData {
  VX_DATA_TYPE_DECLARATIONS

  VxFaceSetData();
  // The spare flag of a copy starts false.
  VxFaceSetData(const VxFaceSetData& other);
  // Copies everything, the spare flag included.
  VxFaceSetData& operator=(const VxFaceSetData& other);
  ~VxFaceSetData() = default;

  // Both keep this record's spare flag.
  void copyData(const VxFaceSetData& other);
  void swapData(VxFaceSetData& other);
  // Back to the state of a new record, except that the texture coordinates keep their mapping
  // type and projector list.
  void clearData();
  void clearUVs();
  void clearNormals();

  // Counts and access; indices are expected within the arrays.
  int getNumFaces() const;
  int getNumLoops() const;
  int getNumLoops(int f) const;
  bool hasHoles(int f) const { return getNumLoops(f) > 1; }
  int getNumVertices() const { return m_vertices.size(); }
  // Slots of loop l of face f.
  int getNumVertices(int f, int l) const;
  // The loop offset of face f's first loop.
  const int* getPtrLoop(int f) const { return m_loops.begin() + m_faces[f]; }
  const int* getPtrVertex(int i) const { return m_vertices.begin() + i; }
  // First slot of loop l of face f. The outer loop of f runs up to getPtrVertices(f, 1), the
  // whole face up to getPtrVertices(f + 1, 0).
  const int* getPtrVertices(int f, int l) const;
  int* getPtrVertices(int f, int l);
  // The same position in the UV indices (the loop is not used in the all-quad layout).
  const int* getPtrUVindices(int f, int l) const;
  // Some face has more than one loop (never in the all-quad layout).
  bool hasHoles() const;
  // out: one bit per face, set for faces with holes; true when any is set.
  bool getHoledFacets(QsBoolArray& out) const;
  // Number of distinct edges, a loop's closing edge included.
  int getNumEdges() const;
  const VxCoordsUVWData& getTexCoords(int = 0) const { return m_texCoords; }
  VxCoordsUVWData& getTexCoords(int = 0) { return m_texCoords; }
  // Bytes of points (12 each), vertices, loops and faces (4 each), and of the texture
  // coordinates; normals are not counted.
  void addMemoryUsed(unsigned& used, unsigned& reserved) const;
  // Mean of the positions of the slots of face f's first loop (its four slots in the all-quad
  // layout); the origin for an empty loop.
  Vector3f barycenter(int f) const;

  // Appends n points and counts them as added.
  void addPoints(int n, const Vector3f* points, VxEntity* entity = nullptr, bool notify = false);
  // Points transformed as points, normals as directions and then normalised (whatever the flag).
  void transformData(const MatAff4fBase& m, bool = false);
  // Every point used by the listed faces (all their loops) transformed once as a point; the
  // normals are not touched.
  void transformFaces(const MatAff4fBase& m, const QsArray<int>& faces);
  // Leaves the all-quad layout: one loop of four slots per face.
  void generateFacesLoopsForQuadSet();
  // Declared for callers; they do nothing.
  void mergeFaces(int, const VxIndexesDesc*, const VxFacesDesc&, VxEntity*) {}
  void computeTriangles(QsArray<int>&, QsArray<Vector3f>&) {}

  // Cleaning. Points are coincident within 0.00001 per coordinate (inclusive); the record, when
  // given, receives the renumbering of points and faces. The all-quad layout is cleaned through
  // its slots by cleanPoints; the other cleanings expect the general layout.
  //
  // Merges coincident points (with only: the runs holding a flagged point) and removes the
  // points no slot uses. A face set without faces loses all its points.
  void cleanPoints(VxGeomModifData* modif, const QsBoolArray* only);
  // Merges coincident points among the listed ones, which move to the end of the point array in
  // sorted order; unlisted points no slot uses are removed.
  void cleanSpecifiedPoints(const QsArray<int>& points, VxGeomModifData* modif);
  // Removes the points no slot uses; map receives the renumbering (-1 for a removed point).
  void eraseUnusedPoints(QsArray<int>* map);
  // Drops spikes (a-b-a), repeated points, removed points (-1), loops left with fewer than three
  // slots and faces left without loops; UV and normal indices move with their slots.
  void cleanFaceSetTopo(VxGeomModifData* modif);
  // cleanPoints, cleanFaceSetTopo, then (with a record only when eraseUnused) eraseUnusedPoints.
  void cleanFaceSet(bool eraseUnused, const QsBoolArray* only, VxGeomModifData* modif);
  void cleanFaceSetAtSpecifiedPoints(const QsArray<int>& points, VxGeomModifData* modif);
  void cleanFaceSetAtSpecifiedPoints(const QsBoolArray& points, VxGeomModifData* modif);
  // The full clean in which the listed points never merge.
  void cleanFaceSetExceptPoints(const QsArray<int>& points, VxGeomModifData* modif);

  // Validity and manifold tests.
  //
  // Structural check for meshes from outside: offsets within their arrays and non-decreasing,
  // loops of 0 or at least 3 slots, slots naming points, finite points, and with UVs one valid
  // UV index per slot and finite UVs. Reads nothing out of range whatever the arrays hold.
  bool isValid() const;
  // No edge of the given edge-to-faces part has more than two faces (exactly two for isSolid).
  bool isManifold(const VxEdge2FacesCacheData& edge2Faces) const;
  bool isSolid(const VxEdge2FacesCacheData& edge2Faces) const;
  // The same on a topology built for the call.
  bool isManifold() const;
  bool isSolid() const;
  // Every point has at most one fan of faces and no more edges than faces + 1.
  bool isValidFAP() const;
  // Gives every further fan of faces around a point its own copy of the point (in the outer
  // loops of the fan's faces). Normals and texture coordinates are dropped. topo, when given,
  // holds topology parts 1, 4, 8 and 16 of this face set. False when the fans cannot be built.
  bool duplicateManifoldPoint(bool& changed, const VxFaceSetTopologyCacheData* topo);
  // Cleans, gives each face beyond the first two of an edge its own copies of the edge's end
  // points, then splits the points as duplicateManifoldPoint. changed reports the edge step.
  bool manifold2NonManifold(bool& changed);
  // For every edge with more than two faces, every face after the first gets its own copies of
  // the edge's end points; the record describes the split points.
  bool nonManifold2manifold(const QsArray<VxEdgeData>& edges, const VxEdge2FacesCacheData& edge2Faces,
                            VxGeomModifData* modif);

  // Appending, erasing and inserting. An all-quad face set (this one or one appended) is brought
  // to the general layout before it is changed, so that its offsets stay meaningful.
  //
  // Appends a whole face set; UVs survive when both have them with the same W flag.
  void addData(const VxFaceSetData& other);
  // Appends one face of one loop; normals are left alone.
  void addFace(const QsArray<int>& slots, const QsArray<int>* uvIndices = nullptr, const QsArray<int>* = nullptr,
               const QsArray<Vector3f>* = nullptr, VxGeomModifData* modif = nullptr);
  // Appends faces given as face offsets (nFaceOffsets entries, first 0), loop offsets and slots
  // that already name this face set's points.
  void addFaces(const int* faces, int nFaceOffsets, const int* loops, int nLoopOffsets, const int* slots,
                int nSlots, const int* uvIndices, const int*, const Vector3f*, VxGeomModifData* modif);
  void addFaces(const QsArray<int>& faces, const QsArray<int>& loops, const QsArray<int>& slots,
                const QsArray<int>* uvIndices, const QsArray<int>*, const QsArray<Vector3f>*,
                VxGeomModifData* modif);
  void addFaces(const VxFaceSetData& other, VxGeomModifData* modif);
  // Copies the listed faces of source with the points (and UVs) they use, in first-use order.
  void addSelectedFaces(const VxFaceSetData& source, const QsArray<int>& faces, bool = false);
  void replaceBySelectedFaces(const VxFaceSetData& source, const QsArray<int>& faces, bool = false);
  // Erases the listed faces in one in-place pass; points stay.
  void quickEraseFaces(const QsArray<int>& faces, VxGeomModifData* modif);
  // Replaces listed face i (ascending) by group i. A group set that does not fit its own counts
  // is refused: false, nothing changed.
  bool expandFaces(const VxIndexesDesc& faces, const VxFacesDesc* groups, VxEntity* = nullptr,
                   QsArray<VxCoordsUVWData>* = nullptr);
  // Inserts group d of loops at position d (loop index * 2 + side, ascending).
  void insertLoops(const VxIndexesDesc& positions, const VxLoopsDesc* groups, VxEntity* = nullptr);
  // Erases the listed loops (ascending); faces left without loops go.
  void eraseLoops(const VxIndexesDesc& loops, VxEntity* = nullptr);
  // Puts points[i] on edges[i] (distinct-edge numbers); pointOfEdge receives per edge the point
  // placed on it (0 for edges without one).
  void addPoints2Edges(const QsArray<Vector3f>& points, QsArray<int> edges, QsArray<int>& pointOfEdge,
                       VxEntity* = nullptr);
  // Puts points[0] on the edge and returns its index (an end point when it lies there).
  int addPoints2Edge(const QsArray<Vector3f>& points, int edge, int = 0, VxEntity* = nullptr);
  int addPoint2Edge(const Vector3f& point, int edge, int = 0, VxEntity* = nullptr);

  // Replacement of faces by face sets: transferPointsInThis, then computeNewUVsForReplaceFBF,
  // then replaceFacesByFaces.
  //
  // Moves other's points into this face set (appended, or merged with coincident candidates or
  // with any point when mergeAll) and other's UVs when withUVs. A point list without
  // candidates and without mergeAll selects nothing and is refused (false, nothing changed).
  bool transferPointsInThis(VxFaceSetData& other, bool withUVs, const int* list, int listCount,
                            const int* candidates, int candidateCount, bool mergeAll, QsArray<int>* map);
  bool transferPointsInThis(VxFaceSetData& other, bool withUVs, bool mergeAll);
  bool transferPointsInThis(QsArray<VxFaceSetData>& others, bool withUVs, bool mergeAll);
  // Gives the replacement UVs interpolated from the outer loops of the faces it replaces.
  bool computeNewUVsForReplaceFBF(const int* faces, int faceCount, VxFaceSetData& replacement);
  bool computeNewUVsForReplaceFBF(const QsArray<int>& faces, VxFaceSetData& replacement);
  bool computeNewUVsForReplaceFBF(const QsArray<int>& faces, QsArray<VxFaceSetData>& replacements);
  bool computeNewUVsForReplaceFBF(const QsArray<QsArray<int>>& groups, QsArray<VxFaceSetData>& replacements);
  // Erases the faces and appends the replacements, recording the face renumbering.
  bool replaceFacesByFaces(const QsArray<int>& faces, const QsArray<VxFaceSetData>& replacements,
                           VxGeomModifData* modif);
  bool replaceFacesByFaces(const QsArray<QsArray<int>>& groups, const QsArray<VxFaceSetData>& replacements,
                           VxGeomModifData* modif);
  bool replaceFacesByFaces(const QsArray<int>& group, const VxFaceSetData& replacement, VxGeomModifData* modif);

  QsArray<int> m_faces;
  QsArray<int> m_loops;
  QsArray<int> m_vertices;
  bool m_allQuads = false;
  VxCoordsUVWData m_texCoords;
  // Initialised and copied only: nothing in this library reads it.
  bool m_spareFlag = false;
};
