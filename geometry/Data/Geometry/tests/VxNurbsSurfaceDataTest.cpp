#include "geometry/Data/Geometry/VxNurbsSurfaceData.h"
#include "geometry/Data/Geometry/VxPointBounds.h"
#include "geometry/Data/Geometry/VxTrimmedSurfaceData.h"
#include "geometry/Data/Geometry/tests/TestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

using GeometryTests::values;
using GeometryTests::expectNear;

namespace {

// A grid of rows x columns points over [0, columns - 1] x [0, rows - 1] with a bumpy height.
VxQuadMeshData bumpyGrid(int rows, int columns) {
  VxQuadMeshData grid;
  grid.m_nbRows = rows;
  grid.m_nbColumns = columns;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c)
      grid.m_points.push_back(Vector3f(static_cast<float>(c), static_cast<float>(r), std::sin(0.7f * c) * std::cos(0.4f * r)));
  return grid;
}

// A surface in full knot form over a bumpy grid.
VxNurbsSurfaceData bumpySurface(int rows, int columns, int uDegree, int vDegree) {
  VxNurbsSurfaceData s;
  const int degrees[2] = {uDegree, vDegree}, sizes[2] = {columns, rows};
  s.quadMesh2nurbsSurface(bumpyGrid(rows, columns), degrees, sizes);
  return s;
}

// Bernstein polynomials of degree p at t: the basis of a single clamped span.
std::vector<double> bernstein(int p, double t) {
  std::vector<double> b(p + 1);
  for (int i = 0; i <= p; ++i) {
    double binomial = 1;
    for (int k = 1; k <= i; ++k) binomial = binomial * (p - k + 1) / k;
    b[i] = binomial * std::pow(t, i) * std::pow(1 - t, p - i);
  }
  return b;
}

}  // namespace

TEST(VxNurbsSurfaceDataTest, TypeAndDefaults) {
  const VxDataType* type = VxNurbsSurfaceData::getDataClassType();
  EXPECT_STREQ(type->getName(), "NurbsSurfaceData");
  EXPECT_EQ(type->getParent(), VxNurbsData::getDataClassType());
  type->deleteData(type->createData());

  const VxNurbsSurfaceData s;
  EXPECT_EQ(s.getCVs()->m_nbRows, 0);
  EXPECT_EQ(s.getCVs()->m_nbColumns, 0);
  EXPECT_EQ(s.getCVs()->m_closure.getValue(), 0);
  EXPECT_EQ(s.getUDegree(), 2);
  EXPECT_EQ(s.getVDegree(), 2);
  float a = -1, b = -1;
  s.getUStartEnd(a, b);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 1);
  s.getVStartEnd(a, b);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 1);
  EXPECT_EQ(s.getUKnots()->size() + s.getVKnots()->size() + s.getWeights()->size(), 0);
}

TEST(VxNurbsSurfaceDataTest, SettersRefuseBadValues) {
  VxNurbsSurfaceData s;
  EXPECT_FALSE(s.setUDegree(0));
  EXPECT_FALSE(s.setVDegree(-2));
  EXPECT_EQ(s.getUDegree(), 2);
  EXPECT_FALSE(s.setUStartEnd(1, 1));
  EXPECT_FALSE(s.setVStartEnd(std::numeric_limits<float>::quiet_NaN(), 1));
  EXPECT_TRUE(s.setVStartEnd(-1, 1));
  float a, b;
  s.getUStartEnd(a, b);
  EXPECT_EQ(b, 1);
  s.getVStartEnd(a, b);
  EXPECT_EQ(a, -1);
}

TEST(VxNurbsSurfaceDataTest, CanonicalGridOfFourRowsAndSixColumns) {
  VxNurbsSurfaceData s;
  s.setWeights(QsArray<float>(24, 2.0f));
  VxQuadMeshData grid = bumpyGrid(4, 6);
  ASSERT_TRUE(s.setCanonical(grid, 3, 2, false));
  EXPECT_EQ(s.getUDegree(), 3);
  EXPECT_EQ(s.getVDegree(), 2);
  EXPECT_EQ(values(*s.getUKnots()), (std::vector<float>{0, 1.0f / 3, 2.0f / 3, 1}));
  EXPECT_EQ(values(*s.getUKnotsMult()), (std::vector<int>{4, 1, 1, 4}));
  EXPECT_EQ(values(*s.getVKnots()), (std::vector<float>{0, 0.5f, 1}));
  EXPECT_EQ(values(*s.getVKnotsMult()), (std::vector<int>{3, 1, 3}));
  EXPECT_EQ(s.getWeights()->size(), 0);
  EXPECT_EQ(grid.m_points.size(), 24);

  // With swap the caller's grid receives the previous control points.
  VxQuadMeshData other = bumpyGrid(3, 3);
  ASSERT_TRUE(s.setCanonical(other, 2, 2, true));
  EXPECT_EQ(s.getCVs()->m_points.size(), 9);
  EXPECT_EQ(other.m_points.size(), 24);
}

// A degree below 1 used to answer true with knots laid out for that degree while the surface
// kept its old degree: it is refused and nothing changes.
TEST(VxNurbsSurfaceDataTest, CanonicalRefusesADegreeBelowOne) {
  VxNurbsSurfaceData s;
  ASSERT_TRUE(s.setCanonical(bumpyGrid(4, 6), 3, 2, false));
  VxQuadMeshData other = bumpyGrid(5, 5);
  EXPECT_FALSE(s.setCanonical(other, 0, 2, true));
  EXPECT_FALSE(s.setCanonical(other, 2, -1, false));
  EXPECT_EQ(other.m_points.size(), 25);
  EXPECT_EQ(s.getCVs()->m_points.size(), 24);
  EXPECT_EQ(s.getUDegree(), 3);
  EXPECT_EQ(values(*s.getUKnotsMult()), (std::vector<int>{4, 1, 1, 4}));
  EXPECT_EQ(values(*s.getVKnotsMult()), (std::vector<int>{3, 1, 3}));
}

TEST(VxNurbsSurfaceDataTest, BicubicBezier) {
  QsArray<QsArray<Vector3f>> rows;
  for (int r = 0; r < 4; ++r) {
    QsArray<Vector3f> row;
    for (int c = 0; c < 4; ++c) row.push_back(Vector3f(static_cast<float>(c), static_cast<float>(r), static_cast<float>(r * c)));
    rows.push_back(row);
  }
  VxNurbsSurfaceData s;
  s.setBicubicBezier(rows);
  EXPECT_EQ(s.getCVs()->m_nbRows, 4);
  EXPECT_EQ(s.getCVs()->m_nbColumns, 4);
  ASSERT_EQ(s.getCVs()->m_points.size(), 16);
  EXPECT_EQ(s.getCVs()->m_points[2 * 4 + 3], Vector3f(3, 2, 6));
  EXPECT_EQ(s.getUDegree(), 3);
  EXPECT_EQ(s.getVDegree(), 3);
  EXPECT_EQ(values(*s.getUKnots()), (std::vector<float>{0, 1}));
  EXPECT_EQ(values(*s.getVKnotsMult()), (std::vector<int>{4, 4}));

  // Rows of another shape are refused.
  rows[2].pop_back();
  VxNurbsSurfaceData t;
  t.setBicubicBezier(rows);
  EXPECT_EQ(t.getCVs()->m_points.size(), 0);
  EXPECT_EQ(t.getUDegree(), 2);
}

TEST(VxNurbsSurfaceDataTest, PlaneSurfaceWritesFullKnots) {
  VxNurbsSurfaceData s;
  s.setUKnots(QsArray<float>{0, 1}, QsArray<int>{7, 7});
  const int degrees[2] = {2, 2}, sizes[2] = {3, 4};
  s.plane2nurbsSurface(Vector3f(1, 2, 5), Vector3f(3, 8, 5), degrees, sizes);
  EXPECT_EQ(values(*s.getUKnots()), (std::vector<float>{0, 0, 0, 1, 1, 1}));
  EXPECT_EQ(values(*s.getVKnots()), (std::vector<float>{0, 0, 0, 0.5f, 1, 1, 1}));
  // The multiplicities keep whatever they held.
  EXPECT_EQ(values(*s.getUKnotsMult()), (std::vector<int>{7, 7}));
  EXPECT_EQ(s.getCVs()->m_nbColumns, 3);
  EXPECT_EQ(s.getCVs()->m_nbRows, 4);
  ASSERT_EQ(s.getCVs()->m_points.size(), 12);
  // z is constant: columns run along x, rows along y.
  EXPECT_EQ(s.getCVs()->m_points[1 * 3 + 2], Vector3f(3, 4, 5));
  EXPECT_EQ(s.getCVs()->m_points[3 * 3 + 0], Vector3f(1, 8, 5));

  // x constant: columns along y, rows along z.
  s.plane2nurbsSurface(Vector3f(4, 0, 0), Vector3f(4, 2, 3), degrees, sizes);
  EXPECT_EQ(s.getCVs()->m_points[3 * 3 + 2], Vector3f(4, 2, 3));
  EXPECT_EQ(s.getCVs()->m_points[1 * 3 + 1], Vector3f(4, 1, 1));
  // No coordinate constant: every point at the origin.
  s.plane2nurbsSurface(Vector3f(0, 0, 0), Vector3f(1, 1, 1), degrees, sizes);
  for (const Vector3f& p : s.getCVs()->m_points) EXPECT_EQ(p, Vector3f());
}

TEST(VxNurbsSurfaceDataTest, CornersOfAClampedSurfaceAreCornerControlPoints) {
  const VxNurbsSurfaceData s = bumpySurface(5, 7, 3, 2);
  const QsArray<Vector3f>& p = s.getCVs()->m_points;
  EXPECT_EQ(s.getCVs()->m_closure.getValue(), VxQuadMeshClosure().getValue());
  expectNear(s.computePoint(0, 0), p[0], 1e-6f);
  expectNear(s.computePoint(1, 0), p[6], 1e-6f);
  expectNear(s.computePoint(0, 1), p[4 * 7], 1e-6f);
  expectNear(s.computePoint(1, 1), p[34], 1e-6f);
}

TEST(VxNurbsSurfaceDataTest, RationalPointTakesTheWeightOfItsOwnControlPoint) {
  // 2 rows and 3 columns, one biquadratic-by-linear span: u index 2 and v index 1 is grid point 5.
  VxNurbsSurfaceData s = bumpySurface(2, 3, 2, 1);
  QsArray<float> weights{1, 2, 1, 0.5f, 1, 4};
  s.setWeights(weights);
  const float u = 0.3f, v = 0.6f;
  const std::vector<double> Nu = bernstein(2, u), Nv = bernstein(1, v);
  double A[3] = {}, W = 0;
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i < 3; ++i) {
      const int k = j * 3 + i;
      const double b = Nu[i] * Nv[j] * weights[k];
      const Vector3f& P = s.getCVs()->m_points[k];
      A[0] += b * P.x(), A[1] += b * P.y(), A[2] += b * P.z();
      W += b;
    }
  expectNear(s.computePoint(u, v), Vector3f(A[0] / W, A[1] / W, A[2] / W), 1e-5f);
  // At the corner the weights do not matter.
  expectNear(s.computePoint(1, 1), s.getCVs()->m_points[5], 1e-6f);
}

TEST(VxNurbsSurfaceDataTest, TangentsMatchDifferences) {
  VxNurbsSurfaceData s = bumpySurface(6, 5, 3, 2);
  const float h = 1e-3f;
  for (bool rational : {false, true}) {
    if (rational) {
      QsArray<float> w;
      for (int k = 0; k < 30; ++k) w.push_back(0.6f + 0.1f * static_cast<float>(k % 7));
      s.setWeights(w);
    }
    for (const auto& [u, v] : std::vector<std::pair<float, float>>{{0.3f, 0.4f}, {0.71f, 0.12f}, {0.5f, 0.9f}}) {
      Vector3f out[3];
      s.computeTan(u, v, 7, out);
      expectNear(out[0], s.computePoint(u, v), 1e-5f);
      expectNear(out[1], (s.computePoint(u + h, v) - s.computePoint(u - h, v)) / (2 * h), 2e-2f);
      expectNear(out[2], (s.computePoint(u, v + h) - s.computePoint(u, v - h)) / (2 * h), 2e-2f);
      // Only what was asked is set; the rest is zero.
      Vector3f only[3] = {Vector3f(9, 9, 9), Vector3f(9, 9, 9), Vector3f(9, 9, 9)};
      s.computeTan(u, v, 4, only);
      EXPECT_EQ(only[0], Vector3f());
      EXPECT_EQ(only[1], Vector3f());
      expectNear(only[2], out[2], 1e-6f);
    }
  }
}

TEST(VxNurbsSurfaceDataTest, NewtonFindsTheParametersOfAPoint) {
  const VxNurbsSurfaceData s = bumpySurface(6, 6, 3, 3);
  const Vector3f target = s.computePoint(0.37f, 0.62f);
  float u = 0.5f, v = 0.5f;
  ASSERT_TRUE(s.NewtonOnPatchPt(target, u, v, 1));
  EXPECT_NEAR(u, 0.37f, 1e-3f);
  EXPECT_NEAR(v, 0.62f, 1e-3f);
  expectNear(s.computePoint(u, v), target, 1e-3f);

  // Steps are clamped to the knot range.
  u = 0.5f, v = 0.5f;
  s.NewtonOnPatchPt(Vector3f(-50, 40, 0), u, v, 1);
  EXPECT_GE(u, 0.0f);
  EXPECT_LE(v, 1.0f);
}

TEST(VxNurbsSurfaceDataTest, NewtonRefusals) {
  const VxNurbsSurfaceData s = bumpySurface(4, 4, 3, 3);
  float u = 0.25f, v = 0.75f;
  EXPECT_FALSE(s.NewtonOnPatchPt(Vector3f(1, 1, 0), u, v, 4));
  EXPECT_FALSE(s.NewtonOnPatchPt(Vector3f(1, 1, 0), u, v, 0));
  EXPECT_EQ(u, 0.25f);
  EXPECT_EQ(v, 0.75f);

  // A flat surface seen across (y, z): its derivatives have no z, the determinant is zero.
  VxNurbsSurfaceData flat;
  const int degrees[2] = {2, 2}, sizes[2] = {3, 3};
  flat.plane2nurbsSurface(Vector3f(0, 0, 0), Vector3f(2, 2, 0), degrees, sizes);
  EXPECT_FALSE(flat.NewtonOnPatchPt(Vector3f(1, 1, 1), u, v, 3));
  EXPECT_TRUE(flat.NewtonOnPatchPt(Vector3f(0.5f, 1.5f, 0), u, v, 1));
}

// Evaluation used to read past the grid or the weights when their sizes disagreed with the
// knots: such records give (0, 0, 0), zero tangents and false. The arrays below are exact, so
// the sanitizer catches any read beyond them.
TEST(VxNurbsSurfaceDataTest, RecordsWhoseCountsDisagreeAreRefused) {
  const VxNurbsSurfaceData good = bumpySurface(4, 5, 2, 3);
  ASSERT_NE(good.computePoint(0.5f, 0.5f), Vector3f());
  struct Case {
    const char* what;
    void (*spoil)(VxNurbsSurfaceData&);
  };
  const Case cases[] = {
      {"u knots one short", [](VxNurbsSurfaceData& s) { s.getUKnots()->pop_back(); }},
      {"v knots one too many", [](VxNurbsSurfaceData& s) { s.getVKnots()->push_back(1); }},
      {"fewer points than the counts", [](VxNurbsSurfaceData& s) { s.getCVs()->m_points.resize(19); }},
      {"more rows than points", [](VxNurbsSurfaceData& s) { s.getCVs()->m_nbRows = 5; }},
      {"a row short in both", [](VxNurbsSurfaceData& s) {
         s.getCVs()->m_nbRows = 3;
         s.getCVs()->m_points.resize(15);
       }},
      {"weights one short", [](VxNurbsSurfaceData& s) { s.setWeights(QsArray<float>(19, 1.0f)); }},
      {"negative counts", [](VxNurbsSurfaceData& s) {
         s.getCVs()->m_nbRows = -4;
         s.getCVs()->m_nbColumns = -5;
       }},
      {"degree above the kit's", [](VxNurbsSurfaceData& s) {
         s.setUDegree(30);
         s.getUKnots()->resize(5 + 31);
       }},
      {"empty", [](VxNurbsSurfaceData& s) { s.clearData(); }},
  };
  for (const Case& c : cases) {
    VxNurbsSurfaceData s = good;
    c.spoil(s);
    // Exact capacities, so that a read past the end is caught.
    s.getCVs()->m_points.shrink_to_fit();
    s.getWeights()->shrink_to_fit();
    EXPECT_EQ(s.computePoint(0.5f, 0.5f), Vector3f()) << c.what;
    EXPECT_EQ(s.computePoint(1, 1), Vector3f()) << c.what;
    Vector3f out[3] = {Vector3f(1, 1, 1), Vector3f(1, 1, 1), Vector3f(1, 1, 1)};
    s.computeTan(0.5f, 0.5f, 7, out);
    for (const Vector3f& o : out) EXPECT_EQ(o, Vector3f()) << c.what;
    float u = 0.5f, v = 0.5f;
    EXPECT_FALSE(s.NewtonOnPatchPt(Vector3f(), u, v, 1)) << c.what;
  }
}

TEST(VxNurbsSurfaceDataTest, ParametersTheBasisRefusesGiveTheOrigin) {
  const VxNurbsSurfaceData s = bumpySurface(4, 4, 3, 3);
  for (float u : {-0.01f, 1.01f, std::numeric_limits<float>::quiet_NaN()}) {
    EXPECT_EQ(s.computePoint(u, 0.5f), Vector3f());
    EXPECT_EQ(s.computePoint(0.5f, u), Vector3f());
  }
  // The distinct form written by the canonical constructions is not the form evaluation reads.
  VxNurbsSurfaceData canonical;
  canonical.setCanonical(bumpyGrid(4, 6), 3, 2, false);
  EXPECT_EQ(canonical.computePoint(0.5f, 0.5f), Vector3f());
}

TEST(VxNurbsSurfaceDataTest, CopySwapClear) {
  VxNurbsSurfaceData a = bumpySurface(3, 4, 2, 2);
  a.setWeights(QsArray<float>(12, 1.5f));
  a.setUStartEnd(0, 3);
  VxNurbsSurfaceData b;
  b.copyData(a);
  EXPECT_EQ(b.getCVs()->m_points.size(), 12);
  EXPECT_EQ(values(*b.getWeights()), values(*a.getWeights()));
  expectNear(b.computePoint(0.4f, 0.4f), a.computePoint(0.4f, 0.4f), 0);

  VxNurbsSurfaceData c;
  c.swapData(b);
  EXPECT_EQ(b.getCVs()->m_points.size(), 0);
  EXPECT_EQ(c.getWeights()->size(), 12);
  float s, e;
  c.getUStartEnd(s, e);
  EXPECT_EQ(e, 3);

  c.clearData();
  EXPECT_EQ(c.getCVs()->m_points.size(), 0);
  EXPECT_EQ(c.getUKnots()->size() + c.getWeights()->size(), 0);
  c.getUStartEnd(s, e);
  EXPECT_EQ(e, 1);
}

namespace {

// A clamped cubic-by-cubic surface over a 4 x 5 grid (distinct knots), its last row spread
// around (2, 3, 1).
VxNurbsSurfaceData closableSurface() {
  VxNurbsSurfaceData s;
  VxQuadMeshData grid = bumpyGrid(5, 4);
  for (int i = 0; i < 4; ++i) grid.m_points[4 * 4 + i] = Vector3f(static_cast<float>(i), 3, 1);
  for (int i = 0; i < 4; ++i) grid.m_points[i] = Vector3f(static_cast<float>(i), -1, 2);
  s.setCanonical(grid, 3, 3, false);
  return s;
}

}  // namespace

TEST(VxNurbsSurfaceDataTest, DownClosureOfACubicEnd) {
  VxNurbsSurfaceData s = closableSurface();
  ASSERT_EQ(values(*s.getVKnotsMult()), (std::vector<int>{4, 1, 4}));
  s.addDownClosure();
  EXPECT_EQ(values(*s.getVKnots()), (std::vector<float>{0, 0.5f, 1, 2}));
  EXPECT_EQ(values(*s.getVKnotsMult()), (std::vector<int>{4, 1, 3, 4}));
  float start, end;
  s.getVStartEnd(start, end);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(end, 2);
  const VxQuadMeshData& g = *s.getCVs();
  ASSERT_EQ(g.m_nbRows, 8);
  ASSERT_EQ(g.m_points.size(), 32);
  // Rows scaled 2/3, 1/3 and 0 about the centre (1.5, 3, 1) of the old last row.
  const float scales[3] = {2.0f / 3, 1.0f / 3, 0};
  for (int t = 0; t < 3; ++t)
    for (int i = 0; i < 4; ++i)
      expectNear(g.m_points[(5 + t) * 4 + i], Vector3f(1.5f + (i - 1.5f) * scales[t], 3, 1), 1e-6f);
  // The multiplicities still add up to the control points + degree + 1.
  int sum = 0;
  for (int m : *s.getVKnotsMult()) sum += m;
  EXPECT_EQ(sum, g.m_nbRows + 3 + 1);

  // The end now has multiplicity 4 again: the cap can be repeated, and an end of 3 is left.
  VxNurbsSurfaceData partial = closableSurface();
  (*partial.getVKnotsMult())[2] = 3;
  partial.addDownClosure();
  EXPECT_EQ(partial.getCVs()->m_nbRows, 5);
  EXPECT_EQ(values(*partial.getVKnots()), (std::vector<float>{0, 0.5f, 1}));
}

TEST(VxNurbsSurfaceDataTest, UpClosureMirrorsTheDownClosure) {
  VxNurbsSurfaceData s = closableSurface();
  s.getCVs()->m_uvw.m_uv.push_back(Vector2f(0.5f, 0.5f));
  s.setWeights(QsArray<float>(20, 2.0f));
  s.addUpClosure();
  EXPECT_EQ(values(*s.getVKnots()), (std::vector<float>{-1, 0, 0.5f, 1}));
  EXPECT_EQ(values(*s.getVKnotsMult()), (std::vector<int>{4, 3, 1, 4}));
  float start, end;
  s.getVStartEnd(start, end);
  EXPECT_EQ(start, -1);
  const VxQuadMeshData& g = *s.getCVs();
  ASSERT_EQ(g.m_nbRows, 8);
  // Collapsed row first, then the rows scaled 1/3 and 2/3 about (1.5, -1, 2), then the old row 0.
  const float scales[4] = {0, 1.0f / 3, 2.0f / 3, 1};
  for (int r = 0; r < 4; ++r)
    for (int i = 0; i < 4; ++i)
      expectNear(g.m_points[r * 4 + i], Vector3f(1.5f + (i - 1.5f) * scales[r], -1, 2), 1e-6f);
  // The grid drops its texture coordinates.
  EXPECT_EQ(g.m_uvw.m_uv.size(), 0);
  // Weights 1 in front of the old ones.
  ASSERT_EQ(s.getWeights()->size(), 32);
  EXPECT_EQ((*s.getWeights())[11], 1.0f);
  EXPECT_EQ((*s.getWeights())[12], 2.0f);
}

TEST(VxNurbsSurfaceDataTest, LinearClosuresAddOneCollapsedRow) {
  VxNurbsSurfaceData s;
  VxQuadMeshData grid = bumpyGrid(3, 4);
  s.setCanonical(grid, 2, 1, false);
  ASSERT_EQ(values(*s.getVKnotsMult()), (std::vector<int>{2, 1, 2}));
  s.setWeights(QsArray<float>(12, 3.0f));
  s.addDownClosure();
  s.addUpClosure();
  EXPECT_EQ(values(*s.getVKnots()), (std::vector<float>{-1, 0, 0.5f, 1, 2}));
  EXPECT_EQ(values(*s.getVKnotsMult()), (std::vector<int>{2, 1, 1, 1, 2}));
  const VxQuadMeshData& g = *s.getCVs();
  ASSERT_EQ(g.m_nbRows, 5);
  Vector3f up, down;
  getGeomCenter(up, grid.m_points.begin(), grid.m_points.begin() + 4);
  getGeomCenter(down, grid.m_points.begin() + 8, grid.m_points.begin() + 12);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(g.m_points[i], up);
    EXPECT_EQ(g.m_points[16 + i], down);
  }
  EXPECT_EQ(s.getWeights()->size(), 20);
  EXPECT_EQ((*s.getWeights())[19], 1.0f);
}

// Knots written once per unit of multiplicity (as the kit conversions write them): the closure
// counts the whole end, merges it into one entry and leaves multiplicities that add up to the
// control points + degree + 1, none of them zero.
TEST(VxNurbsSurfaceDataTest, ClosuresCountAnEndSpreadOverEntries) {
  struct Case {
    int degree;
    bool down;
    std::vector<float> knots, expectedKnots;
    std::vector<int> expectedMults;
    int addedRows;
  };
  const Case cases[] = {
      {1, false, {0, 0, 0.5f, 1, 1}, {-1, 0, 0.5f, 1, 1}, {2, 1, 1, 1, 1}, 1},
      {1, true, {0, 0, 0.5f, 1, 1}, {0, 0, 0.5f, 1, 2}, {1, 1, 1, 1, 2}, 1},
      {3, false, {0, 0, 0, 0, 0.5f, 1, 1, 1, 1}, {-1, 0, 0.5f, 1, 1, 1, 1}, {4, 3, 1, 1, 1, 1, 1}, 3},
      {3, true, {0, 0, 0, 0, 0.5f, 1, 1, 1, 1}, {0, 0, 0, 0, 0.5f, 1, 2}, {1, 1, 1, 1, 1, 3, 4}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "degree " << c.degree << (c.down ? " down" : " up"));
    VxNurbsSurfaceData s;
    const int rows = static_cast<int>(c.knots.size()) - c.degree - 1;
    ASSERT_TRUE(s.setCanonical(bumpyGrid(rows, 4), 1, c.degree, false));
    QsArray<float> knots;
    for (float k : c.knots) knots.push_back(k);
    s.setVKnots(knots, QsArray<int>(knots.size(), 1));
    if (c.down)
      s.addDownClosure();
    else
      s.addUpClosure();
    EXPECT_EQ(values(*s.getVKnots()), c.expectedKnots);
    EXPECT_EQ(values(*s.getVKnotsMult()), c.expectedMults);
    EXPECT_EQ(s.getCVs()->m_nbRows, rows + c.addedRows);
  }
  // A spread end of degree 3 with only three entries is left alone.
  VxNurbsSurfaceData s;
  ASSERT_TRUE(s.setCanonical(bumpyGrid(5, 4), 1, 3, false));
  QsArray<float> knots;
  for (float k : {0.0f, 0.0f, 0.0f, 0.25f, 0.5f, 1.0f, 1.0f, 1.0f, 1.0f}) knots.push_back(k);
  s.setVKnots(knots, QsArray<int>(knots.size(), 1));
  s.addUpClosure();
  EXPECT_EQ(s.getCVs()->m_nbRows, 5);
  EXPECT_EQ(values(*s.getVKnots()), values(knots));
}

TEST(VxNurbsSurfaceDataTest, ClosuresLeaveRecordsTheyCannotCap) {
  VxNurbsSurfaceData empty;
  empty.addDownClosure();
  empty.addUpClosure();
  EXPECT_EQ(empty.getVKnots()->size(), 0);
  EXPECT_EQ(empty.getCVs()->m_nbRows, 0);

  // A grid shorter than its counts: nothing is read or changed.
  VxNurbsSurfaceData s = closableSurface();
  s.getCVs()->m_points.resize(10);
  s.getCVs()->m_points.shrink_to_fit();
  s.addDownClosure();
  s.addUpClosure();
  EXPECT_EQ(s.getCVs()->m_points.size(), 10);
  EXPECT_EQ(values(*s.getVKnotsMult()), (std::vector<int>{4, 1, 4}));
}

namespace {

// The parts of a record a closure may change, NaN knots compared by their bits.
struct VClosureState {
  int rows, columns;
  std::vector<float> points;
  std::vector<uint32_t> knots;
  std::vector<int> mults;
  size_t weights;
  float start, end;

  explicit VClosureState(const VxNurbsSurfaceData& s)
      : rows(s.getCVs()->m_nbRows), columns(s.getCVs()->m_nbColumns),
        mults(values(*s.getVKnotsMult())), weights(s.getWeights()->size()) {
    for (const Vector3f& p : s.getCVs()->m_points) points.insert(points.end(), {p.x(), p.y(), p.z()});
    for (float k : *s.getVKnots()) knots.push_back(bitsOf(k));
    s.getVStartEnd(start, end);
  }
  static uint32_t bitsOf(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
  }
  bool operator==(const VClosureState& o) const {
    return rows == o.rows && columns == o.columns && points == o.points && knots == o.knots &&
           mults == o.mults && weights == o.weights && bitsOf(start) == bitsOf(o.start) &&
           bitsOf(end) == bitsOf(o.end);
  }
};

// What a direction's basis makes of t, by the rules the record's evaluation is defined with:
// refused for too few knots or t outside the knots or NaN; taken when the knots are finite and
// ascending and t lies in a span of the domain [U[p], U[n]) of n control points of degree p;
// anything else (knots out of order, NaN or spans of zero width at t) is left open.
enum class Basis { refused, taken, open };

Basis basisAt(const QsArray<float>& knots, int n, int p, float t) {
  if (n < p + 1 || std::isnan(t)) return Basis::refused;
  const float first = knots[0], last = knots[knots.size() - 1];
  if (t < first || t > last) return Basis::refused;
  for (int i = 0; i < knots.size(); ++i)
    if (!std::isfinite(knots[i]) || (i > 0 && knots[i] < knots[i - 1])) return Basis::open;
  return knots[p] <= t && t < knots[n] ? Basis::taken : Basis::open;
}

// Whether the counts of the record agree: degrees, grid, knots of each direction and weights.
bool countsAgree(const VxNurbsSurfaceData& s) {
  const VxQuadMeshData& grid = *s.getCVs();
  const int p = s.getUDegree(), q = s.getVDegree();
  const int columns = grid.m_nbColumns, rows = grid.m_nbRows;
  return p >= 1 && q >= 1 && columns >= 1 && rows >= 1 && grid.m_points.size() == rows * columns &&
         s.getUKnots()->size() == columns + p + 1 && s.getVKnots()->size() == rows + q + 1 &&
         (s.getWeights()->size() == 0 || s.getWeights()->size() == grid.m_points.size());
}

Basis surfaceBasisAt(const VxNurbsSurfaceData& s, float u, float v) {
  if (!countsAgree(s)) return Basis::refused;
  const Basis bu = basisAt(*s.getUKnots(), s.getCVs()->m_nbColumns, s.getUDegree(), u);
  const Basis bv = basisAt(*s.getVKnots(), s.getCVs()->m_nbRows, s.getVDegree(), v);
  if (bu == Basis::refused || bv == Basis::refused) return Basis::refused;
  return bu == Basis::taken && bv == Basis::taken ? Basis::taken : Basis::open;
}

bool sameParameter(float a, float b) { return VClosureState::bitsOf(a) == VClosureState::bitsOf(b); }

// The entries holding the end knot's value at one end of the v knots and their multiplicities
// added up; entry by entry when knots and multiplicities differ in length.
struct VEndRun {
  size_t entries;
  int multiplicity;
};

VEndRun endRunOf(const VxNurbsSurfaceData& s, bool down) {
  const std::vector<float> knots = values(*s.getVKnots());
  const std::vector<int> mults = values(*s.getVKnotsMult());
  std::vector<float> k(knots.rbegin(), knots.rend());
  std::vector<int> m(mults.rbegin(), mults.rend());
  if (!down) k = knots, m = mults;
  VEndRun run{1, m[0]};
  if (k.size() != m.size()) return run;
  while (run.entries < k.size() && k[run.entries] == k[0]) run.multiplicity += m[run.entries++];
  return run;
}

// A closure the record's preconditions allow: knots and multiplicities present, the end
// multiplicity at least degree + 1 above degree 1, and a grid whose counts agree.
bool closureAllowed(const VxNurbsSurfaceData& s, bool down) {
  const VxQuadMeshData& grid = *s.getCVs();
  const QsArray<int>& mults = *s.getVKnotsMult();
  const int d = s.getVDegree();
  if (s.getVKnots()->size() == 0 || mults.size() == 0) return false;
  if (grid.m_nbRows < 1 || grid.m_nbColumns < 1 ||
      grid.m_points.size() != grid.m_nbRows * grid.m_nbColumns)
    return false;
  return d == 1 || endRunOf(s, down).multiplicity >= d + 1;
}

// A closure left nothing changed where its preconditions fail, and otherwise added one knot one
// unit beyond the end (the new interval end), the end multiplicity split and d rows (one for
// degree 1) with a weight 1 for each of their points.
void expectClosure(const VClosureState& before, const VEndRun& run, const VxNurbsSurfaceData& after,
                   bool allowed, bool down) {
  const VClosureState now(after);
  if (!allowed) {
    EXPECT_TRUE(now == before);
    return;
  }
  const int d = after.getVDegree(), count = d == 1 ? 1 : d;
  // The end's entries merge into one, then the new end knot is added.
  ASSERT_EQ(now.knots.size(), before.knots.size() + 2 - run.entries);
  ASSERT_EQ(now.mults.size(), before.mults.size() + 2 - run.entries);
  EXPECT_EQ(now.rows, before.rows + count);
  EXPECT_EQ(now.points.size(), before.points.size() + size_t(3 * count * before.columns));
  EXPECT_EQ(now.weights, before.weights == 0 ? 0 : before.weights + size_t(count * before.columns));
  const QsArray<float>& knots = *after.getVKnots();
  const QsArray<int>& mults = *after.getVKnotsMult();
  float oldEnd, newEnd;
  std::memcpy(&oldEnd, down ? &before.knots.back() : &before.knots.front(), sizeof oldEnd);
  const int oldEndMult = run.multiplicity;
  newEnd = down ? knots[knots.size() - 1] : knots[0];
  EXPECT_TRUE(sameParameter(newEnd, down ? oldEnd + 1.0f : oldEnd - 1.0f));
  EXPECT_TRUE(sameParameter(down ? now.end : now.start, newEnd));
  const int newMult = down ? mults[mults.size() - 1] : mults[0];
  const int splitMult = down ? mults[mults.size() - 2] : mults[1];
  EXPECT_EQ(newMult, d == 1 ? 2 : oldEndMult);
  EXPECT_EQ(splitMult, oldEndMult - 1);
}

}  // namespace

// Hostile records from files or tools: counts that disagree, knots out of order, NaN or huge,
// parameters anywhere. Evaluation, Newton and the closures must never read out of range (the
// sanitizer watches), and each gives its defined answer: where the record or the basis refuses,
// the evaluations are zero vectors and Newton answers false with u and v untouched; where the
// basis takes the parameters, the point lies in the hull of the control points; a closure adds
// its knot and rows only when its preconditions hold and otherwise changes nothing.
TEST(VxNurbsSurfaceDataTest, RandomHostileRecordsNeverReadOutOfRange) {
  unsigned seed = 12345;
  auto next = [&seed](int n) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 16) % static_cast<unsigned>(n));
  };
  const float specials[] = {0.0f, 1.0f, -1.0f, 0.5f, std::numeric_limits<float>::quiet_NaN(),
                            std::numeric_limits<float>::infinity(), 1e30f};
  int refused = 0, taken = 0, closed = 0, refusedDegrees = 0;
  for (int round = 0; round < 400; ++round) {
    SCOPED_TRACE(round);
    // One record in three is sound: counts that agree, enough control points for its degrees,
    // knots ascending from 0 without special values, no weights or one per point. The others
    // are hostile throughout.
    const bool sound = round % 3 == 0;
    VxNurbsSurfaceData s;
    int degrees[2];
    for (int d = 0; d < 2; ++d) {
      const int degree = sound ? 1 + next(3) : next(6) - 1;  // -1 ... 4: below 1 is refused
      const int previous = d == 0 ? s.getUDegree() : s.getVDegree();
      const bool set = d == 0 ? s.setUDegree(degree) : s.setVDegree(degree);
      EXPECT_EQ(set, degree >= 1);
      degrees[d] = d == 0 ? s.getUDegree() : s.getVDegree();
      EXPECT_EQ(degrees[d], degree >= 1 ? degree : previous);
      refusedDegrees += set ? 0 : 1;
    }
    const int columns = sound ? degrees[0] + 1 + next(4) : 1 + next(8);
    const int rows = sound ? degrees[1] + 1 + next(4) : 1 + next(8);
    // One hostile grid in four has counts that disagree with its points (down to none).
    const bool badGrid = !sound && next(4) == 0;
    s.getCVs()->m_nbRows = badGrid ? rows + next(3) - 1 : rows;
    s.getCVs()->m_nbColumns = badGrid ? columns + next(3) - 1 : columns;
    for (int k = 0; k < rows * columns; ++k) s.getCVs()->m_points.push_back(Vector3f(float(next(9)), float(next(9)), 0));
    QsArray<float>* knots[2] = {s.getUKnots(), s.getVKnots()};
    const int counts[2] = {columns + degrees[0] + 1, rows + degrees[1] + 1};
    for (int d = 0; d < 2; ++d) {
      // One hostile knot vector in four has a random length; the others have the length the
      // grid needs.
      const int n = !sound && next(4) == 0 ? next(12) : counts[d];
      // From 0 in steps of 0, 0.25 or 0.5, in hostile records now and then a special value.
      float value = 0;
      for (int i = 0; i < n; ++i) {
        if (i > 0)
          value = !sound && next(16) == 0 ? specials[next(7)] : value + 0.25f * static_cast<float>(next(3));
        knots[d]->push_back(value);
      }
      knots[d]->shrink_to_fit();
    }
    if (next(2)) s.setWeights(QsArray<float>(rows * columns + (sound ? 0 : next(3) - 1), 1.0f));
    s.getCVs()->m_points.shrink_to_fit();
    s.getWeights()->shrink_to_fit();
    for (int i = 0; i < 5; ++i) {
      const float u = next(5) == 0 ? specials[next(7)] : 0.125f * static_cast<float>(next(16));
      const float v = next(5) == 0 ? specials[next(7)] : 0.125f * static_cast<float>(next(16));
      const Basis basis = surfaceBasisAt(s, u, v);
      const Vector3f point = s.computePoint(u, v);
      Vector3f out[3];
      s.computeTan(u, v, 7, out);
      const int plane = next(5);  // 0 and 4 choose no coordinates
      float nu = u, nv = v;
      const bool found = s.NewtonOnPatchPt(Vector3f(1, 1, 0), nu, nv, plane);
      if (basis == Basis::refused) {
        ++refused;
        EXPECT_EQ(point, Vector3f());
        for (const Vector3f& o : out) EXPECT_EQ(o, Vector3f());
      }
      if (basis == Basis::refused || plane == 0 || plane == 4) {
        EXPECT_FALSE(found);
        EXPECT_TRUE(sameParameter(nu, u) && sameParameter(nv, v));
      }
      if (basis == Basis::taken) {
        ++taken;
        // Weights are all 1, so the basis values add up to 1 over points in [0, 8] x [0, 8] x 0.
        EXPECT_GE(point.x(), -1e-3f);
        EXPECT_LE(point.x(), 8 + 1e-3f);
        EXPECT_GE(point.y(), -1e-3f);
        EXPECT_LE(point.y(), 8 + 1e-3f);
        EXPECT_EQ(point.z(), 0.0f);
        EXPECT_NEAR((out[0] - point).norm(), 0.0f, 1e-3f);
        // Newton's steps stay inside the knots.
        const QsArray<float>& U = *s.getUKnots();
        const QsArray<float>& V = *s.getVKnots();
        if (!sameParameter(nu, u)) {
          EXPECT_GE(nu, U[0]);
          EXPECT_LE(nu, U[U.size() - 1]);
        }
        if (!sameParameter(nv, v)) {
          EXPECT_GE(nv, V[0]);
          EXPECT_LE(nv, V[V.size() - 1]);
        }
      }
    }
    QsArray<int>* mults = s.getVKnotsMult();
    const int multCount = next(4);
    for (int i = 0; i < multCount; ++i) mults->push_back(next(6) - 1);
    for (bool down : {true, false}) {
      const VClosureState before(s);
      const bool allowed = closureAllowed(s, down);
      const VEndRun run = allowed ? endRunOf(s, down) : VEndRun{1, 0};
      if (down)
        s.addDownClosure();
      else
        s.addUpClosure();
      expectClosure(before, run, s, allowed, down);
      closed += allowed ? 1 : 0;
    }
  }
  // The rounds reach every kind of answer.
  EXPECT_GT(refused, 500);
  EXPECT_GT(taken, 50);
  EXPECT_GT(closed, 50);
  EXPECT_GT(refusedDegrees, 50);
}
