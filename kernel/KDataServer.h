#pragma once

#include "core/Vector3f.h"

// Robust normals of triangles and polygons, for the face-normal cache.
class KDataServer {
public:
  // Unit normal of the triangle a, b, c; tiny edge components are dropped first so that nearly
  // axis-aligned triangles give exact axis normals.
  static void buildNormal(Vector3f& n, const Vector3f& a, const Vector3f& b, const Vector3f& c);
  // Unit normal (Newell's method) of the polygon whose corners are points[*i] for i in
  // [first, last). With check, a null normal is repaired from three distinct corners or, failing
  // that, set to (0, 0, 1), and the result says whether the normal was sound; without check the
  // result is always true.
  static bool buildNormal(Vector3f& n, const Vector3f* points, const int* first, const int* last, bool check);

protected:
  // Adds the Newell term of the edge a -> b.
  static void addOnNormal(Vector3f& n, const Vector3f& a, const Vector3f& b);
  // False, with n set to (0, 0, 1), when n is within 0.00001 of zero.
  static bool checkNormalNotNull(Vector3f& n);
  static bool checkNormalNotNull(Vector3f& n, const Vector3f* points, const int* first, const int* last);
};
