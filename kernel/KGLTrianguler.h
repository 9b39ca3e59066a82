#pragma once

#include "core/QsArray.h"
#include "core/Vector3f.h"
#include "kernel/KGLUTessellator.h"

#include <cstdint>

class MatAff4f;

// A vertex that the tessellator made where edges of a face cross: the corners whose positions
// it blends, with the tessellator's weights, and where it stands in the triangle corner list.
struct KTriangulerIntersection {
  KTriangulerIntersection();
  KTriangulerIntersection(const KTriangulerIntersection& other) = default;
  KTriangulerIntersection& operator=(const KTriangulerIntersection& other) = default;

  int32_t index;       // position of the vertex in the triangle corner list; -1 until placed
  int32_t corners[4];  // ends of the two crossing edges, in the tessellator's order
  float weights[4];
};

// Turns the faces of a polygon mesh into triangles of its corners (positions in the corner
// list, not points): triangles as they are, quads split along the diagonal with the more equal
// halves, everything else (holes included) through the GLU tessellator with the non-zero
// winding rule. A face whose tessellation fails (it crosses itself) is tried again in its own
// plane, and from then on vertices made at crossings are accepted and recorded as
// intersections; their corners in the output are -1, -2, ... A face that needs the tessellator
// and has a NaN or infinite coordinate gets no triangles; the other faces go on. One tessellator
// per object.
class KGLTrianguler : private KGLUTriangleListener {
public:
  KGLTrianguler();
  ~KGLTrianguler();
  KGLTrianguler(const KGLTrianguler&) = delete;
  KGLTrianguler& operator=(const KGLTrianguler&) = delete;

  // The face set as points, the point of each corner, loop starts and face starts (each with a
  // final entry). False, with the outputs untouched, without a face or with at most two corners.
  bool triangulate(const QsArray<Vector3f>& points, const QsArray<int>& corners,
                   const QsArray<int>& loops, const QsArray<int>& faces);
  // One face (loops firstLoop to endLoop - 1, the first its outline) through the tessellator,
  // in the plane z = 0 of `projection` when it is given.
  bool triangulateFaceLoops(const QsArray<Vector3f>& points, const QsArray<int>& corners,
                            const QsArray<int>& loops, int firstLoop, int endLoop,
                            const MatAff4f* projection);
  // The quad of corners first to first + 3 as two triangles.
  static void splitQuad(const QsArray<Vector3f>& points, const QsArray<int>& corners, int first,
                        int* triangle1, int* triangle2);

  // Per face, where its triangles begin in the corner list, and a final total.
  const QsArray<int>& getFaceStarts() const { return m_faceStarts; }
  const QsArray<int>& getTriangleCorners() const { return m_triangleCorners; }
  const QsArray<KTriangulerIntersection>& getIntersections() const { return m_intersections; }
  bool intersectionsAllowed() const { return m_intersectionsAllowed; }

private:
  void onTriangle(void* a, void* b, void* c) override;
  void onCombine(const double coords[3], void* const vertexData[4], const float weights[4],
                 void** outData) override;
  bool retryInPlane(const QsArray<Vector3f>& points, const QsArray<int>& corners,
                    const QsArray<int>& loops, int firstLoop, int endLoop);

  QsArray<int> m_faceStarts;
  QsArray<int> m_triangleCorners;
  QsArray<KTriangulerIntersection> m_intersections;
  KGLUTessellator m_tess;
  bool m_failed = false;
  // The last face fed had a coordinate that is not finite: it is not tried again in its plane.
  bool m_refused = false;
  bool m_intersectionsAllowed = false;
  // Vertices made by the combine callback during one polygon, each placed once in the output
  // when the first triangle using it is emitted. A polygon may need any number of them.
  QsArray<KTriangulerIntersection> m_pending;
};
