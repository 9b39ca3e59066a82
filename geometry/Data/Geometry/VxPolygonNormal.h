#pragma once

#include "core/QsArray.h"
#include "core/Vector3f.h"

// Normals of triangles, polygons and faces, and directions of travel along point sequences.
// Polygons are closed: the last corner joins the first.

// Adds the Newell term of the edge a to b to n.
void addOnNormal(Vector3f& n, const Vector3f& a, const Vector3f& b);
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
