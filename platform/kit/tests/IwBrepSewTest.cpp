// Sewing, list updates, face UV swaps and the surface knot and degree edits.

#include "platform/kit/IwBrep.h"
#include "platform/kit/tests/KitTestShapes.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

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

// The b-rep's lists before and after sewing at tolerance, with the sewing's counts.
struct SewnBrep {
  IwStatus status = IW_FAILURE;
  int32_t sewn = -1, free = -1;
  IwTA<IwFace*> before, faces;
  IwTA<IwEdge*> edges;
  IwTA<IwVertex*> vertices;
};

SewnBrep sewAndList(IwBrep& brep, double tolerance) {
  SewnBrep out;
  brep.GetFaces(out.before);
  out.status = brep.SewFaces(tolerance, &out.sewn, &out.free);
  brep.GetFaces(out.faces);
  brep.GetEdges(out.edges);
  brep.GetVertices(out.vertices);
  return out;
}

// Every manifold edge's uses have UV curves that run on their faces along the edge's curve.
void expectUVCurvesFollowEdges(const IwBrep& brep) {
  IwTA<IwEdge*> edges;
  brep.GetEdges(edges);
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
}

// Every loop use of every face is a closed chain: each use ends, in its sense, at the vertex the
// next one starts from.
void expectLoopsChain(const IwBrep& brep) {
  IwTA<IwFace*> faces;
  brep.GetFaces(faces);
  for (const IwFace* face : faces) {
    IwTA<IwLoop*> loops;
    face->GetLoops(loops);
    for (const IwLoop* loop : loops)
      for (int side = 0; side < 2; ++side) {
        IwTA<IwEdgeuse*> uses;
        loop->GetLoopuse(side)->GetEdgeuses(uses);
        const auto from = [](const IwEdgeuse* u) {
          return u->GetOrientation() == 2 ? u->GetEdge()->GetEndVertex() : u->GetEdge()->GetStartVertex();
        };
        const auto to = [](const IwEdgeuse* u) {
          return u->GetOrientation() == 2 ? u->GetEdge()->GetStartVertex() : u->GetEdge()->GetEndVertex();
        };
        for (uint32_t k = 0; k < uses.GetSize(); ++k)
          EXPECT_EQ(to(uses[k]), from(uses[(k + 1) % uses.GetSize()])) << side << " " << k;
      }
  }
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
  const SewnBrep out = sewAndList(brep, 1e-6);
  ASSERT_EQ(out.status, IW_SUCCESS);
  EXPECT_EQ(out.sewn, 12);
  EXPECT_EQ(out.free, 0);
  EXPECT_EQ(out.edges.GetSize(), 12u);
  EXPECT_EQ(out.vertices.GetSize(), 8u);
  // Faces keep their identity and order.
  ASSERT_EQ(out.faces.GetSize(), 6u);
  for (uint32_t k = 0; k < 6; ++k) EXPECT_EQ(out.faces[k], out.before[k]);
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
  expectUVCurvesFollowEdges(brep);
  EXPECT_EQ(brep.SewFaces(-1.0), IW_FAILURE);
}

TEST(IwBrepSewTest, SidesAgainstSeveralShorterOnesAreSplitAndTheBoxCloses) {
  // A 2 x 1 x 1 box whose bottom, top or front is cut across x into several faces: the uncut
  // faces' sides along the cut ones are split where the pieces meet.
  const struct {
    std::vector<double> bottom, top, front;
  } cases[] = {{{1.0}, {}, {}}, {{1.0}, {0.5}, {}}, {{0.5, 1.5}, {}, {}}, {{}, {}, {1.0}}, {{0.5}, {1.5}, {1.0}}};
  for (const auto& c : cases) {
    IwContext context;
    IwBrep brep(context, 1e-6);
    const auto P = [](double x, double y, double z) { return IwVector3d(x, y, z); };
    // (p00, p01, p10, p11) with (p10 − p00) × (p01 − p00) outward, cut at the given x.
    const auto addFaces = [&](const std::vector<double>& cuts, auto corners) {
      std::vector<double> xs = {0.0};
      xs.insert(xs.end(), cuts.begin(), cuts.end());
      xs.push_back(2.0);
      for (size_t k = 0; k + 1 < xs.size(); ++k) {
        const std::vector<IwVector3d> q = corners(xs[k], xs[k + 1]);
        IwSurface* s = bilinear(context, q[0], q[1], q[2], q[3]);
        IwFace* face = nullptr;
        ASSERT_EQ(brep.CreateFaceFromSurface(s, s->GetNaturalUVDomain(), face), IW_SUCCESS);
      }
    };
    addFaces(c.bottom, [&](double a, double b) {
      return std::vector<IwVector3d>{P(a, 0, 0), P(b, 0, 0), P(a, 1, 0), P(b, 1, 0)};
    });
    addFaces(c.top, [&](double a, double b) {
      return std::vector<IwVector3d>{P(a, 0, 1), P(a, 1, 1), P(b, 0, 1), P(b, 1, 1)};
    });
    addFaces(c.front, [&](double a, double b) {
      return std::vector<IwVector3d>{P(a, 0, 0), P(a, 0, 1), P(b, 0, 0), P(b, 0, 1)};
    });
    // The back and the two ends, never cut.
    const std::vector<IwVector3d> wholes[] = {{P(0, 1, 0), P(2, 1, 0), P(0, 1, 1), P(2, 1, 1)},
                                              {P(0, 0, 0), P(0, 1, 0), P(0, 0, 1), P(0, 1, 1)},
                                              {P(2, 0, 0), P(2, 0, 1), P(2, 1, 0), P(2, 1, 1)}};
    for (const std::vector<IwVector3d>& whole : wholes) addFaces({}, [&whole](double, double) { return whole; });
    const SewnBrep out = sewAndList(brep, 1e-6);
    ASSERT_EQ(out.status, IW_SUCCESS);
    const size_t cuts = c.bottom.size() + c.top.size() + c.front.size();
    EXPECT_EQ(out.free, 0) << cuts;
    // Each cut adds two vertices, and Euler's V - E + F = 2 gives the edges.
    EXPECT_EQ(out.vertices.GetSize(), 8 + 2 * cuts);
    EXPECT_EQ(out.edges.GetSize(), out.vertices.GetSize() + out.faces.GetSize() - 2);
    EXPECT_EQ(out.sewn, int32_t(out.edges.GetSize()));
    ASSERT_EQ(out.faces.GetSize(), out.before.GetSize());
    for (uint32_t k = 0; k < out.faces.GetSize(); ++k) EXPECT_EQ(out.faces[k], out.before[k]);
    expectLoopsChain(brep);
    EXPECT_EQ(brep.IsManifoldSolid(), 1) << cuts;
    EXPECT_NEAR(brepVolume(brep), 2.0, 1e-6);
  }
}

TEST(IwBrepSewTest, CurvedSideSplitsWithItsUVCurves) {
  // A wavy sheet cut across v, its upper half cut again across u: the lower half's upper side
  // meets both upper pieces.
  IwContext context;
  std::unique_ptr<IwBSplineSurface> whole(makeSurface(context, wavySurface(6, 6, false)));
  ASSERT_TRUE(whole);
  IwBSplineSurface *lower = nullptr, *upper = nullptr, *left = nullptr, *right = nullptr;
  ASSERT_EQ(whole->SplitAt(context, IW_SP_V, 1.1, lower, upper), IW_SUCCESS);
  std::unique_ptr<IwBSplineSurface> upperOwned(upper);
  ASSERT_EQ(upper->SplitAt(context, IW_SP_U, 0.7, left, right), IW_SUCCESS);
  IwBrep brep(context, 1e-6);
  IwFace* face = nullptr;
  for (IwBSplineSurface* s : {lower, left, right}) brep.CreateFaceFromSurface(s, s->GetNaturalUVDomain(), face);
  int32_t sewn = 0, free = 0;
  ASSERT_EQ(brep.SewFaces(1e-6, &sewn, &free), IW_SUCCESS);
  IwTA<IwEdge*> edges;
  brep.GetEdges(edges);
  // Three shared edges (lower with each upper piece, the two upper pieces), seven open sides.
  EXPECT_EQ(sewn, 3);
  EXPECT_EQ(free, 7);
  EXPECT_EQ(edges.GetSize(), 10u);
  expectUVCurvesFollowEdges(brep);
  expectLoopsChain(brep);
}

TEST(IwBrepSewTest, OnlyEdgesLyingAlongASideSplitIt) {
  // Beside the side y = 0 of a 2 x 1 rectangle in z = 0: two unit squares along it (lifted by
  // gap), or a vertical square in x = 0.5 that only touches the side with its corner.
  const struct {
    double gap;
    bool touching;
    int sewn, laminaLeft;
  } cases[] = {{0.0, false, 3, 7}, {0.004, false, 3, 7}, {0.02, false, 1, 10}, {0.0, true, 0, 8}};
  for (const auto& c : cases) {
    IwContext context;
    IwBrep brep(context, 1e-6);
    std::vector<IwSurface*> surfaces = {bilinear(context, {0, 0, 0}, {0, 1, 0}, {2, 0, 0}, {2, 1, 0})};
    if (c.touching) {
      surfaces.push_back(bilinear(context, {0.5, -1, 0}, {0.5, -1, 1}, {0.5, 0, 0}, {0.5, 0, 1}));
    } else {
      surfaces.push_back(bilinear(context, {0, -1, c.gap}, {0, 0, c.gap}, {1, -1, c.gap}, {1, 0, c.gap}));
      surfaces.push_back(bilinear(context, {1, -1, c.gap}, {1, 0, c.gap}, {2, -1, c.gap}, {2, 0, c.gap}));
    }
    IwFace* face = nullptr;
    for (IwSurface* s : surfaces) brep.CreateFaceFromSurface(s, s->GetNaturalUVDomain(), face);
    int32_t sewn = 0, free = 0;
    ASSERT_EQ(brep.SewFaces(0.01, &sewn, &free), IW_SUCCESS);
    EXPECT_EQ(sewn, c.sewn) << c.gap << " " << c.touching;
    EXPECT_EQ(free, c.laminaLeft) << c.gap << " " << c.touching;
    EXPECT_EQ(laminaCount(brep), c.laminaLeft);
    expectLoopsChain(brep);
  }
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
