#pragma once

#include "core/QsLine.h"
#include "core/Vector3f.h"

// Plane of the points x with normal . x + distance = 0. The normal is of unit length whenever it
// was set through setNormal with a vector longer than 0.0001; for a unit normal,
// normal . p + distance is the signed distance of p, positive on the normal's side.
class Plane {
 public:
  // The plane z = 0: normal (0, 0, 1), distance 0.
  Plane();
  // Plane through p with normal n. Unlike the default constructor, a normal not longer than
  // 0.0001 leaves the zero normal.
  Plane(const Vector3f& n, const Vector3f& p);

  // Stores v normalized; a vector not longer than 0.0001 leaves the normal as it was. The
  // distance is not touched.
  void setNormal(const Vector3f& v);
  // setNormal(n), then the distance that puts p in the plane with the normal as it now is.
  void setFromNormalPoint(const Vector3f& n, const Vector3f& p);
  // The plane through a, b, c, its normal on the side from which they run counter-clockwise.
  // Collinear points keep the former normal.
  void setFrom3Pts(const Vector3f& a, const Vector3f& b, const Vector3f& c);
  // The point of the plane nearest the origin.
  void findPoint(Vector3f& out) const;
  // The bisecting plane of the segment a-b, normal pointing towards b.
  void setMediator(const Vector3f& a, const Vector3f& b);
  // Two lines through findPoint() with orthogonal unit directions in the plane, such that
  // (u, v, normal) is right-handed.
  void findUVAxis(QsLine& u, QsLine& v) const;

  Vector3f normal;
  float distance;
};
