/*
 * Measures polygons by summing over their corners and classifies their shape. Surface and volume
 * share one walk over the outer loops of a face set and take each face's area from
 * computeSurfaceFacet, so the sign of a face follows its corner order relative to the given
 * normal. The shape tests can work out the normal themselves through getNormal.
 */
#include "geometry/Data/Geometry/VxPolygonMeasures.h"

#include "geometry/Data/Geometry/VxFaceSetDesc.h"
#include "geometry/Data/Geometry/VxPolygonNormal.h"

#include <cmath>

namespace {

// Half the sum of the cross products of successive corners, projected on normal. The unit square
// (0,0), (1,0), (1,1), (0,1) with normal (0,0,1) sums to z = 2 and gives 1; the reverse order
// gives -1.
template <class Corner>
float signedArea(int count, const Vector3f& normal, Corner corner) {
  // Summed in double because far from the origin the products are large and nearly cancel.
  double x = 0.0, y = 0.0, z = 0.0;
  for (int k = 0; k < count; ++k) {
    const Vector3f& a = corner(k);
    const Vector3f& b = corner(k + 1 < count ? k + 1 : 0);
    x += double(a.y()) * b.z() - double(a.z()) * b.y();
    y += double(a.z()) * b.x() - double(a.x()) * b.z();
    z += double(a.x()) * b.y() - double(a.y()) * b.x();
  }
  return static_cast<float>(0.5 * (x * normal.x() + y * normal.y() + z * normal.z()));
}

// Edges this short and turns this flat do not count in the convexity test.
constexpr float kConvexEps = 0.001f;

}  // namespace

float computeSurfaceFacet(const Vector3f* points, const int* first, const int* last, const Vector3f& normal) {
  return signedArea(static_cast<int>(last - first), normal,
                    [points, first](int k) -> const Vector3f& { return points[first[k]]; });
}

float computeSurfaceCurve(const Vector3f* points, int count, const Vector3f& normal) {
  return signedArea(count, normal, [points](int k) -> const Vector3f& { return points[k]; });
}

namespace {

// Calls f(face, first slot, end slot) for the outer loop of every face that has one.
template <class F>
void forOuterLoops(const VxFaceSetDesc& desc, F f) {
  const QsArray<int>* faces = desc.getFaces();
  const QsArray<int>* loops = desc.getLoops();
  const QsArray<int>* vertices = desc.getVertices();
  if (!desc.getPoints() || !faces || !loops || !vertices) return;
  for (int face = 0; face + 1 < faces->size(); ++face) {
    const int loop = (*faces)[face];
    // Equal offsets mean a face without loops; the loop at that offset would belong to a later
    // face.
    if (loop == (*faces)[face + 1]) continue;
    const int* slots = vertices->begin();
    f(face, slots + (*loops)[loop], slots + (*loops)[loop + 1]);
  }
}

}  // namespace

float computeSurface(const VxFaceSetDesc& desc, const QsArray<Vector3f>& faceNormals) {
  double sum = 0.0;
  const Vector3f* points = desc.getPoints() ? desc.getPoints()->begin() : nullptr;
  forOuterLoops(desc, [&](int face, const int* first, const int* last) {
    sum += computeSurfaceFacet(points, first, last, faceNormals[face]);
  });
  return static_cast<float>(sum);
}

float computeVolume(const VxFaceSetDesc& desc, const QsArray<Vector3f>& faceNormals) {
  double sum = 0.0;
  const Vector3f* points = desc.getPoints() ? desc.getPoints()->begin() : nullptr;
  forOuterLoops(desc, [&](int face, const int* first, const int* last) {
    // An empty loop has no first corner to read.
    if (first == last) return;
    const Vector3f& n = faceNormals[face];
    // Each face is the base of a pyramid with its apex at the origin. For the unit cube with a
    // corner at the origin, the three faces through the origin add 0 and the other three add 1
    // each, so the result is 3 / 3 = 1.
    sum += Vector3f::dotD(n, points[*first]) * computeSurfaceFacet(points, first, last, n);
  });
  return static_cast<float>(sum / 3.0);
}

bool isConvexFacet(const Vector3f* points, const int* indices, int count, const Vector3f& normal) {
  if (count <= 3) return true;
  // Starting with the edge between the last two corners lets the first pass test the turn at the
  // last corner, so every corner is covered without a special case.
  int a = indices[count - 2];
  int b = indices[count - 1];
  bool left = false;
  bool right = false;
  for (int k = 0; k < count; ++k) {
    const int v = indices[k];
    Vector3f e1 = points[b] - points[a];
    Vector3f e2 = points[v] - points[b];
    if (e1.norm() > kConvexEps && e2.norm() > kConvexEps) {
      e1.normalize();
      e2.normalize();
      const Vector3f turn = e1 ^ e2;
      if (turn.norm() > kConvexEps) {
        const float side = turn * normal;
        if (side > 0.0f) left = true;
        if (side < 0.0f) right = true;
        if (left && right) return false;
      }
      // Moves on only when both edges are long enough to have a direction. At a repeated corner a
      // stays while b advances, so the next incoming edge still has its full length.
      a = b;
    }
    b = v;
  }
  return true;
}

bool isConvexFacet(const Vector3f* points, const int* indices, int count) {
  Vector3f normal;
  getNormal(normal, indices, indices + count, points, true);
  return isConvexFacet(points, indices, count, normal);
}

int facetType(const Vector3f* points, const int* indices, int count, Vector3f& normal, float tol) {
  if (count <= 2) return e_facetDegenerate;
  if (count == 3 && (indices[0] == indices[1] || indices[1] == indices[2] || indices[0] == indices[2]))
    return e_facetDegenerate;
  getNormal(normal, indices, indices + count, points, true);
  if (normal.norm() <= 0.0001f) return e_facetDegenerate;
  if (count == 3) return e_facetPlanar;
  // Offset of the plane through the first corner. A square whose corners have heights 0, 0.02, 0,
  // 0.02 has the normal (0,0,1), so with tol 0.01 its second corner makes it non-planar.
  const float d0 = normal * points[indices[0]];
  for (int k = 1; k < count; ++k)
    if (std::fabs(d0 - normal * points[indices[k]]) > tol) return e_facetNonPlanar;
  return e_facetPlanar;
}
