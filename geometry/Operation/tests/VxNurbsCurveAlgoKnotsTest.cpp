/*
 * Checks how knot vectors are laid out from a number of control points and a degree, written as
 * distinct values and multiplicities in two parallel lists. Old list content is replaced, and a
 * refused request leaves both lists empty.
 */
#include "geometry/Data/Geometry/VxPolylineDataPtr.h"
#include "geometry/Operation/Curves/VxNurbsCurveAlgo.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Layout {
  std::vector<float> knots;
  std::vector<int> mults;
};

// The lists go in holding a 9, so leftovers would show in the result. The points are given no
// particular values, since the expected layouts depend only on their number.
Layout fill(VxFillKnotsMode::e_mode mode, int n, int degree) {
  std::vector<Vector3f> points(n);
  QsArray<float> knots{9.0f};
  QsArray<int> mults{9};
  VxNurbsCurveAlgo::fillKnots(knots, mults, mode, VxPolylineDataPtr(points.data(), points.data() + n, false), degree);
  return {{knots.vbegin(), knots.vend()}, {mults.vbegin(), mults.vend()}};
}

}  // namespace

TEST(VxNurbsCurveAlgoKnotsTest, FillKnotsLayouts) {
  struct Case {
    VxFillKnotsMode::e_mode mode;
    int n, degree;
    Layout expected;
  };
  // A Bezier chain of 7 points and degree 3 has (7 - 1) / 3 = 2 segments, and its knots number 4 +
  // 3 + 4 = 7 + 3 + 1. The uniform layout repeats no knot: 3 points of degree 2 give 6 knots
  // spaced by 1/5.
  const Case cases[] = {
      {VxFillKnotsMode::e_clampedUniform, 4, 3, {{0, 1}, {4, 4}}},
      {VxFillKnotsMode::e_clamped, 5, 2, {{0, 1.0f / 3, 2.0f / 3, 1}, {3, 1, 1, 3}}},
      {VxFillKnotsMode::e_clampedUniform, 6, 2, {{0, 0.25f, 0.5f, 0.75f, 1}, {3, 1, 1, 1, 3}}},
      {VxFillKnotsMode::e_bezier, 7, 3, {{0, 0.5f, 1}, {4, 3, 4}}},
      {VxFillKnotsMode::e_bezier, 10, 3, {{0, 1.0f / 3, 2.0f / 3, 1}, {4, 3, 3, 4}}},
      {VxFillKnotsMode::e_uniform, 3, 2, {{0, 0.2f, 0.4f, 0.6f, 0.8f, 1}, {1, 1, 1, 1, 1, 1}}},
      {VxFillKnotsMode::e_uniform, 4, 2, {{0, 1.0f / 6, 2.0f / 6, 3.0f / 6, 4.0f / 6, 5.0f / 6, 1}, {1, 1, 1, 1, 1, 1, 1}}},
      // 2 lays out the uniform vector like every value other than 1 and 3.
      {static_cast<VxFillKnotsMode::e_mode>(2), 3, 2, {{0, 0.2f, 0.4f, 0.6f, 0.8f, 1}, {1, 1, 1, 1, 1, 1}}},
  };
  for (const Case& c : cases) {
    const Layout got = fill(c.mode, c.n, c.degree);
    EXPECT_EQ(got.mults, c.expected.mults) << "mode " << c.mode << ", n " << c.n;
    // Float quotients of integers: exactly the values computed the same way.
    EXPECT_EQ(got.knots, c.expected.knots) << "mode " << c.mode << ", n " << c.n;
  }
}

TEST(VxNurbsCurveAlgoKnotsTest, FillKnotsOfABezierChainOfDegreeZeroIsOneSegment) {
  // Counting segments as (n - 1) / degree has no answer for degree 0, so a single segment is
  // expected, with end multiplicity 0 + 1.
  const Layout got = fill(VxFillKnotsMode::e_bezier, 3, 0);
  EXPECT_EQ(got.knots, (std::vector<float>{0, 1}));
  EXPECT_EQ(got.mults, (std::vector<int>{1, 1}));
}

TEST(VxNurbsCurveAlgoKnotsTest, MakeExtremalKnots) {
  QsArray<float> knots{5.0f};
  QsArray<int> mults{5};
  // Degree 3 needs at least four points.
  EXPECT_FALSE(VxNurbsCurveAlgo::makeExtremalKnots(knots, mults, 3, 3, 0.0f, 1.0f));
  EXPECT_EQ(knots.size(), 0);
  EXPECT_EQ(mults.size(), 0);

  ASSERT_TRUE(VxNurbsCurveAlgo::makeExtremalKnots(knots, mults, 4, 3, 0.0f, 1.0f));
  EXPECT_EQ(std::vector<float>(knots.vbegin(), knots.vend()), (std::vector<float>{0, 1}));
  EXPECT_EQ(std::vector<int>(mults.vbegin(), mults.vend()), (std::vector<int>{4, 4}));

  // There are 6 - 2 - 1 = 3 inner knots, which divide [0, 2] into four steps of 0.5.
  ASSERT_TRUE(VxNurbsCurveAlgo::makeExtremalKnots(knots, mults, 6, 2, 0.0f, 2.0f));
  EXPECT_EQ(std::vector<float>(knots.vbegin(), knots.vend()), (std::vector<float>{0, 0.5f, 1, 1.5f, 2}));
  EXPECT_EQ(std::vector<int>(mults.vbegin(), mults.vend()), (std::vector<int>{3, 1, 1, 1, 3}));

  // A negative degree is refused, and the knots left by the previous call are cleared.
  EXPECT_FALSE(VxNurbsCurveAlgo::makeExtremalKnots(knots, mults, 4, -1, 0.0f, 1.0f));
  EXPECT_EQ(knots.size(), 0);
}
