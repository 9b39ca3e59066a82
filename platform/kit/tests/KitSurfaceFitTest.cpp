// Surface interpolation of nets with boundary derivatives (N_fitsit) and its work arrays.

#include "platform/kit/IwSurface.h"
#include "platform/kit/NLibSurface.h"
#include "platform/kit/tests/KitTestShapes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// Cubic in u and in v taken singly; gu and gv are its exact partial derivatives and have to change
// with it.
double g(double u, double v) { return u * u * u * v - 0.7 * u * v * v + 0.3 * v * v * v + u; }
double gu(double u, double v) { return 3 * u * u * v - 0.7 * v * v + 1; }
double gv(double u, double v) { return u * u * u - 1.4 * u * v + 0.9 * v * v; }

// Samples of the surface (u, v, g(u, v)) with its edge derivatives. Sizes are highest indices, so
// n = 5 and m = 4 give 6 by 5 points. The arrays come from the member stack and are usable only
// while the net lives.
struct FitNet {
  Stack stack;
  int32_t n = 5, m = 4;
  point** Q = nullptr;
  double *uk = nullptr, *vl = nullptr;
  point **du = nullptr, **dv = nullptr;
  point ***Du = nullptr, ***Dv = nullptr;

  FitNet() {
    Q = S_getp2d(n, m, &stack.s);
    uk = S_getr1d(n, &stack.s);
    vl = S_getr1d(m, &stack.s);
    du = S_getp2d(1, m, &stack.s);
    dv = S_getp2d(n, 1, &stack.s);
    Du = S_getp2p(1, m, &stack.s);
    Dv = S_getp2p(n, 1, &stack.s);
    // Uneven parameters, as the grids of a subdivided mesh need not be.
    for (int32_t i = 0; i <= n; ++i) uk[i] = std::pow(double(i) / n, 1.2);
    for (int32_t j = 0; j <= m; ++j) vl[j] = double(j) / m;
    for (int32_t i = 0; i <= n; ++i)
      for (int32_t j = 0; j <= m; ++j) Q[i][j] = {uk[i], vl[j], g(uk[i], vl[j])};
    for (int32_t j = 0; j <= m; ++j)
      for (int s = 0; s < 2; ++s) {
        // s serves both as array index and as parameter value, which works because uk and vl both
        // run from exactly 0 to 1.
        du[s][j] = {1, 0, gu(s, vl[j])};
        // The fit takes pointers, so a single derivative can be withheld, as the refusal test
        // does.
        Du[s][j] = &du[s][j];
      }
    for (int32_t i = 0; i <= n; ++i)
      for (int s = 0; s < 2; ++s) {
        dv[i][s] = {0, 1, gv(uk[i], s)};
        Dv[i][s] = &dv[i][s];
      }
  }
};

TEST(KitSurfaceFitTest, InterpolatesTheNetAndTheBoundaryDerivatives) {
  FitNet net;
  ASSERT_TRUE(net.Q && net.Du && net.Dv);
  surface fitted;
  U_inisur(&fitted);
  ASSERT_EQ(N_fitsit(net.Q, net.n, net.m, net.uk, net.vl, 0, 0, 2, 2, net.Du, net.Dv, 1, &fitted, &net.stack.s), 0);
  EXPECT_EQ(fitted.p, 3);
  EXPECT_EQ(fitted.q, 3);
  // The two end derivatives add two control points per direction: highest index 5 + 2 = 7 in u and
  // 4 + 2 = 6 in v.
  EXPECT_EQ(fitted.net->n, net.n + 2);
  EXPECT_EQ(fitted.net->m, net.m + 2);
  const IwBSplineSurface surface(&fitted);
  for (int32_t i = 0; i <= net.n; ++i)
    for (int32_t j = 0; j <= net.m; ++j) {
      IwVector3d p, su, sv;
      ASSERT_EQ(surface.Evaluate(IwVector2d(net.uk[i], net.vl[j]), p, su, sv), IW_SUCCESS);
      EXPECT_LT(p.DistanceBetween(IwVector3d(net.Q[i][j].x, net.Q[i][j].y, net.Q[i][j].z)), 1e-10);
      const double suError = su.DistanceBetween(IwVector3d(1, 0, gu(net.uk[i], net.vl[j])));
      const double svError = sv.DistanceBetween(IwVector3d(0, 1, gv(net.uk[i], net.vl[j])));
      // Derivatives were prescribed only along the edges, so inner rows pass by the first
      // condition whatever their error.
      EXPECT_TRUE((i != 0 && i != net.n) || suError < 1e-9) << i << " " << j << " " << suError;
      EXPECT_TRUE((j != 0 && j != net.m) || svError < 1e-9) << i << " " << j << " " << svError;
    }
}

TEST(KitSurfaceFitTest, RefusedNetsLeaveTheRecord) {
  FitNet net;
  surface fitted;
  U_inisur(&fitted);
  net.Du[1][2] = nullptr;
  EXPECT_EQ(N_fitsit(net.Q, net.n, net.m, net.uk, net.vl, 0, 0, 2, 2, net.Du, net.Dv, 1, &fitted, &net.stack.s), 1);
  // Restored, so that the next refusal comes from the repeated parameter alone.
  net.Du[1][2] = &net.du[1][2];
  net.vl[2] = net.vl[1];
  EXPECT_EQ(N_fitsit(net.Q, net.n, net.m, net.uk, net.vl, 0, 0, 2, 2, net.Du, net.Dv, 1, &fitted, &net.stack.s), 1);
  EXPECT_EQ(N_fitsit(net.Q, 0, net.m, net.uk, net.vl, 0, 0, 2, 2, nullptr, nullptr, 1, &fitted, &net.stack.s), 1);
  EXPECT_EQ(fitted.net, nullptr);
  EXPECT_EQ(S_getp2d(-1, 2, &net.stack.s), nullptr);
  EXPECT_EQ(S_getp2p(2, -1, &net.stack.s), nullptr);
}

}  // namespace
