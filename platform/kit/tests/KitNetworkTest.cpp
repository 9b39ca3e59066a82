// Curve networks on the C layer: interpolation knots, skinning, compatible families, common
// crossing parameters, and the knot snap of the curve class.

#include "platform/kit/IwCurve.h"
#include "platform/kit/NLibEval.h"
#include "platform/kit/NLibNetwork.h"
#include "platform/kit/NLibSurface.h"
#include "platform/kit/tests/KitTestShapes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// A clamped non-rational record of degree p on the stack, inner knots given.
curve* networkCurve(Stack& stack, short p, const std::vector<IwVector3d>& points, const std::vector<double>& inner,
                    double a = 0.0, double b = 1.0) {
  // S_getcur takes the highest control point index, not the count. The record lives on the stack
  // object, so it is valid only as long as that object and is not freed singly.
  curve* c = S_getcur(int32_t(points.size()) - 1, p, &stack.s);
  int32_t k = 0;
  // Repeating the end knot p + 1 times clamps the curve, so it starts at the first control point,
  // and likewise ends at the last.
  for (int i = 0; i <= p; ++i) c->knt->U[k++] = a;
  for (double u : inner) c->knt->U[k++] = u;
  for (int i = 0; i <= p; ++i) c->knt->U[k++] = b;
  // Holds only if the inner knots number points - p - 1. Five points at degree 3 need one: 4 + 1 +
  // 4 = 9 knots, with m = 4 + 3 + 1 = 8.
  EXPECT_EQ(k, c->knt->m + 1);
  for (size_t i = 0; i < points.size(); ++i)
    c->pol->Pw[i] = cpoint{points[i].x(), points[i].y(), points[i].z(), NLIB_NONRATIONAL};
  return c;
}

IwVector3d networkAt(const curve* c, double u) {
  point P{};
  EXPECT_EQ(N_curevn(c, u, &P), 0);
  return IwVector3d(P.x, P.y, P.z);
}

IwVector3d networkAt(const surface& s, double u, double v) {
  double P[3];
  nlib_surfacePoint(s, u, v, P);
  return IwVector3d(P[0], P[1], P[2]);
}

// The parameter where the curve's x reaches x (x increasing along it), by bisection.
double networkWhereX(const curve* c, double x) {
  // Needs x to lie within the curve's range. A hundred halvings go beyond the resolution of a
  // double, so the interval shrinks as far as it can.
  double lo = c->knt->U[0], hi = c->knt->U[c->knt->m];
  for (int k = 0; k < 100; ++k) {
    const double mid = 0.5 * (lo + hi);
    (networkAt(c, mid).x() < x ? lo : hi) = mid;
  }
  return 0.5 * (lo + hi);
}

}  // namespace

TEST(KitNetworkTest, InterpolationKnotsAverageTheParameters) {
  Stack stack;
  const double t[] = {0, 0.25, 0.5, 1};
  // The size is the highest knot index: 3 + 2 + 1 = 6 for four parameters at degree 2.
  knotvector* U = S_getknt(6, &stack.s);
  ASSERT_EQ(N_fitkni(t, 3, 2, U), 0);
  // The inner knot is the mean of two consecutive inner parameters, as many as the degree: (0.25 +
  // 0.5) / 2 = 0.375.
  const double plain[] = {0, 0, 0, 0.375, 1, 1, 1};
  for (int i = 0; i <= 6; ++i) EXPECT_DOUBLE_EQ(U->U[i], plain[i]);
  // With end derivatives two more control points: degree 3 needs m = 3 + 3 + 3.
  knotvector* D = S_getknt(9, &stack.s);
  ASSERT_EQ(N_fitknd(t, 3, 3, D), 0);
  // At degree 3 the means take three parameters and start from the first one: (0 + 0.25 + 0.5) / 3
  // = 0.25 and (0.25 + 0.5 + 1) / 3 = 0.58333.
  const double ends[] = {0, 0, 0, 0, 0.25, 0.5833333333333334, 1, 1, 1, 1};
  for (int i = 0; i <= 9; ++i) EXPECT_NEAR(D->U[i], ends[i], 1e-15);
  // A degree above the count, a wrong size or parameters that do not increase are refused.
  EXPECT_EQ(N_fitkni(t, 3, 4, S_getknt(8, &stack.s)), 1);
  // Four parameters at degree 2 need m = 6 exactly; a longer vector is refused, not partly filled.
  EXPECT_EQ(N_fitkni(t, 3, 2, S_getknt(7, &stack.s)), 1);
  const double flat[] = {0, 0.5, 0.5, 1};
  EXPECT_EQ(N_fitkni(flat, 3, 2, S_getknt(6, &stack.s)), 1);
}

TEST(KitNetworkTest, SkinPassesThroughItsCurvesInEitherDirection) {
  Stack stack;
  curve* C[3];
  const double heights[] = {0, 1, 3};
  for (int k = 0; k < 3; ++k)
    C[k] = networkCurve(stack, 2, {{0, heights[k], 0}, {1, heights[k], 0.5 * k}, {2, heights[k], 0}}, {});
  const double t[] = {0, 0.4, 1};
  for (int direction : {1, 2}) {
    SCOPED_TRACE(direction);
    // Three sections at degree 2 give m = 2 + 2 + 1 = 5, which leaves no room for inner knots.
    knotvector* K = S_getknt(5, &stack.s);
    ASSERT_EQ(N_fitkni(t, 2, 2, K), 0);
    surface S;
    // The surface record is initialized before N_ascgsu fills it.
    U_inisur(&S);
    ASSERT_EQ(N_ascgsu(C, 2, 0, 0, 2, direction, t, K, &S, &stack.s, &stack.s), 0);
    for (int k = 0; k < 3; ++k)
      for (double v : {0.0, 0.3, 0.8, 1.0}) {
        // Direction 1 runs the section parameters along u and the curves along v; direction 2
        // swaps the two.
        const IwVector3d on = direction == 1 ? networkAt(S, t[k], v) : networkAt(S, v, t[k]);
        EXPECT_LT((on - networkAt(C[k], v)).Length(), 1e-12);
      }
  }
  // Curves that do not share a knot vector are refused.
  curve* other[2] = {C[0], networkCurve(stack, 2, {{0, 0, 0}, {1, 0, 0}, {1.5, 0, 0}, {2, 0, 0}}, {0.5})};
  // Two sections at degree 1 need m = 1 + 1 + 1 = 3. These knots are valid, so the refusal below
  // comes from the curves.
  knotvector* K = S_getknt(3, &stack.s);
  const double two[] = {0, 1};
  ASSERT_EQ(N_fitkni(two, 1, 1, K), 0);
  surface S;
  U_inisur(&S);
  EXPECT_EQ(N_ascgsu(other, 1, 0, 0, 1, 1, two, K, &S, &stack.s, &stack.s), 1);
}

TEST(KitNetworkTest, ClosedSkinLeavesItsSeamWithOneDerivative) {
  Stack stack;
  // Five sections round a loop, the last a copy of the first.
  curve* C[5];
  for (int k = 0; k < 5; ++k) {
    // k % 4 gives the last section the angle 0 again, so it equals the first exactly. With 2 * pi
    // the sine would be slightly off zero.
    const double a = 2 * M_PI * (k % 4) / 4;
    C[k] = networkCurve(stack, 1, {{std::cos(a), std::sin(a), 0}, {std::cos(a), std::sin(a), 1}}, {});
  }
  const double t[] = {0, 0.25, 0.5, 0.75, 1};
  // The highest section index 4, plus degree 3, plus 1 for the usual knot count and 2 for the
  // control points that the end derivatives add: m = 10.
  knotvector* K = S_getknt(4 + 3 + 3, &stack.s);
  ASSERT_EQ(N_fitknd(t, 4, 3, K), 0);
  surface S;
  U_inisur(&S);
  // The 1 after the 0 asks for the closed skin, where the open skins above pass 0.
  ASSERT_EQ(N_ascgsu(C, 4, 0, 1, 3, 1, t, K, &S, &stack.s, &stack.s), 0);
  point** table = S_getp2d(2, 1, &stack.s);
  for (double v : {0.0, 0.5, 1.0}) {
    ASSERT_EQ(N_surder(&S, 0.0, v, 1, table), 0);
    // Copied out because the next call writes into the same table. Entry [1][0] is the first
    // derivative along u, the direction round the loop.
    const point start = table[1][0];
    ASSERT_EQ(N_surder(&S, 1.0, v, 1, table), 0);
    EXPECT_NEAR(start.x, table[1][0].x, 1e-12);
    EXPECT_NEAR(start.y, table[1][0].y, 1e-12);
    // Two zero derivatives would agree as well, so the seam must also be left at a real speed.
    EXPECT_GT(std::hypot(start.x, start.y), 1.0);
    for (int k = 0; k < 5; ++k) EXPECT_LT((networkAt(S, t[k], v) - networkAt(C[k], v)).Length(), 1e-12);
  }
}

TEST(KitNetworkTest, FamiliesBecomeCompatibleWithoutChangingShape) {
  Stack stack;
  curve* line = networkCurve(stack, 1, {{0, 0, 0}, {2, 0, 0}}, {}, 0, 2);
  curve* bump = networkCurve(stack, 3, {{0, 1, 0}, {0.5, 1, 1}, {1, 1, -1}, {1.5, 1, 0.5}, {2, 1, 0}}, {0.3});
  std::vector<IwVector3d> before;
  // Sampled before the call, because N_toocco1 changes the curves in place.
  for (double f : {0.0, 0.2, 0.45, 0.7, 1.0}) before.push_back(networkAt(bump, f));
  curve* family[2] = {line, bump};
  ASSERT_EQ(N_toocco1(family, 1, 1e-5, &stack.s), 0);
  EXPECT_EQ(U_arecco(family, 1), 1);
  EXPECT_EQ(line->p, 3);
  // The second curve runs over the first one's domain now, [0, 2].
  const double f[] = {0.0, 0.2, 0.45, 0.7, 1.0};
  // The bump's domain went from [0, 1] to [0, 2], so its old point at 0.45 is now at 0.9.
  for (int k = 0; k < 5; ++k) EXPECT_LT((networkAt(bump, 2 * f[k]) - before[size_t(k)]).Length(), 1e-12);
  EXPECT_LT((networkAt(line, 1.3) - IwVector3d(1.3, 0, 0)).Length(), 1e-12);
}

TEST(KitNetworkTest, CommonParametersPutEveryCrossingOnIt) {
  Stack stack;
  // Two u-curves along x whose speeds differ, two v-curves at x = 0.5 and x = 1.5 through the
  // middle, the families compatible.
  curve* u[2] = {networkCurve(stack, 2, {{0, 0, 0}, {1.6, 0, 0}, {2, 0, 0}}, {}),
                 networkCurve(stack, 2, {{0, 1, 0}, {0.4, 1, 0}, {2, 1, 0}}, {})};
  curve* v[4];
  const double xs[] = {0, 0.5, 1.5, 2};
  for (int j = 0; j < 4; ++j) v[j] = networkCurve(stack, 1, {{xs[j], 0, 0}, {xs[j], 1, 0}}, {});
  // Sized by highest indices: four rows for the v-curves and two columns for the u-curves. U[j][i]
  // is where v-curve j meets u-curve i along the u-curve, and V[j][i] the same crossing along the
  // v-curve.
  double** U = S_getr2d(3, 1, &stack.s);
  double** V = S_getr2d(3, 1, &stack.s);
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 2; ++i) U[j][i] = networkWhereX(u[i], xs[j]), V[j][i] = double(i);
  // Makes sure the case is a real one: if the crossings already shared their parameters, there
  // would be nothing to bring together.
  ASSERT_GT(std::fabs(U[1][0] - U[1][1]), 0.05);
  double uOfV[4], vOfU[2];
  ASSERT_EQ(N_asccpg(u, v, 1, 3, U, V, 1, uOfV, vOfU, &stack.s, &stack.s), 0);
  EXPECT_EQ(U_arecco(u, 1), 1);
  // The common parameter is the mean over the u-curves. x = 0.5 is met at about 0.167 on the first
  // and 0.393 on the second, so both move to about 0.280.
  EXPECT_DOUBLE_EQ(uOfV[1], 0.5 * (U[1][0] + U[1][1]));
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 4; ++j) {
      const IwVector3d at = networkAt(u[i], uOfV[j]);
      EXPECT_NEAR(at.x(), xs[j], 1e-12);
      EXPECT_NEAR(at.y(), double(i), 1e-12);
    }
  // Between the crossings the curves keep to their lines.
  for (int i = 0; i < 2; ++i)
    for (int k = 0; k <= 20; ++k) {
      // Bringing the crossings together changes the parametrization, and this checks in 21 steps
      // that the curves did not leave their lines for it.
      const IwVector3d at = networkAt(u[i], uOfV[0] + (uOfV[3] - uOfV[0]) * k / 20);
      EXPECT_NEAR(at.y(), double(i), 1e-9);
      EXPECT_NEAR(at.z(), 0.0, 1e-9);
    }
  // Crossings in the wrong order along the curves are refused.
  std::swap(U[1][0], U[2][0]);
  // Both columns are swapped, so the two u-curves agree with each other and only the order along
  // them is wrong: x = 1.5 now comes before x = 0.5.
  std::swap(U[1][1], U[2][1]);
  EXPECT_EQ(N_asccpg(u, v, 1, 3, U, V, 1, uOfV, vOfU, &stack.s, &stack.s), 1);
}

TEST(KitNetworkTest, ValuesNearAKnotSnapOntoIt) {
  IwTA<IwVector3d> points;
  for (int k = 0; k < 5; ++k) points.Add(IwVector3d(k, k % 2, 0));
  IwTA<double> knots;
  IwTA<uint32_t> mults;
  for (double u : {0.0, 0.5, 1.0}) knots.Add(u);
  // The multiplicities add up to 4 + 1 + 4 = 9, which is 5 points + degree 3 + 1.
  for (uint32_t m : {4u, 1u, 4u}) mults.Add(m);
  IwContext context;
  IwBSplineCurve* c = nullptr;
  ASSERT_EQ(IwBSplineCurve::CreateCanonical(context, 3, 3, points, 5, mults, knots, 1, nullptr, nullptr, c), 1000);
  std::unique_ptr<IwBSplineCurve> owned(c);
  EXPECT_EQ(c->AssertValid(), 1000);
  double snapped = -1;
  ASSERT_EQ(c->SnapToKnots(0.500004, 1e-5, snapped), 1000);
  EXPECT_EQ(snapped, 0.5);
  snapped = -1;
  // 0.50002 is 2e-5 from the knot, outside the tolerance of 1e-5, while 0.500004 was only 4e-6
  // away. Finding no knot is still a success, and the output keeps its old value, so a caller has
  // to set it beforehand.
  ASSERT_EQ(c->SnapToKnots(0.50002, 1e-5, snapped), 1000);
  EXPECT_EQ(snapped, -1);
  snapped = -1;
  ASSERT_EQ(c->SnapToKnots(0.999995, 1e-5, snapped), 1000);
  EXPECT_EQ(snapped, 1.0);
  EXPECT_EQ(IwBSplineCurve().AssertValid(), 1001);
}

TEST(KitNetworkTest, PointSumsKeepTheNonRationalMarker) {
  const cpoint a{1, 2, 3, NLIB_NONRATIONAL}, b{0.5, 0.5, 0.5, NLIB_NONRATIONAL}, w{1, 1, 1, 2};
  cpoint r{};
  // Summing the markers like weights would give 1 * w - 1 * w = 0. Two non-rational points must
  // give a non-rational point instead, with z = 3 - 0.5 = 2.5.
  A_circpt(&a, 1.0, &b, -1.0, &r);
  EXPECT_EQ(r.w, NLIB_NONRATIONAL);
  EXPECT_DOUBLE_EQ(r.z, 2.5);
  // Next to a point with a real weight the marker counts as weight 1, hence 1 + 2 = 3.
  A_circpt(&a, 1.0, &w, 1.0, &r);
  EXPECT_DOUBLE_EQ(r.w, 3.0);
}

TEST(KitNetworkTest, APointCurveTakesTheFamilysKnots) {
  Stack stack;
  curve* bump = networkCurve(stack, 3, {{0, 1, 0}, {0.5, 1, 1}, {1, 1, -1}, {1.5, 1, 0.5}, {2, 1, 0}}, {0.3});
  // Both control points coincide, so the curve has no length but still an ordinary domain [0, 1]
  // to raise in degree and refine.
  curve* point = networkCurve(stack, 1, {{4, 5, 6}, {4, 5, 6}}, {});
  curve* family[2] = {point, bump};
  ASSERT_EQ(N_toocco1(family, 1, 1e-5, &stack.s), 0);
  EXPECT_EQ(U_arecco(family, 1), 1);
  // 0.3 is the knot taken over from the bump; the curve must stay at its point there too.
  for (double u : {0.0, 0.3, 0.7, 1.0}) EXPECT_LT((networkAt(point, u) - IwVector3d(4, 5, 6)).Length(), 1e-12);
}
