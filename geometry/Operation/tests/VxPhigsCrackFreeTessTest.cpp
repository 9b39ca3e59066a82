/*
 * Feeds a small hand-built b-rep record through pxComputeBREP and checks that two faces meeting at
 * an edge use the same points along it. TwoFaces holds the arrays that the record points into,
 * BrepOutput receives and frees the results, and its signed area shows whether the polygons still
 * cover each face. The merging of edge points is also checked directly, by handing
 * pxSortEdgePoints an edge with points at known parameters.
 */
#include "geometry/Operation/Tessellation/VxPhigsCrackFreeTess.h"

#include "geometry/Operation/Tessellation/VxPhigsTess.h"
#include "geometry/Operation/Tessellation/VxTessDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

using Pcf = VxPhigsCrackFreeTess;

// Two unit squares side by side in z = 0, face 0 over x ∈ [0, 1] and face 1 over x ∈ [1, 2],
// each with its border loop; edge 1 (x = 1) is shared, face 1 running it backwards.
struct TwoFaces {
  std::vector<float> knots = {0, 0, 1, 1};
  std::vector<float> curveKnots = {0, 0, 1, 1};
  // The record below points into these arrays, so a TwoFaces has to outlive the calls that use its
  // record and must not be copied: the copy's record would point into the source.
  std::array<std::vector<float>, 2> points;
  std::array<std::vector<std::vector<float>>, 2> curvePoints;
  std::array<std::vector<Pcf::Ptrim_curve>, 2> curves;
  std::array<Pcf::Ptrim_loop, 2> loops{};
  std::array<Pcf::Ptrim_loops, 2> loopSets{};
  Pcf::Pbrep brep;

  TwoFaces(int count0, int count1, int type = 2) {
    const int counts[2] = {count0, count1};
    // The curves run bottom, right, top, left. Edge 1 is therefore curve 1 of face 0, running up,
    // and curve 3 of face 1, running down.
    const int edges[2][4] = {{0, 1, 2, 3}, {4, 5, 6, 1}};
    const Ppoint corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int f = 0; f < 2; ++f) {
      const float x0 = float(f);
      points[f] = {x0, 0, 0, x0 + 1, 0, 0, x0, 1, 0, x0 + 1, 1, 0};
      for (int k = 0; k < 4; ++k) {
        const Ppoint a = corners[k], b = corners[(k + 1) % 4];
        curvePoints[f].push_back({a.x, a.y, b.x, b.y});
      }
      for (int k = 0; k < 4; ++k) {
        Pcf::Ptrim_curve c{};
        c.first = 1;
        c.approxType = type;
        // The count is a number of steps, so 3 gives four samples and 1 gives just the two ends.
        c.approxValue.count = counts[f];
        c.fourth = 1;
        c.order = 2;
        c.knotCount = 4;
        c.knots = curveKnots.data();
        c.tmin = 0;
        c.tmax = 1;
        c.rationality = 1;
        c.pointCount = 2;
        c.points = curvePoints[f][size_t(k)].data();
        c.edgeIndex = edges[f][k];
        c.reversed = f == 1 && k == 3 ? 1 : 0;
        curves[f].push_back(c);
      }
      // Taken after all four curves are in place, since a growing vector may move its elements.
      loops[f] = {4, curves[f].data()};
      loopSets[f] = {1, &loops[f]};
      Pcf::Pid_nubss_data face{2, 2, 4, knots.data(), 4, knots.data(), 1, 2, 2, points[f].data(), &loopSets[f]};
      brep.faces.push_back(face);
    }
    // Two loops of four curves with one edge in common make 4 + 4 - 1 = 7 edges.
    brep.edges.resize(7);
  }
};

// The members start zeroed, so the destructor can also run over outputs that a test did not ask
// for, such as the isos.
struct BrepOutput {
  std::array<Pid_polygon_data, 2> polygons{};
  std::array<Pid_polyline_data, 2> trims{};
  std::array<Pid_polyline_data, 2> isos{};
  ~BrepOutput() {
    for (int f = 0; f < 2; ++f) {
      pxFreePolygonData(&polygons[f]);
      pxFreePolylineData(&trims[f], false);
      pxFreePolylineData(&isos[f], true);
    }
  }
  // The shoelace sum over x and y. A counter-clockwise unit square gives 0 + 0.5 + 0.5 + 0 = 1,
  // while a polygon turned the other way subtracts, so flipped or overlapping polygons spoil the
  // total.
  double area(int f) const {
    double sum = 0;
    const Pid_polygon_data& d = polygons[f];
    for (int p = 0; p < d.num_polygons; ++p)
      for (int k = 0; k < d.polygons[p].num_ints; ++k) {
        const Ppoint3 a = d.points[d.polygons[p].ints[k]];
        const Ppoint3 b = d.points[d.polygons[p].ints[(k + 1) % d.polygons[p].num_ints]];
        sum += 0.5 * (double(a.x) * b.y - double(b.x) * a.y);
      }
    return sum;
  }
};

VxTessDriver fixedCounts(int u, int v) {
  VxTessDriver d;
  // The count laws must be off for the fixed counts to decide the grid.
  d.m_useCountLaws = false;
  d.m_fixedCountU = u;
  d.m_fixedCountV = v;
  return d;
}

std::vector<std::array<float, 3>> pointsOf(const Ppolyline& line, bool reversed) {
  std::vector<std::array<float, 3>> out;
  for (int k = 0; k < line.num_points; ++k) out.push_back({line.points[k].x, line.points[k].y, line.points[k].z});
  if (reversed) std::reverse(out.begin(), out.end());
  return out;
}

TEST(VxPhigsCrackFreeTessTest, FacesOfAnEdgeShareItsPoints) {
  // Different counts on the two sides: face 0 samples the shared edge in thirds and face 1 at its
  // ends, so equal polylines cannot come from equal sampling.
  TwoFaces faces(3, 1);
  BrepOutput out;
  const VxTessDriver driver = fixedCounts(2, 2);
  Pcf::pxComputeBREP(&faces.brep, driver, PX_NORMALS, nullptr, out.polygons.data(), out.trims.data(),
                     out.isos.data());
  ASSERT_EQ(out.trims[0].num_polylines, 4);
  ASSERT_EQ(out.trims[1].num_polylines, 4);
  const auto a = pointsOf(out.trims[0].polylines[1], false);
  // Face 1 runs the edge backwards, so its polyline is reversed first. The comparison allows no
  // tolerance, as even a tiny difference would open a crack.
  const auto b = pointsOf(out.trims[1].polylines[3], true);
  // Face 0's four samples, face 1's two and both faces' two crossings, less nothing: both
  // polylines hold the same points in the same order along the edge.
  EXPECT_EQ(a, b);
  // Face 0's own four samples would not be enough to pass, so points from elsewhere must have been
  // merged in.
  EXPECT_GT(a.size(), 5u);
  for (const auto& p : a) EXPECT_FLOAT_EQ(p[0], 1.0f);
  EXPECT_NEAR(out.area(0), 1.0, 1e-5);
  EXPECT_NEAR(out.area(1), 1.0, 1e-5);
}

TEST(VxPhigsCrackFreeTessTest, SampleNearACrossingIsDropped) {
  Pcf::Pedge edge;
  Pcf::Ptrim_curve c0{}, c1{};
  auto add = [&](float t, int kind, const Pcf::Ptrim_curve* c) {
    // Kind 0 is a sample and kind 1 a crossing; all points start valid, so a cleared flag can only
    // come from the sort.
    Pcf::Pedge_addpoint p{};
    p.valid = 1;
    p.t = p.edge_t = t;
    p.kind = kind;
    p.curve = c;
    edge.addedPoints.push_back(p);
  };
  add(0.5f, 0, &c0);      // a sample within 0.001 of the crossing below
  add(0.5005f, 1, &c1);   // a crossing
  add(0.2f, 0, &c0);      // two samples 0.0005 apart: both kept
  add(0.2005f, 0, &c1);
  Pcf::pxSortEdgePoints(&edge);
  // Sorted by t the order is 2, 3, 0, 1. The dropped sample keeps its place in the list and loses
  // just its valid flag, so readers of the list must check that flag.
  ASSERT_EQ(edge.ints.size(), 4);
  EXPECT_EQ(edge.ints[0], 2);
  EXPECT_EQ(edge.ints[3], 1);
  EXPECT_EQ(edge.addedPoints[0].valid, 0);
  EXPECT_EQ(edge.addedPoints[1].valid, 1);
  EXPECT_EQ(edge.addedPoints[2].valid, 1);
  EXPECT_EQ(edge.addedPoints[3].valid, 1);
}

TEST(VxPhigsCrackFreeTessTest, ConstantTypesAreWalkedOnceInTheSecondPass) {
  TwoFaces faces(1, 1, 10);
  BrepOutput out;
  const VxTessDriver driver = fixedCounts(1, 1);
  Pcf::pxComputeBREP(&faces.brep, driver, 0, nullptr, out.polygons.data(), out.trims.data(), nullptr);
  EXPECT_NEAR(out.area(0), 1.0, 1e-5);
  EXPECT_NEAR(out.area(1), 1.0, 1e-5);
  // With this curve type no points are collected on the edges, yet both areas above must still be
  // complete.
  for (int e = 0; e < 7; ++e) EXPECT_EQ(faces.brep.edges[e].addedPoints.size(), 0) << e;
}

TEST(VxPhigsCrackFreeTessTest, CurvesNamingNoEdgeAreLeftOut) {
  TwoFaces faces(1, 1);
  // The record has edges 0 to 6, so 99 lies past the end and -5 before the start; one curve of
  // each face is affected.
  faces.curves[0][0].edgeIndex = 99;
  faces.curves[1][2].edgeIndex = -5;
  BrepOutput out;
  const VxTessDriver driver = fixedCounts(1, 1);
  Pcf::pxComputeBREP(&faces.brep, driver, 0, nullptr, out.polygons.data(), out.trims.data(), nullptr);
  // The left-out curves make no polyline.
  EXPECT_EQ(out.trims[0].num_polylines, 3);
  EXPECT_EQ(out.trims[1].num_polylines, 3);
  // With one side of the loop gone the square's area is no longer the expected value, so the
  // result is only required to be finite.
  EXPECT_TRUE(std::isfinite(out.area(0)));
  EXPECT_TRUE(std::isfinite(out.area(1)));
}

}  // namespace
