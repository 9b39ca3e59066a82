#include "core/BoundingBoxAlgo.h"

#include <algorithm>

#include "core/Distances.h"
#include "core/EnhancedMathFunctions.h"

namespace {

// Depth given to the screen extent of the corners behind the eye: the float epsilon.
constexpr float kBehindDepth = 1.1920929e-7f;

// Corner i of the box: bit 0 picks max.x, bit 1 max.y, bit 2 max.z (corner 0 is min).
Vector3f corner(BoundingBox const& box, int i) {
  const Vector3f& lo = box.getMin();
  const Vector3f& hi = box.getMax();
  return Vector3f((i & 1) ? hi.x() : lo.x(), (i & 2) ? hi.y() : lo.y(),
                  (i & 4) ? hi.z() : lo.z());
}

// Projects one point and sorts it into the box of the points in front of the eye or behind it.
// Returns true when the point lies in front.
bool projectInto(BoundingBox& front, BoundingBox& behind, Vector3f& q, Vector3f const& p,
                 Matrix4f const& m, float k) {
  cameraProjPoint(q, p, m, k);
  if (q.z() > k) {
    behind.add(q);
    return false;
  }
  front.add(q);
  return true;
}

// Extends r by the front box and by the screen extent of the behind box; the bits of the result
// say which of the two held points.
int combine(BoundingBox& r, BoundingBox const& front, BoundingBox const& behind) {
  int position = 0;
  if (front.isInitialized()) {
    r.add(front);
    position = BoundingBoxAlgo::e_inFront;
  }
  if (behind.isInitialized()) {
    if (r.isInitialized()) {
      r.add(Vector3f(behind.getMin().x(), behind.getMin().y(), kBehindDepth));
      r.add(Vector3f(behind.getMax().x(), behind.getMax().y(), kBehindDepth));
    }
    position |= BoundingBoxAlgo::e_behind;
  }
  return position;
}

// The last step of both intersection tests: whether rect meets the screen box of the points.
bool screenBoxIntersects(BoundingBox2D const& rect, BoundingBox const& front,
                         BoundingBox const& behind) {
  BoundingBox r;
  if (combine(r, front, behind) == BoundingBoxAlgo::e_behind) return false;
  BoundingBox2D r2;
  r2.set(r);
  return rect.intersect(r2);
}

float square(float v) { return v * v; }

}  // namespace

void BoundingBoxAlgo::transformBBox(BoundingBox& out, BoundingBox const& box,
                                    MatAff4fBase const& m) {
  EnhancedMathFunctions* f = EnhancedMathFunctions::getCurrent();
  Vector3f q;
  for (int i = 0; i < 8; ++i) {
    const Vector3f c = corner(box, i);
    f->multAffineMatrixVec3f(q.getValue(), m.getValue(), c.getValue());
    if (i == 0)
      out.set(q);
    else
      out.add(q);
  }
}

BoundingBoxAlgo::BBoxPosition BoundingBoxAlgo::cameraProjBBox(BoundingBox& out,
                                                              BoundingBox const& box,
                                                              Matrix4f const& m, float k) {
  BoundingBox front;
  BoundingBox behind;
  Vector3f q;
  for (int i = 0; i < 8; ++i) projectInto(front, behind, q, corner(box, i), m, k);
  return static_cast<BBoxPosition>(combine(out, front, behind));
}

BoundingBoxAlgo::BBoxPosition BoundingBoxAlgo::cameraProjBBox(BoundingBox2D& out,
                                                              BoundingBox const& box,
                                                              Matrix4f const& m, float k) {
  BoundingBox r;
  const BBoxPosition position = cameraProjBBox(r, box, m, k);
  out.set(r);
  return position;
}

bool BoundingBoxAlgo::BBox3DIntersectBBox2D(BoundingBox const& box, BoundingBox2D const& rect,
                                            Matrix4f const& m, float k, bool& flag,
                                            bool& inside) {
  flag = false;
  inside = false;
  // A narrow rectangle (a pick point) only asks whether a corner falls in it; a wider one also
  // answers when the corners fall on both sides of its border.
  const bool narrow = rect.getMax().x() - rect.getMin().x() <= 0.05f;
  BoundingBox front;
  BoundingBox behind;
  Vector3f q;
  bool firstInside = false;
  for (int i = 0; i < 8; ++i) {
    const bool inFront = projectInto(front, behind, q, corner(box, i), m, k);
    const bool in = inFront && rect.contains(q);
    if (narrow) {
      if (in) return true;
    } else if (i == 0) {
      firstInside = in;
    } else if (inFront && in != firstInside) {
      return true;
    }
  }
  if (!narrow && firstInside) {
    inside = true;
    return true;
  }
  return screenBoxIntersects(rect, front, behind);
}

bool BoundingBoxAlgo::QuadIntersectBBox2D(Vector3f const& p0, Vector3f const& p1,
                                          Vector3f const& p2, Vector3f const& p3,
                                          BoundingBox2D const& rect, Matrix4f const& m, float k,
                                          bool& flag) {
  flag = false;
  const Vector3f* points[4] = {&p0, &p1, &p2, &p3};
  BoundingBox front;
  BoundingBox behind;
  Vector3f q;
  for (const Vector3f* p : points) {
    if (projectInto(front, behind, q, *p, m, k) && rect.contains(q)) return true;
  }
  return screenBoxIntersects(rect, front, behind);
}

float BoundingBoxAlgo::BBox3DDistance2(BoundingBox const& box, MatAff4f const& m,
                                       Vector3f const& p) {
  BoundingBox t;
  transformBBox(t, box, m);
  if (t.contains(p)) return 0.0f;
  float sum = 0.0f;
  for (int axis = 0; axis < 3; ++axis) {
    sum += std::min(square(t.getMin()[axis] - p[axis]), square(t.getMax()[axis] - p[axis]));
  }
  return sum;
}

float BoundingBoxAlgo::QuadDistance2(Vector3f const& p0, Vector3f const& p1, Vector3f const& p2,
                                     Vector3f const& p3, MatAff4f const& m, Vector3f const& p) {
  EnhancedMathFunctions* f = EnhancedMathFunctions::getCurrent();
  const Vector3f* points[4] = {&p0, &p1, &p2, &p3};
  float best = 0.0f;
  Vector3f q;
  for (int i = 0; i < 4; ++i) {
    f->multAffineMatrixVec3f(q.getValue(), m.getValue(), points[i]->getValue());
    const float d = (q - p).norm2();
    if (i == 0 || d < best) best = d;
  }
  return best;
}
