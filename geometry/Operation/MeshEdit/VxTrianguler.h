#pragma once

#include "core/QsArray.h"
#include "core/Vector3f.h"

// Cuts the faces of a mesh given as offset arrays into triangles without any geometric search:
// a triangle stays, a quad is split along its shorter diagonal (B-D on a tie), a larger face
// becomes a fan around its first slot. Every slot of a face is taken as one polygon, hole slots
// included. Triangles name vertex slots; transfoVerticesIndIntoPointInd turns them into points.
//
// The caller points the four fields at its arrays, calls triangulateFaces (results accumulate)
// and then, for point indices, transfoVerticesIndIntoPointInd. Linear in the slot count.
class VxTrianguler {
public:
  VxTrianguler() = default;
  virtual ~VxTrianguler() = default;

  // Writes the triangles of face f (three slots each) into corners and, when faceOfTriangle is
  // not null, f once per triangle. Returns the triangle count: 0 for fewer than three slots.
  // points is read (through vertices) only for a quad.
  static int triangulate(int* corners, int* faceOfTriangle, int face, const int* faces, const int* loops,
                         const int* vertices, const Vector3f* points);

  // Triangulates faces 0 to count - 1 and appends to m_triangles and m_triangleFaces. Nothing
  // happens when either output is not set, or when a quad would need points or slots that are
  // not set or a slot beyond the vertex array.
  virtual void triangulateFaces(int count, const int* faces, const int* loops);
  // Hooks for derived triangulators; they do nothing here.
  virtual void triangulateFace(int, const int*, const int*) {}
  virtual void triangulateLoop(int, int) {}
  virtual void triangulateLoop(int, const int*) {}

  // result = the triangle corners as point indices (unchanged when the triangles or the vertices
  // are not set, or a corner is not a slot of the vertex array).
  void transfoVerticesIndIntoPointInd(QsArray<int>& result) const;

  const QsArray<Vector3f>* m_points = nullptr;
  const QsArray<int>* m_vertices = nullptr;
  QsArray<int>* m_triangles = nullptr;
  QsArray<int>* m_triangleFaces = nullptr;
};
