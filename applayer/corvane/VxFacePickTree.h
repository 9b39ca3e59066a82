#pragma once

#include "core/Vector3f.h"

#include <cstdint>
#include <vector>

class VxFaceSetData;

// A box tree over the triangles of a face set (the mesh triangulation, so that holes and concave
// faces pick right; fans of the outer loops for the all-quad layout or a mesh the triangulator
// refuses), for the first face hit along a ray. Built once per geometry (the base tool picks at every mouse move) in O(n log n); a query
// visits the nodes whose boxes the ray crosses, nearest first.
class VxFacePickTree {
public:
  explicit VxFacePickTree(const VxFaceSetData& data);

  // The face of the first triangle hit along origin + t · direction, t >= 0; t is set. -1 and t
  // untouched when nothing is hit.
  int firstHit(const Vector3f& origin, const Vector3f& direction, float& t) const;
  int getNumTriangles() const { return static_cast<int>(m_faces.size()); }

private:
  struct Node {
    float lo[3];
    float hi[3];
    int32_t first;  // leaf: first triangle; inner: right child (left is next)
    int32_t count;  // leaf: triangle count; inner: 0
  };

  bool addTriangulation(const VxFaceSetData& data);
  void addFans(const VxFaceSetData& data);
  int build(int first, int count, std::vector<Vector3f>& centres);

  std::vector<Vector3f> m_corners;  // three per triangle
  std::vector<int32_t> m_faces;     // the face of each triangle
  std::vector<Node> m_nodes;
};
