#pragma once

#include "core/QsArray.h"
#include "core/Vector3f.h"
#include "kernel/DirIndex.h"

class Plane;
class QsLine;
class VxIndexedPolylineData;
class VxPolylineData;
class VxPolylineDataPtr;
class VxPolylineSetData;
class VxQuadMeshData;

// Free functions over polylines: distances, coincidence and plane intersection, length and
// stepping, closure cleaning, conversions between the polyline form of a closed curve (closed
// flag, first point not repeated) and the CV form (first point, row or column repeated at the
// end, flag still set), loop extraction and concatenation along a path.
//
// Points coincide when their difference is zero within 0.0001 per coordinate (isZero); they are
// equal when equalsEps within 0.00001 holds. A closed polyline's closing segment comes last, and
// of segments at one distance the earlier wins.

// Distance from p to the polyline and its closest point; 0 with closest untouched when empty.
float distancePointPolyline(const Vector3f& p, const VxPolylineDataPtr& v, Vector3f& closest);
float distancePointPolyline(const Vector3f& p, const VxPolylineData& polyline, Vector3f& closest);
// Distance from the line to the polyline: lineParam on the line, polyParam = segment i + its
// parameter, unitParam = polyParam over the segment count. The largest float, nothing written,
// without a segment.
float distanceLinePolyline(const QsLine& line, const VxPolylineDataPtr& v, float& lineParam, float& polyParam,
                           float& unitParam, Vector3f& closest);
float distanceLinePolyline(const QsLine& line, const VxPolylineData& polyline, float& lineParam, float& polyParam,
                           float& unitParam, Vector3f& closest);
// The same over points[indices]; an index outside points measures nothing (the largest float).
float distanceLineIndexedPolyline(const QsLine& line, const VxIndexedPolylineData& ip, const QsArray<Vector3f>& points,
                                  float& lineParam, float& polyParam, float& unitParam, Vector3f& closest);

// The first coinciding pair a[i], b[j]; false with i = j = -1 when there is none.
bool inter2Arrays(int& i, int& j, const Vector3f* a, const Vector3f* aEnd, const Vector3f* b, const Vector3f* bEnd);
bool inter2Arrays(int& i, int& j, const QsArray<Vector3f>& a, const QsArray<Vector3f>& b);
// The point of [first, end) nearest to the polyline (the first at the strictly smallest
// distance): its index and closest point on the polyline; true when it touches (distance at
// most 0.0001). False for no point.
bool pointsTouchPolyline(const VxPolylineDataPtr& v, const Vector3f* first, const Vector3f* end, int& index,
                         Vector3f& closest);
bool pointsTouchPolyline(const VxPolylineDataPtr& v, const QsArray<Vector3f>& pts, int& index, Vector3f& closest);
// Crossings of the segments with the plane in segment order (both ends of a segment in the
// plane; not for the closing segment). False for an empty polyline.
bool interPlanePolyline(QsArray<Vector3f>& out, const VxPolylineDataPtr& v, const Plane& plane);

float lengthPts(const QsArray<Vector3f>& pts, bool closed);
// The neighbour of point i and its index j: wraps on a closed polyline, stays at the end of an
// open one.
const Vector3f* next(int& j, const VxPolylineData& p, int i);
const Vector3f* prev(int& j, const VxPolylineData& p, int i);

// An open polyline whose last point coincides with its first loses it and is closed.
void cleanClosure(VxPolylineData& p);
// Appends every polyline of in to out, closing (without its last point) an open one whose ends
// are equal.
void cleanClosure(VxPolylineSetData& out, const VxPolylineSetData& in);
// A closed polyline gets its first point repeated at the end and is opened.
void unCleanClosure(VxPolylineData& p);
// Appends v's points without those coinciding with their predecessor, then cleans the closure.
void cleanPolyline(VxPolylineData& out, const VxPolylineDataPtr& v);

void formatCVsAsPolyline(VxPolylineData& p);
void formatCVsAsPolyline(VxPolylineDataPtr& v);
void formatPolylineAsCVs(VxPolylineData& p);
void formatQuadAsCVs(VxQuadMeshData& q);
void formatCVsAsQuad(VxQuadMeshData& q);

// The loop's points (slots loopRange[0] to loopRange[1] - 1) as a closed polyline.
void extractLoop(VxPolylineData& out, const int* loopRange, const int* vertices, const Vector3f* points);
void extractLoop(VxPolylineSetData& out, const int* loopRange, const int* vertices, const Vector3f* points);
// The outer loop of the face.
void extractFace(VxPolylineData& out, const int* faceRange, const int* loops, const int* vertices,
                 const Vector3f* points);
void extractFace(VxPolylineSetData& out, const int* faceRange, const int* loops, const int* vertices,
                 const Vector3f* points);

// Chains the polylines of the path (each forward or backward), dropping a joint point that
// repeats; a chain whose ends are equal is closed. False when no polyline of two points or more
// takes part.
bool concatPolylines(const QsArray<VxPolylineData>& polylines, const QsArray<DirIndex>& path, VxPolylineData& out);
