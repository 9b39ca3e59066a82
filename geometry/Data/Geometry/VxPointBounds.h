#pragma once

#include "core/QsArray.h"
#include "core/QsBoolArray.h"
#include "core/Vector3f.h"

class VxFaceSetData;
class VxFaceSetDesc;
class VxPolyhedricData;

// Bounding boxes, centres and dimension of point sets. A box is a minimum and a maximum corner,
// grown from the first point considered.

// Box of points[first[0]] ... points[last[-1]]; min and max unchanged when there is none.
void getBoundingBox(Vector3f& min, Vector3f& max, const int* first, const int* last, const Vector3f* points);
// Box of [first, last); unchanged when the range is empty.
void getBoundingBox(Vector3f& min, Vector3f& max, const Vector3f* first, const Vector3f* last);
void getBoundingBox(Vector3f& min, Vector3f& max, const QsArray<Vector3f>& points);
// Box of the points whose bit is set; both corners (0, 0, 0) when none is.
void getBoundingBox(Vector3f& min, Vector3f& max, const QsArray<Vector3f>& points, const QsBoolArray& selected);

// Middle of the bounding box; (0, 0, 0) for no points.
void getGeomCenter(Vector3f& c, const int* first, const int* last, const Vector3f* points);
void getGeomCenter(Vector3f& c, const Vector3f* first, const Vector3f* last);
void getGeomCenter(Vector3f& c, const QsArray<Vector3f>& points);

// Mean of the indexed points; (0, 0, 0) for count 0.
void getFaceCenter(Vector3f& c, const int* indices, int count, const Vector3f* points);
// Mean of the points of the face's outer loop; (0, 0, 0) for a face without loops or an
// incomplete description.
void getFaceCenter(Vector3f& c, const VxFaceSetDesc& desc, int face);
// p = the geometric centre of all points (not guaranteed to lie inside the solid); true.
bool findPointInsideFaceSet(Vector3f& p, const VxFaceSetData& fs);

// Number of axes (0 to 3) along which the bounding box of the selected points is thicker than
// 0.0001.
int dimension(const QsArray<Vector3f>& points, const QsBoolArray& selected);
int dimension(const VxPolyhedricData& ps);
