/*
 * Computes bounding boxes of point sets and derives centres and a dimension count from them. A box
 * starts as its first point and is widened by grow(), so no artificial starting extremes are
 * needed. Face centres work differently: they average the points of a loop instead of using a box.
 * The range forms leave the corners untouched when there is no point, whereas the selection form
 * zeroes them.
 */
#include "geometry/Data/Geometry/VxPointBounds.h"

#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxFaceSetDesc.h"

#include <algorithm>

namespace {

// A NaN coordinate in p fails both comparisons and changes nothing, but one in the starting point
// stays in the box.
void grow(Vector3f& min, Vector3f& max, const Vector3f& p) {
  for (int i = 0; i < 3; ++i) {
    min[i] = std::min(min[i], p[i]);
    max[i] = std::max(max[i], p[i]);
  }
}

Vector3f middle(const Vector3f& min, const Vector3f& max) {
  return Vector3f(0.5f * (min.x() + max.x()), 0.5f * (min.y() + max.y()), 0.5f * (min.z() + max.z()));
}

// A 2 x 3 x 0 box gives 2 and a single point gives 0.
int thickAxes(const Vector3f& min, const Vector3f& max) {
  int n = 0;
  for (int i = 0; i < 3; ++i)
    if (max[i] - min[i] > 0.0001f) ++n;
  return n;
}

}  // namespace

void getBoundingBox(Vector3f& min, Vector3f& max, const int* first, const int* last, const Vector3f* points) {
  if (first == last) return;
  min = max = points[*first];
  for (const int* i = first + 1; i != last; ++i) grow(min, max, points[*i]);
}

void getBoundingBox(Vector3f& min, Vector3f& max, const Vector3f* first, const Vector3f* last) {
  if (first == last) return;
  min = max = *first;
  for (const Vector3f* p = first + 1; p != last; ++p) grow(min, max, *p);
}

void getBoundingBox(Vector3f& min, Vector3f& max, const QsArray<Vector3f>& points) {
  getBoundingBox(min, max, points.begin(), points.end());
}

void getBoundingBox(Vector3f& min, Vector3f& max, const QsArray<Vector3f>& points, const QsBoolArray& selected) {
  bool any = false;
  // The two arrays may differ in length; bits beyond the last point are ignored.
  const int n = std::min(points.size(), selected.size());
  for (int i = selected.findFirst(true); i >= 0 && i < n; i = selected.findFirst(true, i + 1)) {
    if (!any) {
      min = max = points[i];
      any = true;
    } else {
      grow(min, max, points[i]);
    }
  }
  if (!any) min = max = Vector3f();
}

void getGeomCenter(Vector3f& c, const int* first, const int* last, const Vector3f* points) {
  // An empty range leaves both corners as constructed, so the centre then rests on the default
  // Vector3f.
  Vector3f min, max;
  getBoundingBox(min, max, first, last, points);
  c = middle(min, max);
}

void getGeomCenter(Vector3f& c, const Vector3f* first, const Vector3f* last) {
  Vector3f min, max;
  getBoundingBox(min, max, first, last);
  c = middle(min, max);
}

void getGeomCenter(Vector3f& c, const QsArray<Vector3f>& points) { getGeomCenter(c, points.begin(), points.end()); }

void getFaceCenter(Vector3f& c, const int* indices, int count, const Vector3f* points) {
  // Sums in double to limit rounding over many points. The mean follows the point distribution: x
  // values 0, 1, 1, 4 give 1.5, where the box middle is 2.
  double x = 0.0, y = 0.0, z = 0.0;
  for (int k = 0; k < count; ++k) {
    const Vector3f& p = points[indices[k]];
    x += p.x();
    y += p.y();
    z += p.z();
  }
  if (count <= 0) {
    c = Vector3f();
    return;
  }
  c = Vector3f(static_cast<float>(x / count), static_cast<float>(y / count), static_cast<float>(z / count));
}

int dimension(const QsArray<Vector3f>& points, const QsBoolArray& selected) {
  Vector3f min, max;
  // Needs no test for an empty selection, as the zeroed corners give 0.
  getBoundingBox(min, max, points, selected);
  return thickAxes(min, max);
}

int dimension(const VxPolyhedricData& ps) {
  if (ps.m_points.empty()) return 0;
  Vector3f min, max;
  getBoundingBox(min, max, ps.m_points);
  return thickAxes(min, max);
}

void getFaceCenter(Vector3f& c, const VxFaceSetDesc& desc, int face) {
  const QsArray<int>* faces = desc.getFaces();
  const QsArray<int>* loops = desc.getLoops();
  const QsArray<int>* vertices = desc.getVertices();
  // The pointers are tested before the offsets are read. The face must be a valid index, since
  // entry face + 1 is read too; equal offsets mean it has no loops.
  if (!desc.getPoints() || !faces || !loops || !vertices || (*faces)[face] == (*faces)[face + 1]) {
    c = Vector3f();
    return;
  }
  // Only the face's first loop counts, so holes do not shift the centre. With faces 0, 2 and loops
  // 0, 4, 7, face 0 averages vertices 0 to 3.
  const int loop = (*faces)[face];
  const int first = (*loops)[loop];
  getFaceCenter(c, vertices->begin() + first, (*loops)[loop + 1] - first, desc.getPoints()->begin());
}

bool findPointInsideFaceSet(Vector3f& p, const VxFaceSetData& fs) {
  getGeomCenter(p, fs.m_points);
  return true;
}
