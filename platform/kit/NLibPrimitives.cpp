/*
 * Builds spirals, cone or cylinder sides and ellipsoids as curve and surface records on the
 * caller's work stacks. The two surface functions share UnitArc, which supplies control points,
 * weights and knots of a unit circular arc: they check their input, get storage from U_surchk,
 * fill knots and weighted points, and assign *out as the last step, so a failed call leaves it as
 * it was. The spiral has no exact form here; its points are sampled and handed to N_fitgci for a
 * cubic through them.
 */
#include "platform/kit/NLibPrimitives.h"

#include "platform/kit/NLibStrip.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr double kPrimDegree = 3.141592653589793 / 180.0;

// A unit circular arc from startDeg to endDeg as a rational quadratic: control points (x, y),
// weights, and the full clamped knot vector over [0, 1]. Spans of at most 90 degrees.
struct UnitArc {
  std::vector<double> x, y, w, knots;

  UnitArc(double startDeg, double endDeg) {
    const double sweep = endDeg - startDeg;
    // The 1e-9 slack keeps a sweep that rounding has pushed just above a multiple of 90 from
    // gaining a span: 100 degrees gives two spans, 90 gives one. A sweep so small that the slack
    // takes it to zero still gets one.
    const int spans = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / 90.0 - 1e-9)));
    const double step = sweep / spans;
    // Cosine of half a span: the weight of the span's middle point, which sits at distance
    // 1/middle where the end tangents meet. For 90 degrees that is weight 0.7071 at distance
    // 1.4142; the span limit keeps the divisor well away from zero.
    const double middle = std::cos(step / 2.0 * kPrimDegree);
    auto add = [&](double angle, double scale, double weight) {
      x.push_back(std::cos(angle * kPrimDegree) * scale);
      y.push_back(std::sin(angle * kPrimDegree) * scale);
      w.push_back(weight);
    };
    add(startDeg, 1.0, 1.0);
    knots = {0.0, 0.0, 0.0};
    for (int s = 0; s < spans; ++s) {
      const double a0 = startDeg + s * step;
      add(a0 + step / 2.0, 1.0 / middle, middle);
      // The last point uses endDeg itself, so the arc's end carries no error from summed steps.
      add(s + 1 == spans ? endDeg : a0 + step, 1.0, 1.0);
      const double k = static_cast<double>(s + 1) / spans;
      // Inner knots are double and the end knot triple, as a quadratic made of separate arcs
      // needs. A 180 degree sweep gives 5 points and the 8 knots 0, 0, 0, 0.5, 0.5, 1, 1, 1.
      knots.insert(knots.end(), s + 1 == spans ? 3 : 2, k);
    }
  }
  // Highest point index, twice the number of spans; the highest knot index is this plus 3.
  int32_t last() const { return static_cast<int32_t>(x.size()) - 1; }
};

bool allFiniteValues(std::initializer_list<double> values) {
  return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

}  // namespace

int N_appcSpiral(double pitch, double r1, double r2, double turns, int perTurn, int*, double*, curve* out,
                 stacks* S) {
  if (!out || !allFiniteValues({pitch, r1, r2, turns}) || turns == 0.0 || std::fabs(turns) > 1e5) return 1;
  const int per = std::max(perTurn, 8);
  const double wanted = std::ceil(std::fabs(turns) * per);
  // Tested while still a double, so the cast to int32_t below cannot overflow.
  if (wanted > 1e6) return 1;
  // A cubic needs four points: a quarter turn at 8 per turn asks for 3 and is raised to 4.
  const int32_t count = std::max<int32_t>(4, static_cast<int32_t>(wanted) + 1);
  std::vector<point> P(static_cast<size_t>(count));
  for (int32_t k = 0; k < count; ++k) {
    const double t = static_cast<double>(k) / (count - 1);
    const double angle = 2.0 * 3.141592653589793 * turns * t;
    const double r = r1 + (r2 - r1) * t;
    // The height uses the absolute number of turns, so a negative count reverses the rotation but
    // not the climb: -2 turns at pitch 5 end at z = 10.
    P[static_cast<size_t>(k)] = {r * std::cos(angle), r * std::sin(angle), pitch * std::fabs(turns) * t};
  }
  return N_fitgci(P.data(), count - 1, 3, 0, out, S);
}

int N_cmsccp(const point* origin, const point* x, const point* y, double r1, double r2, double startDeg,
             double endDeg, double height, int, int, surface* out, stacks* S) {
  if (!out || !origin || !x || !y || !allFiniteValues({r1, r2, startDeg, endDeg, height}) || startDeg == endDeg ||
      std::fabs(endDeg - startDeg) > 360.0)
    return 1;
  const double X[3] = {x->x, x->y, x->z};
  double Y[3] = {y->x, y->y, y->z};
  const double xl = std::sqrt(X[0] * X[0] + X[1] * X[1] + X[2] * X[2]);
  // Written as a negated comparison so that NaN is refused along with zero.
  if (!(xl > 0.0) || !std::isfinite(xl)) return 1;
  const double ux[3] = {X[0] / xl, X[1] / xl, X[2] / xl};
  // y made orthogonal to x, then the axis z = x × y.
  const double d = Y[0] * ux[0] + Y[1] * ux[1] + Y[2] * ux[2];
  for (int k = 0; k < 3; ++k) Y[k] -= d * ux[k];
  const double yl = std::sqrt(Y[0] * Y[0] + Y[1] * Y[1] + Y[2] * Y[2]);
  if (!(yl > 1e-12 * xl) || !std::isfinite(yl)) return 1;
  const double uy[3] = {Y[0] / yl, Y[1] / yl, Y[2] / yl};
  const double uz[3] = {ux[1] * uy[2] - ux[2] * uy[1], ux[2] * uy[0] - ux[0] * uy[2], ux[0] * uy[1] - ux[1] * uy[0]};
  const double o[3] = {origin->x, origin->y, origin->z};
  const UnitArc arc(startDeg, endDeg);
  surface made;
  U_inisur(&made);
  const int32_t n = arc.last();
  // The highest knot indices are point index + degree + 1: n + 3 in u and 3 in v.
  if (U_surchk(&made, n, 1, 2, 1, n + 3, 3, "N_cmsccp", S) != 0) return 1;
  std::copy(arc.knots.begin(), arc.knots.end(), made.knu->U);
  made.knv->U[0] = made.knv->U[1] = 0.0;
  made.knv->U[2] = made.knv->U[3] = 1.0;
  const double radius[2] = {r1, r2};
  const double level[2] = {0.0, height};
  for (int32_t i = 0; i <= n; ++i)
    for (int32_t j = 0; j < 2; ++j) {
      const double w = arc.w[static_cast<size_t>(i)];
      const double cx = radius[j] * arc.x[static_cast<size_t>(i)];
      const double cy = radius[j] * arc.y[static_cast<size_t>(i)];
      double p[3];
      for (int k = 0; k < 3; ++k) p[k] = o[k] + cx * ux[k] + cy * uy[k] + level[j] * uz[k];
      // Points are stored multiplied by their weight. Both ends of a ruling share one weight, so v
      // runs linearly along it; a zero radius puts that whole row of points on the axis.
      made.net->Pw[i][j] = {p[0] * w, p[1] * w, p[2] * w, w};
    }
  *out = made;
  return 0;
}

int N_cmsell(double a, double b, double c, double fromDeg, double toDeg, double aroundDeg, int, int, surface* out,
             stacks* S) {
  if (!out || !allFiniteValues({a, b, c, fromDeg, toDeg, aroundDeg}) || a == 0.0 || b == 0.0 || c == 0.0 ||
      fromDeg == toDeg || aroundDeg == 0.0 || std::fabs(aroundDeg) > 360.0 || std::fabs(toDeg - fromDeg) > 360.0)
    return 1;
  // The meridian as (radial, z) = (cos, sin) of the latitude 90 - polar angle.
  const UnitArc meridian(90.0 - fromDeg, 90.0 - toDeg);
  const UnitArc around(0.0, aroundDeg);
  surface made;
  U_inisur(&made);
  const int32_t n = meridian.last();
  const int32_t m = around.last();
  if (U_surchk(&made, n, m, 2, 2, n + 3, m + 3, "N_cmsell", S) != 0) return 1;
  std::copy(meridian.knots.begin(), meridian.knots.end(), made.knu->U);
  std::copy(around.knots.begin(), around.knots.end(), made.knv->U);
  for (int32_t i = 0; i <= n; ++i)
    for (int32_t j = 0; j <= m; ++j) {
      const size_t si = static_cast<size_t>(i), sj = static_cast<size_t>(j);
      // A tensor product surface takes the product of the two arcs' weights. A full ellipsoid, 0
      // to 180 by 360 degrees, has 5 by 9 control points.
      const double w = meridian.w[si] * around.w[sj];
      const double radial = meridian.x[si];
      // Scaling the unit sphere's points by the semi-axes is an affine map, which leaves the
      // weights valid and the surface exact.
      const double p[3] = {a * radial * around.x[sj], b * radial * around.y[sj], c * meridian.y[si]};
      made.net->Pw[i][j] = {p[0] * w, p[1] * w, p[2] * w, w};
    }
  *out = made;
  return 0;
}
