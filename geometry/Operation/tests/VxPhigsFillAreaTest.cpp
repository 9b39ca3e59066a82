/*
 * Checks the polygon helpers behind fill areas: contour normals, turn angles, convexity,
 * projection to 2D and splitting into convex pieces. Polygons are index lists into a shared point
 * array, and most results come back through pointer arguments. The last test joins the helpers by
 * classifying the pieces that the split returns.
 */
#include "geometry/Operation/Tessellation/VxPhigsFillArea.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

TEST(VxPhigsFillAreaTest, SetNormalOfSquareAndCollinearPoints) {
  std::vector<Ppoint3> pts = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  int square[4] = {0, 1, 2, 3};
  std::vector<Ppoint3> collinear = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
  int idx[3] = {0, 1, 2};
  Pint_list c{4, square};
  Pcontour_set set{1, &c};
  int error = -7;
  Pvec3 n{9, 9, 9};
  pxcgn_set_fill_area_sets3(pts.data(), &set, &error, &n);
  EXPECT_EQ(error, 0);
  EXPECT_FLOAT_EQ(n.z, 1.0f);
  Pint_list c2{3, idx};
  Pcontour_set set2{1, &c2};
  n = {9, 9, 9};
  pxcgn_set_fill_area_sets3(collinear.data(), &set2, &error, &n);
  // Collinear points span no plane. The call reports 505 and leaves n at 9, so a caller must look
  // at error before using the normal.
  EXPECT_EQ(error, 505);
  EXPECT_EQ(n.x, 9);
}

TEST(VxPhigsFillAreaTest, TurnAngles) {
  struct Case {
    Pvec a, b;
    float angle;
    int collinear;
  };
  // The left turn gives its angle in radians, the parallel pair gives 0.000001 with the flag set,
  // and the right turn gives -1 instead of an angle.
  const Case cases[] = {
      {{1, 0}, {0, 1}, float(M_PI / 2), 0},
      {{1, 0}, {2, 0}, 0.000001f, 1},
      {{0, 1}, {1, 0}, -1, 0},
  };
  for (Case c : cases) {
    int collinear = -1;
    EXPECT_FLOAT_EQ(px_vect_angle(&c.a, &c.b, &collinear), c.angle);
    EXPECT_EQ(collinear, c.collinear);
  }
}

TEST(VxPhigsFillAreaTest, ClassificationAndRepeatedVertex) {
  std::vector<Ppoint3> L = {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}};
  int li[6] = {0, 1, 2, 3, 4, 5};
  int convex = -1;
  Pvec3 n{0, 0, 0};
  pxconv_classify_fill_area(6, li, L.data(), &convex, &n);
  // The corner at (1, 1) turns right, from direction (-1, 0) to (0, 1), while the others turn
  // left.
  EXPECT_EQ(convex, 0);
  EXPECT_FLOAT_EQ(n.z, 1.0f);
  // A square with vertex 1 repeated under another index.
  std::vector<Ppoint3> sq = {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  int si[5] = {0, 1, 2, 3, 4};
  pxconv_classify_fill_area(5, si, sq.data(), &convex, &n);
  EXPECT_EQ(convex, 1);
  // The entries began as 1 and 2, so equality means the classifier rewrote the caller's index
  // array.
  EXPECT_EQ(si[1], si[2]);
}

TEST(VxPhigsFillAreaTest, ProjectionAxesOfTheXyPlane) {
  std::vector<Ppoint3> pts = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 0}};
  int idx[5] = {0, 1, 1, 2, 3};
  Pvec3 n{0, 0, 1};
  int m = 0;
  int* oi = nullptr;
  Ppoint* op = nullptr;
  pxconv_poly_trans_3d_to_2d(5, idx, pts.data(), &n, &m, &oi, &op);
  // a = (0, 1, 0), b = (−1, 0, 0); the repeated 1 and the closing duplicate are dropped.
  ASSERT_EQ(m, 3);
  EXPECT_FLOAT_EQ(op[1].x, 0.0f);
  // Point 1 is (1, 0, 0): its product with a is 0 and with b is -1.
  EXPECT_FLOAT_EQ(op[1].y, -1.0f);
  EXPECT_FLOAT_EQ(op[2].x, 1.0f);
  std::free(oi);
  std::free(op);
}

// Shoelace sum, positive for counter-clockwise pieces; the modulo joins the last vertex to the
// first.
double pieceArea(const Pint_list& piece, const std::vector<Ppoint>& p) {
  double a = 0;
  for (int k = 0; k < piece.num_ints; ++k) {
    const Ppoint u = p[piece.ints[k]], v = p[piece.ints[(k + 1) % piece.num_ints]];
    a += 0.5 * (double(u.x) * v.y - double(v.x) * u.y);
  }
  return a;
}

TEST(VxPhigsFillAreaTest, SplitGivesConvexPiecesCoveringThePolygon) {
  const std::vector<std::vector<Ppoint>> shapes = {
      {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}},                          // L
      {{0, 0}, {4, 0}, {4, 3}, {3, 3}, {3, 1}, {1, 1}, {1, 3}, {0, 3}},          // U
      {{0, 0}, {1, 0}, {1, 1}, {0, 1}},                                          // square
      {{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 2}, {0, 2}},          // step
  };
  // The U is a 4 × 3 box less a 2 × 2 notch: 12 - 4 = 8.
  const double areas[] = {3, 8, 1, 6};
  for (size_t s = 0; s < shapes.size(); ++s) {
    std::vector<Ppoint> p = shapes[s];
    std::vector<int> idx(p.size());
    for (size_t k = 0; k < p.size(); ++k) idx[k] = int(k);
    int error = 9, count = 0;
    Pint_list* pieces = nullptr;
    pxconv_poly_split(int(p.size()), idx.data(), p.data(), &error, &count, &pieces);
    EXPECT_EQ(error, 0) << s;
    double sum = 0;
    for (int k = 0; k < count; ++k) {
      sum += pieceArea(pieces[k], p);
      int convex = 0, ccw = 0;
      pxconv_classify_fill_area_2d(pieces[k].num_ints, pieces[k].ints, p.data(), &convex, &ccw);
      EXPECT_EQ(convex, 1) << s << " piece " << k;
      // Each piece has its own index array, which must go before the array holding the pointers.
      std::free(pieces[k].ints);
    }
    std::free(pieces);
    EXPECT_NEAR(sum, areas[s], 1e-6) << s;
    if (s == 0) {
      // One right-turning corner needs one cut, hence two pieces.
      EXPECT_EQ(count, 2);
    }
  }
}

}  // namespace
