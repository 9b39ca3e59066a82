/*
 * Pins down how 3D and 2D boxes represent emptiness, grow, test points and overlap. Emptiness is
 * carried by the x coordinates alone, with min.x greater than max.x, and the other tests build on
 * that rule. Adding points or boxes turns an empty box into an initialized one, and clear turns it
 * back. Bounds are closed, so touching counts as inside or overlapping.
 */
#include <gtest/gtest.h>

#include "core/BoundingBox.h"
#include "core/tests/TestHelpers.h"

using CoreTests::expectSameVec;

TEST(BoundingBoxTest, EmptyUntilAPointIsAdded) {
  BoundingBox box;
  EXPECT_FALSE(box.isInitialized());
  expectSameVec(box.getMin(), 1, 0, 0);
  expectSameVec(box.getMax(), 0, 0, 0);
  // The point lies between the stored x values 0 and 1 and matches y and z, so only the emptiness
  // rule rejects it.
  EXPECT_FALSE(box.contains(Vector3f(0.5f, 0, 0)));

  box.add(Vector3f(1, 2, 3));
  EXPECT_TRUE(box.isInitialized());
  expectSameVec(box.min, 1, 2, 3);
  expectSameVec(box.max, 1, 2, 3);
  box.add(Vector3f(0, 5, 3));
  expectSameVec(box.min, 0, 2, 3);
  expectSameVec(box.max, 1, 5, 3);

  // clear touches only the x coordinates.
  box.clear();
  // The old y and z values remain after clear, so code reading min or max has to ask isInitialized
  // first.
  EXPECT_FALSE(box.isInitialized());
  expectSameVec(box.min, 1, 2, 3);
  expectSameVec(box.max, 0, 5, 3);
}

TEST(BoundingBoxTest, ContainsIsClosed) {
  const BoundingBox box(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
  EXPECT_TRUE(box.contains(Vector3f(1, 1, 1)));
  EXPECT_TRUE(box.contains(Vector3f(0, 0.5f, 0)));
  EXPECT_FALSE(box.contains(Vector3f(0.5f, 0.5f, 1.0001f)));
  EXPECT_FALSE(box.contains(Vector3f(-0.0001f, 0.5f, 0.5f)));
  expectSameVec(box.getCenter(), 0.5f, 0.5f, 0.5f);

  // The corners in any order give the same box.
  const BoundingBox swapped(Vector3f(1, 0, 1), Vector3f(0, 1, 0));
  expectSameVec(swapped.min, 0, 0, 0);
  expectSameVec(swapped.max, 1, 1, 1);

  // A flat box (min.x = max.x) is initialized.
  const BoundingBox flat(Vector3f(2, 0, 0), Vector3f(2, 1, 1));
  EXPECT_TRUE(flat.isInitialized());
  EXPECT_TRUE(flat.contains(Vector3f(2, 0.5f, 0.5f)));
}

TEST(BoundingBoxTest, SetOnAnInitializedBoxExtendsIt) {
  BoundingBox box(Vector3f(-5, -5, -5), Vector3f(-4, -4, -4));
  // Setting two corners goes through extension when the box already holds something: -5..-4 and
  // 0..1 become -5..1. The one-point form below replaces the box instead. Call clear first when
  // two corners should replace.
  box.set(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
  expectSameVec(box.min, -5, -5, -5);
  expectSameVec(box.max, 1, 1, 1);
  box.set(Vector3f(2, 2, 2));
  expectSameVec(box.min, 2, 2, 2);
  expectSameVec(box.max, 2, 2, 2);
}

TEST(BoundingBoxTest, AddBoxes) {
  const BoundingBox empty;
  const BoundingBox unit(Vector3f(0, 0, 0), Vector3f(1, 1, 1));

  BoundingBox box(Vector3f(2, 2, 2), Vector3f(3, 3, 3));
  // An empty box must be skipped: merging its stored corners (1, 0, 0) and (0, 0, 0) would pull
  // the minimum down to the origin.
  box.add(empty);
  expectSameVec(box.min, 2, 2, 2);
  expectSameVec(box.max, 3, 3, 3);
  box.add(unit);
  expectSameVec(box.min, 0, 0, 0);
  expectSameVec(box.max, 3, 3, 3);

  BoundingBox target;
  target.add(unit);
  expectSameVec(target.min, 0, 0, 0);
  expectSameVec(target.max, 1, 1, 1);

  // set copies an empty box as well.
  target.set(empty);
  EXPECT_FALSE(target.isInitialized());
}

TEST(BoundingBox2DTest, EmptyContainsAndIntersect) {
  BoundingBox2D rect;
  EXPECT_FALSE(rect.isInitialized());
  EXPECT_EQ(rect.getMin().x(), 1.0f);
  EXPECT_EQ(rect.getMax().x(), 0.0f);
  EXPECT_FALSE(rect.contains(Vector2f(0.5f, 0)));

  rect.add(Vector2f(0, 0));
  rect.add(Vector2f(1, 1));
  EXPECT_TRUE(rect.contains(Vector2f(1, 1)));
  EXPECT_TRUE(rect.contains(Vector3f(0.5f, 0.5f, 100)));
  EXPECT_FALSE(rect.contains(Vector2f(1.5f, 0.5f)));

  BoundingBox2D touching;
  // Taking over a 3D box drops its z range 7..9. The rectangle shares just the point (1, 1) with
  // the unit one, which is enough to intersect.
  touching.set(BoundingBox(Vector3f(1, 1, 7), Vector3f(2, 2, 9)));
  EXPECT_EQ(touching.getMin().x(), 1.0f);
  EXPECT_EQ(touching.getMax().y(), 2.0f);
  EXPECT_TRUE(rect.intersect(touching));
  EXPECT_TRUE(touching.intersect(rect));

  BoundingBox2D apart;
  apart.add(Vector2f(1.5f, 0));
  apart.add(Vector2f(2, 1));
  EXPECT_FALSE(rect.intersect(apart));

  const BoundingBox2D empty;
  // An empty rectangle overlaps nothing, whichever side of the call it stands on.
  EXPECT_FALSE(rect.intersect(empty));
  EXPECT_FALSE(empty.intersect(rect));
  rect.clear();
  EXPECT_FALSE(rect.intersect(touching));
}
