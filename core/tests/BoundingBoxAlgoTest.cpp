/*
 * Checks box transformation, screen projection, screen-rectangle overlap and squared corner
 * distances against values worked out by hand. The projection tests share one frustum matrix and
 * pass it together with its depth limit, since the limit is valid only for that matrix. Fixed
 * boxes cover the positions relative to the eye: in front, behind and around it. Several output
 * arguments start with wrong or leftover values, so the checks show whether a call replaces,
 * extends or empties them.
 */
#include "core/BoundingBoxAlgo.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Perspective frustum -1..1 at near 1, far 10; the eye at the origin looks along -z.
constexpr float kNear = 1.0f;
constexpr float kFar = 10.0f;
// With w the distance ahead of the eye, projected depth is 11/9 - 20/(9w). It stays below 11/9 for
// points ahead and exceeds it for points behind, where w is negative: z = 1 gives 31/9. The limit
// must follow any change to near or far.
constexpr float kDepthLimit = (kFar + kNear) / (kFar - kNear);

Matrix4f perspective() {
  Matrix4f m(0);
  // The array is filled column by column: e[11] = -1 puts -z into w, and e[14] is the constant
  // term of the depth row.
  float* e = m.getValue();
  e[0] = kNear;
  e[5] = kNear;
  e[10] = -(kFar + kNear) / (kFar - kNear);
  e[11] = -1.0f;
  e[14] = -2.0f * kFar * kNear / (kFar - kNear);
  return m;
}

BoundingBox box(const Vector3f& a, const Vector3f& b) { return BoundingBox(a, b); }

BoundingBox2D rect(float x0, float y0, float x1, float y1) {
  BoundingBox2D r;
  r.add(Vector2f(x0, y0));
  r.add(Vector2f(x1, y1));
  return r;
}

// In front of the eye: its screen box is x, y in -0.25..0.25.
const BoundingBox kFront = box(Vector3f(-0.5f, -0.5f, -3), Vector3f(0.5f, 0.5f, -2));
const BoundingBox kBehind = box(Vector3f(-0.5f, -0.5f, 1), Vector3f(0.5f, 0.5f, 2));
// The corners at z = -1 have w = 1 and those at z = 1 have w = -1, so the box can't be projected
// by plain division alone.
const BoundingBox kAroundEye = box(Vector3f(-1, -1, -1), Vector3f(1, 1, 1));

}  // namespace

TEST(BoundingBoxAlgoTest, TransformBBox) {
  const BoundingBox cube = box(Vector3f(-0.5f, -0.5f, -0.5f), Vector3f(0.5f, 0.5f, 0.5f));
  // The far-off start value proves that the result replaces the old box; extending it would leave
  // 60 in the maximum.
  BoundingBox out = box(Vector3f(50, 50, 50), Vector3f(60, 60, 60));
  BoundingBoxAlgo::transformBBox(out, cube, MatAff4f());
  EXPECT_TRUE(out.getMin().equals(cube.getMin()));
  EXPECT_TRUE(out.getMax().equals(cube.getMax()));

  MatAff4f rotation;
  // An eighth of a turn about z puts a corner of the square on each axis, at 0.5 * sqrt(2) =
  // 0.7071, while z keeps its range.
  rotation.setRotate(0.0f, 0.0f, static_cast<float>(M_PI / 4));
  BoundingBoxAlgo::transformBBox(out, cube, rotation);
  EXPECT_NEAR(out.getMin().x(), -0.7071f, 1e-4f);
  EXPECT_NEAR(out.getMax().x(), 0.7071f, 1e-4f);
  EXPECT_NEAR(out.getMin().y(), -0.7071f, 1e-4f);
  EXPECT_NEAR(out.getMax().y(), 0.7071f, 1e-4f);
  EXPECT_FLOAT_EQ(out.getMin().z(), -0.5f);
  EXPECT_FLOAT_EQ(out.getMax().z(), 0.5f);

  // An empty box's stored corners are transformed as they are.
  BoundingBoxAlgo::transformBBox(out, BoundingBox(), MatAff4f());
  EXPECT_TRUE(out.isInitialized());
}

TEST(BoundingBoxAlgoTest, CameraProjBBoxPositions) {
  const Matrix4f m = perspective();

  BoundingBox front;
  EXPECT_EQ(BoundingBoxAlgo::cameraProjBBox(front, kFront, m, kDepthLimit),
            BoundingBoxAlgo::e_inFront);
  EXPECT_FLOAT_EQ(front.getMin().x(), -0.25f);
  EXPECT_FLOAT_EQ(front.getMax().y(), 0.25f);
  // Depth at z = -2 is (22/9 - 20/9) / 2 = 1/9, and at z = -3 it is (33/9 - 20/9) / 3 = 13/27. The
  // nearer face also sets the x and y range, 0.5 / 2 = 0.25.
  EXPECT_NEAR(front.getMin().z(), 1.0f / 9.0f, 1e-6f);
  EXPECT_NEAR(front.getMax().z(), 13.0f / 27.0f, 1e-6f);

  BoundingBox behind;
  EXPECT_EQ(BoundingBoxAlgo::cameraProjBBox(behind, kBehind, m, kDepthLimit),
            BoundingBoxAlgo::e_behind);
  EXPECT_FALSE(behind.isInitialized());

  BoundingBox across;
  EXPECT_EQ(BoundingBoxAlgo::cameraProjBBox(across, kAroundEye, m, kDepthLimit),
            BoundingBoxAlgo::e_acrossEye);
  EXPECT_FLOAT_EQ(across.getMin().x(), -1.0f);
  EXPECT_FLOAT_EQ(across.getMax().x(), 1.0f);
  EXPECT_FLOAT_EQ(across.getMin().z(), -1.0f);
  // The corners behind the eye enter at depth epsilon.
  EXPECT_FLOAT_EQ(across.getMax().z(), 1.1920929e-7f);
}

TEST(BoundingBoxAlgoTest, CameraProjBBoxExtends3DAndReplaces2D) {
  const Matrix4f m = perspective();
  // The 3D overload adds to what the box already holds, so the old maximum 3 survives beside the
  // new minimum -0.25. A caller who wants only the projection has to pass an empty box.
  BoundingBox out = box(Vector3f(2, 2, 0), Vector3f(3, 3, 0));
  BoundingBoxAlgo::cameraProjBBox(out, kFront, m, kDepthLimit);
  EXPECT_FLOAT_EQ(out.getMin().x(), -0.25f);
  EXPECT_FLOAT_EQ(out.getMax().x(), 3.0f);

  BoundingBox2D out2 = rect(2, 2, 3, 3);
  EXPECT_EQ(BoundingBoxAlgo::cameraProjBBox(out2, kFront, m, kDepthLimit),
            BoundingBoxAlgo::e_inFront);
  EXPECT_FLOAT_EQ(out2.getMin().x(), -0.25f);
  EXPECT_FLOAT_EQ(out2.getMax().x(), 0.25f);

  // The rectangle still holds the projection of kFront here. A box behind the eye must empty it,
  // or the caller would read the former result.
  EXPECT_EQ(BoundingBoxAlgo::cameraProjBBox(out2, kBehind, m, kDepthLimit),
            BoundingBoxAlgo::e_behind);
  EXPECT_FALSE(out2.isInitialized());
}

TEST(BoundingBoxAlgoTest, BBox3DIntersectBBox2D) {
  const Matrix4f m = perspective();
  // The box is held by reference, so an entry needs one that outlives the table, as the namespace
  // constants do.
  struct Case {
    const char* name;
    const BoundingBox& box;
    BoundingBox2D rect;
    bool result;
    bool inside;
  };
  const Case cases[] = {
      // Wider than 0.05, inside the screen box, holding no corner: the final box test answers.
      {"rect inside box", kFront, rect(-0.05f, -0.05f, 0.05f, 0.05f), true, false},
      {"box inside rect", kFront, rect(-1, -1, 1, 1), true, true},
      {"corners on both sides", kFront, rect(0.2f, 0.2f, 1, 1), true, false},
      {"apart", kFront, rect(0.5f, 0.5f, 1, 1), false, false},
      {"narrow on a corner", kFront, rect(0.245f, 0.245f, 0.255f, 0.255f), true, false},
      {"narrow inside box", kFront, rect(-0.01f, -0.01f, 0.01f, 0.01f), true, false},
      {"narrow apart", kFront, rect(0.5f, 0.5f, 0.51f, 0.51f), false, false},
      {"behind the eye", kBehind, rect(-1, -1, 1, 1), false, false},
  };
  for (const Case& c : cases) {
    bool flag = true;
    // Both outputs start opposite to what is expected, so a call that left either one unwritten
    // would fail.
    bool inside = !c.inside;
    EXPECT_EQ(BoundingBoxAlgo::BBox3DIntersectBBox2D(c.box, c.rect, m, kDepthLimit, flag, inside),
              c.result)
        << c.name;
    EXPECT_EQ(inside, c.inside) << c.name;
    EXPECT_FALSE(flag) << c.name;
  }
}

TEST(BoundingBoxAlgoTest, QuadIntersectBBox2D) {
  const Matrix4f m = perspective();
  // A quad at depth 2: its screen corners are (±0.25, ±0.25).
  const Vector3f p0(-0.5f, -0.5f, -2), p1(0.5f, -0.5f, -2), p2(0.5f, 0.5f, -2),
      p3(-0.5f, 0.5f, -2);
  bool flag = true;
  EXPECT_TRUE(BoundingBoxAlgo::QuadIntersectBBox2D(p0, p1, p2, p3, rect(0.2f, 0.2f, 1, 1), m,
                                                   kDepthLimit, flag));
  EXPECT_FALSE(flag);
  // No corner of the quad lies in this small rectangle, yet they overlap because the rectangle
  // lies inside the quad. Testing corners alone would miss it.
  EXPECT_TRUE(BoundingBoxAlgo::QuadIntersectBBox2D(p0, p1, p2, p3, rect(-0.1f, -0.1f, 0.1f, 0.1f),
                                                   m, kDepthLimit, flag));
  EXPECT_FALSE(BoundingBoxAlgo::QuadIntersectBBox2D(p0, p1, p2, p3, rect(0.3f, 0.3f, 1, 1), m,
                                                    kDepthLimit, flag));
  const Vector3f back(0, 0, 1);
  EXPECT_FALSE(BoundingBoxAlgo::QuadIntersectBBox2D(back, back, back, back, rect(-1, -1, 1, 1), m,
                                                    kDepthLimit, flag));
}

TEST(BoundingBoxAlgoTest, SquaredDistancesToNearestCorner) {
  const BoundingBox unit = box(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
  const MatAff4f identity;
  EXPECT_EQ(BoundingBoxAlgo::BBox3DDistance2(unit, identity, Vector3f(0.5f, 0.5f, 0.5f)), 0.0f);
  EXPECT_EQ(BoundingBoxAlgo::BBox3DDistance2(unit, identity, Vector3f(1, 1, 1)), 0.0f);
  // Beside the top face: the nearer corner's offsets count on all three axes.
  EXPECT_FLOAT_EQ(BoundingBoxAlgo::BBox3DDistance2(unit, identity, Vector3f(0.5f, 0.5f, 3)),
                  4.5f);
  const MatAff4f up = MatAff4f::translate(Vector3f(0, 0, 1));
  // The matrix moves the box to z = 1..2. The point at 1.5 is then on its edge and gives 0, while
  // the one at 0.5 is half a unit below the corner (0, 0, 1) and gives 0.25.
  EXPECT_FLOAT_EQ(BoundingBoxAlgo::BBox3DDistance2(unit, up, Vector3f(0, 0, 1.5f)), 0.0f);
  EXPECT_FLOAT_EQ(BoundingBoxAlgo::BBox3DDistance2(unit, up, Vector3f(0, 0, 0.5f)), 0.25f);

  // The lifted corner (1, 1, 1) is nearest to (1, 1, 3): two units apart, squared 4.
  EXPECT_FLOAT_EQ(BoundingBoxAlgo::QuadDistance2(Vector3f(0, 0, 0), Vector3f(1, 0, 0),
                                                 Vector3f(1, 1, 0), Vector3f(0, 1, 0), up,
                                                 Vector3f(1, 1, 3)),
                  4.0f);
}
