// Sewing, list updates, face UV swaps and the surface knot and degree edits.

#include "platform/kit/IwBrep.h"
#include "platform/kit/tests/KitTestShapes.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

int laminaCount(const IwBrep& brep) {
  IwTA<IwEdge*> edges;
  brep.GetEdges(edges);
  int count = 0;
  for (const IwEdge* e : edges) count += e->IsLamina() ? 1 : 0;
  return count;
}

// The surface's points on an n × n grid of its domain.
std::vector<IwVector3d> grid(const IwBSplineSurface& s, int n = 7) {
  std::vector<IwVector3d> out;
  const IwExtent2d d = s.GetNaturalUVDomain();
  for (int i = 0; i <= n; ++i)
    for (int j = 0; j <= n; ++j) {
      IwVector3d p;
      s.EvaluatePoint(IwVector2d(d.GetInterval(0).Evaluate(double(i) / n), d.GetInterval(1).Evaluate(double(j) / n)),
                      p);
      out.push_back(p);
    }
  return out;
}

void expectSameGrid(const std::vector<IwVector3d>& a, const std::vector<IwVector3d>& b, double tol) {
  ASSERT_EQ(a.size(), b.size());
  for (size_t k = 0; k < a.size(); ++k) EXPECT_LE(a[k].DistanceBetween(b[k]), tol) << k;
}

}  // namespace

TEST(IwBrepSewTest, SixSeparateBoxFacesBecomeAClosedSolid) {
  IwContext context;
  IwBrep brep(context, 1e-6);
  addBoxFaces(context, brep, IwVector3d(0, 0, 0), IwVector3d(1, 2, 3));
  IwTA<IwFace*> before;
  brep.GetFaces(before);
  int32_t sewn = 0, free = 0;
  ASSERT_EQ(brep.SewFaces(1e-6, &sewn, &free), IW_SUCCESS);
  IwTA<IwFace*> faces;
  IwTA<IwEdge*> edges;
  IwTA<IwVertex*> vertices;
  brep.GetFaces(faces);
  brep.GetEdges(edges);
  brep.GetVertices(vertices);
  EXPECT_EQ(sewn, 12);
  EXPECT_EQ(free, 0);
  EXPECT_EQ(edges.GetSize(), 12u);
  EXPECT_EQ(vertices.GetSize(), 8u);
  // Faces keep their identity and order.
  ASSERT_EQ(faces.GetSize(), 6u);
  for (uint32_t k = 0; k < 6; ++k) EXPECT_EQ(faces[k], before[k]);
  EXPECT_EQ(brep.IsManifoldSolid(), 1);
  EXPECT_NEAR(brepVolume(brep), 6.0, 1e-6);
}

TEST(IwBrepSewTest, EdgesSewOnlyWithinTheTolerance) {
  const struct {
    double gap, tolerance;
    int laminaLeft;
  } cases[] = {{0.0, 1e-6, 2}, {0.004, 0.01, 2}, {0.02, 0.01, 4}};
  for (const auto& c : cases) {
    IwContext context;
    IwBrep brep(context, 1e-6);
    // Two unit squares side by side in z = 0, the second moved by gap along x.
    IwSurface* a = bilinear(context, {0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0});
    IwSurface* b = bilinear(context, {1 + c.gap, 0, 0}, {1 + c.gap, 1, 0}, {2, 0, 0}, {2, 1, 0});
    IwFace* face = nullptr;
    brep.CreateFaceFromSurface(a, a->GetNaturalUVDomain(), face);
    brep.CreateFaceFromSurface(b, b->GetNaturalUVDomain(), face);
    ASSERT_EQ(laminaCount(brep), 8);
    ASSERT_EQ(brep.SewFaces(c.tolerance), IW_SUCCESS);
    EXPECT_EQ(laminaCount(brep), c.laminaLeft + 4) << c.gap;
  }
}

TEST(IwBrepSewTest, SplitPiecesOfOneSurfaceSewIntoOneSheet) {
  IwContext context;
  std::unique_ptr<IwBSplineSurface> whole(makeSurface(context, wavySurface(6, 6, false)));
  ASSERT_TRUE(whole);
  IwBSplineSurface *left = nullptr, *right = nullptr;
  ASSERT_EQ(whole->SplitAt(context, IW_SP_U, 0.7, left, right), IW_SUCCESS);
  IwBrep brep(context, 1e-6);
  IwFace* face = nullptr;
  brep.CreateFaceFromSurface(left, left->GetNaturalUVDomain(), face);
  brep.CreateFaceFromSurface(right, right->GetNaturalUVDomain(), face);
  ASSERT_EQ(brep.SewFaces(1e-6), IW_SUCCESS);
  IwTA<IwEdge*> edges;
  brep.GetEdges(edges);
  EXPECT_EQ(edges.GetSize(), 7u);
  EXPECT_EQ(laminaCount(brep), 6);
  // The shared edge's uses keep UV curves that follow the edge.
  for (const IwEdge* e : edges) {
    if (!e->IsManifold()) continue;
    for (const IwEdgeuse* use : e->GetEdgeuses()) {
      const IwBSplineCurve* uv = use->GetUVTrimCurve();
      ASSERT_TRUE(uv);
      const IwSurface* s = use->GetFace()->GetSurface();
      for (double f : {0.1, 0.5, 0.9}) {
        const double t = e->GetInterval().Evaluate(f);
        IwVector3d p, q, w;
        ASSERT_EQ(uv->EvaluatePoint(t, w), IW_SUCCESS);
        ASSERT_EQ(s->EvaluatePoint(IwVector2d(w.x(), w.y()), p), IW_SUCCESS);
        ASSERT_EQ(e->GetCurve()->EvaluatePoint(t, q), IW_SUCCESS);
        EXPECT_LE(p.DistanceBetween(q), 1e-6);
      }
    }
  }
  EXPECT_EQ(brep.SewFaces(-1.0), IW_FAILURE);
}

TEST(IwBrepSewTest, SwapUVTurnsTheFaceAndUpdateListTakesOnlyPermutations) {
  IwContext context;
  IwBrep brep(context, 1e-6);
  addBoxFaces(context, brep, IwVector3d(0, 0, 0), IwVector3d(1, 1, 1));
  brep.SewFaces(1e-6);
  IwTA<IwFace*> faces;
  brep.GetFaces(faces);
  ASSERT_EQ(faces[2]->SwapUV(), IW_SUCCESS);
  brep.LinkRadials();
  EXPECT_EQ(brep.IsManifoldSolid(), 0);
  ASSERT_EQ(faces[2]->SwapUV(), IW_SUCCESS);
  brep.LinkRadials();
  EXPECT_EQ(brep.IsManifoldSolid(), 1);

  IwTA<IwFace*> reversed;
  for (uint32_t k = faces.GetSize(); k-- > 0;) reversed.Add(faces[k]);
  ASSERT_EQ(brep.UpdateList(reversed), IW_SUCCESS);
  IwTA<IwFace*> now;
  brep.GetFaces(now);
  EXPECT_EQ(now[0], faces[5]);
  IwTA<IwFace*> twice = reversed;
  twice[1] = twice[0];
  EXPECT_EQ(brep.UpdateList(twice), IW_FAILURE);
  brep.GetFaces(now);
  EXPECT_EQ(now[1], faces[4]);
}

TEST(IwBrepSewTest, KnotAndDegreeEditsKeepTheSurface) {
  IwContext context;
  std::unique_ptr<IwBSplineSurface> s(makeSurface(context, wavySurface(5, 6, true)));
  ASSERT_TRUE(s);
  const std::vector<IwVector3d> before = grid(*s);
  const uint32_t uKnots = s->GetNumberNaturalKnots(IW_SP_U);
  ASSERT_EQ(s->InsertOneKnot(IW_SP_U, 0.3, 2), IW_SUCCESS);
  EXPECT_EQ(s->GetNumberNaturalKnots(IW_SP_U), uKnots + 2);
  expectSameGrid(before, grid(*s), 1e-9);
  IwTA<double> us, vs;
  ASSERT_EQ(s->FindKnotsByMaxContinuity(4, 0, us, vs), IW_SUCCESS);
  ASSERT_EQ(us.GetSize(), 1u);  // C1 at 0.3 (code 4); the uniform knots are C2 (code 5)
  EXPECT_DOUBLE_EQ(us[0], 0.3);
  EXPECT_EQ(vs.GetSize(), 0u);
  ASSERT_EQ(s->RemoveKnots(1e-9, true, false), IW_SUCCESS);
  EXPECT_EQ(s->GetNumberNaturalKnots(IW_SP_U), uKnots);
  expectSameGrid(before, grid(*s), 1e-7);
  ASSERT_EQ(s->DegreeElevate(IW_SP_V, 5), IW_SUCCESS);
  EXPECT_EQ(s->GetDegree(IW_SP_V), 5u);
  expectSameGrid(before, grid(*s), 1e-9);
  EXPECT_EQ(s->DegreeElevate(IW_SP_V, 4), IW_FAILURE);
  EXPECT_EQ(s->InsertOneKnot(IW_SP_U, 2.0), IW_FAILURE);

  // A bilinear patch raised to cubic comes back down to degree 1 within the tolerance.
  std::unique_ptr<IwBSplineSurface> flat(bilinear(context, {0, 0, 0}, {0, 1, 1}, {1, 0, 0}, {1, 1, 0}));
  const std::vector<IwVector3d> flatBefore = grid(*flat);
  ASSERT_EQ(flat->DegreeElevate(IW_SP_U, 3), IW_SUCCESS);
  ASSERT_EQ(flat->DegreeReduction(0.001, 0, IW_SP_U), IW_SUCCESS);
  EXPECT_EQ(flat->GetDegree(IW_SP_U), 2u);
  expectSameGrid(flatBefore, grid(*flat), 0.001);
  IwBSplineSurface* bilinear = nullptr;
  ASSERT_EQ(IwBSplineSurface::CreateBilinearSurface(context, {0, 0, 0}, {1, 0, 0}, {0, 1, 1}, {1, 1, 0}, bilinear),
            IW_SUCCESS);
  std::unique_ptr<IwBSplineSurface> owned(bilinear);
  IwVector3d corner;
  bilinear->EvaluatePoint(IwVector2d(0, 1), corner);
  EXPECT_EQ(corner, IwVector3d(0, 1, 1));
}

TEST(IwBrepSewTest, AdjustedSideFollowsTheCurve) {
  IwContext context;
  const struct {
    IwSurfParamType direction;
    int32_t atMaximum;
  } cases[] = {{IW_SP_U, 0}, {IW_SP_U, 1}, {IW_SP_V, 0}, {IW_SP_V, 1}};
  for (const auto& c : cases) {
    std::unique_ptr<IwBSplineSurface> s(makeSurface(context, wavySurface(5, 6, false)));
    // A cubic with other knots, over another interval: the side v = const (or u = const) lifted.
    CanonicalCurve wavy = wavyCubic(false);
    std::unique_ptr<IwBSplineCurve> curve(makeCurve(context, wavy));
    ASSERT_TRUE(curve);
    ASSERT_EQ(s->AdjustBoundaryCurve(curve.get(), c.direction, c.atMaximum, 1e-6), IW_SUCCESS);
    const IwExtent2d d = s->GetNaturalUVDomain();
    const IwExtent1d along = d.GetInterval(c.direction == IW_SP_U ? 0 : 1);
    const IwExtent1d other = d.GetInterval(c.direction == IW_SP_U ? 1 : 0);
    const double fixed = c.atMaximum ? other.GetMax() : other.GetMin();
    const IwExtent1d natural = curve->GetNaturalInterval();
    for (double f : {0.0, 0.2, 0.5, 0.77, 1.0}) {
      const double t = along.Evaluate(f);
      IwVector3d p, q;
      s->EvaluatePoint(c.direction == IW_SP_U ? IwVector2d(t, fixed) : IwVector2d(fixed, t), p);
      curve->EvaluatePoint(natural.Evaluate(f), q);
      EXPECT_LE(p.DistanceBetween(q), 1e-9) << f;
    }
  }
  std::unique_ptr<IwBSplineSurface> s(makeSurface(context, wavySurface(5, 6, false)));
  EXPECT_EQ(s->AdjustBoundaryCurve(nullptr, IW_SP_U, 0, 1e-6), IW_FAILURE);
}
