/*
 * Checks the boxes and centres VxBBoxCacheData computes, for a whole point array and for a visible
 * subset given by indices. The cases cover empty input, large arrays with part redraw switched on,
 * and the difference between a null and an empty index list.
 */
#include <gtest/gtest.h>

#include "geometry/Data/Geometry/VxBBoxCacheData.h"
#include "kernel/KRenderServer.h"

namespace {

// Part redraw supported and on for one test.
class PartRedraw {
public:
  PartRedraw() {
    KRenderServer::setPartRedrawModeSupport(true);
    KRenderServer::enablePartRedrawMode();
  }
  // Undoes the constructor's calls in reverse order. The switches are static, so without this they
  // would stay on for later tests.
  ~PartRedraw() {
    KRenderServer::disablePartRedrawMode();
    KRenderServer::setPartRedrawModeSupport(false);
  }
};

// x repeats 0 to 99 and y and z stay 0, so a single point placed outside that range decides the
// extremes.
QsArray<Vector3f> diagonal(int n) {
  QsArray<Vector3f> points;
  for (int i = 0; i < n; ++i) points.push_back(Vector3f(float(i % 100), 0.0f, 0.0f));
  return points;
}

}  // namespace

TEST(VxBBoxCacheDataTest, EmptyAndClear) {
  VxBBoxCacheData cache;
  EXPECT_FALSE(cache.isValid());
  QsArray<Vector3f> none;
  EXPECT_TRUE(cache.buildCache(none));
  EXPECT_TRUE(cache.isValid());
  // With no points the box is inverted, its minimum above its maximum, yet the cache counts as
  // valid.
  EXPECT_GT(cache.m_box.getMin().x(), cache.m_box.getMax().x());
  EXPECT_TRUE(cache.m_center.equals(Vector3f::m_zero));
  cache.clear();
  EXPECT_FALSE(cache.isValid());
  EXPECT_FALSE(cache.m_visibleValid);
  QsArray<Vector3f> two = {Vector3f(1, 2, 3), Vector3f(-1, 0, 5)};
  cache.buildCache(two);
  // The two points span x -1 to 1, y 0 to 2 and z 3 to 5, so the midpoint is (0, 1, 4).
  EXPECT_TRUE(cache.m_center.equals(Vector3f(0, 1, 4)));
}

// With part redraw on, a large array's box still bounds every point, also one outside the
// sample runs, and so does the visible box.
TEST(VxBBoxCacheDataTest, SampledBoxBoundsEveryPoint) {
  PartRedraw on;
  for (int n : {10009, 10010, 20000}) {
    SCOPED_TRACE(n);
    QsArray<Vector3f> points = diagonal(n);
    // The outlier sits at the last index. It alone sets the maximum x and z and the minimum y; the
    // other bounds stay 0.
    points[n - 1] = Vector3f(500, -7, 3);
    VxBBoxCacheData cache;
    cache.buildCache(points);
    EXPECT_TRUE(cache.m_box.getMax().equals(Vector3f(500, 0, 3)));
    EXPECT_TRUE(cache.m_box.getMin().equals(Vector3f(0, -7, 0)));
    QsArray<int> visible = {n - 1, 3};
    cache.buildVisibleCache(points, &visible);
    // Tested as a bound, not for equality: the visible box may be larger than its points need.
    EXPECT_GE(cache.m_visibleBox.getMax().x(), 500.0f);
    EXPECT_LE(cache.m_visibleBox.getMin().y(), -7.0f);
  }
}

TEST(VxBBoxCacheDataTest, VisibleBox) {
  QsArray<Vector3f> points = {Vector3f(0, 0, 0), Vector3f(2, 2, 2), Vector3f(4, 0, 0)};
  VxBBoxCacheData whole;
  whole.buildVisibleCache(points, nullptr);
  EXPECT_TRUE(whole.m_visibleBox.getMax().equals(Vector3f(4, 2, 2)));
  EXPECT_TRUE(whole.isValid());
  VxBBoxCacheData none;
  // An empty list means that nothing is visible, whereas the null above means the whole array.
  QsArray<int> empty;
  none.buildVisibleCache(points, &empty);
  EXPECT_GT(none.m_visibleBox.getMin().x(), none.m_visibleBox.getMax().x());
  EXPECT_TRUE(none.m_visibleCenter.equals(Vector3f::m_zero));
  VxBBoxCacheData some;
  QsArray<int> visible = {1, 0};
  some.buildVisibleCache(points, &visible);
  // Points 1 and 0 give a box from the origin to (2, 2, 2); point 2 at x = 4 is not listed and
  // must not widen it.
  EXPECT_TRUE(some.m_visibleBox.getMax().equals(Vector3f(2, 2, 2)));
  EXPECT_TRUE(some.m_visibleCenter.equals(Vector3f(1, 1, 1)));
}
