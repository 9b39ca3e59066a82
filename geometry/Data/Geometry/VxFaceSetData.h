#pragma once

#include "core/QsArray.h"
#include "core/Vector3f.h"
#include "geometry/Data/Geometry/VxCoordsUVWData.h"
#include "geometry/Data/Geometry/VxPolyhedricData.h"

class MatAff4fBase;
class QsBoolArray;
class VxEntity;
class VxFacesDesc;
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

  QsArray<int> m_faces;
  QsArray<int> m_loops;
  QsArray<int> m_vertices;
  bool m_allQuads = false;
  VxCoordsUVWData m_texCoords;
  // Initialised and copied only: nothing in this library reads it.
  bool m_spareFlag = false;
};
