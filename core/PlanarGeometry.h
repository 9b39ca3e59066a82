#pragma once

#include "core/BoundingBox.h"
#include "core/GeomInfo.h"
#include "core/Vector2f.h"
#include "core/Vector3f.h"

// Free functions of the plane: determinant, point-to-segment distance, line and segment crossings,
// crossings with axis-parallel lines, segments and boxes, and the point-in-polygon test. Points are
// float pairs (x at index 0, y at index 1); of a Vector3f or a BoundingBox only x and y are used.
// Output parameters are written only where a function says so.

// a * d - b * c.
float det2(float a, float b, float c, float d);

// Squared distance from p to the segment a..b; t is the parameter of the closest point (clamped to
// [0, 1]) and closest the point itself. A zero-length segment gives t = 0 and closest = a.
float distance2PointSegment2D(float& t, Vector2f& closest, const float* a, const float* b,
                              const float* p);

// Crossing of the lines p1 + t1 * d1 and p2 + t2 * d2: 2 with out, t1 and t2; 3 (nothing written)
// when the determinant of the directions is within 0.0001 of 0, so the test depends on their
// lengths.
e_geomInfo inter2dLineLine(float* out, float& t1, float& t2, const float* p1, const float* d1,
                           const float* p2, const float* d2);
// Segments a..b and c..d: 2 when they touch or cross (collinear segments always count), else 1.
e_geomInfo inter2dSegmentSegment(const float* a, const float* b, const float* c, const float* d);
// Segments p + t * d, t in [0, 1]: 3 when parallel (nothing written), else the line crossing is
// written and the result is 2 when both parameters lie in [0, 1], 1 otherwise.
e_geomInfo inter2dSegmentSegment(float* out, float& t1, float& t2, const float* p1, const float* d1,
                                 const float* p2, const float* d2);

// Segment a..b and the line of points with that x (or y): 2 with the other coordinate written, 1
// when the line misses the segment, and for a segment parallel to the line 4 when it lies on it
// (exact comparison), else 1.
e_geomInfo inter2dSegmentVerticalLine(const float* a, const float* b, float x, float& y);
e_geomInfo inter2dSegmentHorizontalLine(const float* a, const float* b, float y, float& x);
// The same against the segment (x, y0)..(x, y1), y0 <= y1 (or (x0, y)..(x1, y)): the crossing is
// written whenever the lines cross within a..b, but 2 only when it also lies within y0..y1. A
// parallel segment gives 4 or 1 as above, whatever y0 and y1.
e_geomInfo inter2dSegmentVerticalSegment(const float* a, const float* b, float x, float y0,
                                         float y1, float& y);
e_geomInfo inter2dSegmentHorizontalSegment(const float* a, const float* b, float y, float x0,
                                           float x1, float& x);
// Segment a..b and the closed rectangle of the box's x and y bounds: aInside and bInside are
// written; 2 when the segment crosses the rectangle's boundary, 1 when it lies wholly inside
// (touching no side) or wholly outside.
e_geomInfo inter2dSegmentBBox(const float* a, const float* b, const BoundingBox& box, bool& aInside,
                              bool& bInside);

// Crossing-number test of p in the closed polygon given by a range of vertices or of indices into
// points. Edges are counted above p (p.y <= the edge's height), so a point on a top edge is
// inside and one on a bottom edge outside. A vertex whose x equals p.x counts as left of p. Fewer
// than two vertices: false.
bool pointIn2DPolygon(const float* p, const Vector3f* begin, const Vector3f* end);
bool pointIn2DPolygon(const float* p, const Vector3f* points, const int* begin, const int* end);
bool pointIn2DPolygon(const float* p, const Vector2f* begin, const Vector2f* end);
bool pointIn2DPolygon(const float* p, const Vector2f* points, const int* begin, const int* end);
