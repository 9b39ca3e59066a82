#pragma once

#include <cmath>

#include "core/QsArray.h"
#include "core/Vector3f.h"

// Normals of triangles, polygons and faces, and directions of travel along point sequences.
// Polygons are closed: the last corner joins the first.

// Adds the Newell term of the edge a to b to n.
void addOnNormal(Vector3f& n, const Vector3f& a, const Vector3f& b);
// The same inline, for loops over every face: a global function of a shared library is called
// out of line even from its own file.
inline void addOnNormalInline(Vector3f& n, const Vector3f& a, const Vector3f& b) {
  n.x() += (a.y() - b.y()) * (a.z() + b.z());
  n.y() += (a.z() - b.z()) * (a.x() + b.x());
  n.z() += (a.x() - b.x()) * (a.y() + b.y());
}
// Vector3f::dot and Vector3f::normalize with their arithmetic (products summed in double,
// rounded to float once; the norm's reciprocal as the scale), inline for the same loops.
inline float dotInline(const Vector3f& a, const Vector3f& b) {
  return static_cast<float>(double(a.x()) * b.x() + double(a.y()) * b.y() + double(a.z()) * b.z());
}
inline float normalizeInline(Vector3f& v) {
  const float n = std::sqrt(dotInline(v, v));
  if (n == 0.0f) return 0.0f;
  const float scale = 1.0f / n;
  v = Vector3f(v.x() * scale, v.y() * scale, v.z() * scale);
  return n;
}
// Unit normal of the triangle (zero for a degenerate one): coordinates of the two edge vectors
// within 0.0001 of 0 are flushed to 0 first; a zero cross product falls back to (p1 - p0) x
// (p2 - p1).
void getNormal(Vector3f& n, const Vector3f& p0, const Vector3f& p1, const Vector3f& p2);
// Unit Newell normal of points[0 .. count - 1]; without fallback always true. With fallback a
// zero normal is taken from the first three distinct corners, and when that fails too n is
// (0, 0, 1) and the result false.
bool getNormal(Vector3f& n, const Vector3f* points, int count, bool fallback);
// The same over the array's points.
bool getNormal(Vector3f& n, const QsArray<Vector3f>& points, bool fallback);
// The same for the corners points[first[0]] ... points[last[-1]].
bool getNormal(Vector3f& n, const int* first, const int* last, const Vector3f* points, bool fallback);
// Normal (with fallback) of the outer loop of a face; face points at the face's entry in the
// face offset array. False, n untouched, for a face without loops; (0, 0, 1) and false when
// an array is null.
bool getNormal(Vector3f& n, const int* face, const int* loops, const int* vertices, const Vector3f* points);
// normalise(normalise(next - cur) - normalise(prev - cur)).
Vector3f Direction(const Vector3f* prev, const Vector3f* cur, const Vector3f* next);
// True when every coordinate of the count vectors is within tol of 0.
bool nullVectors(const Vector3f* v, int count, float tol);
