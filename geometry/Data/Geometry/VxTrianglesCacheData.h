#pragma once

#include "core/QsArray.h"
#include "core/Vector2f.h"
#include "core/Vector3f.h"
#include "geometry/Data/Geometry/VxMultiCacheData.h"
#include "geometry/Data/Geometry/VxTrianglesData.h"
#include "geometry/Data/Geometry/VxTrianglesTopoCacheData.h"
#include "kernel/DirIndex.h"

class VxFaceSetData;
class VxFaceSetDesc;
class VxFacesGeomDesc;

// The triangulation of a mesh given as arrays (points, faces, loops, vertex slots) and what is
// derived from it, built part by part on request:
//   1 the triangles as vertex slots, grouped by face (triangles of face f are
//     triangles[offsets[f]] up to triangles[offsets[f + 1]], exclusive);
//   2 the triangles as point indices, three per triangle;
//   4 the triangles as edge indices of the mesh, -1 for a side that is no edge (a diagonal);
//   8 one normal per triangle, its face's;
//  16 the topology of the mesh made of the triangles.
// The topology reads the point-index triangles, so asking for part 16 brings part 2, and parts 2
// and 16 bring part 1. A part is marked valid only when it was built; a part that failed (a
// missing array, an index outside the mesh) stays clear and is tried again on the next request.
//
// Where a face crosses itself the triangulator creates points, vertex slots and texture
// coordinates; the cache keeps these extended lists itself and never writes into the arrays it
// is given. Without created entries the triangle points and vertices are the mesh's own arrays,
// so the owner clears the cache after any change of the mesh.
//
// Every triangulation attempt made for a cache, failed ones included, takes a stamp from one
// process-wide counter, so holders of derived data can tell a new triangulation apart.
class VxTrianglesCacheData : public VxMultiCacheData {
  VX_DATA_TYPE_DECLARATIONS

  enum Part : unsigned char {
    e_triangles = 1,
    e_trianglesAsPoints = 2,
    e_trianglesAsEdges = 4,
    e_triangleNormals = 8,
    e_topology = 16,
  };

  VxTrianglesCacheData() = default;
  // Copies the triangulation (part 1) and its point and vertex lists; the other parts start
  // empty and their bits clear; the stamp is -1.
  VxTrianglesCacheData(const VxTrianglesCacheData& other);
  VxTrianglesCacheData& operator=(const VxTrianglesCacheData& other);
  ~VxTrianglesCacheData() = default;

  // Empties every part and the triangulator's lists; mask 0. The stamp is kept.
  void clear();

  // Builds the requested parts that are not valid (bits 1, 2 and 16; 4 and 8 only through their
  // getters).
  void buildCache(unsigned char mask, const QsArray<Vector3f>* points, const QsArray<int>* faces,
                  const QsArray<int>* loops, const QsArray<int>* vertices, const QsArray<Vector2f>* uvs = nullptr,
                  const QsArray<float>* ws = nullptr, const QsArray<int>* uvIndices = nullptr);

  // Each builds its part (and the parts it reads) when not valid and returns the part in any case.
  const QsArray<VxTriangleData>* getTrianglesAsVertexIndices(
      const QsArray<Vector3f>* points, const QsArray<int>* faces, const QsArray<int>* loops,
      const QsArray<int>* vertices, const QsArray<Vector2f>* uvs = nullptr, const QsArray<float>* ws = nullptr,
      const QsArray<int>* uvIndices = nullptr);
  const QsArray<int>* getFace2Triangles(const QsArray<Vector3f>* points, const QsArray<int>* faces,
                                        const QsArray<int>* loops, const QsArray<int>* vertices,
                                        const QsArray<Vector2f>* uvs = nullptr, const QsArray<float>* ws = nullptr,
                                        const QsArray<int>* uvIndices = nullptr);
  const QsArray<int>* getTrianglesAsPointIndices(const QsArray<Vector3f>* points, const QsArray<int>* faces,
                                                 const QsArray<int>* loops, const QsArray<int>* vertices,
                                                 const QsArray<Vector2f>* uvs = nullptr,
                                                 const QsArray<float>* ws = nullptr,
                                                 const QsArray<int>* uvIndices = nullptr);
  const QsArray<int>* getTrianglesAsEdgeIndices(const QsArray<Vector3f>* points, const QsArray<int>* faces,
                                                const QsArray<int>* loops, const QsArray<int>* vertices,
                                                const QsArray<DirIndex>* faceAsEdges,
                                                const QsArray<Vector2f>* uvs = nullptr,
                                                const QsArray<float>* ws = nullptr,
                                                const QsArray<int>* uvIndices = nullptr);
  const QsArray<Vector3f>* getTriangleNormals(const QsArray<Vector3f>* points, const QsArray<int>* faces,
                                              const QsArray<int>* loops, const QsArray<int>* vertices,
                                              const QsArray<Vector3f>* faceNormals,
                                              const QsArray<Vector2f>* uvs = nullptr,
                                              const QsArray<float>* ws = nullptr,
                                              const QsArray<int>* uvIndices = nullptr);
  const VxTrianglesTopoCacheData* getTriangleTopology(const QsArray<Vector3f>* points, const QsArray<int>* faces,
                                                      const QsArray<int>* loops, const QsArray<int>* vertices,
                                                      const QsArray<Vector2f>* uvs = nullptr,
                                                      const QsArray<float>* ws = nullptr,
                                                      const QsArray<int>* uvIndices = nullptr);

  // The stamp of the last triangulation attempt; -1 before any.
  int getTriangleBuildStamp() const { return m_triangleBuildStamp; }

  // What the last successful triangulation refers to: the mesh's point and vertex lists, or the
  // cache's extended copies when a face crossed itself.
  int getNumTrianglePoints() const { return m_numTrianglePoints; }
  int getNumTriangleVertices() const { return m_numTriangleVertices; }
  const Vector3f* getTrianglePoints() const { return m_trianglePoints; }
  const int* getTriangleVertices() const { return m_triangleVertices; }
  // The texture coordinates of the last triangulation given texture arrays: copies of them,
  // extended where the triangulator created entries.
  const QsArray<Vector2f>& getTriangleUVs() const { return m_triangleUVs; }
  const QsArray<float>& getTriangleWs() const { return m_triangleWs; }
  const QsArray<int>& getTriangleUVIndices() const { return m_triangleUVIndices; }

  // Part builders; false (out left empty or partial, never read out of range) for a missing
  // argument or an index outside the mesh. buildTriangles stamps the cache when one is given.
  static bool buildTriangles(const VxFacesGeomDesc* desc, const QsArray<Vector2f>* uvs, const QsArray<float>* ws,
                             const QsArray<int>* uvIndices, VxTrianglesData* out, VxTrianglesCacheData* cache);
  static bool buildTrianglesPoints(const VxFacesGeomDesc* desc, QsArray<int>* out, const VxTrianglesData* triangles);
  static bool buildTrianglesEdges(const VxFacesGeomDesc* desc, QsArray<int>* out, const VxTrianglesData* triangles,
                                  const QsArray<DirIndex>* faceAsEdges);
  static bool buildTrianglesNormals(const VxFacesGeomDesc* desc, QsArray<Vector3f>* out,
                                    const VxTrianglesData* triangles, const QsArray<Vector3f>* faceNormals);
  // Needs the cache's point-index triangles; out is cleared when the build fails.
  static bool buildTrianglesTopology(const VxFacesGeomDesc* desc, VxTrianglesTopoCacheData* out,
                                     const VxTrianglesData* triangles, VxTrianglesCacheData* cache);

  // Writes the cached triangles into an empty face set: the mesh's points, one face of one loop
  // per triangle, the triangle's points as slots.
  void trianglesCacheData2FaceSetData(const VxFaceSetDesc& mesh, VxFaceSetData& out) const;

  // Replaces, in place, every face of four or more corners that is not convex (faces with holes
  // excepted) by convex faces, a non-planar face decomposed in its own plane. False, nothing
  // changed, for a face set whose arrays do not fit together.
  static bool convexify(VxFaceSetData& faceSet);

  VxTrianglesData m_triangles;
  QsArray<int> m_trianglesAsPoints;
  QsArray<int> m_trianglesAsEdges;
  QsArray<Vector3f> m_triangleNormals;
  VxTrianglesTopoCacheData m_trianglesTopology;

  static int m_numTriangleBuilds;

private:
  void onTriangleBuild();
  // The vertex list the triangles' slots index, as a description for the derived parts.
  void describeTriangulation(VxFacesGeomDesc& desc) const;
  void keepTriangulation(const VxFacesGeomDesc& desc, int numPoints, const Vector3f* points, int numVertices,
                         const int* vertices);
  void repoint(const VxTrianglesCacheData& other);

  int m_numTrianglePoints = 0;
  int m_numTriangleVertices = 0;
  const Vector3f* m_trianglePoints = nullptr;
  const int* m_triangleVertices = nullptr;
  // The extended lists, filled only when the triangulator created entries.
  QsArray<Vector3f> m_ownPoints;
  QsArray<int> m_ownVertices;
  // The triangulation's vertex list as an array (the mesh's, or m_ownVertices).
  const QsArray<int>* m_vertexList = nullptr;
  QsArray<Vector2f> m_triangleUVs;
  QsArray<float> m_triangleWs;
  QsArray<int> m_triangleUVIndices;
  int m_triangleBuildStamp = -1;
};
