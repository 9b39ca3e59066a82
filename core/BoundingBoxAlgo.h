#pragma once

#include <cstdint>

#include "core/BoundingBox.h"
#include "core/MatAff4f.h"
#include "core/Matrix4f.h"
#include "core/Vector3f.h"

// Static operations on axis-aligned boxes: the box of a box moved by an affine matrix, the
// screen box of a box seen through a camera matrix (corners behind the eye keep their side of the
// screen), tests of a box or quadrilateral against a 2-D window rectangle, and squared distances
// to the nearest corner.
//
// k, the depth limit of the camera projections, is the normalised depth above which a projected
// point lies behind the eye: (far + near) / (far - near) for a perspective matrix.
class BoundingBoxAlgo {
public:
  // Bit set: 1 when some corner lies in front of the eye, 2 when some corner lies behind it.
  enum BBoxPosition : int32_t {
    e_inFront = 1,
    e_behind = 2,
    e_acrossEye = 3
  };

  // out = the box of the eight corners of box moved by m; whatever out held is replaced.
  static void transformBBox(BoundingBox& out, BoundingBox const& box, MatAff4fBase const& m);

  // Extends out (callers pass an empty box) by the screen box of box seen through m.
  static BBoxPosition cameraProjBBox(BoundingBox& out, BoundingBox const& box, Matrix4f const& m,
                                     float k);
  // Replaces out by the screen box of box seen through m (empty when box is wholly behind).
  static BBoxPosition cameraProjBBox(BoundingBox2D& out, BoundingBox const& box,
                                     Matrix4f const& m, float k);

  // Whether the box seen through m touches rect. inside becomes true when every corner in front
  // of the eye lies in rect. flag is always set to false.
  static bool BBox3DIntersectBBox2D(BoundingBox const& box, BoundingBox2D const& rect,
                                    Matrix4f const& m, float k, bool& flag, bool& inside);
  // Whether the quadrilateral seen through m touches rect. flag is always set to false.
  static bool QuadIntersectBBox2D(Vector3f const& p0, Vector3f const& p1, Vector3f const& p2,
                                  Vector3f const& p3, BoundingBox2D const& rect,
                                  Matrix4f const& m, float k, bool& flag);

  // 0 when p lies in box moved by m; otherwise the squared distance from p to the nearest
  // corner of the moved box.
  static float BBox3DDistance2(BoundingBox const& box, MatAff4f const& m, Vector3f const& p);
  // Squared distance from p to the nearest of the four points moved by m.
  static float QuadDistance2(Vector3f const& p0, Vector3f const& p1, Vector3f const& p2,
                             Vector3f const& p3, MatAff4f const& m, Vector3f const& p);
};
