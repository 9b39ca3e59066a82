/*
 * Checks what VxIwBrepData answers about faces, edges, sides, marks, rays and open boundaries, on
 * shapes small enough to work out the expected values by hand. Two builders supply most shapes:
 * one merges six box faces into a closed solid, the other puts one natural face on a surface. Each
 * builds a kit b-rep in the shared context and hands it to a record with Vx_SWAP; the tests
 * compare the record's answers with the kit's own lists or with literal coordinates. Outputs are
 * often preloaded with odd values, which shows whether a call overwrites, clears or keeps them.
 */
#include "geometry/Data/Geometry/VxIwBrepData.h"

#include "core/QsArray.h"
#include "core/QsLine.h"
#include "core/Vector2f.h"
#include "core/Vector3f.h"
#include "geometry/Data/Geometry/VxEdgeData.h"
#include "geometry/Data/Geometry/VxNurbsCurveData.h"
#include "geometry/Data/Geometry/VxNurbsCurveSetData.h"
#include "geometry/Data/Geometry/VxNurbsSurfaceData.h"
#include "geometry/Data/Geometry/VxPolylineData.h"
#include "geometry/Data/Geometry/VxSolidaneGlobals.h"
#include "platform/kit/IwBrep.h"
#include "platform/kit/IwMerge.h"
#include "platform/kit/tests/KitTestShapes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

IwContext& queryContext() { return VxSolidaneGlobals::getIwContext(); }

// The box as one closed solid: its six faces share their edges.
VxIwBrepData sewnBoxRecord(const IwVector3d& corner, const IwVector3d& size) {
  auto* brep = new (queryContext()) IwBrep(queryContext());
  addBoxFaces(queryContext(), *brep, corner, size);
  IwTA<IwBrep*> list;
  list.Add(brep);
  IwTA<int32_t> program;
  program.Add(0);
  // The merge works on list in place, so the result is read back from it and not from brep. EXPECT
  // is used because ASSERT needs a function returning void.
  EXPECT_EQ(IwMerge::BooleanTrees(list, program), IW_SUCCESS);
  // Any count other than one gives a null b-rep; the record then reports -1 edges, so a check for
  // twelve fails instead of testing unsewn faces.
  IwBrep* sewn = list.GetSize() == 1 ? list[0] : nullptr;
  return VxIwBrepData(sewn, Vx_SWAP);
}

// One natural face on surface over domain (the natural one when null).
VxIwBrepData patchRecord(IwSurface* surface, const IwExtent2d* domain = nullptr) {
  auto* brep = new (queryContext()) IwBrep(queryContext());
  IwFace* face = nullptr;
  EXPECT_EQ(brep->CreateFaceFromSurface(surface, domain ? *domain : surface->GetNaturalUVDomain(), face), IW_SUCCESS);
  return VxIwBrepData(brep, Vx_SWAP);
}

// The unit square [0, 1]² in z = 0, Su × Sv = +z.
IwBSplineSurface* unitSquare(double z = 0.0) {
  // Corners go in with v running fastest: (u, v) = (0, 0), (0, 1), (1, 0), (1, 1). With these
  // points u equals x and v equals y, so parameters can be read as coordinates.
  return bilinear(queryContext(), IwVector3d(0, 0, z), IwVector3d(0, 1, z), IwVector3d(1, 0, z), IwVector3d(1, 1, z));
}

// A natural face's edges come v-min, u-max, v-max, u-min: sides 1, 2, 3, 0.
constexpr int kPatchEdgeSide[4] = {1, 2, 3, 0};

}  // namespace

TEST(VxIwBrepDataQueriesTest, EdgeOfTwoFacesGivesBothInKitOrder) {
  VxIwBrepData box = sewnBoxRecord(IwVector3d(0, 0, 0), IwVector3d(1, 1, 1));
  ASSERT_EQ(box.getNumEdges(), 12);
  IwTA<IwEdge*> edges;
  IwTA<IwFace*> faces;
  box.getIwBrep()->GetEdges(edges);
  box.getIwBrep()->GetFaces(faces);
  for (int e = 0; e < 12; ++e) {
    // The 99 must go: a call that appended would leave three entries and fail the size check.
    QsArray<int> at{99};
    ASSERT_TRUE(box.getEdgeFaces(e, at));
    IwTA<IwFace*> kit;
    edges[uint32_t(e)]->GetFaces(kit);
    ASSERT_EQ(at.size(), 2);
    // The record gives indices and the kit gives pointers, so indices are mapped through the face
    // list; comparing position by position pins the order too.
    for (int k = 0; k < 2; ++k) EXPECT_EQ(faces[uint32_t(at[k])], kit[uint32_t(k)]);
    // The edge use on each of its faces is that face's.
    for (int k = 0; k < 2; ++k) EXPECT_EQ(box.getEdgeuse(e, at[k])->GetFace(), faces[uint32_t(at[k])]);
  }
  VxIwBrepData patch = patchRecord(unitSquare());
  QsArray<int> one;
  ASSERT_TRUE(patch.getEdgeFaces(2, one));
  EXPECT_EQ(one, QsArray<int>{0});
  // Outside the list nothing changes.
  for (int bad : {-1, 4, 1000}) {
    QsArray<int> kept{7};
    EXPECT_FALSE(patch.getEdgeFaces(bad, kept));
    EXPECT_EQ(kept, QsArray<int>{7});
    EXPECT_EQ(patch.getEdgeuse(bad, 0), nullptr);
  }
}

TEST(VxIwBrepDataQueriesTest, CubeVertexNormalsAreTheNormalisedDiagonals) {
  VxIwBrepData box = sewnBoxRecord(IwVector3d(-1, -1, -1), IwVector3d(2, 2, 2));
  QsArray<Vector3f> points, normals;
  box.getPoints(points);
  box.getVertexNormals(normals);
  ASSERT_EQ(points.size(), 8);
  ASSERT_EQ(normals.size(), 8);
  // Corners of this cube are (±1, ±1, ±1), √3 away from its centre at the origin, so a normal is
  // its corner divided by √3: (1, -1, 1) gives about (0.577, -0.577, 0.577). An inward normal
  // would fail on sign.
  const float d = 1.0f / std::sqrt(3.0f);
  for (int i = 0; i < 8; ++i)
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(normals[i][k], points[i][k] * d, 1e-6) << i;
  // Each edge's two ends are two corners one side apart.
  QsArray<VxEdgeData> ends;
  box.getEdges2Vertices(ends);
  ASSERT_EQ(ends.size(), 12);
  for (const VxEdgeData& e : ends) {
    const Vector3f a = points[e.getFirst()], b = points[e.getSecond()];
    // The sum is 2 for neighbouring corners; a repeated vertex would give 0 and a face diagonal 4.
    EXPECT_NEAR(std::fabs(a[0] - b[0]) + std::fabs(a[1] - b[1]) + std::fabs(a[2] - b[2]), 2.0f, 1e-6);
  }
}

TEST(VxIwBrepDataQueriesTest, PoleEdgeGivesItsVertexTwiceAndNormalsAndPointsOfFaces) {
  VxIwBrepData sphere = patchRecord(unitSphere(queryContext()));
  QsArray<VxEdgeData> ends;
  sphere.getEdges2Vertices(ends);
  IwTA<IwEdge*> edges;
  sphere.getIwBrep()->GetEdges(edges);
  int poles = 0;
  for (int e = 0; e < int(edges.GetSize()); ++e)
    if (edges[uint32_t(e)]->IsDegenerate()) {
      ++poles;
      // A degenerate edge has shrunk to a point but still has its entry, so ends stays parallel to
      // the kit's edge list.
      EXPECT_EQ(ends[e].getFirst(), ends[e].getSecond());
    }
  EXPECT_EQ(poles, 2);

  VxIwBrepData patch = patchRecord(unitSquare(2.0));
  Vector3f normal, point, uv;
  // The normal is taken at the middle of the patch and the last argument receives that place.
  // findPointOnFace then has to turn it back into (0.5, 0.5).
  ASSERT_TRUE(patch.getNormal(0, normal, &point));
  EXPECT_EQ(normal, Vector3f(0, 0, 1));
  EXPECT_EQ(point, Vector3f(0.5f, 0.5f, 2.0f));
  ASSERT_TRUE(patch.findPointOnFace(0, point, uv));
  EXPECT_EQ(uv, Vector3f(0.5f, 0.5f, 0.0f));
  const IwBSplineSurface* surface = nullptr;
  EXPECT_TRUE(patch.getSurface(0, surface));
  EXPECT_NE(surface, nullptr);
  VxNurbsSurfaceData copy;
  EXPECT_TRUE(patch.getSurface(0, copy));
  for (int bad : {-1, 1}) {
    EXPECT_FALSE(patch.getNormal(bad, normal, nullptr));
    EXPECT_FALSE(patch.findPointOnFace(bad, point, uv));
    EXPECT_FALSE(patch.getSurface(bad, surface));
  }
}

TEST(VxIwBrepDataQueriesTest, EdgeCurvesTrimAndRemoveKnotsOnACopy) {
  // A half-domain face: its v-min edge runs over u in [0, 1] of a surface that is wider.
  IwExtent2d half(IwVector2d(0, 0), IwVector2d(0.5, 1));
  VxIwBrepData patch = patchRecord(unitSquare(), &half);
  VxNurbsCurveData trimmed, whole;
  ASSERT_TRUE(patch.getEdgeCurve(0, trimmed, 0.0f, true));
  // 0.00005 counts as no tolerance: the edge's own curve over its interval, untrimmed.
  ASSERT_TRUE(patch.getEdgeCurve(0, whole, 0.00005f, false));
  float s = 0, e = 0;
  whole.getStartEnd(s, e);
  EXPECT_EQ(s, 0.0f);
  EXPECT_EQ(e, 0.5f);
  trimmed.getStartEnd(s, e);
  EXPECT_EQ(e, 0.5f);
  // The last control point at x = 0.5 shows that trimming cut the curve itself; narrowing just the
  // parameter range would leave it at x = 1.
  EXPECT_NEAR(trimmed.getCVs()->m_points.back()[0], 0.5f, 1e-6);

  QsArray<VxNurbsCurveData> all;
  patch.getEdgeCurves(all, 0.001f, true);
  EXPECT_EQ(all.size(), 4);
  QsArray<VxNurbsCurveData> extracted;
  patch.extractEdges(extracted, 0);
  // extractEdges appends: the patch's four curves added twice make 8. With 1 as the second
  // argument nothing is added and the earlier eight stay.
  patch.extractEdges(extracted, 0);
  EXPECT_EQ(extracted.size(), 8);
  patch.extractEdges(extracted, 1);
  EXPECT_EQ(extracted.size(), 8);
  VxNurbsCurveData untouched;
  EXPECT_FALSE(patch.getEdgeCurve(4, untouched, 0.0f, true));
  EXPECT_FALSE(patch.getEdgeCurve(static_cast<const IwEdge*>(nullptr), untouched, 0.0f, true));
}

TEST(VxIwBrepDataQueriesTest, TangentStripsComeOnePerSide) {
  VxIwBrepData empty;
  QsArray<IwBSplineSurface*> strips{nullptr};
  // A record without faces leaves the list as it was, null entry included. The patch below
  // replaces the content, giving 4 strips and not 5.
  empty.getTangents(strips);
  EXPECT_EQ(strips.size(), 1);
  VxIwBrepData patch = patchRecord(makeSurface(queryContext(), wavySurface(5, 4, false)));
  patch.getTangents(strips);
  ASSERT_EQ(strips.size(), 4);
  // v-min, v-max, u-min, u-max: each strip starts along its side.
  const IwBSplineSurface* surface = nullptr;
  ASSERT_TRUE(patch.getSurface(0, surface));
  const IwExtent2d r = surface->GetNaturalUVDomain();
  // The strips' order differs from both the side numbers and the edge order. The first and third
  // start points coincide, since v-min and u-min begin at the same corner.
  const IwVector2d sideStart[4] = {r.GetMin(), IwVector2d(r.GetMin().x(), r.GetMax().y()), r.GetMin(),
                                   IwVector2d(r.GetMax().x(), r.GetMin().y())};
  for (int k = 0; k < 4; ++k) {
    // The strips are the caller's to delete; unique_ptr frees each one at the end of its round.
    std::unique_ptr<IwBSplineSurface> strip(strips[k]);
    IwVector3d a, b;
    surface->EvaluatePoint(sideStart[k], a);
    strip->EvaluatePoint(strip->GetNaturalUVDomain().GetMin(), b);
    EXPECT_NEAR(a.DistanceBetween(b), 0.0, 1e-12) << k;
  }
}

TEST(VxIwBrepDataQueriesTest, MarkSettersWriteTheGivenObjectOnly) {
  VxIwBrepData box = sewnBoxRecord(IwVector3d(0, 0, 0), IwVector3d(1, 1, 1));
  IwTA<IwEdge*> edges;
  box.getIwBrep()->GetEdges(edges);
  for (IwEdge* e : edges) e->SetUserIndex1(5);
  // The second argument decides whether anything is written: 0 and -3 leave the 5 in place, 4
  // writes the 9. A null edge is passed over.
  VxIwBrepData::markEdges1(edges[0], 0, 9);
  VxIwBrepData::markEdges1(edges[1], -3, 9);
  VxIwBrepData::markEdges1(edges[2], 4, 9);
  VxIwBrepData::markEdges1(nullptr, 1, 9);
  EXPECT_EQ(edges[0]->GetUserIndex1(), 5u);
  EXPECT_EQ(edges[1]->GetUserIndex1(), 5u);
  EXPECT_EQ(edges[2]->GetUserIndex1(), 9u);
  EXPECT_EQ(edges[3]->GetUserIndex1(), 5u);
  VxIwBrepData::markEdges2(edges[3], 1, 6);
  EXPECT_EQ(VxIwBrepData::getEdgeMark2(edges[3]), 6u);
  QsArray<IwEdge*> marked;
  box.getEdgesWithMark1(marked, 9);
  EXPECT_EQ(marked, QsArray<IwEdge*>{edges[2]});
  // The list already holds edges[2] and would have two entries after an append, so each query
  // replaces it. Only that edge lost its 5.
  box.getEdgesWithoutMark1(marked, 5);
  EXPECT_EQ(marked, QsArray<IwEdge*>{edges[2]});
  // The 2 works as a bit mask. The marks so far are 5 (binary 101) and 9 (binary 1001), neither
  // with that bit, so just edges[4] is found.
  VxIwBrepData::markEdgesBit1(edges[4], 1, 2);
  box.getEdgesWithBitMark1(marked, 2);
  EXPECT_EQ(marked.size(), 1);
  box.getEdgesFromType(marked, 3);
  EXPECT_EQ(marked.size(), 12);
}

TEST(VxIwBrepDataQueriesTest, BoundarySidesOfAPatch) {
  VxIwBrepData patch = patchRecord(unitSquare());
  for (int e = 0; e < 4; ++e) {
    int side = -7;
    ASSERT_TRUE(patch.getBoundary(e, 0, side));
    EXPECT_EQ(side, kPatchEdgeSide[e]);
    bool whole = false;
    double t0 = -1, t1 = -1;
    // getBoundaryPart also tells how much of the side the edge covers: here all of it, so whole is
    // true and the range is the full 0 to 1.
    ASSERT_TRUE(patch.getBoundaryPart(e, 0, side, whole, &t0, &t1));
    EXPECT_EQ(side, kPatchEdgeSide[e]);
    EXPECT_TRUE(whole);
    EXPECT_EQ(t0, 0.0);
    EXPECT_EQ(t1, 1.0);
  }
  // An edge over half of side 0: not the side, but on it.
  IwExtent2d half(IwVector2d(0, 0), IwVector2d(1, 0.5));
  VxIwBrepData halfPatch = patchRecord(unitSquare(), &half);
  int side = -7;
  // Edge 3 is u-min and covers v from 0 to 0.5, while the surface's side goes on to 1. getBoundary
  // wants the full side; getBoundaryPart accepts the piece and clears whole.
  EXPECT_FALSE(halfPatch.getBoundary(3, 0, side));
  EXPECT_EQ(side, 255);
  bool whole = true;
  ASSERT_TRUE(halfPatch.getBoundaryPart(3, 0, side, whole, nullptr, nullptr));
  EXPECT_EQ(side, 0);
  EXPECT_FALSE(whole);

  // A UV curve whose interval is off by 0.002: 255.
  IwTA<IwEdge*> edges;
  patch.getIwBrep()->GetEdges(edges);
  // The curve still runs along v-min from (0, 0) to (1, 0); just its interval, 0 to 1.002,
  // disagrees with the edge's 0 to 1. The refusal therefore comes from the parameter range, not
  // the shape.
  IwBSplineCurve* off = lineSegment(queryContext(), IwVector3d(0, 0, 0), IwVector3d(1, 0, 0), 0.0, 1.002);
  ASSERT_NE(off, nullptr);
  edges[0]->GetEdgeuses()[0]->SetUVTrimCurve(off);
  EXPECT_FALSE(patch.getBoundary(0, 0, side));
  EXPECT_EQ(side, 255);
  EXPECT_FALSE(patch.getBoundaryPart(0, 0, side, whole, nullptr, nullptr));
  EXPECT_EQ(side, 255);

  // Bad indices: -1 and false.
  for (auto [e, f] : {std::pair{-1, 0}, {4, 0}, {0, 1}, {0, -1}}) {
    // Reset in each round, or the -1 of the round before would hide a call that writes nothing. A
    // bad index gives -1, whereas 255 marks a valid edge that matches no side.
    side = 3;
    EXPECT_FALSE(patch.getBoundary(e, f, side));
    EXPECT_EQ(side, -1);
  }
}

TEST(VxIwBrepDataQueriesTest, BoundaryCurvesAndBoundaries) {
  VxIwBrepData patch = patchRecord(unitSquare());
  IwBSplineCurve* curve = nullptr;
  EXPECT_FALSE(patch.getBoundaryCurve(0, 4, curve, nullptr, nullptr));
  EXPECT_FALSE(patch.getBoundaryCurve(0, -1, curve, nullptr, nullptr));
  EXPECT_FALSE(patch.getBoundaryCurve(1, 0, curve, nullptr, nullptr));
  EXPECT_EQ(curve, nullptr);
  double t0 = 0.25, t1 = 0.5;
  // The bounds cut a piece out of side 2, u-max. There x is 1 and y equals v, so the piece from
  // 0.25 starts at (1, 0.25, 0).
  ASSERT_TRUE(patch.getBoundaryCurve(0, 2, curve, &t0, &t1));
  std::unique_ptr<IwBSplineCurve> iso(curve);
  IwVector3d start;
  iso->EvaluatePoint(iso->GetNaturalInterval().GetMin(), start);
  EXPECT_NEAR(start.DistanceBetween(IwVector3d(1, 0.25, 0)), 0.0, 1e-12);

  for (int e = 0; e < 4; ++e) {
    QsArray<int> sides;
    QsArray<IwBSplineSurface*> surfaces;
    ASSERT_TRUE(patch.getBoundaries(e, sides, surfaces));
    EXPECT_EQ(sides, QsArray<int>{kPatchEdgeSide[e]});
    EXPECT_EQ(surfaces.size(), 1);
  }
  // A closed patch: the seam matches two sides.
  VxIwBrepData sphere = patchRecord(unitSphere(queryContext()));
  IwTA<IwEdge*> edges;
  sphere.getIwBrep()->GetEdges(edges);
  bool seamRefused = false;
  for (int e = 0; e < int(edges.GetSize()); ++e) {
    // Skipping both pole edges leaves the seam as the one edge that can set the flag.
    if (edges[uint32_t(e)]->IsDegenerate()) continue;
    QsArray<int> sides;
    QsArray<IwBSplineSurface*> surfaces;
    seamRefused = seamRefused || !sphere.getBoundaries(e, sides, surfaces);
  }
  EXPECT_TRUE(seamRefused);
}

TEST(VxIwBrepDataQueriesTest, ClosestBoundariesAndPatchOrientations) {
  // Two squares side by side along x: a's u-max (side 2) meets b's u-min (side 0).
  std::unique_ptr<IwBSplineSurface> a(unitSquare());
  std::unique_ptr<IwBSplineSurface> b(
      bilinear(queryContext(), IwVector3d(1, 0, 0), IwVector3d(1, 1, 0), IwVector3d(2, 0, 0), IwVector3d(2, 1, 0)));
  int codeA = -1, codeB = -1;
  bool swap = true;
  // Both sides run along x = 1 from y = 0 to y = 1, so the codes are equal and no swap is asked
  // for.
  EXPECT_EQ(VxIwBrepData::findClosestBoundary(a.get(), b.get(), codeA, codeB, swap), 1);
  EXPECT_EQ(codeA, 0);
  EXPECT_EQ(codeB, 0);
  EXPECT_FALSE(swap);
  // b turned around in v: the sides run against each other.
  std::unique_ptr<IwBSplineSurface> flipped(
      bilinear(queryContext(), IwVector3d(1, 1, 0), IwVector3d(1, 0, 0), IwVector3d(2, 1, 0), IwVector3d(2, 0, 0)));
  EXPECT_EQ(VxIwBrepData::findClosestBoundary(a.get(), flipped.get(), codeA, codeB, swap), 1);
  EXPECT_EQ(codeB, 2);
  // A triangle-like patch whose u-max side collapses never offers that side.
  std::unique_ptr<IwBSplineSurface> triangle(
      bilinear(queryContext(), IwVector3d(3, 0, 0), IwVector3d(3, 1, 0), IwVector3d(1.5, 0.5, 0),
               IwVector3d(1.5, 0.5, 0)));
  // The collapsed side sits at (1.5, 0.5), closer to a's edge at x = 1 than the triangle's u-min
  // side at x = 3. A pair is still found because the triangle's other three sides have length.
  EXPECT_EQ(VxIwBrepData::findClosestBoundary(a.get(), triangle.get(), codeA, codeB, swap), 1);
  // Points everywhere: every side collapses.
  std::unique_ptr<IwBSplineSurface> dot(
      bilinear(queryContext(), IwVector3d(5, 5, 5), IwVector3d(5, 5, 5), IwVector3d(5, 5, 5), IwVector3d(5, 5, 5)));
  EXPECT_EQ(VxIwBrepData::findClosestBoundary(dot.get(), dot.get(), codeA, codeB, swap), -1);

  // The table, a few rows: (boundaryA, boundaryB, against) → (codeA, codeB, swap, direction).
  struct Row {
    int a, b;
    bool against;
    int codeA, codeB;
    bool swap;
    int direction;
  };
  const Row rows[] = {{0, 0, true, 0, 3, true, 1},  {0, 1, false, 4, 2, true, 2}, {1, 2, true, 1, 4, true, 2},
                      {2, 3, true, 0, 7, false, 1}, {3, 2, false, 0, 6, false, 2}, {3, 3, true, 0, 3, false, 2}};
  for (const Row& r : rows) {
    // Null surfaces are enough: the result follows from the two sides and the flag alone. Sides 0
    // and 1 with against false, for example, give codes 4 and 2, a swap and direction 2.
    EXPECT_EQ(VxIwBrepData::findPatchOrientations(nullptr, nullptr, r.a, r.b, r.against, codeA, codeB, swap),
              r.direction);
    EXPECT_EQ(codeA, r.codeA);
    EXPECT_EQ(codeB, r.codeB);
    EXPECT_EQ(swap, r.swap);
  }
  EXPECT_EQ(VxIwBrepData::findPatchOrientations(nullptr, nullptr, 4, 0, false, codeA, codeB, swap), -1);
}

TEST(VxIwBrepDataQueriesTest, RaysAndLines) {
  VxIwBrepData box = sewnBoxRecord(IwVector3d(0, 0, 0), IwVector3d(1, 1, 1));
  QsArray<Vector3f> points{Vector3f()}, normals;
  QsArray<float> parameters;
  QsArray<int> faces;
  QsArray<Vector2f> uvs;
  // The ray meets the box at x = 0 and x = 1; starting from x = -1 that is t = 1 and t = 2. With y
  // = 0.5 and z = 0.25 it stays clear of the edges, where two faces meet.
  QsLine ray(Vector3f(-1, 0.5f, 0.25f), Vector3f(1, 0, 0), true);
  ASSERT_EQ(box.rayIntersections(points, parameters, normals, faces, uvs, ray, -1e30f, 1e30f), 1000);
  ASSERT_EQ(points.size(), 2);
  EXPECT_EQ(points[0], ray.origin + ray.direction * parameters[0]);
  EXPECT_NEAR(parameters[0], 1.0f, 1e-6);
  EXPECT_NEAR(parameters[1], 2.0f, 1e-6);
  Vector3f point, normal;
  float t = -5;
  int face = 99;
  Vector2f uv;
  ASSERT_EQ(box.rayIntersection(point, t, normal, face, uv, ray, -1e30f, 1e30f), 1000);
  EXPECT_EQ(face, faces[0]);
  EXPECT_NEAR(t, 1.0f, 1e-6);
  // A miss: 1000, empty lists, face -1.
  QsLine miss(Vector3f(-1, 5, 0.25f), Vector3f(1, 0, 0), true);
  // The lists still hold the two hits from before, so finding them empty proves they were cleared.
  // The code 1000 means the query ran, not that something was hit.
  ASSERT_EQ(box.rayIntersections(points, parameters, normals, faces, uvs, miss, -1e30f, 1e30f), 1000);
  EXPECT_TRUE(points.empty() && parameters.empty() && normals.empty() && faces.empty() && uvs.empty());
  face = 3;
  EXPECT_EQ(box.rayIntersection(point, t, normal, face, uv, miss, -1e30f, 1e30f), 1000);
  EXPECT_EQ(face, -1);
  // A zero direction: 1001, lists emptied.
  QsLine zero;
  zero.direction = Vector3f(0, 0, 0);
  points.push_back(Vector3f());
  EXPECT_EQ(box.rayIntersections(points, parameters, normals, faces, uvs, zero, 0, 1), 1001);
  EXPECT_TRUE(points.empty());
  EXPECT_EQ(box.rayIntersection(point, t, normal, face, uv, zero, 0, 1), 1001);

  // Lines: two stacked squares, the line through both gives the lower index.
  auto* brep = new (queryContext()) IwBrep(queryContext());
  // The upper square is added first and becomes face 0. A line rising from z = 0 reaches z = 1
  // before z = 2, so an answer at z = 2 shows that face order decides, not distance.
  for (double z : {2.0, 1.0}) {
    IwSurface* s = unitSquare(z);
    IwFace* f = nullptr;
    brep->CreateFaceFromSurface(s, s->GetNaturalUVDomain(), f);
  }
  VxIwBrepData stack(brep, Vx_SWAP);
  Vector3f at, atUV;
  EXPECT_EQ(stack.getLineIntersection(at, atUV, QsLine(Vector3f(0.25f, 0.5f, 0), Vector3f(0, 0, 1), true), 0.001f),
            0);
  EXPECT_EQ(at, Vector3f(0.25f, 0.5f, 2.0f));
  EXPECT_EQ(atUV, Vector3f(0.25f, 0.5f, 0.0f));
  EXPECT_EQ(stack.getLineIntersection(at, atUV, QsLine(Vector3f(0, 0, 1.5f), Vector3f(1, 0, 0), true), 0.001f), -1);
  EXPECT_EQ(stack.getLineIntersection(at, atUV, zero, 0.001f), -1);
}

TEST(VxIwBrepDataQueriesTest, ClosuresOfAPatchAndOfASolid) {
  VxIwBrepData patch = patchRecord(unitSquare());
  IwTA<IwFace*> faces;
  patch.getIwBrep()->GetFaces(faces);
  faces[0]->SetUserIndex1(77);
  QsArray<int> s0{9}, s1, s2, s3;
  // The lists go in as sides 0, 2, 1, 3, that is u-min, u-max, v-min, v-max. The results invert
  // kPatchEdgeSide: side 0 is edge 3 and side 1 is edge 0.
  ASSERT_TRUE(patch.getNurbsClosures(&s0, &s2, &s1, &s3));
  EXPECT_EQ(s0, QsArray<int>{3});
  EXPECT_EQ(s1, QsArray<int>{0});
  EXPECT_EQ(s2, QsArray<int>{1});
  EXPECT_EQ(s3, QsArray<int>{2});
  EXPECT_EQ(faces[0]->GetUserIndex1(), 77u);
  EXPECT_FALSE(patch.getNurbsClosures(nullptr, nullptr, nullptr, nullptr));

  QsArray<VxNurbsCurveSetData> c0, c1, c3;
  ASSERT_TRUE(patch.buildNurbsClosures(&c0, &c1, nullptr, &c3));
  ASSERT_EQ(c0.size(), 1);
  ASSERT_EQ(c0[0].m_curves.size(), 1);
  EXPECT_EQ(c1.size(), 1);
  EXPECT_EQ(c3.size(), 1);

  VxIwBrepData box = sewnBoxRecord(IwVector3d(0, 0, 0), IwVector3d(1, 1, 1));
  // Each sewn edge has a face on both sides, so the box has no open ones. That counts as success,
  // and the entries left from patch are gone.
  ASSERT_TRUE(box.getNurbsClosures(&s0, &s2, &s1, &s3));
  EXPECT_TRUE(s0.empty() && s1.empty() && s2.empty() && s3.empty());
}

TEST(VxIwBrepDataQueriesTest, ClosurePolylinesRunAlongTheirSides) {
  VxIwBrepData patch = patchRecord(unitSquare());
  // Side by side (0 u-min at x = 0, 1 v-min at y = 0, 2 u-max at x = 1, 3 v-max at y = 1): the
  // coordinate that stays and its value.
  const int fixedAxis[4] = {0, 1, 0, 1};
  const float fixedValue[4] = {0, 0, 1, 1};
  VxPolylineData lines[4];
  lines[2].m_points.push_back(Vector3f(7, 7, 7));
  // Here the sides go in numerical order, unlike the 0, 2, 1, 3 of getNurbsClosures.
  ASSERT_TRUE(patch.buildNurbsClosures(&lines[0], &lines[1], &lines[2], &lines[3], QsArray<VxPolylineData>()));
  for (int side = 0; side < 4; ++side) {
    ASSERT_GE(lines[side].m_points.size(), 2) << side;
    for (const Vector3f& p : lines[side].m_points) EXPECT_NEAR(p[fixedAxis[side]], fixedValue[side], 1e-6) << side;
    // The side is covered from one corner to the other.
    const int along = 1 - fixedAxis[side];
    EXPECT_NEAR(std::fabs(lines[side].m_points.front()[along] - lines[side].m_points.back()[along]), 1.0, 1e-6);
  }
  // A closed solid has no closures: the polylines are cleared.
  VxIwBrepData box = sewnBoxRecord(IwVector3d(0, 0, 0), IwVector3d(1, 1, 1));
  ASSERT_TRUE(box.buildNurbsClosures(&lines[0], nullptr, nullptr, nullptr, QsArray<VxPolylineData>()));
  EXPECT_TRUE(lines[0].m_points.empty());
  IwBrep* none = nullptr;
  // Having no b-rep at all is a failure, unlike a solid without open edges.
  EXPECT_FALSE(
      VxIwBrepData(none, Vx_SWAP).buildNurbsClosures(&lines[0], nullptr, nullptr, nullptr, QsArray<VxPolylineData>()));
}
