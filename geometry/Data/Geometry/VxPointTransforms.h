#pragma once

#include "core/QsArray.h"
#include "core/Vector3f.h"

class Mat4fBase;
class MatAff4fBase;

// Point transforms over ranges and arrays of points.

// Every point replaced by m applied to it as a point (translation included).
void transformPoints(Vector3f* first, Vector3f* last, const MatAff4fBase& m);
void transformPoints(QsArray<Vector3f>& points, const MatAff4fBase& m);
// out[k] = m applied to first[k]; out holds at least last - first points.
void makeTransformedCopy(Vector3f* out, const Vector3f* first, const Vector3f* last, const MatAff4fBase& m);
// The same with a general matrix (the full matrix-point product).
void makeTransformedCopy(Vector3f* out, const Vector3f* first, const Vector3f* last, const Mat4fBase& m);
// out is resized to the number of points first, then filled.
void makeTransformedCopy(QsArray<Vector3f>& out, const Vector3f* first, const Vector3f* last, const MatAff4fBase& m);
void makeTransformedCopy(QsArray<Vector3f>& out, const Vector3f* first, const Vector3f* last, const Mat4fBase& m);
