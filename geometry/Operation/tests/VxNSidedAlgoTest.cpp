#include "geometry/Operation/Curves/VxNSidedAlgo.h"

#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxIwBrepData.h"
#include "geometry/Data/Geometry/VxNurbsSurfaceData.h"
#include "geometry/Data/Geometry/VxPolylineData.h"
#include "geometry/Data/Geometry/VxQuadMeshData.h"
#include "geometry/Data/Geometry/VxSolidaneGlobals.h"
#include "platform/kit/IwBrep.h"
#include "platform/kit/IwCurve.h"
#include "platform/kit/IwSurface.h"

#include "geometry/Operation/tests/TestHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

using OperationTests::expectNear;

// The cubic from a to b, bowed by lift (in z) at its inner control points.
VxNurbsCurveData cubic(const Vector3f& a, const Vector3f& b, float lift = 0) {
  const Vector3f lifted(0, 0, lift);
  const Vector3f p[4] = {a, a + (b - a) / 3.0f + lifted, a + (b - a) * (2.0f / 3.0f) + lifted, b};
  VxNurbsCurveData curve;
  curve.setCubicBezier(p);
  return curve;
}

VxNurbsOrPolylineData curveSection(const VxNurbsCurveData& curve) {
  VxNurbsOrPolylineData section;
  section.m_curve = curve;
  return section;
}

VxNurbsOrPolylineData polylineSection(const std::vector<Vector3f>& points, bool closed = false) {
  VxNurbsOrPolylineData section;
  section.m_isPolyline = true;
  VxPolylineData line;
  for (const Vector3f& p : points) line.m_points.push_back(p);
  line.m_closed = closed;
  section.m_curve.setCanonical(line, 1, false, VxFillKnotsMode::e_clampedUniform);
  return section;
}

// The corners of a loop of n straight sides round the unit circle in the plane z = 0.
std::vector<Vector3f> polygon(int n) {
  std::vector<Vector3f> corners;
  for (int k = 0; k < n; ++k) {
    const float angle = 6.2831853f * static_cast<float>(k) / static_cast<float>(n);
    corners.emplace_back(std::cos(angle), std::sin(angle), 0.0f);
  }
  return corners;
}

// The loop of n cubic sides at height z, each bowed up by lift.
QsArray<VxNurbsOrPolylineData> loop(int n, float lift = 0.2f, float z = 0) {
  const std::vector<Vector3f> corners = polygon(n);
  const Vector3f up(0, 0, z);
  QsArray<VxNurbsOrPolylineData> sides;
  for (int k = 0; k < n; ++k)
    sides.push_back(curveSection(cubic(corners[k] + up, corners[(k + 1) % n] + up, lift)));
  return sides;
}

Vector3f pointOf(const IwSurface& surface, double fu, double fv) {
  IwVector3d p;
  surface.EvaluatePoint(surface.GetNaturalUVDomain().Evaluate(fu, fv), p);
  return Vector3f(float(p.x()), float(p.y()), float(p.z()));
}

// The patch's corners are those of the loop.
void expectCornersOnLoop(const VxIwBrepData& brep, const std::vector<Vector3f>& corners) {
  const IwBSplineSurface* surface = nullptr;
  ASSERT_TRUE(brep.getSurface(0, surface));
  for (const Vector3f& corner : {pointOf(*surface, 0, 0), pointOf(*surface, 1, 0), pointOf(*surface, 0, 1),
                                 pointOf(*surface, 1, 1)}) {
    bool found = false;
    for (const Vector3f& c : corners) found = found || OperationTests::nearly(corner, c, 1e-4f);
    EXPECT_TRUE(found) << corner.x() << " " << corner.y() << " " << corner.z();
  }
}

TEST(VxNSidedAlgoTest, FourSectionsGiveOneCoonsFaceThroughTheCorners) {
  VxNSidedAlgo algo;
  algo.sections = loop(4);
  VxIwBrepData brep;
  bool allPolylines = true;
  ASSERT_TRUE(algo.buildSurface(brep, allPolylines));
  EXPECT_FALSE(allPolylines);
  EXPECT_EQ(brep.getNumFaces(), 1);
  expectCornersOnLoop(brep, polygon(4));
  // The bowed sides lift the middle of the patch.
  const IwBSplineSurface* surface = nullptr;
  ASSERT_TRUE(brep.getSurface(0, surface));
  EXPECT_GT(pointOf(*surface, 0.5, 0.5).z(), 0.05f);
}

TEST(VxNSidedAlgoTest, FourSidedFaceHandsTheKitOppositeSidesRunningTheSameWay) {
  const std::vector<Vector3f> c = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  IwTA<IwBSplineCurve*> curves, tangents;
  for (int k = 0; k < 4; ++k) {
    curves.Add(VxNSidedAlgo::makeSectionCurve(curveSection(cubic(c[k], c[(k + 1) % 4]))));
    ASSERT_NE(curves[k], nullptr);
    IwBSplineCurve* marker = nullptr;
    // Tangent k stands at (k + 1, 0, 0), so that its place and sign can be read back.
    ASSERT_EQ(IwBSplineCurve::CreatePointCurve(VxSolidaneGlobals::getIwContext(), 3, IwPoint3d(k + 1, 0, 0), marker),
              IW_SUCCESS);
    tangents.Add(marker);
  }
  const IwTA<IwBSplineCurve*> given = curves;
  VxIwBrepData brep;
  ASSERT_TRUE(VxNSidedAlgo::buildFourSidedFace(brep, QsArray<int>(4, 7), 0.001f, curves, tangents));
  EXPECT_EQ(brep.getNumFaces(), 1);
  // Order 3, 1, 0, 2: A→D (side 3 reversed), B→C, A→B, D→C (side 2 reversed).
  EXPECT_EQ(curves[0], given[3]);
  EXPECT_EQ(curves[1], given[1]);
  EXPECT_EQ(curves[2], given[0]);
  EXPECT_EQ(curves[3], given[2]);
  const std::vector<std::pair<Vector3f, Vector3f>> ends = {{c[0], c[3]}, {c[1], c[2]}, {c[0], c[1]}, {c[3], c[2]}};
  const double tangentX[4] = {-4, 2, -1, 3};
  for (int k = 0; k < 4; ++k) {
    IwPoint3d start, end, marker;
    ASSERT_EQ(curves[k]->GetEnds(start, end), IW_SUCCESS);
    expectNear(Vector3f(float(start.x()), float(start.y()), float(start.z())), ends[k].first, 1e-6f);
    expectNear(Vector3f(float(end.x()), float(end.y()), float(end.z())), ends[k].second, 1e-6f);
    ASSERT_EQ(tangents[k]->GetControlPoint(0, 0, marker), IW_SUCCESS);
    EXPECT_EQ(marker.x(), tangentX[k]) << k;
  }
  for (IwBSplineCurve* curve : curves) delete curve;
  for (IwBSplineCurve* curve : tangents) delete curve;
  // Other list sizes are refused.
  IwTA<IwBSplineCurve*> three, none;
  EXPECT_FALSE(VxNSidedAlgo::buildFourSidedFace(brep, QsArray<int>(4, 0), 0.001f, three, none));
  EXPECT_EQ(brep.getNumFaces(), 1);
}

TEST(VxNSidedAlgoTest, ScrambledSectionsCloseOnlyWhenAskedToMakeALoop) {
  QsArray<VxNurbsOrPolylineData> sides = loop(4);
  std::swap(sides[1], sides[2]);
  sides[3].reversePoints();
  VxNSidedAlgo plain;
  plain.sections = sides;
  VxIwBrepData untouched;
  bool allPolylines = true;
  EXPECT_FALSE(plain.buildSurface(untouched, allPolylines));
  EXPECT_EQ(untouched.getNumFaces(), 0);

  VxNSidedAlgo ordered;
  ordered.sections = sides;
  ordered.setOrientCurvesToMakeALoop();
  VxIwBrepData brep;
  ASSERT_TRUE(ordered.buildSurface(brep, allPolylines));
  EXPECT_EQ(brep.getNumFaces(), 1);
  expectCornersOnLoop(brep, polygon(4));
}

TEST(VxNSidedAlgoTest, OneClosedSectionIsCutIntoQuartersAndLeavesTheFlagAlone) {
  std::vector<Vector3f> points = polygon(8);
  points.push_back(points[0]);
  VxNSidedAlgo algo;
  algo.sections.push_back(polylineSection(points));
  VxIwBrepData brep;
  bool allPolylines = false;
  ASSERT_TRUE(algo.buildSurface(brep, allPolylines));
  EXPECT_FALSE(allPolylines);
  EXPECT_EQ(brep.getNumFaces(), 1);
  // The quarters start at the polygon's points 0, 2, 4, 6.
  const std::vector<Vector3f> all = polygon(8);
  expectCornersOnLoop(brep, {all[0], all[2], all[4], all[6]});
}

TEST(VxNSidedAlgoTest, TwoSectionsCollapseTheOtherSidesToTheirEnds) {
  const Vector3f a(0, 0, 0), b(2, 0, 0);
  VxNSidedAlgo algo;
  algo.sections.push_back(polylineSection({a, {1, -1, 0}, b}));
  algo.sections.push_back(polylineSection({b, {1, 1, 0.5f}, a}));
  VxIwBrepData brep;
  bool allPolylines = false;
  ASSERT_TRUE(algo.buildSurface(brep, allPolylines));
  EXPECT_TRUE(allPolylines);
  EXPECT_EQ(brep.getNumFaces(), 1);
  expectCornersOnLoop(brep, {a, b});
}

TEST(VxNSidedAlgoTest, ThreeAndFiveSectionsGiveSewnPatchFaces) {
  for (int n : {3, 5}) {
    VxNSidedAlgo algo;
    algo.sections = loop(n);
    // Tangent curves in use: the kit takes them, the build stays sound.
    for (int k = 0; k < n; ++k) {
      algo.tangentCurves.push_back(cubic({0, 0, 1}, {0, 0, 1}));
      algo.tangentFlags.push_back(1);
      algo.sideCodes.push_back(k);
    }
    VxIwBrepData brep;
    bool allPolylines = true;
    ASSERT_TRUE(algo.buildSurface(brep, allPolylines)) << n;
    EXPECT_FALSE(allPolylines);
    EXPECT_EQ(brep.getNumFaces(), n) << n;
  }
}

TEST(VxNSidedAlgoTest, BadInputGivesFalseAndLeavesTheBrepAndFlag) {
  struct Case {
    const char* name;
    QsArray<VxNurbsOrPolylineData> sections;
    int tangentCount;  // tangent arrays of this length, flags all 1; -1: none
  };
  QsArray<VxNurbsOrPolylineData> withEmpty = loop(4);
  withEmpty[2].m_curve = VxNurbsCurveData();
  const std::vector<Case> cases = {
      {"no section", QsArray<VxNurbsOrPolylineData>(), -1},
      {"a section the kit refuses", withEmpty, -1},
      {"tangent arrays shorter than the sections", loop(5), 3},
      {"an empty single section", QsArray<VxNurbsOrPolylineData>(1), -1},
  };
  for (const Case& c : cases) {
    VxNSidedAlgo algo;
    algo.sections = c.sections;
    for (int k = 0; k < c.tangentCount; ++k) {
      algo.tangentCurves.push_back(cubic({0, 0, 1}, {0, 0, 1}));
      algo.tangentFlags.push_back(1);
      algo.sideCodes.push_back(0);
    }
    VxIwBrepData brep;
    bool allPolylines = true;
    EXPECT_FALSE(algo.buildSurface(brep, allPolylines)) << c.name;
    EXPECT_TRUE(allPolylines) << c.name;
    EXPECT_EQ(brep.getNumFaces(), 0) << c.name;
  }
}

TEST(VxNSidedAlgoTest, PatchGridsAreSquareAndMeetAtTheSteeredCentre) {
  // Mid-points averaging the origin; the centre given at (5, 0, 0) moves the kit's centre to
  // (1, 0, 0), which every patch reaches at its far corner.
  const Vector3f centre(5, 0, 0), normal(0, 0, 1);
  QsArray<QsArray<QsArray<Vector3f>>> grids;
  ASSERT_TRUE(VxNSidedAlgo::createNSidedPatch(grids, loop(4, 0), 4, &centre, &normal));
  ASSERT_EQ(grids.size(), 4);
  for (const auto& grid : grids) {
    ASSERT_EQ(grid.size(), 5);
    for (const auto& row : grid) EXPECT_EQ(row.size(), 5);
    expectNear(grid[4][4], Vector3f(1, 0, 0), 1e-5f);
  }
  // Without the normal the centre still moves but the kit does not steer by it: the mean of the
  // middles is its centre.
  ASSERT_TRUE(VxNSidedAlgo::createNSidedPatch(grids, loop(4, 0), 2, &centre, nullptr));
  ASSERT_EQ(grids.size(), 4);
  expectNear(grids[0][2][2], Vector3f(0, 0, 0), 1e-5f);
}

TEST(VxNSidedAlgoTest, PatchGridsRefuseBadInputAndKeepTheOldGrids) {
  QsArray<QsArray<QsArray<Vector3f>>> grids(1, QsArray<QsArray<Vector3f>>(1, QsArray<Vector3f>(1, Vector3f(7, 7, 7))));
  QsArray<VxNurbsOrPolylineData> withEmpty = loop(3);
  withEmpty[1].m_curve = VxNurbsCurveData();
  EXPECT_FALSE(VxNSidedAlgo::createNSidedPatch(grids, loop(3), 0, nullptr, nullptr));
  EXPECT_FALSE(VxNSidedAlgo::createNSidedPatch(grids, QsArray<VxNurbsOrPolylineData>(), 4, nullptr, nullptr));
  EXPECT_FALSE(VxNSidedAlgo::createNSidedPatch(grids, withEmpty, 4, nullptr, nullptr));
  EXPECT_FALSE(VxNSidedAlgo::createNSidedPatch(grids, loop(2), 4, nullptr, nullptr));
  ASSERT_EQ(grids.size(), 1);
  EXPECT_EQ(grids[0][0][0], Vector3f(7, 7, 7));
}

QsArray<VxNurbsCurveData> curvesOf(const QsArray<VxNurbsOrPolylineData>& sections) {
  QsArray<VxNurbsCurveData> curves;
  for (const VxNurbsOrPolylineData& s : sections) curves.push_back(s.m_curve);
  return curves;
}

TEST(VxNSidedAlgoTest, AppendedFacesJoinTheBrepWithItsTolerance) {
  VxIwBrepData brep(0.005);
  EXPECT_FALSE(VxNSidedAlgo::createAppendBrepFace(brep, QsArray<VxNurbsCurveData>()));
  EXPECT_EQ(brep.getNumFaces(), 0);
  ASSERT_TRUE(VxNSidedAlgo::createAppendBrepFace(brep, curvesOf(loop(4))));
  EXPECT_EQ(brep.getNumFaces(), 1);
  // A triangle: the N-sided patch, its faces added beside the first.
  QsArray<VxNurbsCurveData> triangle = curvesOf(loop(3, 0.2f, 3));
  ASSERT_TRUE(VxNSidedAlgo::createAppendBrepFace(brep, triangle));
  EXPECT_EQ(brep.getNumFaces(), 4);
  EXPECT_DOUBLE_EQ(brep.getIwBrep()->GetTolerance(), 0.005);
  // A curve the kit refuses leaves everything.
  triangle[1] = VxNurbsCurveData();
  EXPECT_FALSE(VxNSidedAlgo::createAppendBrepFace(brep, triangle));
  EXPECT_EQ(brep.getNumFaces(), 4);
}

TEST(VxNSidedAlgoTest, AppendedSingleClosedCurveAndPairGiveOneFaceEach) {
  VxIwBrepData brep;
  std::vector<Vector3f> points = polygon(8);
  points.push_back(points[0]);
  ASSERT_TRUE(VxNSidedAlgo::createAppendBrepFace(brep, {polylineSection(points).m_curve}));
  EXPECT_EQ(brep.getNumFaces(), 1);
  const Vector3f a(0, 0, 2), b(2, 0, 2);
  ASSERT_TRUE(VxNSidedAlgo::createAppendBrepFace(brep, {cubic(a, b, 0.5f), cubic(b, a, 0.5f)}));
  EXPECT_EQ(brep.getNumFaces(), 2);
}

TEST(VxNSidedAlgoTest, CornerBlendRefusesMissingSurfacesAndBadCurves) {
  VxIwBrepData brep;
  ASSERT_TRUE(VxNSidedAlgo::createAppendBrepFace(brep, curvesOf(loop(4))));
  const QsArray<VxNurbsCurveData> curves = curvesOf(loop(3));
  EXPECT_FALSE(VxNSidedAlgo::createCornerBlend(brep, curves, QsArray<VxNurbsSurfaceData>(2)));
  EXPECT_FALSE(VxNSidedAlgo::createCornerBlend(brep, QsArray<VxNurbsCurveData>(), QsArray<VxNurbsSurfaceData>()));
  // Surfaces the kit refuses (empty records).
  EXPECT_FALSE(VxNSidedAlgo::createCornerBlend(brep, curves, QsArray<VxNurbsSurfaceData>(3)));
  EXPECT_EQ(brep.getNumFaces(), 1);
}

// The unit square's sides as polylines of three points, in loop order.
QsArray<VxNurbsOrPolylineData> polylineSquare() {
  QsArray<VxNurbsOrPolylineData> sides;
  sides.push_back(polylineSection({{0, 0, 0}, {0.5f, 0, 0}, {1, 0, 0}}));
  sides.push_back(polylineSection({{1, 0, 0}, {1, 0.5f, 0}, {1, 1, 0}}));
  sides.push_back(polylineSection({{1, 1, 0}, {0.5f, 1, 0}, {0, 1, 0}}));
  sides.push_back(polylineSection({{0, 1, 0}, {0, 0.5f, 0}, {0, 0, 0}}));
  return sides;
}

// A polyline loop's grid runs through the polyline points (no extra samples); any curved section
// brings four extra samples per knot interval, five steps each.
TEST(VxNSidedAlgoTest, QuadMeshSamplesPolylineLoopsAtTheirPointsAndCurvesFiner) {
  VxNSidedAlgo square;
  square.sections = polylineSquare();
  VxQuadMeshData mesh;
  ASSERT_TRUE(square.buildSurface(mesh));
  ASSERT_EQ(mesh.m_nbColumns, 3);
  ASSERT_EQ(mesh.m_nbRows, 3);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      const Vector3f p = *mesh.getPoint(c, r);
      // Every node is one of the nine points 0, 0.5, 1 in x and y.
      EXPECT_NEAR(p.x() * 2, std::round(p.x() * 2), 1e-5f) << r << " " << c;
      EXPECT_NEAR(p.y() * 2, std::round(p.y() * 2), 1e-5f) << r << " " << c;
      EXPECT_NEAR(p.z(), 0, 1e-6f);
    }
  expectNear(*mesh.getPoint(1, 1), Vector3f(0.5f, 0.5f, 0), 1e-5f);

  struct Case {
    const char* name;
    QsArray<VxNurbsOrPolylineData> sections;
  };
  QsArray<VxNurbsOrPolylineData> mixed = polylineSquare();
  mixed[0] = curveSection(cubic({0, 0, 0}, {1, 0, 0}, 0.3f));
  QsArray<VxNurbsOrPolylineData> closedCurve(1);
  {
    // A clamped cubic through the first of eight points round the circle and back to it.
    VxPolylineData ring;
    for (const Vector3f& p : polygon(8)) ring.m_points.push_back(p + Vector3f(0, 0, 0.1f * p.x()));
    ring.m_points.push_back(ring.m_points[0]);
    closedCurve[0].m_curve.setCanonical(ring, 3, false, VxFillKnotsMode::e_clampedUniform);
  }
  const std::vector<Case> curved = {{"four cubic sections", loop(4)},
                                    {"one cubic among polylines", mixed},
                                    {"one closed cubic section", closedCurve}};
  for (const Case& c : curved) {
    VxNSidedAlgo algo;
    algo.sections = c.sections;
    VxQuadMeshData grid;
    ASSERT_TRUE(algo.buildSurface(grid)) << c.name;
    EXPECT_GE(grid.m_nbColumns, 6) << c.name;
    EXPECT_GE(grid.m_nbRows, 6) << c.name;
    EXPECT_EQ(grid.m_nbColumns % 5, 1) << c.name;
    EXPECT_EQ(grid.m_nbRows % 5, 1) << c.name;
    EXPECT_EQ(grid.getNumPoints(), grid.m_nbColumns * grid.m_nbRows) << c.name;
  }
  // The same closed loop as a polyline: its patch's one cell, at the corners.
  VxNSidedAlgo ring;
  ring.sections.push_back(polylineSection({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}}));
  VxQuadMeshData cell;
  ASSERT_TRUE(ring.buildSurface(cell));
  EXPECT_EQ(cell.m_nbColumns, 2);
  EXPECT_EQ(cell.m_nbRows, 2);
}

// Five sections give five kit faces: one grid per face in the face set, none as a quad mesh.
TEST(VxNSidedAlgoTest, FiveSectionsGiveAFaceSetOfFiveGridsButNoQuadMesh) {
  VxNSidedAlgo algo;
  algo.sections = loop(5);
  VxQuadMeshData mesh;
  mesh.makeGrid(Vector3f(0, 0, 0), Vector3f(1, 1, 0), 2, 2);
  const QsArray<Vector3f> before = mesh.m_points;
  EXPECT_FALSE(algo.buildSurface(mesh));
  EXPECT_EQ(mesh.m_points, before);

  VxIwBrepData brep;
  bool allPolylines = true;
  ASSERT_TRUE(algo.buildSurface(brep, allPolylines));
  ASSERT_EQ(brep.getNumFaces(), 5);
  for (bool uvs : {false, true}) {
    VxFaceSetData faces;
    ASSERT_TRUE(algo.buildSurface(faces, uvs));
    // Each face is a cubic patch of one knot interval each way: 6 × 6 points, 5 × 5 quads.
    EXPECT_EQ(faces.getNumFaces(), 5 * 25) << uvs;
    EXPECT_EQ(faces.getNumPoints(), 5 * 36) << uvs;
    const VxCoordsUVWData& texture = faces.getTexCoords();
    EXPECT_EQ(texture.m_uv.size(), uvs ? 5 * 36 : 0);
    for (const Vector2f& uv : texture.m_uv) {
      EXPECT_GE(uv.x(), 0.0f);
      EXPECT_LE(uv.x(), 1.0f);
      EXPECT_GE(uv.y(), 0.0f);
      EXPECT_LE(uv.y(), 1.0f);
    }
    // Every point lies on one of the kit's faces: each grid is its face's.
    for (const Vector3f& p : faces.m_points) {
      float nearest = 1e9f;
      for (int f = 0; f < 5; ++f) {
        const IwBSplineSurface* surface = nullptr;
        ASSERT_TRUE(brep.getSurface(f, surface));
        for (int a = 0; a <= 5; ++a)
          for (int b = 0; b <= 5; ++b) nearest = std::min(nearest, (pointOf(*surface, a / 5.0, b / 5.0) - p).norm());
      }
      EXPECT_LT(nearest, 1e-4f);
    }
  }
}

// The face set's old contents are replaced, the quad mesh's grid is the same as the face set's;
// a surface that cannot be built leaves both untouched.
TEST(VxNSidedAlgoTest, FaceSetReplacesOldContentsAndBadLoopsLeaveGridsAlone) {
  VxNSidedAlgo algo;
  algo.sections = loop(4);
  VxFaceSetData faces;
  QsArray<Vector3f> triangle = {{5, 5, 5}, {6, 5, 5}, {5, 6, 5}};
  QsArray<int> corners = {0, 1, 2};
  faces.buildFromTriangles(triangle, corners, false, false);
  ASSERT_TRUE(algo.buildSurface(faces, false));
  VxQuadMeshData mesh;
  ASSERT_TRUE(algo.buildSurface(mesh));
  EXPECT_EQ(faces.getNumFaces(), (mesh.m_nbColumns - 1) * (mesh.m_nbRows - 1));
  EXPECT_EQ(faces.m_points, mesh.m_points);

  QsArray<VxNurbsOrPolylineData> refused = loop(4);
  refused[1].m_curve = VxNurbsCurveData();
  for (const QsArray<VxNurbsOrPolylineData>& sections : {QsArray<VxNurbsOrPolylineData>(), refused}) {
    VxNSidedAlgo bad;
    bad.sections = sections;
    VxFaceSetData keptFaces;
    keptFaces.buildFromTriangles(triangle, corners, false, false);
    EXPECT_FALSE(bad.buildSurface(keptFaces, true));
    EXPECT_EQ(keptFaces.getNumFaces(), 1);
    EXPECT_EQ(keptFaces.m_points, triangle);
    VxQuadMeshData keptMesh = mesh;
    EXPECT_FALSE(bad.buildSurface(keptMesh));
    EXPECT_EQ(keptMesh.m_points, mesh.m_points);
    EXPECT_EQ(keptMesh.m_nbColumns, mesh.m_nbColumns);
  }
}

}  // namespace
