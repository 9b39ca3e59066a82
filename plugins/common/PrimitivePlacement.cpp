/*
 * Computes where a unit sphere goes and how large it is from a ruler and two points.
 * sphereRadiusFromPointer turns origin and pointer into radii and a direction, and
 * unitSpherePlacement turns those into a matrix. Both use the ruler's local axes, and the radius
 * and direction outputs change only on success.
 */
#include "plugins/common/PrimitivePlacement.h"

#include "core/Intersection.h"
#include "core/QsLine.h"
#include "framework/views/RulerFeed.h"

#include <cmath>

bool isFinitePoint(const Vector3f& v) {
  return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}

MatAff4f poleAxisOnY() {
  MatAff4f swap;
  // Z goes to Y and Y to -Z; the minus sign makes this a rotation, so faces keep their
  // orientation.
  swap.setBase(Vector3f(1, 0, 0), Vector3f(0, 0, -1), Vector3f(0, 1, 0), Vector3f(0, 0, 0));
  return swap;
}

MatAff4f rulerFrame(const RulerFeed* ruler) {
  MatAff4f frame = MatAff4f::identity();
  if (ruler) frame.setBase(ruler->getLocalX(), ruler->getLocalY(), ruler->getLocalZ(), ruler->getOrigin());
  return frame;
}

MatAff4f unitSpherePlacement(const RulerFeed* ruler, const Vector3f& radius, float scale, bool onPole,
                             int32_t direction) {
  MatAff4f m = poleAxisOnY();
  // Done before the scaling, so the shift of 1 grows with the radius: with radius 5 and scale 0.5,
  // y runs from 0 to 5.
  if (onPole) m.multLeftByTranslate(Vector3f(0, float(direction), 0));
  m.multLeftByScale(radius * scale);
  m.multLeftBy(rulerFrame(ruler));
  return m;
}

bool sphereRadiusFromPointer(const RulerFeed* ruler, const Vector3f& o, const Vector3f& p, bool onPole,
                             bool controlVariant, Vector3f& radius, int32_t& direction) {
  if (!isFinitePoint(o) || !isFinitePoint(p)) return false;
  if (ruler && ruler->getSequenceAxis() == 3) {
    Vector3f v = p;
    if (controlVariant) {
      const Vector3f n = ruler->getLocalX().cross(ruler->getLocalY());
      // The line through the midpoint along this vector is equally far from o and p. For o = (0,
      // 0, 0) and p = (3, 4, 0) it meets the Y axis at 3.125.
      const Vector3f across = n.cross(p - o);
      if (across.equalsEps(Vector3f(0, 0, 0), 0.0f)) {
        v = o;
      } else {
        float t1 = 0, t2 = 0;
        // Lines that do not meet keep the radius rather than measuring from the world origin.
        const QsLine vertical(o, ruler->getLocalY(), true);
        if (interLineLine(v, t1, t2, vertical, QsLine((o + p) * 0.5f, across, true)) != e_intersection)
          return false;
      }
    }
    const Vector3f d = o - v;
    const float length = d.norm();
    if (!std::isfinite(length)) return false;
    direction = d.y() > 0 ? -1 : 1;
    radius = Vector3f(length, length, length);
    return true;
  }
  Vector3f r = radius;
  int32_t dir = direction;
  const Vector3f d = p - o;
  if (d.x() != 0) r.x() = (onPole ? 2.0f : 1.0f) * d.x();
  if (d.y() != 0) {
    r.y() = d.y();
    dir = p.y() <= o.y() ? -1 : 1;
  }
  if (d.z() != 0) r.z() = d.z();
  r = Vector3f(std::fabs(r.x()), std::fabs(r.y()), std::fabs(r.z()));
  if (r.equalsEps(Vector3f(0, 0, 0), 0.00001f) || !isFinitePoint(r)) return false;
  radius = r;
  direction = dir;
  return true;
}
