#pragma once

#include "core/BoundingBox.h"
#include "core/GeomInfo.h"
#include "core/Plane.h"
#include "core/QsLine.h"
#include "core/Vector3f.h"

// Intersections and incidence tests of lines, segments, planes, triangles and boxes in space.
// Lines are taken to have unit directions and planes unit normals. Every tolerance comparison is
// inclusive. Output parameters are written only where a function says so; the others keep the
// caller's values, so callers test the result before reading them. Scalars are computed in double
// precision and rounded to float where they are stored.

// Crossing of two lines, solved in the coordinate plane across which they are most skew: 2 when
// the two solution points agree within 0.0001 per coordinate, 1 for skew lines (p, t1, t2 still
// written), 3 for parallel lines (nothing written). p = a.origin + t1 * a.direction.
e_geomInfo interLineLine(Vector3f& p, float& t1, float& t2, const QsLine& a, const QsLine& b);
// Crossing of two lines taken to be coplanar, using x and y only: 2, or 3 when parallel.
e_geomInfo interTwoCoplanarLines(Vector3f& p, float& t, const QsLine& a, const QsLine& b);

// Crossing of a line with the plane x = value (YZ), y = value (XZ) or z = value (XY): 2 with t,
// else 5 when the line lies in the plane within eps, 3 when it runs parallel beside it.
e_geomInfo interLinePlaneYZ(float& t, const QsLine& l, float x, float eps);
e_geomInfo interLinePlaneXZ(float& t, const QsLine& l, float y, float eps);
e_geomInfo interLinePlaneXY(float& t, const QsLine& l, float z, float eps);
// Crossing of a line with a plane: 2 with p and t, 5 when the line lies in it, 3 when parallel.
e_geomInfo interLinePlane(Vector3f& p, float& t, const QsLine& l, const Plane& plane);
// Crossing of a segment with a plane, t from 0 at start to 1 at end. A crossing within eps beyond
// an end is pulled onto that end. 1 for a zero-length segment or a crossing outside.
e_geomInfo interSegmentPlane(Vector3f& p, float& t, const QsSegment& s, const Plane& plane,
                             float eps);
// Crossing of two segments: 2 when their lines meet within 0.0001 of both; t is the distance from
// a.start along a, p the point on a. 3 for parallel or degenerate segments, 1 otherwise.
e_geomInfo interSegmentSegment(Vector3f& p, float& t, const QsSegment& a, const QsSegment& b);
// Crossing of a line with the plane of the triangle a, b, c: 2 with p and its barycentric
// coordinates u (along b - a) and v (along c - a), inside telling whether it lies in the closed
// triangle; 1 when the line is parallel to the triangle's plane.
e_geomInfo interLineTriangle(Vector3f& p, float& u, float& v, bool& inside, const QsLine& l,
                             const Vector3f& a, const Vector3f& b, const Vector3f& c);
// Intersection line of two planes: 2 with the line (origin nearest the world origin, direction the
// unnormalized cross product of the normals); 4 when they coincide, 3 when parallel and apart.
e_geomInfo interPlanePlane(QsLine& line, const Plane& a, const Plane& b);

// Entry and exit parameters of a line through a box (slab method); both 0 when it misses.
void interLineBoundingBox(float& tIn, float& tOut, const QsLine& l, const BoundingBox& box);
// The same, with the face of entry: at most one of faceX, faceY, faceZ is nonzero, -1 for the face
// at the minimum coordinate and 1 for the face at the maximum. True when the line crosses the box
// over a positive length.
bool interLineBoundingBox(float& tIn, float& tOut, int& faceX, int& faceY, int& faceZ,
                          const QsLine& l, const BoundingBox& box);
// Entry and exit of a line through the volume bounded by three pairs of opposite planes
// (p1, p2), (p3, p4), (p5, p6). No miss test: a line that misses gives tIn > tOut.
void interLineViewingVolume(Vector3f& pIn, Vector3f& pOut, float& tIn, float& tOut, const QsLine& l,
                            const Plane& p1, const Plane& p2, const Plane& p3, const Plane& p4,
                            const Plane& p5, const Plane& p6);

// Coplanarity of two lines: the triple product of their directions and the vector between their
// origins, scaled by that vector's length, within eps.
bool areCoplanar(const QsLine& a, const QsLine& b, float eps);
// True when the squared distance of p from the line is at most eps.
bool pointOnLine(const Vector3f& p, const QsLine& l, float eps);
// True when p projects onto the segment and its squared distance from the segment's line is at
// most eps.
bool pointOnSegment(const Vector3f& p, const QsSegment& s, float eps);
// True when the signed distance of p from the plane is within eps.
bool pointOnPlane(const Vector3f& p, const Plane& plane, float eps);
// Kept for callers of the exported interface; always false.
bool pointInTriangle(const Vector3f& p, const Vector3f& a, const Vector3f& b, const Vector3f& c);
