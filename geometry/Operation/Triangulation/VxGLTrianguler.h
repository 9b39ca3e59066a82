#pragma once

#include "core/QsArray.h"
#include "core/Vector2f.h"
#include "core/Vector3f.h"
#include "kernel/KGLUTessellator.h"

class VxFaceSetData;
class VxFaceSetDesc;
class VxFacesGeomDesc;
class VxGeomModif;
class VxTrianglesData;

// Triangulates the faces of a polygon mesh into triangles of vertex positions (indices into the
// description's vertex list, so per-corner data stays reachable): triangles are taken as they
// are, quads split along the diagonal with the more equal halves, convex faces fanned, and only
// concave faces and faces with holes go through the GLU tessellator (non-zero winding). A face
// whose tessellation needs a new vertex (its edges cross) is tessellated again in its own plane,
// where the crossing gets a new point, a new vertex and, when texture lists are given, a new
// texture coordinate; those are appended after the description's own entries. A face that
// needs the tessellator and has a NaN or infinite coordinate gets no triangles.
class VxGLTrianguler : private KGLUTriangleListener {
public:
  VxGLTrianguler();
  ~VxGLTrianguler();
  VxGLTrianguler(const VxGLTrianguler&) = delete;
  VxGLTrianguler& operator=(const VxGLTrianguler&) = delete;

  // Every face of the description (general or all-quad layout) into out: triangles and one
  // offset per face plus the total. Created texture coordinates are appended to uvs (and ws,
  // used only when as long as uvs) with their indices to uvIndices. False when a list of the
  // description is missing or empty, or there is no face or fewer than 3 vertices.
  bool triangulate(const VxFacesGeomDesc& desc, VxTrianglesData& out, QsArray<Vector2f>* uvs, QsArray<float>* ws,
                   QsArray<int>* uvIndices);

  // Every face of a face-set description (general layout) into out, as above but without the
  // quad-list reading and without a second pass for one-loop faces: such a face whose edges
  // cross gets the fan of its vertices. A face with holes whose edges cross is tessellated again
  // in its plane with created entries, as in the display form (it has no fan to fall back on).
  // False when a list is missing or the face, loop, vertex or point list is empty.
  bool triangulate(const VxFaceSetDesc& desc, VxTrianglesData& out, QsArray<Vector2f>* uvs, QsArray<float>* ws,
                   QsArray<int>* uvIndices);

  // Replaces every face with holes, at its place, by its triangles (faces of one loop of three
  // vertices, keeping their UV and normal indices). Points, vertices, UVs and W values created
  // at crossings join the lists; a created vertex gets a new normal, its face's, when the
  // normal list is not empty. The record, when given, receives the point renumbering (created
  // points map to -1) and the face renumbering (a face replaced by several maps to -2); its
  // type bits are left to the caller. True with nothing changed when no face has holes; false,
  // nothing changed, when the lists do not fit together.
  bool triangulateHoles(QsArray<Vector3f>& points, QsArray<Vector2f>& uvs, QsArray<float>& ws, QsArray<int>& faces,
                        QsArray<int>& loops, QsArray<int>& vertices, QsArray<int>& uvIndices,
                        QsArray<Vector3f>& normals, QsArray<int>& normalIndices, VxGeomModif* modif);
  // The same on a face set's own lists (general layout; an all-quad face set has no holes).
  bool triangulateHoles(VxFaceSetData& faceSet, VxGeomModif* modif);

  // The point and vertex lists the triangles of the last run refer to: the description's own,
  // extended by the created entries. Without created entries they are the description's lists
  // themselves; with created entries they are held by the triangulator until its next run.
  int getNumTrianglePoints() const { return m_numPoints; }
  int getNumTriangleVertices() const { return m_numVertices; }
  const Vector3f* getTrianglePoints() const;
  const int* getTriangleVertices() const;

private:
  void onTriangle(void* a, void* b, void* c) override;
  void onCombine(const double coords[3], void* const data[4], const float weights[4], void** outData) override;

  void beginRun(const QsArray<Vector3f>* points, const QsArray<int>* faces, const QsArray<int>* loops,
                const QsArray<int>* vertices, VxTrianglesData& out, QsArray<Vector2f>* uvs, QsArray<float>* ws,
                QsArray<int>* uvIndices);
  // One face of the general layout; fanRefused: a one-loop face whose edges cross is fanned
  // instead of tessellated again.
  void triangulateFace(int face, bool fanRefused);
  void emitTriangle(int a, int b, int c);
  void emitFan(int first, int n);
  void splitQuad(int first);
  void tessellateFace(int face);
  // False when the tessellator refused the face (a coordinate that is not finite).
  bool feedLoops(int face, bool inPlane);
  int pointOfVertex(int position) const;
  const Vector3f& pointAt(int index) const;

  KGLUTessellator m_tess;
  // The run's lists.
  const QsArray<Vector3f>* m_points = nullptr;
  const QsArray<int>* m_faces = nullptr;
  const QsArray<int>* m_loops = nullptr;
  const QsArray<int>* m_vertices = nullptr;
  VxTrianglesData* m_out = nullptr;
  QsArray<Vector2f>* m_uvs = nullptr;
  QsArray<float>* m_ws = nullptr;
  QsArray<int>* m_uvIndices = nullptr;
  // Counts of the extended lists; the extended copies exist once an entry was created.
  int m_numPoints = 0;
  int m_numVertices = 0;
  int m_numUVs = 0;
  QsArray<Vector3f> m_extendedPoints;
  QsArray<int> m_extendedVertices;
  bool m_combineRefused = false;
};
