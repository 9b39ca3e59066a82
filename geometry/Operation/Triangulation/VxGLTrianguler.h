#pragma once

#include "core/QsArray.h"
#include "core/Vector2f.h"
#include "core/Vector3f.h"
#include "kernel/KGLUTessellator.h"

class VxFacesGeomDesc;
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

  void emitTriangle(int a, int b, int c);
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
