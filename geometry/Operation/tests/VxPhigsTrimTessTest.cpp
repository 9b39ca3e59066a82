#include "geometry/Operation/Tessellation/VxPhigsTess.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Trimming loops over vectors the test owns.
struct TestLoops {
  std::vector<std::vector<float>> arrays;
  std::vector<std::vector<Ptrim_curve>> curves;
  std::vector<Ptrim_loop> loops;
  Ptrim_loops record{};

  float* keep(std::vector<float> v) {
    arrays.push_back(std::move(v));
    return arrays.back().data();
  }
  Ptrim_curve curve(int order, std::vector<float> knots, std::vector<float> points, int rationality, int type = 2,
                    int count = 1) {
    Ptrim_curve c{};
    c.first = 1;
    c.approxType = type;
    c.approxValue.count = count;
    c.fourth = 1;
    c.order = order;
    c.knotCount = int(knots.size());
    c.tmin = knots.front();
    c.tmax = knots.back();
    c.knots = keep(std::move(knots));
    c.rationality = rationality;
    c.pointCount = int(points.size()) / (rationality == 0 ? 3 : 2);
    c.points = keep(std::move(points));
    return c;
  }
  // A closed polygonal loop through the given (u, v) corners.
  void polygon(const std::vector<Ppoint>& corners, int count = 1) {
    std::vector<Ptrim_curve> loop;
    for (size_t k = 0; k < corners.size(); ++k) {
      const Ppoint a = corners[k], b = corners[(k + 1) % corners.size()];
      loop.push_back(curve(2, {0, 0, 1, 1}, {a.x, a.y, b.x, b.y}, 1, 2, count));
    }
    curves.push_back(loop);
  }
  // A circle as one rational quadratic curve, counter-clockwise or clockwise.
  void circle(float cu, float cv, float r, bool clockwise, int count) {
    const float h = std::sqrt(0.5f);
    const float xs[9] = {1, 1, 0, -1, -1, -1, 0, 1, 1}, ys[9] = {0, 1, 1, 1, 0, -1, -1, -1, 0};
    std::vector<float> pts;
    for (int k = 0; k < 9; ++k) {
      const int q = clockwise ? 8 - k : k;
      const float w = q % 2 ? h : 1.0f;
      pts.insert(pts.end(), {(cu + r * xs[q]) * w, (cv + r * ys[q]) * w, w});
    }
    curves.push_back({curve(3, {0, 0, 0, 0.25f, 0.25f, 0.5f, 0.5f, 0.75f, 0.75f, 1, 1, 1}, pts, 0, 2, count)});
  }
  Ptrim_loops* finish() {
    loops.clear();
    for (auto& c : curves) loops.push_back({int(c.size()), c.data()});
    record = {int(loops.size()), loops.data()};
    return &record;
  }
};

// The plane z = 0 over [0, 4]², (u, v) ↦ (u, v, 0), as a bilinear patch.
struct FlatPatch {
  std::vector<float> knots = {0, 0, 4, 4};
  std::vector<float> points = {0, 0, 0, 4, 0, 0, 0, 4, 0, 4, 4, 0};
  Pid_nubss_data record{};
  FlatPatch() {
    record = {2, 2, 4, knots.data(), 4, knots.data(), 1, 2, 2, points.data(), nullptr};
  }
};

struct Output {
  Pid_polygon_data polygons{};
  Pid_polyline_data trims{};
  Pid_polyline_data isos{};
  ~Output() {
    pxFreePolygonData(&polygons);
    pxFreePolylineData(&trims, false);
    pxFreePolylineData(&isos, true);
  }
  // Sum of the signed xy areas of the polygons; reads every referenced pool point.
  double area() const {
    double sum = 0;
    for (int p = 0; p < polygons.num_polygons; ++p) {
      const Pint_list& l = polygons.polygons[p];
      for (int k = 0; k < l.num_ints; ++k) {
        const Ppoint3 a = polygons.points[l.ints[k]], b = polygons.points[l.ints[(k + 1) % l.num_ints]];
        sum += 0.5 * (double(a.x) * b.y - double(b.x) * a.y);
      }
    }
    return sum;
  }
};

double polylineArea(const Ppolyline& line) {
  double sum = 0;
  for (int k = 0; k < line.num_points; ++k) {
    const Ppoint3 a = line.points[k], b = line.points[(k + 1) % line.num_points];
    sum += 0.5 * (double(a.x) * b.y - double(b.x) * a.y);
  }
  return sum;
}

const std::vector<Ppoint> kBorder = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};

TEST(VxPhigsTrimTessTest, BorderLoopKeepsTheWholePatch) {
  FlatPatch patch;
  TestLoops loops;
  loops.polygon(kBorder);
  patch.record.trimming = loops.finish();
  Output out;
  pxComputeNURBS(&patch.record, 3, 3, PX_NORMALS, nullptr, &out.polygons, &out.trims, nullptr);
  // 4 × 4 cells, every one a polygon.
  EXPECT_EQ(out.polygons.num_polygons, 16);
  EXPECT_NEAR(out.area(), 16.0, 1e-4);
  for (int p = 0; p < out.polygons.num_polygons; ++p) EXPECT_NEAR(out.polygons.polygon_normals[p].z, 1.0f, 1e-5f);
  ASSERT_EQ(out.trims.num_polylines, 4);
  EXPECT_EQ(out.trims.polylines[4].num_points, 0);
}

// A hole removes the area inside its trimming polyline, also one small enough to lie inside one
// cell (a u sample is put through it).
TEST(VxPhigsTrimTessTest, CircularHoleRemovesTheAreaInsideItsPolyline) {
  struct Case {
    float cu, cv, r;
    int curveCount, uCount, vCount;
    double maxHole;
  };
  const Case cases[] = {
      {2.1f, 1.9f, 1.2f, 7, 5, 4, -4.0},  // about −π·1.44
      {1.5f, 1.5f, 0.2f, 5, 1, 1, -0.1},  // inside cell (1, 1)
  };
  for (const Case& c : cases) {
    FlatPatch patch;
    TestLoops loops;
    loops.polygon(kBorder);
    loops.circle(c.cu, c.cv, c.r, true, c.curveCount);
    patch.record.trimming = loops.finish();
    Output out;
    pxComputeNURBS(&patch.record, c.uCount, c.vCount, 0, nullptr, &out.polygons, &out.trims, nullptr);
    ASSERT_EQ(out.trims.num_polylines, 5);
    const double hole = polylineArea(out.trims.polylines[4]);
    EXPECT_LT(hole, c.maxHole) << c.r;
    EXPECT_NEAR(out.area(), 16.0 + hole, 1e-5 * 16) << c.r;
    EXPECT_EQ(out.polygons.normals, nullptr);
  }
}

TEST(VxPhigsTrimTessTest, CircularIslandKeepsOnlyItsInside) {
  FlatPatch patch;
  TestLoops loops;
  loops.circle(2, 2, 1.5f, false, 9);
  patch.record.trimming = loops.finish();
  Output out;
  pxComputeNURBS(&patch.record, 3, 3, 0, nullptr, &out.polygons, &out.trims, nullptr);
  ASSERT_EQ(out.trims.num_polylines, 1);
  EXPECT_NEAR(out.area(), polylineArea(out.trims.polylines[0]), 1e-4);
}

TEST(VxPhigsTrimTessTest, IsoLinesStopAtTheHole) {
  FlatPatch patch;
  TestLoops loops;
  loops.polygon(kBorder);
  loops.circle(2, 2, 1, true, 7);
  patch.record.trimming = loops.finish();
  Output out;
  // Count 2 gives odd steps (3), made 4 with isos, so the middle lines u = 2 and v = 2 are samples.
  pxComputeNURBS(&patch.record, 2, 2, 0, nullptr, &out.polygons, &out.trims, &out.isos);
  ASSERT_EQ(out.isos.num_polylines, 4);
  const Ppolyline& first = out.isos.polylines[0];
  ASSERT_GE(first.num_points, 2);
  EXPECT_NEAR(first.points[0].y, 2.0f, 1e-5f);
  // The crossing on the sample line moved up a thousandth of the cell.
  EXPECT_NEAR(first.points[first.num_points - 1].x, 1.0f, 2e-3f);
}

TEST(VxPhigsTrimTessTest, TrimmingPolylinesShareThePool) {
  FlatPatch patch;
  TestLoops loops;
  loops.polygon(kBorder);
  patch.record.trimming = loops.finish();
  Output out;
  pxComputeNURBS(&patch.record, 1, 1, 0, nullptr, &out.polygons, &out.trims, nullptr);
  ASSERT_GT(out.trims.num_polylines, 0);
  EXPECT_EQ(out.trims.polylines[0].points, out.polygons.points);
  EXPECT_EQ(out.trims.polylines[0].start, 0);
}

TEST(VxPhigsTrimTessTest, UnknownApproximationTypesAreSkipped) {
  FlatPatch patch;
  TestLoops loops;
  loops.polygon(kBorder);
  for (auto& c : loops.curves[0]) c.approxType = 12;
  patch.record.trimming = loops.finish();
  Output out;
  pxComputeNURBS(&patch.record, 1, 1, 0, nullptr, &out.polygons, &out.trims, nullptr);
  ASSERT_EQ(out.trims.num_polylines, 4);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(out.trims.polylines[k].num_points, 0);
  EXPECT_EQ(out.polygons.num_polygons, 0);
}

// Loops the walk must survive: open, wrongly turned, crossing, outside, inside one cell, on grid
// lines, with bad curve records. The walk ends and every index lies in the pool (the area sums
// read every referenced point).
TEST(VxPhigsTrimTessTest, BadLoopsEndWithIndicesInThePool) {
  const std::vector<std::vector<Ppoint>> shapes = {
      {{0, 0}, {4, 0}, {4, 4}},                        // open (last curve missing below)
      {{0, 0}, {0, 4}, {4, 4}, {4, 0}},                // clockwise outer loop
      {{0, 0}, {4, 4}, {4, 0}, {0, 4}},                // bow tie
      {{5, 5}, {9, 5}, {9, 9}},                        // outside
      {{-3, -3}, {9, -3}, {9, 9}, {-3, 9}},            // around the patch
      {{1.1f, 1.1f}, {1.2f, 1.1f}, {1.2f, 1.2f}},      // inside one cell
      {{1, 1}, {3, 1}, {3, 3}, {1, 3}},                // on grid lines
      {{2, 0}, {2, 4}, {2, 0}},                        // back and forth
  };
  for (size_t s = 0; s < shapes.size(); ++s) {
    FlatPatch patch;
    TestLoops loops;
    loops.polygon(shapes[s]);
    if (s == 0) loops.curves[0].pop_back();
    patch.record.trimming = loops.finish();
    Output out;
    pxComputeNURBS(&patch.record, 3, 3, PX_NORMALS, nullptr, &out.polygons, &out.trims, &out.isos);
    EXPECT_TRUE(std::isfinite(out.area())) << s;
  }
  // Bad curve records are skipped.
  FlatPatch patch;
  TestLoops loops;
  loops.polygon(kBorder);
  loops.curves[0][0].knotCount = 7;
  loops.curves[0][1].knots[1] = NAN;
  loops.curves[0][2].approxValue.count = -4;
  loops.curves[0][3].approxValue.count = 1 << 30;
  patch.record.trimming = loops.finish();
  Output out;
  pxComputeNURBS(&patch.record, 3, 3, 0, nullptr, &out.polygons, &out.trims, nullptr);
  EXPECT_TRUE(std::isfinite(out.area()));
}

}  // namespace
