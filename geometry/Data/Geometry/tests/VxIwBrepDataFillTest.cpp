// Filling, merging, orienting and editing the faces of a b-rep record.

#include "geometry/Data/Geometry/VxIwBrepData.h"

#include "core/MatAff4f.h"
#include "geometry/Data/Geometry/VxNLibStack.h"
#include "geometry/Data/Geometry/VxSMLibDataConvertor.h"
#include "geometry/Data/Geometry/VxSolidaneGlobals.h"
#include "geometry/Data/Geometry/VxTrimmedSurfaceData.h"
#include "geometry/Data/Geometry/tests/TestHelpers.h"
#include "platform/kit/IwBrep.h"
#include "platform/kit/NLibSurface.h"
#include "platform/kit/tests/KitTestShapes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>

namespace {

IwContext& kit() { return VxSolidaneGlobals::getIwContext(); }

// A bicubic surface with a C0 joint inside u and one inside v (full-multiplicity knots).
IwBSplineSurface* surfaceWithCorners() {
  std::unique_ptr<IwBSplineSurface> s(makeSurface(kit(), wavySurface(6, 7, false)));
  s->InsertOneKnot(IW_SP_U, 1.0, 3);
  s->InsertOneKnot(IW_SP_V, 0.5, 3);
  s->InsertOneKnot(IW_SP_V, 1.5, 3);
  return s.release();
}

std::vector<IwVector3d> pointsOf(const IwBSplineSurface& s) {
  uint32_t ud = 0, vd = 0;
  int32_t form = 0, type = 0;
  IwTA<IwVector3d> points;
  IwTA<uint32_t> um, vm;
  IwTA<double> uk, vk, w;
  s.GetCanonical(ud, vd, points, form, um, vm, uk, vk, type, w);
  return std::vector<IwVector3d>(points.begin(), points.end());
}

IwFace* faceAt(const VxIwBrepData& record, int k) {
  IwTA<IwFace*> faces;
  record.getIwBrep()->GetFaces(faces);
  return faces[uint32_t(k)];
}

// A unit box of six separate faces, sewn.
VxIwBrepData sewnBox() {
  VxIwBrepData record(1e-6);
  addBoxFaces(kit(), *record.getIwBrep(), IwVector3d(0, 0, 0), IwVector3d(1, 1, 1));
  EXPECT_EQ(record.sewFaces(1e-6f), 1000);
  return record;
}

// The unit square in z = 0 moved by dx along x, as a one-face record.
VxIwBrepData square(double dx, double tolerance = 1e-6) {
  VxIwBrepData record(tolerance);
  IwBSplineSurface* s = bilinear(kit(), {dx, 0, 0}, {dx, 1, 0}, {dx + 1, 0, 0}, {dx + 1, 1, 0});
  EXPECT_EQ(record.fillWithOneNURBS(s, false, true, false, nullptr), 1000);
  return record;
}

}  // namespace

TEST(VxIwBrepDataFillTest, ContinuitySplitsAlongVOnlyAndNeverUsesTheCallersSurface) {
  std::unique_ptr<IwBSplineSurface> s(surfaceWithCorners());
  const std::vector<IwVector3d> before = pointsOf(*s);
  const struct {
    int* continuity;
    int faces;
  } cases[] = {{nullptr, 1}, {new int(2), 3}};
  for (const auto& c : cases) {
    VxIwBrepData record;
    EXPECT_EQ(record.fillWithOneNURBS(s.get(), true, false, false, c.continuity), 1000);
    EXPECT_EQ(record.getNumFaces(), c.faces);
    EXPECT_EQ(pointsOf(*s), before);
    delete c.continuity;
  }
  // Three pieces along v sewn: two shared edges.
  VxIwBrepData record;
  int continuity = 2;
  record.fillWithOneNURBS(s.get(), true, false, false, &continuity);
  IwTA<IwEdge*> edges;
  record.getIwBrep()->GetEdges(edges);
  EXPECT_EQ(edges.GetSize(), 10u);
  EXPECT_EQ(record.fillWithOneNURBS(static_cast<const IwBSplineSurface*>(nullptr), false, false, false, nullptr), 1001);
}

TEST(VxIwBrepDataFillTest, TrimmedSurfacesBecomeOneFaceEach) {
  const struct {
    int example, loops;
  } cases[] = {{2, 1}, {3, 1}, {4, 2}};
  for (const auto& c : cases) {
    VxTrimmedSurfaceData data;
    data.setAsExample(c.example);
    IwBrep brep(kit(), 1e-6);
    EXPECT_EQ(VxSMLibDataConvertor::VxToIw(brep, data), 1000) << c.example;
    IwTA<IwFace*> faces;
    brep.GetFaces(faces);
    ASSERT_EQ(faces.GetSize(), 1u) << c.example;
    IwTA<IwLoop*> loops;
    faces[0]->GetLoops(loops);
    EXPECT_EQ(int(loops.GetSize()), c.loops) << c.example;
  }
  VxTrimmedSurfaceData a, b;
  a.setAsExample(2);
  b.setAsExample(3);
  QsArray<VxTrimmedSurfaceData*> list;
  list.push_back(&a);
  list.push_back(nullptr);
  list.push_back(&b);
  IwBrep brep(kit(), 1e-6);
  EXPECT_EQ(VxSMLibDataConvertor::VxToIw(brep, list), 1000);
  IwTA<IwFace*> faces;
  brep.GetFaces(faces);
  EXPECT_EQ(faces.GetSize(), 2u);
}

TEST(VxIwBrepDataFillTest, SeveralBrepsByValueSewAtAFixedTolerance) {
  // Squares 0.005 apart: the by-value form sews at 0.01, the by-pointer one at the b-rep's 1e-6.
  VxIwBrepData left = square(0.0), right = square(1.005);
  VxIwBrepData byValue(1e-6), byPointer(1e-6);
  QsArray<VxIwBrepData> values;
  values.push_back(left);
  values.push_back(right);
  EXPECT_EQ(byValue.fillWithSeveralBrep(values, true, false, true), 1000);
  QsArray<VxIwBrepData*> pointers;
  pointers.push_back(&left);
  pointers.push_back(&right);
  EXPECT_EQ(byPointer.fillWithSeveralBrep(pointers, true, true), 1000);
  EXPECT_EQ(byValue.getNumEdges(), 7);
  EXPECT_EQ(byPointer.getNumEdges(), 8);
  EXPECT_EQ(byValue.getNumFaces(), 2);
}

TEST(VxIwBrepDataFillTest, MeshFacesBecomePlanarBilinearOrSkipped) {
  VxIwBrepData cube;
  cube.faceSetData2IwBrepData(GeometryTests::makeCube(), 0.001f);
  EXPECT_EQ(cube.getNumFaces(), 6);
  EXPECT_EQ(cube.getNumEdges(), 12);
  EXPECT_EQ(cube.getNumPoints(), 8);
  EXPECT_TRUE(cube.isSolid());

  // A twisted quad: one bilinear face through its four corners; a face with a hole is left out.
  VxFaceSetData mesh = GeometryTests::makeFaces({{0, 0, 0}, {1, 0, 0}, {1, 1, 1}, {0, 1, 0}}, {{0, 1, 2, 3}});
  VxIwBrepData twisted;
  twisted.faceSetData2IwBrepData(mesh, 0.001f);
  ASSERT_EQ(twisted.getNumFaces(), 1);
  const IwBSplineSurface* s = nullptr;
  ASSERT_TRUE(twisted.getSurface(0, s));
  // Corners (0,0), (1,0), (0,1), (1,1) are the quad's vertices 3, 0, 2, 1.
  const IwVector3d expected[4] = {{0, 1, 0}, {0, 0, 0}, {1, 1, 1}, {1, 0, 0}};
  const IwVector2d uv[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  for (int k = 0; k < 4; ++k) {
    IwVector3d p;
    s->EvaluatePoint(uv[k], p);
    EXPECT_LE(p.DistanceBetween(expected[k]), 1e-12) << k;
  }

  // A non-planar pentagon: one face per patch of its N-sided patch. A square with a square hole
  // after it: left out.
  VxFaceSetData more = GeometryTests::makeFaces(
      {{0, 0, 0}, {2, 0, 0}, {3, 1.5, 1}, {1, 3, 0}, {-1, 1.5, 0}, {5, 0, 0}, {9, 0, 0}, {9, 4, 0}, {5, 4, 0},
       {6, 1, 0}, {6, 3, 0}, {8, 3, 0}, {8, 1, 0}},
      {{0, 1, 2, 3, 4}, {5, 6, 7, 8}});
  for (int v : {9, 10, 11, 12}) more.m_vertices.push_back(v);
  more.m_loops.push_back(more.m_vertices.size());
  more.m_faces[more.m_faces.size() - 1] = more.m_loops.size() - 1;
  ASSERT_TRUE(more.hasHoles(1));
  VxIwBrepData patches;
  patches.faceSetData2IwBrepData(more, 0.001f);
  EXPECT_EQ(patches.getNumFaces(), 5);
}

TEST(VxIwBrepDataFillTest, BrepMergeRefusesBadListsBeforeUsingAnythingUp) {
  VxIwBrepData target = square(0.0);
  auto* a = new VxIwBrepData(square(3.0));
  auto* b = new VxIwBrepData(square(6.0));
  QsArray<VxIwBrepData*> breps;
  breps.push_back(a);
  breps.push_back(b);
  QsArray<MatAff4f*> shortList;
  shortList.push_back(nullptr);
  EXPECT_EQ(target.brepMerge(breps, shortList, true, 3), 1001);
  QsArray<VxIwBrepData*> withTarget = breps;
  withTarget.push_back(&target);
  QsArray<MatAff4f*> matrices(3, nullptr);
  EXPECT_EQ(target.brepMerge(withTarget, matrices, true, 3), 1001);
  // Nothing was used up.
  EXPECT_EQ(breps.size(), 2);
  EXPECT_EQ(a->getNumFaces(), 1);
  EXPECT_EQ(target.getNumFaces(), 1);
  // The general merge keeps every piece of both, in one b-rep.
  matrices.resize(2);
  EXPECT_EQ(target.brepMerge(breps, matrices, true, 3), 1000);
  EXPECT_TRUE(breps.empty());
  EXPECT_EQ(target.getNumFaces(), 2);
}

TEST(VxIwBrepDataFillTest, FloodFillSwapsExactlyTheFlippedFace) {
  for (int flipped = 0; flipped < 6; ++flipped) {
    VxIwBrepData box = sewnBox();
    ASSERT_TRUE(box.isSolid());
    box.reverseFace(flipped);
    box.getIwBrep()->LinkRadials();
    ASSERT_FALSE(box.isSolid());
    const int seed = (flipped + 3) % 6;
    IwTA<IwFace*> swapped;
    EXPECT_EQ(box.MyUnifyNormals(box.getIwBrep(), faceAt(box, seed), 10, swapped), 1000);
    ASSERT_EQ(swapped.GetSize(), 1u) << flipped;
    EXPECT_EQ(swapped[0], faceAt(box, flipped));
    box.getIwBrep()->LinkRadials();
    EXPECT_TRUE(box.isSolid());
  }
}

TEST(VxIwBrepDataFillTest, FloodFillCrossesOpenSeamsSideBySide) {
  // Two squares touching along x = 1 without a shared edge; the second faces down.
  VxIwBrepData record(1e-6);
  IwSurface* a = bilinear(kit(), {0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0});
  IwSurface* b = bilinear(kit(), {1, 0, 0}, {2, 0, 0}, {1, 1, 0}, {2, 1, 0});
  IwFace* face = nullptr;
  record.getIwBrep()->CreateFaceFromSurface(a, a->GetNaturalUVDomain(), face);
  record.getIwBrep()->CreateFaceFromSurface(b, b->GetNaturalUVDomain(), face);
  IwTA<IwFace*> swapped;
  EXPECT_EQ(record.MyUnifyNormals(record.getIwBrep(), faceAt(record, 0), 10, swapped), 1000);
  ASSERT_EQ(swapped.GetSize(), 1u);
  EXPECT_EQ(swapped[0], faceAt(record, 1));
  Vector3f n0, n1;
  ASSERT_TRUE(record.getNormal(0, n0, nullptr));
  ASSERT_TRUE(record.getNormal(1, n1, nullptr));
  EXPECT_GT(n0.dot(n1), 0.9f);
}

TEST(VxIwBrepDataFillTest, OrientationCodes) {
  // removeInverseOrder: (swap, a, b, direction) -> (swap, a, b).
  const struct {
    bool swap;
    int a, b, direction;
    bool swapAfter;
    int aAfter, bAfter;
  } cases[] = {{true, 0, 1, 1, false, 1, 0}, {true, 4, 2, 2, false, 6, 0}, {false, 0, 1, 1, false, 0, 1},
               {true, 0, 1, 0, true, 0, 1}};
  for (const auto& c : cases) {
    bool swap = c.swap;
    int a = c.a, b = c.b;
    VxIwBrepData::removeInverseOrder(swap, a, b, c.direction);
    EXPECT_EQ(swap, c.swapAfter);
    EXPECT_EQ(a, c.aAfter);
    EXPECT_EQ(b, c.bAfter);
  }
  // Code 7 swaps first, then reverses both: (u, v) of the result reads (1 - v, 1 - u) of the source.
  std::unique_ptr<IwBSplineSurface> s(makeSurface(kit(), wavySurface(5, 6, false)));
  std::unique_ptr<IwBSplineSurface> t(makeSurface(kit(), wavySurface(5, 6, false)));
  EXPECT_TRUE(VxIwBrepData::applyOrientations(t.get(), 7));
  IwVector3d p, q;
  s->EvaluatePoint(IwVector2d(2.0 - 0.5, 2.0 - 0.3), p);
  t->EvaluatePoint(IwVector2d(0.3, 0.5), q);
  EXPECT_LE(p.DistanceBetween(q), 1e-12);
  EXPECT_FALSE(VxIwBrepData::applyOrientations(nullptr, 1));
}

TEST(VxIwBrepDataFillTest, MergeSurfacesJoinsTwoAdjacentPatches) {
  VxIwBrepData left = square(0.0), right = square(1.0), result;
  ASSERT_TRUE(result.mergeSurfaces(left, right, 1e-4f));
  ASSERT_EQ(result.getNumFaces(), 1);
  float area = 0, volume = 0;
  ASSERT_TRUE(result.getProperties(area, volume, 1e-4f));
  EXPECT_NEAR(area, 2.0f, 1e-4f);
  // A b-rep of two faces is refused and the held b-rep stays.
  VxIwBrepData two = sewnBox();
  EXPECT_FALSE(result.mergeSurfaces(two, right, 1e-4f));
  EXPECT_EQ(result.getNumFaces(), 1);
}

TEST(VxIwBrepDataFillTest, DeleteAndReorderRefuseBadIndices) {
  VxIwBrepData box = sewnBox();
  const IwFace* third = faceAt(box, 2);
  EXPECT_EQ(box.deleteFaces(GeometryTests::A({1, -1})), 0);
  EXPECT_EQ(box.deleteFaces(GeometryTests::A({6})), 0);
  EXPECT_EQ(box.getNumFaces(), 6);
  const int notPermutation[6] = {0, 1, 2, 3, 4, 4};
  EXPECT_FALSE(box.reorderBrepFaces(notPermutation, 6));
  EXPECT_EQ(faceAt(box, 2), third);
  const int five[5] = {0, 1, 2, 3, 4};
  EXPECT_FALSE(box.reorderBrepFaces(five, 5));
  const int reversed[6] = {5, 4, 3, 2, 1, 0};
  EXPECT_TRUE(box.reorderBrepFaces(reversed, 6));
  EXPECT_EQ(faceAt(box, 3), third);
  EXPECT_EQ(box.deleteFaces(GeometryTests::A({3, 0})), 1000);
  EXPECT_EQ(box.getNumFaces(), 4);
  EXPECT_FALSE(box.isSolid());
}

TEST(VxIwBrepDataFillTest, SurfaceEditsOfFaces) {
  VxIwBrepData record;
  ASSERT_EQ(record.fillWithOneNURBS(makeSurface(kit(), wavySurface(5, 6, false)), false, true, false, nullptr), 1000);
  ASSERT_EQ(record.fillWithOneNURBS(bilinear(kit(), {0, 0, 5}, {0, 1, 5}, {1, 0, 5}, {1, 1, 6}), false, true, false,
                                    nullptr),
            1000);
  const IwBSplineSurface* s = nullptr;
  ASSERT_TRUE(record.getSurface(0, s));
  const uint32_t knots = s->GetNumberNaturalKnots(IW_SP_U);
  EXPECT_TRUE(record.refineSurface(0, 0.5f, 0, true));
  EXPECT_EQ(s->GetNumberNaturalKnots(IW_SP_U), knots + 3);
  // At a knot of full multiplicity: nothing to do.
  EXPECT_TRUE(record.refineSurface(0, 0.5f, 0, true));
  EXPECT_EQ(s->GetNumberNaturalKnots(IW_SP_U), knots + 3);
  EXPECT_FALSE(record.refineSurface(7, 0.5f, 0, true));

  QsArray<int> failed;
  EXPECT_TRUE(record.elevateDegrees(3, 3, failed));
  int minU = 0, minV = 0, maxU = 0, maxV = 0;
  record.getMinMaxDegrees(minU, minV, maxU, maxV);
  EXPECT_EQ(minU, 3);
  EXPECT_EQ(maxU, 3);
  // The bilinear face comes back down to 1 in two reduction steps; the wavy cubic cannot reach
  // degree 1 within 0.001 and keeps the degree its last good step reached.
  EXPECT_TRUE(record.elevateDegree(1, 1, 0));
  EXPECT_FALSE(record.elevateDegree(0, 1, 0));
  record.getMinMaxDegrees(minU, minV, maxU, maxV);
  EXPECT_EQ(minU, 1);
  EXPECT_GE(maxU, 2);
  EXPECT_EQ(minV, 3);
  EXPECT_EQ(maxV, 3);
  IwBSplineSurface* none = nullptr;
  EXPECT_FALSE(VxIwBrepData::modifySurfaceDegree(none, 2, 0));

  // reverseParam(1, -1) reverses U of every face.
  IwVector3d before, after;
  s->EvaluatePoint(IwVector2d(0.25, 0.5), before);
  record.reverseParam(1, -1);
  s->EvaluatePoint(IwVector2d(2.0 - 0.25, 0.5), after);
  EXPECT_LE(before.DistanceBetween(after), 1e-9);
}

TEST(VxIwBrepDataFillTest, SurfaceListsStopAtAFailureAndAreUsedUp) {
  VxIwBrepData record;
  QsArray<IwBSplineSurface*> surfaces;
  surfaces.push_back(rectangle(kit(), 1, 1));
  surfaces.push_back(nullptr);
  surfaces.push_back(rectangle(kit(), 2, 1));
  // The face before the failure stays; the surface after it is freed with the list.
  EXPECT_EQ(record.fillWithSeveralNURBS(surfaces, false, false, false, nullptr), 1001);
  EXPECT_EQ(record.getNumFaces(), 1);
  QsArray<IwBSplineSurface*> none;
  EXPECT_EQ(record.fillWithSeveralNURBS(none, false, false, false, nullptr), 1000);
  EXPECT_EQ(record.getNumFaces(), 1);
  // A record without a b-rep uses the list up too (the leak check sees what it would lose).
  IwBrep* nothing = nullptr;
  VxIwBrepData without(nothing, Vx_SWAP);
  QsArray<IwBSplineSurface*> lost;
  lost.push_back(rectangle(kit(), 1, 1));
  EXPECT_EQ(without.fillWithSeveralNURBS(lost, false, false, false, nullptr), 1001);
  // Extended surfaces of a b-rep without faces: the held b-rep emptied, sewing's status.
  VxIwBrepData empty;
  EXPECT_EQ(record.createExtendedSurfaces(empty, 0.5f), 1000);
  EXPECT_EQ(record.getNumFaces(), 0);
}

TEST(VxIwBrepDataFillTest, MergeSurfacesFindsTheSharedSideInAnyPlacement) {
  // The unit square and a neighbour on each of its four sides, some running the other way.
  const struct {
    IwVector3d p00, p01, p10, p11;
  } neighbours[] = {
      {{1, 0, 0}, {1, 1, 0}, {2, 0, 0}, {2, 1, 0}},
      {{0, 1, 0}, {0, 2, 0}, {1, 1, 0}, {1, 2, 0}},
      {{-1, 1, 0}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 0}},
      {{1, -1, 0}, {0, -1, 0}, {1, 0, 0}, {0, 0, 0}},
  };
  for (const auto& n : neighbours) {
    VxIwBrepData other(1e-6);
    ASSERT_EQ(other.fillWithOneNURBS(bilinear(kit(), n.p00, n.p01, n.p10, n.p11), false, true, false, nullptr), 1000);
    VxIwBrepData result;
    ASSERT_TRUE(result.mergeSurfaces(square(0.0), other, 1e-4f)) << n.p00.x() << " " << n.p00.y();
    ASSERT_EQ(result.getNumFaces(), 1);
    float area = 0, volume = 0;
    ASSERT_TRUE(result.getProperties(area, volume, 1e-4f));
    EXPECT_NEAR(area, 2.0f, 1e-4f);
  }
}

TEST(VxIwBrepDataFillTest, CompatibleSurfacesShareDegreeAndKnotsAcross) {
  std::unique_ptr<IwBSplineSurface> a(makeSurface(kit(), wavySurface(5, 6, false)));
  std::unique_ptr<IwBSplineSurface> b(bilinear(kit(), {0, 0, 0}, {0, 1, 1}, {1, 0, 0}, {1, 1, 0}));
  surface* records[2] = {a->GetGwNurbPointer(), b->GetGwNurbPointer()};
  // Work on stack copies, as the callers do.
  VxNLibStack stack;
  surface* pair = S_getsua(1, stack.getStack());
  ASSERT_TRUE(pair);
  for (int k = 0; k < 2; ++k) {
    const surface& r = *records[k];
    ASSERT_EQ(U_surchk(&pair[k], r.net->n, r.net->m, r.p, r.q, r.knu->m, r.knv->m, "test", stack.getStack()), 0);
    for (int32_t i = 0; i <= r.net->n; ++i)
      for (int32_t j = 0; j <= r.net->m; ++j) pair[k].net->Pw[i][j] = r.net->Pw[i][j];
    std::copy(r.knu->U, r.knu->U + r.knu->m + 1, pair[k].knu->U);
    std::copy(r.knv->U, r.knv->U + r.knv->m + 1, pair[k].knv->U);
  }
  surface* list[2] = {&pair[0], &pair[1]};
  ASSERT_EQ(VxIwBrepData::myExtern_N_toosco(list, 1, 1, stack.getStack()), 0);
  EXPECT_EQ(pair[0].p, pair[1].p);
  ASSERT_EQ(pair[0].knu->m, pair[1].knu->m);
  for (int32_t i = 0; i <= pair[0].knu->m; ++i) EXPECT_DOUBLE_EQ(pair[0].knu->U[i], pair[1].knu->U[i]);
  // Both ranges differed: both surfaces now run over [0, 1]², with their shapes kept.
  for (int k = 0; k < 2; ++k) {
    const IwBSplineSurface after(static_cast<const void*>(&pair[k]));
    const IwBSplineSurface& before = k == 0 ? *a : *b;
    const IwExtent2d d = before.GetNaturalUVDomain();
    for (double f : {0.0, 0.3, 0.8}) {
      IwVector3d p, q;
      before.EvaluatePoint(IwVector2d(d.GetInterval(0).Evaluate(f), d.GetInterval(1).Evaluate(0.6)), p);
      after.EvaluatePoint(IwVector2d(f, 0.6), q);
      EXPECT_LE(p.DistanceBetween(q), 1e-9) << k << " " << f;
    }
  }
  EXPECT_EQ(VxIwBrepData::myExtern_N_toosco(list, 1, 3, stack.getStack()), 1);
}
