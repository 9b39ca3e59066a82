/*
 * Derives unit normals from closed corner sequences by summing one Newell term per edge, and
 * directions from neighbouring points. The polygon overloads differ only in how a corner is looked
 * up and share one template. Where a fallback is asked for, a vanishing sum is replaced by the
 * normal of a triangle of distinct corners, then by the z axis.
 */
#include "geometry/Data/Geometry/VxPolygonNormal.h"

namespace {

// Coincidence of corners in the fallback.
constexpr float kCornerEps = 0.00001f;

template <class Corner>
bool polygonNormal(Vector3f& n, int count, bool fallback, Corner corner) {
  n = Vector3f();
  if (count >= 3) {
    for (int k = 0; k < count; ++k) addOnNormalInline(n, corner(k), corner(k + 1 < count ? k + 1 : 0));
    normalizeInline(n);
  }
  if (!fallback) return true;
  // A polygon that crosses itself can sum to zero although its corners span a plane. For (0,0),
  // (1,1), (1,0), (0,1) the terms cancel, and the first three corners give (0,0,-1).
  if (isZero(n, kCornerEps) && count >= 3) {
    const Vector3f& q = corner(0);
    int r = 1;
    while (r < count && corner(r).equalsEps(q, kCornerEps)) ++r;
    int s = r + 1;
    while (s < count && (corner(s).equalsEps(q, kCornerEps) || corner(s).equalsEps(corner(r), kCornerEps))) ++s;
    // Three distinct corners may still be collinear; n then stays zero and the test below catches
    // it.
    if (s < count) getNormal(n, q, corner(r), corner(s));
  }
  if (isZero(n, kCornerEps)) {
    n = Vector3f(0.0f, 0.0f, 1.0f);
    return false;
  }
  return true;
}

}  // namespace

void addOnNormal(Vector3f& n, const Vector3f& a, const Vector3f& b) { addOnNormalInline(n, a, b); }

void getNormal(Vector3f& n, const Vector3f& p0, const Vector3f& p1, const Vector3f& p2) {
  Vector3f u = p1 - p0;
  Vector3f v = p2 - p0;
  for (int i = 0; i < 3; ++i) {
    if (isZero(u[i])) u[i] = 0.0f;
    if (isZero(v[i])) v[i] = 0.0f;
  }
  Vector3f::cross(n, u, v);
  // The second attempt uses the edges without flushing, so a triangle too small for the first can
  // still get a normal.
  if (isZero(n)) Vector3f::cross(n, p1 - p0, p2 - p1);
  n.normalize();
}

bool getNormal(Vector3f& n, const Vector3f* points, int count, bool fallback) {
  return polygonNormal(n, count, fallback, [points](int k) -> const Vector3f& { return points[k]; });
}

bool getNormal(Vector3f& n, const QsArray<Vector3f>& points, bool fallback) {
  return getNormal(n, points.begin(), points.size(), fallback);
}

bool getNormal(Vector3f& n, const int* first, const int* last, const Vector3f* points, bool fallback) {
  return polygonNormal(n, static_cast<int>(last - first), fallback,
                       [first, points](int k) -> const Vector3f& { return points[first[k]]; });
}

bool getNormal(Vector3f& n, const int* face, const int* loops, const int* vertices, const Vector3f* points) {
  if (!face || !loops || !vertices || !points) {
    n = Vector3f(0.0f, 0.0f, 1.0f);
    return false;
  }
  if (face[0] == face[1]) return false;
  const int* first = vertices + loops[face[0]];
  const int* last = vertices + loops[face[0] + 1];
  return getNormal(n, first, last, points, true);
}

Vector3f Direction(const Vector3f* prev, const Vector3f* cur, const Vector3f* next) {
  Vector3f ahead = *next - *cur;
  Vector3f back = *prev - *cur;
  ahead.normalize();
  back.normalize();
  // back points against the travel, so subtracting it adds the arriving direction. On a straight
  // run along x this is (1,0,0) - (-1,0,0), normalised to (1,0,0); a full reversal gives zero.
  Vector3f d = ahead - back;
  d.normalize();
  return d;
}

bool nullVectors(const Vector3f* v, int count, float tol) {
  for (int k = 0; k < count; ++k)
    if (!isZero(v[k], tol)) return false;
  return true;
}
