/*
 * Computes unit normals for triangles and for polygons given as index ranges into a point array.
 * Polygon normals are summed edge by edge, and on request a null sum is replaced by the triangle
 * normal of three distinct corners, then by the z axis if it is still null.
 */
#include "kernel/KDataServer.h"

#include <cmath>

namespace {

constexpr float kNullNormalEps = 0.00001f;
constexpr float kTinyComponent = 0.0001f;

void dropTinyComponents(Vector3f& v) {
  for (int i = 0; i < 3; ++i)
    if (std::fabs(v[i]) <= kTinyComponent) v[i] = 0.0f;
}

bool isTiny(const Vector3f& v) {
  return std::fabs(v.x()) <= kTinyComponent && std::fabs(v.y()) <= kTinyComponent &&
         std::fabs(v.z()) <= kTinyComponent;
}

}  // namespace

void KDataServer::buildNormal(Vector3f& n, const Vector3f& a, const Vector3f& b, const Vector3f& c) {
  Vector3f d1 = b - a;
  Vector3f d2 = c - a;
  dropTinyComponents(d1);
  dropTinyComponents(d2);
  // With a = (0,0,0), b = (2,0,0.00005) and c = (0,2,0), the dropped z leaves (0,0,4), which
  // normalizes to exactly (0,0,1) instead of a slightly tilted vector.
  n = Vector3f(d1.y() * d2.z() - d1.z() * d2.y(), d1.z() * d2.x() - d1.x() * d2.z(),
               d1.x() * d2.y() - d1.y() * d2.x());
  // Dropping the tiny components can cancel a thin triangle's normal: take it unrounded then.
  if (isTiny(n)) n = (b - a).cross(c - b);
  n.normalize();
}

bool KDataServer::buildNormal(Vector3f& n, const Vector3f* points, const int* first, const int* last, bool check) {
  // The edge terms accumulate into n, so it must start at zero; it also stays zero for fewer than
  // three corners when check is off.
  n = Vector3f(0.0f, 0.0f, 0.0f);
  if (points && first && last - first >= 3) {
    for (const int* i = first; i + 1 < last; ++i) addOnNormal(n, points[i[0]], points[i[1]]);
    addOnNormal(n, points[*(last - 1)], points[*first]);
    n.normalize();
  }
  if (check) return checkNormalNotNull(n, points, first, last);
  return true;
}

// The sum's length is twice the polygon's area: the unit square (0,0), (1,0), (1,1), (0,1) gives
// (0,0,2), pointing to the side from which the corners run counterclockwise.
void KDataServer::addOnNormal(Vector3f& n, const Vector3f& a, const Vector3f& b) {
  n.x() += (a.y() - b.y()) * (a.z() + b.z());
  n.y() += (a.z() - b.z()) * (a.x() + b.x());
  n.z() += (a.x() - b.x()) * (a.y() + b.y());
}

bool KDataServer::checkNormalNotNull(Vector3f& n) {
  if (!n.equalsEps(Vector3f(0.0f, 0.0f, 0.0f), kNullNormalEps)) return true;
  n = Vector3f(0.0f, 0.0f, 1.0f);
  return false;
}

bool KDataServer::checkNormalNotNull(Vector3f& n, const Vector3f* points, const int* first, const int* last) {
  if (n.equalsEps(Vector3f(0.0f, 0.0f, 0.0f), kNullNormalEps) && points && first && first < last) {
    // s: the first corner; t: the first corner apart from s; u: the first one after t apart
    // from both.
    const Vector3f& s = points[*first];
    const int* t = first;
    for (const int* i = first + 1; i < last; ++i) {
      t = i;
      if (!points[*i].equalsEps(s, kNullNormalEps)) break;
    }
    // If all corners coincide, t ends on the last one, this search has nothing to visit and u
    // stays null.
    const int* u = nullptr;
    for (const int* i = t + 1; i < last; ++i) {
      if (!points[*i].equalsEps(points[*t], kNullNormalEps) && !points[*i].equalsEps(s, kNullNormalEps)) {
        u = i;
        break;
      }
    }
    if (u) buildNormal(n, s, points[*t], points[*u]);
  }
  // Judged after the repair, so a repaired normal that is no longer null returns true.
  return checkNormalNotNull(n);
}
