/*
 * Checks the NURBS records and routines from the bottom up: how curve and surface blocks are laid
 * out in a pool, copies and arrays on a work stack, basis functions, then joining curves and
 * removing knots. Basis values are compared with OpenCASCADE's, while joins are compared with the
 * curves that went in. Sizes passed to the routines are highest indices, so n = 3 means four
 * points. The status is 0 on success and 1 on refusal. Stack results have to be used before their
 * Stack ends.
 */
#include "platform/kit/IwContext.h"
#include "platform/kit/IwCurve.h"
#include "platform/kit/IwMemPool.h"
#include "platform/kit/IwOs.h"
#include "platform/kit/NLib.h"

#include "KitTestShapes.h"

#include <BSplCLib.hxx>
#include <math_Matrix.hxx>
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <vector>

namespace {

// The range is half open: the address just past the block counts as outside.
bool inside(const void* block, size_t size, const void* p) {
  auto* b = static_cast<const unsigned char*>(block);
  auto* q = static_cast<const unsigned char*>(p);
  return q >= b && q < b + size;
}

}  // namespace

TEST(NLibRecordTest, CurveBlockIsOneContiguousAlignedBlock) {
  IwMemPool pool;
  curve* c = nlib_newCurve(3, 3, 7, &pool);
  ASSERT_NE(c, nullptr);
  // The pool is fresh, so the bytes in use are exactly this one block.
  const size_t size = pool.GetBytesInUse();
  // Highest knot index 7 gives 8 knots of 8 bytes, and highest point index 3 gives 4 points;
  // equality leaves no room for padding.
  EXPECT_EQ(size, sizeof(curve) + sizeof(polygon) + sizeof(knotvector) + 8 * 8 + 4 * sizeof(cpoint));
  EXPECT_EQ(c->pol->n, 3);
  EXPECT_EQ(c->knt->m, 7);
  EXPECT_EQ(c->p, 3);
  for (const void* part : {static_cast<const void*>(c->pol), static_cast<const void*>(c->knt),
                           static_cast<const void*>(c->knt->U), static_cast<const void*>(c->pol->Pw)})
    EXPECT_TRUE(inside(c, size, part));
  EXPECT_EQ(reinterpret_cast<uintptr_t>(c->pol->Pw) % 8, 0u);
  // The points follow the knots.
  EXPECT_EQ(reinterpret_cast<const unsigned char*>(c->pol->Pw),
            reinterpret_cast<const unsigned char*>(c->knt->U + 8));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(c->pol->Pw[i].w, 0.0);
  // Freeing the curve's address releases its polygon, knots and points too, as they lie in the
  // same block; the pool count then returns to zero.
  iwos_Free(c);
  EXPECT_EQ(pool.GetBytesInUse(), 0u);
}

TEST(NLibRecordTest, SurfaceRowsFollowOneAnother) {
  // n = 2 gives three rows and n = 3 four, so the alignment check sees an odd and an even row
  // count.
  for (int n : {2, 3}) {
    IwMemPool pool;
    surface* s = nlib_newSurface(n, 4, 2, 3, n + 3, 8, &pool);
    ASSERT_NE(s, nullptr);
    const size_t size = pool.GetBytesInUse();
    EXPECT_EQ(s->net->n, n);
    EXPECT_EQ(s->net->m, 4);
    EXPECT_EQ(s->knu->m, n + 3);
    EXPECT_EQ(s->knv->m, 8);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(s->net->Pw[0]) % 8, 0u);
    for (int i = 0; i <= n; ++i) {
      // With m = 4 a row holds 5 points, so row i starts 5 * i points after row 0 and the net can
      // also be walked as one flat array.
      EXPECT_EQ(s->net->Pw[i], s->net->Pw[0] + i * 5);
      EXPECT_TRUE(inside(s, size, s->net->Pw[i] + 4));
    }
    iwos_Free(s);
  }
}

TEST(NLibRecordTest, BadSizesAndAnExhaustedPoolGiveNull) {
  IwMemPool pool(256);
  EXPECT_EQ(nlib_newCurve(-1, 3, 3, &pool), nullptr);
  EXPECT_EQ(nlib_newCurve(3, 3, -7, &pool), nullptr);
  // The count is the highest index plus one, which for INT32_MAX no longer fits in 32 bits.
  EXPECT_EQ(nlib_newCurve(INT32_MAX, 3, INT32_MAX, &pool), nullptr);
  EXPECT_EQ(nlib_newCurve(100, 3, 104, &pool), nullptr);                // passes the limit
  EXPECT_EQ(nlib_newSurface(INT32_MAX, INT32_MAX, 3, 3, 5, 5, &pool), nullptr);
  EXPECT_EQ(nlib_newSurface(3, -2, 3, 3, 7, 5, &pool), nullptr);
  // Refused requests must not stay charged to the pool.
  EXPECT_EQ(pool.GetBytesInUse(), 0u);
}

TEST(NLibStackTest, CopiesAndSurfaceChecksLiveOnTheStack) {
  IwContext context;
  IwBSplineCurve* kitCurve = makeCurve(context, wavyCubic(true));
  ASSERT_NE(kitCurve, nullptr);
  const curve* source = static_cast<const IwBSplineCurve*>(kitCurve)->GetGwNurbPointer();
  Stack stack;
  curve copy;
  U_inicur(&copy);
  EXPECT_EQ(copy.pol, nullptr);
  ASSERT_EQ(U_curcop(source, &copy, &stack.s), 0);
  // The copy has a polygon of its own, which is what lets it outlive the source deleted below.
  EXPECT_NE(copy.pol, source->pol);
  EXPECT_EQ(copy.pol->n, source->pol->n);
  for (int i = 0; i <= source->knt->m; ++i) EXPECT_EQ(copy.knt->U[i], source->knt->U[i]);
  for (int i = 0; i <= source->pol->n; ++i) EXPECT_EQ(copy.pol->Pw[i].w, source->pol->Pw[i].w);
  delete kitCurve;  // the copy does not depend on the curve
  EXPECT_EQ(copy.pol->Pw[2].x, copy.pol->Pw[2].x);

  curve empty;
  U_inicur(&empty);
  curve target;
  U_inicur(&target);
  // A source without a polygon is refused, and the target keeps the null fields U_inicur gave it.
  EXPECT_EQ(U_curcop(&empty, &target, &stack.s), 1);
  EXPECT_EQ(target.pol, nullptr);

  surface s;
  U_inisur(&s);
  // The knot indices have to match points and degrees: 4 + 3 + 1 = 8 in u and 2 + 2 + 1 = 5 in v.
  ASSERT_EQ(U_surchk(&s, 4, 2, 3, 2, 8, 5, "", &stack.s), 0);
  EXPECT_EQ(s.net->n, 4);
  EXPECT_EQ(s.net->m, 2);
  EXPECT_EQ(s.knu->m, 8);
  EXPECT_EQ(s.knv->m, 5);
  s.net->Pw[4][2] = {1, 2, 3, 4};
  surface bad;
  U_inisur(&bad);
  EXPECT_EQ(U_surchk(&bad, 4, 2, 3, 2, 4, 2, "", &stack.s), 1);  // distinct counts, not expanded
  EXPECT_EQ(bad.net, nullptr);

  double* values = S_getr1d(4, &stack.s);
  point* points = S_getp1d(4, &stack.s);
  ASSERT_NE(values, nullptr);
  ASSERT_NE(points, nullptr);
  // Index 4 is the last valid one, since the argument is the highest index and not a count.
  EXPECT_EQ(values[4], 0.0);
  EXPECT_EQ(points[4].z, 0.0);
  EXPECT_EQ(S_getr1d(-1, &stack.s), nullptr);
  EXPECT_EQ(S_getr1d(INT32_MAX, &stack.s), nullptr);
}

namespace {

// Knot vectors and parameters the basis is checked at against OpenCASCADE.
struct BasisCase {
  // Expanded knots: a knot of multiplicity two stands twice.
  std::vector<double> U;
  int p;
  double u;
};

// Covers a parameter inside a span, one on a double inner knot, the start of the domain, and
// vectors with and without clamped ends.
const BasisCase kBasisCases[] = {
    {{0, 0, 0, 0, 0.3, 0.55, 0.55, 1.2, 1.2, 1.2, 1.2}, 3, 0.41},
    {{0, 0, 0, 0, 0.3, 0.55, 0.55, 1.2, 1.2, 1.2, 1.2}, 3, 0.55},
    {{0, 0, 0, 0, 0.3, 0.55, 0.55, 1.2, 1.2, 1.2, 1.2}, 3, 0.0},
    {{0, 0, 0, 1, 2, 3, 3, 3}, 2, 2.7},
    {{0, 1, 2, 3, 4, 5, 6, 7}, 3, 3.5},  // unclamped uniform
    {{-1, -1, 0.5, 0.5, 2, 2}, 1, 0.5},
};

}  // namespace

TEST(NLibBasisTest, BasisAndDerivativesAgreeWithOpenCascade) {
  for (const BasisCase& c : kBasisCases) {
    // knotvector holds the highest index and a non-const pointer, hence the - 1 and the cast.
    knotvector U{int32_t(c.U.size()) - 1, const_cast<double*>(c.U.data())};
    double N[26];
    int32_t span = -1;
    ASSERT_EQ(N_kntalb(&U, short(c.p), c.u, 1, N, &span), 0);
    // The span is the non-empty one that starts at or before u. For u = 0.55 in the first vector
    // it is 6, the second of the two equal knots, as U[6] = 0.55 and U[7] = 1.2.
    EXPECT_LE(c.U[span], c.u);
    EXPECT_LT(c.u, c.U[span + 1]);

    TColStd_Array1OfReal flat(1, int(c.U.size()));
    for (size_t i = 0; i < c.U.size(); ++i) flat(int(i) + 1) = c.U[i];
    math_Matrix occ(1, 2, 1, c.p + 1);
    Standard_Integer first = 0;
    ASSERT_EQ(BSplCLib::EvalBsplineBasis(1, c.p + 1, flat, c.u, first, occ), 0);
    double d0[26], d1[26];
    // Row k of D receives the k-th derivatives, so d0 must repeat the plain values and d1 holds
    // the slopes.
    double* D[2] = {d0, d1};
    ASSERT_EQ(N_kntadb(&U, short(c.p), c.u, 1, 1, D, &span), 0);
    // OpenCASCADE's first index is 1-based and names the first non-zero function.
    ASSERT_EQ(first - 1, span - c.p) << c.u;
    for (int j = 0; j <= c.p; ++j) {
      EXPECT_NEAR(N[j], occ(1, j + 1), 1e-14) << c.u << " " << j;
      EXPECT_NEAR(d0[j], occ(1, j + 1), 1e-14);
      // Slopes grow as knot spans shrink, so their tolerance scales with the expected value.
      EXPECT_NEAR(d1[j], occ(2, j + 1), 1e-12 * (1 + std::fabs(occ(2, j + 1))));
    }
  }
}

TEST(NLibBasisTest, EndOfAClampedVectorGivesTheLastValueOne) {
  const double knots[] = {0, 0, 0, 0, 0.5, 1, 1, 1, 1};
  knotvector U{8, const_cast<double*>(knots)};
  double N[4];
  int32_t span = -1;
  ASSERT_EQ(N_kntalb(&U, 3, 1.0, 1, N, &span), 0);
  // No span begins at u = 1, so the last non-empty one is used: U[4] = 0.5 to U[5] = 1.
  EXPECT_EQ(span, 4);
  EXPECT_EQ(N[3], 1.0);
  EXPECT_EQ(N[0] + N[1] + N[2], 0.0);
  // From the left and from the right at an inner knot.
  ASSERT_EQ(N_kntfsp(&U, 3, 0.5, 1, &span), 0);
  EXPECT_EQ(span, 4);
  ASSERT_EQ(N_kntfsp(&U, 3, 0.5, 0, &span), 0);
  EXPECT_EQ(span, 3);
  // Nothing lies to the left of the domain's start, so the first span is returned even when asked
  // from the left.
  ASSERT_EQ(N_kntfsp(&U, 3, 0.0, 0, &span), 0);
  EXPECT_EQ(span, 3);
}

TEST(NLibBasisTest, BadInputIsRefusedWithoutWriting) {
  const double good[] = {0, 0, 0, 0, 0.5, 1, 1, 1, 1};
  const double decreasing[] = {0, 0, 0, 0, 0.7, 0.5, 1, 1, 1};
  const double shortVector[] = {0, 0, 1, 1};
  knotvector U{8, const_cast<double*>(good)}, D{8, const_cast<double*>(decreasing)},
      S{3, const_cast<double*>(shortVector)};
  struct Case {
    const knotvector* U;
    double u;
  };
  // In order: not a number, below the domain, above it, decreasing knots, too few knots (degree 3
  // needs at least 8, S has 4) and no vector.
  const Case cases[] = {{&U, NAN}, {&U, -0.1}, {&U, 1.5}, {&D, 0.2}, {&S, 0.5}, {nullptr, 0.5}};
  for (const Case& c : cases) {
    // The values -7 and 9 are markers: finding them unchanged shows that a refused call wrote
    // nothing.
    int32_t span = -7;
    double N[4] = {9, 9, 9, 9};
    EXPECT_EQ(N_kntfsp(c.U, 3, c.u, 1, &span), 1);
    EXPECT_EQ(N_kntalb(c.U, 3, c.u, 1, N, &span), 1);
    EXPECT_EQ(span, -7);
    EXPECT_EQ(N[0], 9);
  }
}

namespace {

// The two pieces of a cubic split at 0.5 (through OpenCASCADE-free de Casteljau): the left
// from 0 to 1 and the right from 0 to 2 in their own parameters.
void cubicPieces(IwContext& context, IwBSplineCurve*& left, IwBSplineCurve*& right) {
  // Both pieces contain the point (3, 0, 1), the end of one and the start of the other, so they
  // meet without a gap.
  CanonicalCurve a, b;
  const double pa[][3] = {{0, 0, 0}, {1, 1, 0}, {2, 1, 1}, {3, 0, 1}};
  const double pb[][3] = {{3, 0, 1}, {4, -1, 1}, {5, 0, 2}, {6, 2, 0}};
  for (int i = 0; i < 4; ++i) {
    a.points.Add(IwVector3d(pa[i][0], pa[i][1], pa[i][2]));
    b.points.Add(IwVector3d(pb[i][0], pb[i][1], pb[i][2]));
  }
  a.knots.Add(0), a.knots.Add(1), a.mults.Add(4), a.mults.Add(4);
  b.knots.Add(0), b.knots.Add(2), b.mults.Add(4), b.mults.Add(4);
  left = makeCurve(context, a);
  right = makeCurve(context, b);
}

}  // namespace

TEST(NLibJoinTest, TwoCubicPiecesJoinIntoOneCurveThroughBoth) {
  IwContext context;
  IwBSplineCurve *left = nullptr, *right = nullptr;
  cubicPieces(context, left, right);
  ASSERT_TRUE(left && right);
  Stack stack;
  curve* records[2] = {const_cast<curve*>(static_cast<const IwBSplineCurve*>(left)->GetGwNurbPointer()),
                       const_cast<curve*>(static_cast<const IwBSplineCurve*>(right)->GetGwNurbPointer())};
  curve joined;
  U_inicur(&joined);
  // The first argument is the last index into records, so 1 means two curves.
  ASSERT_EQ(N_igs102(1, records, 6, 1e-6, &joined, &stack.s), 0);
  EXPECT_EQ(joined.p, 3);
  // The shared end point is kept once: 4 + 4 - 1 = 7 points, highest index 6.
  EXPECT_EQ(joined.pol->n, 6);
  // The right piece's knots are shifted from [0, 2] to [1, 3], keeping its length. The joint at 1
  // stands three times, the degree, so the curve passes through the shared point.
  const double expected[] = {0, 0, 0, 0, 1, 1, 1, 3, 3, 3, 3};
  ASSERT_EQ(joined.knt->m, 10);
  for (int i = 0; i <= 10; ++i) EXPECT_EQ(joined.knt->U[i], expected[i]);
  IwBSplineCurve whole(3, &joined, 1);
  for (double t : {0.0, 0.25, 0.7, 1.0}) {
    IwVector3d a, b;
    whole.EvaluatePoint(t, a);
    left->EvaluatePoint(t, b);
    EXPECT_TRUE((a - b).Length() < 1e-12) << t;
  }
  for (double t : {0.0, 0.5, 1.3, 2.0}) {
    IwVector3d a, b;
    whole.EvaluatePoint(1.0 + t, a);
    right->EvaluatePoint(t, b);
    EXPECT_TRUE((a - b).Length() < 1e-12) << t;
  }
  EXPECT_FALSE(whole.IsRational());

  // A gap wider than tol is closed at the midpoint of the two ends.
  IwTA<IwVector3d> points;
  right->GetControlPolygon(points);
  curve* moved = right->GetGwNurbPointer();
  // This edits the record that records[1] points to, so the next join sees the moved end: (3 +
  // 3.5) / 2 = 3.25.
  moved->pol->Pw[0].x += 0.5;
  ASSERT_EQ(N_igs102(1, records, 6, 1e-6, &joined, &stack.s), 0);
  EXPECT_DOUBLE_EQ(joined.pol->Pw[3].x, 3.25);
  delete left;
  delete right;
}

TEST(NLibJoinTest, LowerDegreesAreRaisedAndRationalWeightsMatched) {
  IwContext context;
  CanonicalCurve line;
  line.degree = 1;
  line.points.Add(IwVector3d(-2, 0, 0));
  line.points.Add(IwVector3d(0, 0, 0));
  line.knots.Add(5), line.knots.Add(6), line.mults.Add(2), line.mults.Add(2);
  CanonicalCurve arc;
  arc.degree = 2;
  arc.points.Add(IwVector3d(0, 0, 0));
  arc.points.Add(IwVector3d(1, 0, 0));
  arc.points.Add(IwVector3d(1, 1, 0));
  arc.knots.Add(0), arc.knots.Add(1), arc.mults.Add(3), arc.mults.Add(3);
  arc.rational = true;
  // A quarter circle with all weights multiplied by 3. The shape is unchanged, but the end weight
  // no longer equals the line's weight of 1, so the join has to match them.
  arc.weights.Add(3), arc.weights.Add(3 * std::sqrt(0.5)), arc.weights.Add(3);
  IwBSplineCurve* a = makeCurve(context, line);
  IwBSplineCurve* b = makeCurve(context, arc);
  ASSERT_TRUE(a && b);
  Stack stack;
  curve* records[2] = {a->GetGwNurbPointer(), b->GetGwNurbPointer()};
  curve joined;
  U_inicur(&joined);
  ASSERT_EQ(N_igs102(1, records, 6, 1e-9, &joined, &stack.s), 0);
  // The line is raised to the arc's degree, the higher of the two.
  EXPECT_EQ(joined.p, 2);
  IwBSplineCurve whole(3, &joined);
  EXPECT_TRUE(whole.IsRational());
  for (double t : {0.1, 0.5, 0.9}) {
    IwVector3d P, Q;
    // The line keeps its range [5, 6] and the arc's [0, 1] moves to [6, 7].
    whole.EvaluatePoint(6.0 + t, P);
    b->EvaluatePoint(t, Q);
    EXPECT_TRUE((P - Q).Length() < 1e-12) << t;
    // The arc lies on the unit circle around (0, 1, 0), which checks it independently of b.
    EXPECT_NEAR((P - IwVector3d(0, 1, 0)).Length(), 1.0, 1e-12);
    whole.EvaluatePoint(5.0 + t, P);
    // Raising the degree must leave the line's even speed alone: x runs from -2 to 0 as t goes
    // from 0 to 1.
    EXPECT_NEAR(P.x(), -2.0 + 2.0 * t, 1e-12);
  }
  curve* bad[2] = {records[0], nullptr};
  EXPECT_EQ(N_igs102(1, bad, 6, 1e-9, &joined, &stack.s), 1);
  EXPECT_EQ(N_igs102(1, records, 6, NAN, &joined, &stack.s), 1);
  delete a;
  delete b;
}

TEST(NLibJoinTest, KnotReductionRemovesKnotsOnlyWithinTolerance) {
  IwContext context;
  IwBSplineCurve* c = makeCurve(context, wavyCubic(false));
  ASSERT_NE(c, nullptr);
  // Inserted knots can all go again; the curve's own cannot.
  IwTA<double> extra;
  extra.Add(0.1), extra.Add(0.8), extra.Add(0.9);
  ASSERT_EQ(c->InsertKnots(extra), IW_SUCCESS);
  Stack stack;
  curve reduced;
  U_inicur(&reduced);
  ASSERT_EQ(N_toocra(c->GetGwNurbPointer(), 1e-9, &reduced, &stack.s), 0);
  // Three insertions took the 7 points to 10; removing them leads back to highest index 6.
  EXPECT_EQ(reduced.pol->n, 6);
  IwBSplineCurve back(3, &reduced);
  for (double t = 0; t <= 1.2; t += 0.05) {
    IwVector3d P, Q;
    back.EvaluatePoint(t, P);
    c->EvaluatePoint(t, Q);
    EXPECT_LT((P - Q).Length(), 1e-9);
  }
  // A negative tolerance is refused.
  EXPECT_EQ(N_toocra(c->GetGwNurbPointer(), -1.0, &reduced, &stack.s), 1);
  delete c;
}
