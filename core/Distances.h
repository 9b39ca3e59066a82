#pragma once

#include "core/QsArray.h"
#include "core/GeomInfo.h"
#include "core/Plane.h"
#include "core/QsLine.h"
#include "core/Vector2f.h"
#include "core/Vector3f.h"
#include "core/Matrix4f.h"

// Free functions that measure and map points: distances between points, lines, segments and
// planes (with closest points or parameters), orthogonal and oblique projections, the camera
// projection of a point, the radial mappings of the sphere primitives, and two small helpers.
// A line's direction is taken as stored and assumed to be of unit length unless said otherwise.
// None keeps state, except the scratch vector of the Vector2f form of cameraProjPoint.

float distancePointPoint(const Vector3f& a, const Vector3f& b);

// Distance of p from l; closest receives the foot of p on l. The direction is used as stored.
float distancePointLine(const Vector3f& p, const QsLine& l, Vector3f& closest);
// Squared distance of p from l, with a normalised copy of the direction.
float distance2PointLine(const Vector3f& p, const QsLine& l, Vector3f& closest);
// The same measures, writing the line parameter of the foot instead of the point.
float distancePointLine(const Vector3f& p, const QsLine& l, float& t);
float distance2PointLine(const Vector3f& p, const QsLine& l, float& t);

// Unsigned distance of p from the plane (normal need not be of unit length).
float distancePointPlane(const Vector3f& p, const Plane& plane);

float distancePointSegment(const Vector3f& p, const QsSegment& s, Vector3f& closest);
float distancePointSegment(const Vector3f& p, const Vector3f& a, const Vector3f& b,
                           Vector3f& closest);

float distanceLineLine(const QsLine& a, const QsLine& b);
// ta, tb: parameters of the closest points on a and b (tb = 0 for parallel lines).
float distanceLineLine(const QsLine& a, const QsLine& b, float& ta, float& tb);
// tl: parameter on l; ts: segment parameter clamped to 0..1.
float distanceLineSegment(const QsLine& l, const QsSegment& s, float& tl, float& ts);

// Smallest distance from p to the set and the index of the first point at it; 0 and index
// untouched for an empty set.
float distancePointPointSet(const Vector3f& p, const QsArray<Vector3f>& points, int& index);

// Foot of p on l and its parameter; always e_projection.
e_geomInfo projectionOrtho(Vector3f& out, float& t, const Vector3f& p, const QsLine& l);
// Projection of p onto the plane along dir: e_intersection, or e_parallel / e_lineInPlane with
// out untouched when dir is parallel to the plane or zero.
e_geomInfo projection(Vector3f& out, const Vector3f& p, const Plane& plane, const Vector3f& dir);
e_geomInfo projectionOrtho(Vector3f& out, const Vector3f& p, const Plane& plane);

// out = m × p with the division by w; when out.z > z the point lies behind the eye and its x and
// y are negated so that it keeps its side of the screen.
void cameraProjPoint(Vector3f& out, const Vector3f& p, const Matrix4f& m, float z);
// The same keeping x and y; goes through one static scratch vector (not reentrant).
void cameraProjPoint(Vector2f& out, const Vector3f& p, const Matrix4f& m, float z);

// p moved along its ray from the origin to distance radius (p must not be zero).
void spherisePoint(Vector3f& out, const Vector3f& p, float radius);
// p scaled by radius / (|x|^e.x + |y|^e.y + |z|^e.z) (no root is taken).
void spherisePoint(Vector3f& out, const Vector3f& p, float radius, const Vector3f& exponents);
// p scaled by radius / (x^e + y^e + z^e)^(1/e), the coordinates raised with their signs.
void spherisePoint(Vector3f& out, const Vector3f& p, float radius, float exponent);

// Sum of the edges a→b and b→c (optionally each normalised, optionally the sum normalised).
void normal3Pts(Vector3f& out, const Vector3f& a, const Vector3f& b, const Vector3f& c,
                bool normalizeEdges, bool normalizeResult);
void normal3Pts(Vector3f& out, const Vector3f* points, int i, int j, int k, bool normalizeEdges,
                bool normalizeResult);

// length / tan(half the angle between a and b); halfAngle receives that half angle. 0 when the
// tangent is near 0 or the half angle near a right angle.
float Cote(const Vector3f& a, const Vector3f& b, float length, float& halfAngle);
