/*
 * Checks the NURBS tessellator on small patches and curves whose exact shape is known: grid sizes,
 * sample positions, normals, knot handling and the refusal of malformed records. A TestPatch owns
 * the knot and point arrays and its record points into them; the compute calls read that record
 * and fill a Grid, which frees the samples when it goes out of scope. The knots are not read-only
 * to the tessellator, as one test checks by reading them back after the call.
 */
#include "geometry/Operation/Tessellation/VxPhigsTess.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// A patch over vectors the test owns.
struct TestPatch {
  // The record keeps raw pointers into these vectors, so they must not be resized after
  // construction, and a copied patch would still point at the source's buffers.
  std::vector<float> uKnots, vKnots, points;
  Pid_nubss_data record{};

  // With rationality 1 each point is three floats. The quarter cylinder passes 0 and gives four,
  // with x, y and z already multiplied by the weight.
  TestPatch(int uOrder, std::vector<float> uk, int vOrder, std::vector<float> vk, int nu, int nv,
            std::vector<float> pts, int rationality = 1)
      : uKnots(std::move(uk)), vKnots(std::move(vk)), points(std::move(pts)) {
    record.uOrder = uOrder;
    record.vOrder = vOrder;
    record.uKnotCount = int(uKnots.size());
    record.uKnots = uKnots.data();
    record.vKnotCount = int(vKnots.size());
    record.vKnots = vKnots.data();
    record.rationality = rationality;
    record.uPointCount = nu;
    record.vPointCount = nv;
    record.points = points.data();
    record.trimming = nullptr;
  }
};

// The unit square in z = 0 as a bilinear patch.
TestPatch bilinear() {
  // Points run along u first, then v. Each knot count is the point count plus the order: 2 + 2 =
  // 4.
  return TestPatch(2, {0, 0, 1, 1}, 2, {0, 0, 1, 1}, 2, 2, {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0});
}

// A bicubic patch of 4 × 4 control points lying in the plane z = 0.5 x over [0, 3]².
TestPatch bicubicPlane() {
  std::vector<float> pts;
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 4; ++i) pts.insert(pts.end(), {float(i), float(j), 0.5f * float(i)});
  // Evenly spaced control points make the cubic run linearly, so x = 3u and y = 3v, and the
  // surface stays in the plane of its control points.
  return TestPatch(4, {0, 0, 0, 0, 1, 1, 1, 1}, 4, {0, 0, 0, 0, 1, 1, 1, 1}, 4, 4, pts);
}

struct Grid {
  // Starts zeroed so that the destructor has a defined state to free, also when an ASSERT leaves
  // the test early.
  Pid_quad_data q{};
  ~Grid() { pxFreeQuadData(&q); }
};

TEST(VxPhigsTessTest, BilinearPatchWithoutExtraSamplesIsItsCorners) {
  TestPatch p = bilinear();
  Grid g;
  pxComputeSimpleNURBS(&p.record, 0, 0, PX_NORMALS, &g.q);
  ASSERT_EQ(g.q.num_u, 2);
  ASSERT_EQ(g.q.num_v, 2);
  const float expected[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  for (int k = 0; k < 4; ++k) {
    EXPECT_FLOAT_EQ(g.q.points[k].x, expected[k][0]);
    EXPECT_FLOAT_EQ(g.q.points[k].y, expected[k][1]);
    EXPECT_FLOAT_EQ(g.q.normals[k].z, 1.0f);
  }
}

TEST(VxPhigsTessTest, CountsAreExtraSamplesPerNonEmptyInterval) {
  // Linear in u over two intervals, one in v.
  TestPatch p(2, {0, 0, 1, 2, 2}, 2, {0, 0, 1, 1}, 3, 2,
              {0, 0, 0, 1, 0, 0, 2, 0, 0, 0, 1, 0, 1, 1, 0, 2, 1, 0});
  Grid g;
  pxComputeSimpleNURBS(&p.record, 3, 0, 0, &g.q);
  // Two u intervals with 3 extra samples have 2 · (3 + 1) steps, and the closing end point makes
  // 9. In v, one interval without extras keeps its 2 ends.
  ASSERT_EQ(g.q.num_u, 9);
  EXPECT_EQ(g.q.num_v, 2);
  EXPECT_EQ(g.q.normals, nullptr);
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(g.q.points[i].x, 0.25f * float(i), 1e-6f);
}

TEST(VxPhigsTessTest, NegativeCountsCountAsZero) {
  TestPatch p = bilinear();
  Grid g;
  pxComputeSimpleNURBS(&p.record, -5, INT_MIN, 0, &g.q);
  EXPECT_EQ(g.q.num_u, 2);
  EXPECT_EQ(g.q.num_v, 2);
}

TEST(VxPhigsTessTest, BestSubdivisionPutsANodeOnTheTarget) {
  // Three steps put nodes at 0, 1/3, 2/3 and 1 and miss 0.5; four steps hit it.
  EXPECT_EQ(pxComputeBestSubdiv(0, 1, 0.5f, 3), 4);
  // Already a node: the first candidate stays.
  EXPECT_EQ(pxComputeBestSubdiv(0, 1, 0.5f, 4), 4);
}

TEST(VxPhigsTessTest, BestSubdivisionFlagSnapsOneSampleToTheMiddle) {
  TestPatch p(2, {0, 0, 3, 3}, 2, {0, 0, 1, 1}, 2, 2, {0, 0, 0, 3, 0, 0, 0, 1, 0, 3, 1, 0});
  Grid g;
  // Two extra samples mean three steps, with nodes at 0, 1, 2 and 3. None is at 1.5, so the flag
  // has to change the sampling.
  pxComputeSimpleNURBS(&p.record, 2, 0, PX_BEST_SUBDIV, &g.q);
  int atMiddle = 0;
  for (int i = 0; i < g.q.num_u; ++i) atMiddle += g.q.points[i].x == 1.5f;
  EXPECT_EQ(atMiddle, 1);
}

TEST(VxPhigsTessTest, InteriorRunsAsLongAsTheOrderMoveTheirLastKnot) {
  std::vector<float> pts;
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i < 6; ++i) pts.insert(pts.end(), {float(i), float(j), 0});
  TestPatch p(3, {0, 0, 0, 1, 1, 1, 2, 2, 2}, 2, {0, 0, 1, 1}, 6, 2, pts);
  Grid g;
  pxComputeNURBS(&p.record, 0, 0, 0, &g.q, nullptr, nullptr, nullptr);
  EXPECT_FLOAT_EQ(p.uKnots[3], 1.0f);
  EXPECT_FLOAT_EQ(p.uKnots[4], 1.0f);
  // The triple knot 1 is as long as the order 3, so its last entry moves up by 0.001 in the
  // caller's own array. The equally long runs at the two ends stay as they are.
  EXPECT_FLOAT_EQ(p.uKnots[5], 1.001f);
  EXPECT_FLOAT_EQ(p.uKnots[8], 2.0f);
  EXPECT_FLOAT_EQ(p.vKnots[3], 1.0f);
  EXPECT_GT(g.q.num_u, 0);
}

TEST(VxPhigsTessTest, BasisSumsToOneAndDerivativesMatchDifferences) {
  std::vector<float> knots = {0, 0, 0, 0, 0.3f, 1, 1, 1, 1};
  for (float t : {0.05f, 0.1f, 0.28f, 0.5f, 0.95f}) {
    // The span is the index of the last knot not above t: knots[3] = 0 and knots[4] = 0.3. Every t
    // ± h stays on its side of 0.3, as 0.28 + 0.001 does, so one span serves all three
    // evaluations.
    const int span = t < 0.3f ? 3 : 4;
    float b[4], db[4], b2[4], b0[4];
    Px_nurbs_axis s{t, span, span, b, db};
    Px_Compute_B_vector(&s, 1, 3, knots.data());
    float sum = 0;
    for (float v : b) sum += v;
    EXPECT_NEAR(sum, 1.0f, 1e-6f) << t;
    // Float rounding of about 1e-7 is divided by 2h = 0.002 in the central difference, so a much
    // smaller step would drown the derivative in noise.
    const float h = 1e-3f;
    Px_nurbs_axis s2{t + h, span, span, b2, nullptr};
    Px_Compute_B_vector(&s2, 0, 3, knots.data());
    Px_nurbs_axis s0{t - h, span, span, b0, nullptr};
    Px_Compute_B_vector(&s0, 0, 3, knots.data());
    // db is the derivative over the degree.
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(3 * db[k], (b2[k] - b0[k]) / (2 * h), 0.02f) << t << " " << k;
  }
}

TEST(VxPhigsTessTest, BicubicPlanePointsAndNormals) {
  TestPatch p = bicubicPlane();
  Grid g;
  pxComputeSimpleNURBS(&p.record, 4, 4, PX_NORMALS, &g.q);
  ASSERT_EQ(g.q.num_u, 6);
  ASSERT_EQ(g.q.num_v, 6);
  // The tangents (3, 0, 1.5) and (0, 3, 0) have the cross product (-4.5, 0, 9), which is (-0.5, 0,
  // 1) before scaling to unit length.
  const float len = std::sqrt(1.25f);
  for (int k = 0; k < 36; ++k) {
    EXPECT_NEAR(g.q.points[k].z, 0.5f * g.q.points[k].x, 1e-5f);
    EXPECT_NEAR(g.q.normals[k].x, -0.5f / len, 1e-5f);
    EXPECT_NEAR(g.q.normals[k].z, 1.0f / len, 1e-5f);
  }
  EXPECT_NEAR(g.q.points[35].x, 3.0f, 1e-5f);
  EXPECT_NEAR(g.q.points[35].y, 3.0f, 1e-5f);
}

TEST(VxPhigsTessTest, RationalQuarterCylinderLiesOnItsCircle) {
  // Weight of the middle control point (1, 1) that makes the quadratic an exact quarter circle. At
  // u = 0.5, x is (0.25 + 0.5w) / (0.5 + 0.5w) = 0.7071, and y is the same.
  const float w = std::sqrt(0.5f);
  std::vector<float> pts;
  for (int j = 0; j < 2; ++j) {
    const float z = float(j);
    pts.insert(pts.end(), {1, 0, z, 1, w, w, z * w, w, 0, 1, z, 1});
  }
  TestPatch p(3, {0, 0, 0, 1, 1, 1}, 2, {0, 0, 1, 1}, 3, 2, pts, 0);
  Grid g;
  pxComputeSimpleNURBS(&p.record, 7, 1, PX_NORMALS, &g.q);
  ASSERT_EQ(g.q.num_u * g.q.num_v, 9 * 3);
  for (int k = 0; k < 27; ++k) {
    const Ppoint3 q = g.q.points[k];
    EXPECT_NEAR(q.x * q.x + q.y * q.y, 1.0f, 1e-5f);
    // The normal is radial (outward or inward by parametrisation).
    EXPECT_NEAR(std::fabs(g.q.normals[k].x * q.x + g.q.normals[k].y * q.y), 1.0f, 1e-4f);
  }
}

TEST(VxPhigsTessTest, PoleRowNormalsComeFromTheMovedSample) {
  // A triangle-like patch whose v = 1 row collapses to one point.
  TestPatch p(2, {0, 0, 1, 1}, 2, {0, 0, 1, 1}, 2, 2, {0, 0, 0, 1, 0, 0, 0.5f, 1, 0, 0.5f, 1, 0});
  Grid g;
  pxComputeSimpleNURBS(&p.record, 1, 1, PX_NORMALS, &g.q);
  ASSERT_EQ(g.q.num_u * g.q.num_v, 9);
  // Samples 6 to 8 form the collapsed row. Both control points there are (0.5, 1, 0), so the u
  // derivative is zero and gives no normal by itself.
  for (int k = 0; k < 9; ++k) EXPECT_NEAR(g.q.normals[k].z, 1.0f, 1e-5f) << k;
}

TEST(VxPhigsTessTest, CreaseKnotWithNormalsAddsASampleOnTheKnot) {
  // Quadratic in u with a double interior knot: a crease at u = 1.
  std::vector<float> pts;
  // The double knot makes the curve pass through the middle control point, z = 0.5. It falls
  // towards that point and rises after it, so the two sides need different normals.
  const float zs[5] = {0, 1, 0.5f, 1, 0};
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i < 5; ++i) pts.insert(pts.end(), {float(i), float(j), zs[i]});
  TestPatch p(3, {0, 0, 0, 1, 1, 2, 2, 2}, 2, {0, 0, 1, 1}, 5, 2, pts);
  Grid with, without;
  pxComputeSimpleNURBS(&p.record, 0, 0, PX_NORMALS, &with.q);
  pxComputeSimpleNURBS(&p.record, 0, 0, 0, &without.q);
  ASSERT_EQ(without.q.num_u, 3);
  ASSERT_EQ(with.q.num_u, 4);
  // The extra sample repeats the knot's point.
  EXPECT_NEAR(with.q.points[1].x, with.q.points[2].x, 1e-5f);
  EXPECT_NEAR(with.q.points[1].z, with.q.points[2].z, 1e-5f);
}

struct BadPatchCase {
  const char* name;
  void (*spoil)(TestPatch&);
  // Passed as the extra sample count in both directions; INT_MAX checks that an unrepresentable
  // grid size is refused.
  int count;
};

TEST(VxPhigsTessTest, BadRecordsGiveEmptyGrids) {
  const BadPatchCase cases[] = {
      {"knot count", [](TestPatch& p) { p.record.uKnotCount = 3; }, 0},
      {"order 1", [](TestPatch& p) { p.record.vOrder = 1; }, 0},
      {"decreasing", [](TestPatch& p) { p.uKnots[2] = -1; }, 0},
      {"nan knot", [](TestPatch& p) { p.vKnots[1] = std::numeric_limits<float>::quiet_NaN(); }, 0},
      {"nan point", [](TestPatch& p) { p.points[4] = std::numeric_limits<float>::quiet_NaN(); }, 0},
      {"infinite knot", [](TestPatch& p) { p.uKnots[3] = std::numeric_limits<float>::infinity(); }, 0},
      {"rationality", [](TestPatch& p) { p.record.rationality = 7; }, 0},
      {"null points", [](TestPatch& p) { p.record.points = nullptr; }, 0},
      {"huge points", [](TestPatch& p) { p.record.uPointCount = INT_MAX - 1; p.record.uKnotCount = INT_MAX; }, 0},
      {"huge count", [](TestPatch&) {}, INT_MAX},
  };
  for (const BadPatchCase& c : cases) {
    TestPatch p = bilinear();
    // Each case spoils a fresh patch. Edits to the vectors reach the tessellator through the
    // record's pointers.
    c.spoil(p);
    Grid g;
    // A non-zero start shows that the call clears the output itself rather than leaving it
    // untouched.
    g.q.num_u = 99;
    pxComputeNURBS(&p.record, c.count, c.count, PX_NORMALS, &g.q, nullptr, nullptr, nullptr);
    EXPECT_EQ(g.q.num_u, 0) << c.name;
    EXPECT_EQ(g.q.points, nullptr) << c.name;
  }
}

TEST(VxPhigsTessTest, SpaceCurveSamplesInsideItsRange) {
  std::vector<float> knots = {0, 0, 1, 2, 2}, pts = {0, 0, 0, 1, 0, 0, 1, 1, 0};
  Pcurve_geom_spline c{2, 5, knots.data(), 0.25f, 2.0f, 1, 3, pts.data()};
  Ppoint_list3 out{};
  pxComputeNURBSCurve(&c, 1, &out);
  // tmin inside the first step, then t = 0.5, 1, 1.5, 2.
  ASSERT_EQ(out.num_points, 5);
  EXPECT_NEAR(out.points[0].x, 0.25f, 1e-6f);
  EXPECT_NEAR(out.points[1].x, 0.5f, 1e-6f);
  // t = 1.5 lies halfway between the control points (1, 0, 0) and (1, 1, 0).
  EXPECT_NEAR(out.points[3].y, 0.5f, 1e-6f);
  EXPECT_NEAR(out.points[4].y, 1.0f, 1e-6f);
  // Must be freed before out is reused, since the failing call below sets the pointer to null.
  std::free(out.points);
  // Three points of order 2 need 5 knots, so a count of 4 makes the record invalid.
  c.num_knots = 4;
  pxComputeNURBSCurve(&c, 1, &out);
  EXPECT_EQ(out.num_points, 0);
  EXPECT_EQ(out.points, nullptr);
}

}  // namespace
