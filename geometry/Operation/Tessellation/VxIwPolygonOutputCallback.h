#pragma once

#include "core/QsArray.h"
#include "core/QsBoolArray.h"
#include "core/Vector3f.h"
#include "geometry/Data/Geometry/VxPolylineData.h"
#include "platform/kit/IwPolygonOutputCallback.h"

class IwBrep;
class IwSurface;

// Collects what the kit's b-rep tessellator emits into face-set arrays: points, faces (one loop
// each), loops, vertices, normals, the range of output faces of each kit face, and one polyline
// per b-rep edge. Users read the public lists afterwards, as a rule by exchanging them.
//
// initialize writes every edge's 1-based position in the b-rep's edge list into its first user
// index, so that the wireframe pass can find the edge's polyline. A kit face is recognised in
// polygon output by a change of surface between consecutive polygons. With a flip mask, the
// polygons of a flagged kit face keep their points in kit order but list their vertices in
// reverse and carry negated normals.
//
// The working lists of the wireframe pass are shared by all collectors: one wireframe pass at a
// time, on the main thread.
class VxIwPolygonOutputCallback : public IwPolygonOutputCallback {
public:
  VxIwPolygonOutputCallback();
  // A fresh collector; nothing is taken from the source.
  VxIwPolygonOutputCallback(const VxIwPolygonOutputCallback&);
  VxIwPolygonOutputCallback& operator=(const VxIwPolygonOutputCallback&) = delete;
  ~VxIwPolygonOutputCallback() override;

  // Resets the collector for one b-rep (null: no edge polylines); the mask is borrowed. Clears
  // m_wantPointNormals and m_wantVertexNormals. 1000.
  long initialize(IwBrep* brep, const QsBoolArray* flipMask);

  // A triangle or quad; 1001, nothing changed, for any other count.
  IwStatus OutputPolygon(uint32_t polygonType, uint32_t count, IwVector3d* points, IwVector3d* normals,
                         IwVector2d* uvPoints, IwSurface* surface) override;
  // One kit face as an indexed mesh. 1000.
  IwStatus OutputMesh(IwTA<uint32_t>& polygonSizes, IwTA<uint32_t>& vertexIndices, IwTA<IwVector3d>& points,
                      IwTA<IwVector3d>& normals, IwTA<IwVector2d>& uvPoints, IwSurface* surface) override;
  // Rebuilds the polylines of the edges this face's segments lie on. 1000.
  IwStatus OutputFaceWireframe(IwFace* face, const IwTA<uint32_t>& segmentIndices,
                               IwTA<IwVector3d>& points) override;
  // In polygon output, the per-vertex normals from the per-point ones. 1000.
  IwStatus CompletedPolygonOutput() override;

  QsArray<int> m_faces;
  QsArray<int> m_loops;
  QsArray<int> m_vertices;
  QsArray<Vector3f> m_points;
  QsArray<Vector3f> m_pointNormals;
  QsArray<Vector3f> m_vertexNormals;
  QsArray<int> m_faceRanges;
  QsArray<VxPolylineData> m_edgePolylines;
  bool m_wantPointNormals = false;
  bool m_wantVertexNormals = false;
  IwSurface* m_currentSurface = nullptr;
  int m_polygonCount = 0;
  QsBoolArray m_edgeDone;
  const QsBoolArray* m_flipMask = nullptr;
};
