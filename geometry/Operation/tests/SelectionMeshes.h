#pragma once

#include <memory>
#include <vector>

#include "core/QsArray.h"
#include "core/QsBoolArray.h"
#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxFaceSetTopologyCacheData.h"
#include "geometry/Operation/Selection/VxSubSelAlgo.h"

// Small meshes with all their topology caches, for the selection tests.
namespace SelectionMeshes {

struct Mesh {
  VxFaceSetData fs;
  VxFaceSetTopologyCacheData topo;

  const QsArray<VxEdgeData>& edges() const { return topo.m_edges.m_edges; }
  const VxFaceAsEdgesCacheData& faceEdges() const { return topo.m_faceAsEdges; }
  const VxEdge2FacesCacheData& edgeFaces() const { return topo.m_edge2Faces; }
  const VxPoint2EdgesCacheData& pointEdges() const { return topo.m_point2Edges; }
  const VxPoint2FacesCacheData& pointFaces() const { return topo.m_point2Faces; }
  // The edge joining two points (-1 when there is none).
  int edge(int a, int b) const {
    int e = -1;
    VxSubSelAlgo::findEdgeFromPointsInd(e, a, b, edges());
    return e;
  }
  void build() { topo.buildCache(31, fs); }
};

// Faces given as loops of points: each face a list of loops, the first its outer boundary.
inline std::unique_ptr<Mesh> fromLoops(int numPoints, const std::vector<std::vector<std::vector<int>>>& faces,
                                       const std::vector<Vector3f>& points = {}) {
  auto mesh = std::make_unique<Mesh>();
  VxFaceSetData& fs = mesh->fs;
  if (points.empty())
    fs.m_points.assign(numPoints, Vector3f());
  else
    fs.m_points.assign(points.data(), points.data() + points.size());
  fs.m_faces = {0};
  fs.m_loops = {0};
  for (const auto& face : faces) {
    for (const auto& loop : face) {
      for (int p : loop) fs.m_vertices.push_back(p);
      fs.m_loops.push_back(fs.m_vertices.size());
    }
    fs.m_faces.push_back(fs.m_loops.size() - 1);
  }
  mesh->build();
  return mesh;
}

// Point (i, j) of a grid of cols x rows quads.
inline int gridPoint(int cols, int i, int j) { return j * (cols + 1) + i; }

// cols x rows unit quads in the plane z = 0, face r * cols + c counter-clockwise from (c, r).
inline std::unique_ptr<Mesh> grid(int cols, int rows) {
  std::vector<std::vector<std::vector<int>>> faces;
  std::vector<Vector3f> points;
  for (int j = 0; j <= rows; ++j)
    for (int i = 0; i <= cols; ++i) points.push_back(Vector3f(float(i), float(j), 0.0f));
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c)
      faces.push_back({{gridPoint(cols, c, r), gridPoint(cols, c + 1, r), gridPoint(cols, c + 1, r + 1),
                        gridPoint(cols, c, r + 1)}});
  return fromLoops(static_cast<int>(points.size()), faces, points);
}

// A closed band of `around` quads: bottom points 0 ... around - 1, top points around ...
// 2 around - 1; quad k joins bottom k, k + 1 and top k + 1, k. The rungs are the edges
// (k, around + k).
inline std::unique_ptr<Mesh> band(int around) {
  std::vector<std::vector<std::vector<int>>> faces;
  for (int k = 0; k < around; ++k) {
    const int n = (k + 1) % around;
    faces.push_back({{k, n, around + n, around + k}});
  }
  return fromLoops(2 * around, faces);
}

// The unit cube, point x + 2y + 4z at (x, y, z), faces outward: bottom, top, front (y = 0),
// back, left (x = 0), right.
inline std::unique_ptr<Mesh> unitCube() {
  std::vector<Vector3f> p;
  for (int i = 0; i < 8; ++i) p.push_back(Vector3f(float(i & 1), float((i >> 1) & 1), float((i >> 2) & 1)));
  return fromLoops(8, {{{0, 2, 3, 1}}, {{4, 5, 7, 6}}, {{0, 1, 5, 4}}, {{2, 6, 7, 3}}, {{0, 4, 6, 2}}, {{1, 3, 7, 5}}},
                   p);
}

inline QsBoolArray bits(std::initializer_list<int> set) {
  QsBoolArray b;
  for (int i : set) b.setAutoResize(i);
  return b;
}

inline std::vector<int> setBits(const QsBoolArray& b) {
  QsArray<int> out;
  b.getIndexesSet(out);
  return std::vector<int>(out.vbegin(), out.vend());
}

}  // namespace SelectionMeshes
