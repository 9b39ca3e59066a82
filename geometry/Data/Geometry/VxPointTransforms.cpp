/*
 * Applies a matrix to runs of points, either in place or into a separate output. The array
 * overloads only prepare the range and hand it to the pointer overloads.
 */
#include "geometry/Data/Geometry/VxPointTransforms.h"

#include "core/Mat4fBase.h"
#include "core/MatAff4fBase.h"

void transformPoints(Vector3f* first, Vector3f* last, const MatAff4fBase& m) {
  for (Vector3f* p = first; p != last; ++p) {
    // The product is written to *p, so its input has to be a separate copy.
    const Vector3f source = *p;
    m.multRightVec3f(*p, source);
  }
}

void transformPoints(QsArray<Vector3f>& points, const MatAff4fBase& m) {
  transformPoints(points.begin(), points.end(), m);
}

void makeTransformedCopy(Vector3f* out, const Vector3f* first, const Vector3f* last, const MatAff4fBase& m) {
  for (; first != last; ++first, ++out) m.multRightVec3f(*out, *first);
}

void makeTransformedCopy(Vector3f* out, const Vector3f* first, const Vector3f* last, const Mat4fBase& m) {
  for (; first != last; ++first, ++out) m.multRightVec3f(*out, *first);
}

void makeTransformedCopy(QsArray<Vector3f>& out, const Vector3f* first, const Vector3f* last, const MatAff4fBase& m) {
  // Resized before begin() is taken, as resizing may move the storage; for the same reason the
  // source range must not lie in out.
  out.resize(static_cast<int>(last - first));
  makeTransformedCopy(out.begin(), first, last, m);
}

void makeTransformedCopy(QsArray<Vector3f>& out, const Vector3f* first, const Vector3f* last, const Mat4fBase& m) {
  out.resize(static_cast<int>(last - first));
  makeTransformedCopy(out.begin(), first, last, m);
}
