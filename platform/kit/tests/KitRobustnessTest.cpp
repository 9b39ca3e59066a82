/*
 * Feeds curve and surface creation, curve edits and evaluation with seeded random data and
 * deliberately broken records. The random tests build well-formed clamped data, spoil one entry in
 * some rounds and accept either status, but only a created object goes on to edits or evaluation.
 * The seeds are fixed, so the same build repeats the same cases; adding or moving a draw from rng
 * changes what follows it. A minimum number of accepted objects keeps the tests from passing by
 * refusing everything. The record test works the other way round: it starts from one good curve
 * and breaks one property at a time.
 */
#include "platform/kit/IwCurve.h"
#include "platform/kit/IwSurface.h"
#include "platform/kit/NLib.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <random>

// Random and hostile input: every call answers 1000 or 1001, a refused call leaves a valid curve
// valid, and nothing crashes (the sanitizers watch the memory).

namespace {

// The list holds NaN, both infinities, both zeros, magnitudes whose products overflow, and 1e-310,
// which is below the smallest normal double (about 2.2e-308). The 1.0 at the end is harmless, so a
// call given an odd value may rightly succeed. The 9 must follow the length of the array.
double oddValue(std::mt19937& rng) {
  const double odd[] = {std::numeric_limits<double>::quiet_NaN(), INFINITY, -INFINITY, 0.0, -0.0,
                        1e308, -1e308, 1e-310, 1.0};
  return odd[rng() % 9];
}

bool finite(const IwVector3d& v) {
  return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}

}  // namespace

TEST(KitRobustnessTest, RandomCanonicalCurvesAndEditsNeverBreakTheCurve) {
  IwContext context;
  std::mt19937 rng(20261217);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  int accepted = 0;
  for (int round = 0; round < 400; ++round) {
    const uint32_t degree = 1 + rng() % 5;
    // A clamped curve needs at least degree + 1 control points; up to five more are added, so
    // degree 3 gets 4 to 9.
    const uint32_t count = degree + 1 + rng() % 6;
    IwTA<IwVector3d> points;
    IwTA<double> weights, knots;
    IwTA<uint32_t> mults;
    for (uint32_t i = 0; i < count; ++i) {
      points.Add(IwVector3d(10 * unit(rng), 10 * unit(rng), 10 * unit(rng)));
      // Weights start between 0.2 and 1.2, so only the spoiling below can bring in a zero,
      // negative or non-finite one.
      weights.Add(0.2 + std::fabs(unit(rng)));
    }
    // A clamped vector, spoiled now and then.
    const uint32_t inner = count - degree - 1;
    // End knots of multiplicity degree + 1 and inner ones of 1 add up to count + degree + 1.
    // Degree 3 with 6 points has 2 inner knots: 4 + 1 + 1 + 4 = 10.
    knots.Add(0.0), mults.Add(degree + 1);
    double at = 0.0;
    for (uint32_t i = 0; i < inner; ++i) {
      // The step of at least 0.05 keeps the knots strictly increasing until one is spoiled.
      at += 0.05 + std::fabs(unit(rng));
      knots.Add(at), mults.Add(1);
    }
    knots.Add(at + 1.0), mults.Add(degree + 1);
    // At most one entry is spoiled in a round. Draws 4 and 5 leave the data whole, and case 1 may
    // add 0, so well-formed input stays common enough for the count at the end.
    switch (rng() % 6) {
      case 0: knots[rng() % knots.GetSize()] = oddValue(rng); break;
      case 1: mults[rng() % mults.GetSize()] += rng() % 3; break;
      case 2: points[rng() % count] = IwVector3d(oddValue(rng), 0, 0); break;
      case 3: weights[rng() % count] = oddValue(rng); break;
      default: break;
    }
    // Without the weights a spoiled weight never reaches the call, and the curve is judged on its
    // other data.
    const bool rational = rng() % 2;
    IwBSplineCurve* made = nullptr;
    const IwStatus status = IwBSplineCurve::CreateCanonical(
        context, 3, degree, points, 5, mults, knots, 1, rational ? &weights : nullptr, nullptr, made);
    ASSERT_TRUE(status == IW_SUCCESS || status == IW_FAILURE);
    if (status != IW_SUCCESS) {
      EXPECT_EQ(made, nullptr);
      continue;
    }
    ++accepted;
    std::unique_ptr<IwBSplineCurve> c(made);
    const IwExtent1d domain = c->GetNaturalInterval();
    for (int edit = 0; edit < 6; ++edit) {
      // The fraction runs from -0.2 to 1.2, so some parameters lie outside the curve. The domain
      // was read before the first edit; after a trim or a reversal t can also miss the current
      // interval, which is welcome here.
      const double t = rng() % 5 == 0 ? oddValue(rng) : domain.Evaluate(0.5 + 0.7 * unit(rng));
      IwStatus s = IW_SUCCESS;
      switch (rng() % 9) {
        case 0: s = c->InsertOneKnot(t, rng() % 4); break;
        // A request for the degree the curve already has is among the draws.
        case 1: s = c->DegreeElevate(c->GetDegree() + rng() % 3); break;
        case 2: s = c->Trim(IwExtent1d(t, t + std::fabs(unit(rng)))); break;
        case 3: s = c->DegreeReduction(rng() % 2 ? 0.01 : oddValue(rng), 0); break;
        case 4: s = c->RemoveKnots(rng() % 2 ? 1e-6 : oddValue(rng), 1, 1); break;
        case 5: s = c->FixupKnotVector(std::fabs(unit(rng))); break;
        case 6: s = c->ReverseParameterization(c->GetNaturalInterval(), IwExtent1d(0, 1)); break;
        case 7: {
          IwSolutionArray solutions;
          const IwVector3d direction(unit(rng), unit(rng), unit(rng));
          s = c->GlobalPointSolve(c->GetNaturalInterval(), 13, IwVector3d(), 1.0, nullptr,
                                  &direction, 0, solutions);
          break;
        }
        default: {
          IwTA<double> values;
          // The same value twice in one list, so duplicates are tried too.
          values.Add(t), values.Add(t);
          s = c->RefineCurve(values);
          break;
        }
      }
      ASSERT_TRUE(s == IW_SUCCESS || s == IW_FAILURE);
      // This runs after refused edits as well: an edit that gives up halfway must still leave a
      // valid record, because the next edit starts from it.
      ASSERT_TRUE(nlib_isValidCurve(static_cast<const IwBSplineCurve&>(*c).GetGwNurbPointer()));
      IwVector3d values[3];
      // The interval is read afresh, since the edits may have changed it.
      ASSERT_EQ(c->Evaluate(c->GetNaturalInterval().Evaluate(0.37), 2, 1, values), IW_SUCCESS);
      EXPECT_TRUE(finite(values[0])) << round << " edit " << edit << " " << values[0].x() << " "
                                     << c->GetDegree() << " " << c->GetNumberControlPoints();
    }
  }
  EXPECT_GT(accepted, 100);
}

// The unspoiled segment is wrapped first, which shows that a later refusal comes from the spoiling
// and not from the base record. Here n and m are last indices, not counts: two points give n = 1,
// four knots give m = 3, and m = n + p + 1 holds as 3 = 1 + 1 + 1.
TEST(KitRobustnessTest, HostileRecordsAreRefusedByTheRecordConstructors) {
  double knots[] = {0, 0, 1, 1};
  cpoint points[] = {{0, 0, 0, NLIB_NONRATIONAL}, {1, 0, 0, NLIB_NONRATIONAL}};
  polygon pol{1, points};
  knotvector knt{3, knots};
  curve good{&pol, 1, &knt};
  EXPECT_NE(IwBSplineCurve(3, &good).GetNumberControlPoints(), 0u);
  struct Spoil {
    const char* name;
    void (*apply)(curve&, polygon&, knotvector&);
  };
  const Spoil spoils[] = {
      {"negative n", [](curve&, polygon& p, knotvector&) { p.n = -5; }},
      {"n past the knots", [](curve&, polygon& p, knotvector&) { p.n = 1000; }},
      {"m short", [](curve&, polygon&, knotvector& k) { k.m = 1; }},
      {"degree 0", [](curve& c, polygon&, knotvector&) { c.p = 0; }},
      {"degree 30", [](curve& c, polygon&, knotvector&) { c.p = 30; }},
      {"null knots", [](curve&, polygon&, knotvector& k) { k.U = nullptr; }},
      {"null points", [](curve&, polygon& p, knotvector&) { p.Pw = nullptr; }},
      {"null polygon", [](curve& c, polygon&, knotvector&) { c.pol = nullptr; }},
  };
  for (const Spoil& s : spoils) {
    curve c = good;
    polygon p = pol;
    knotvector k = knt;
    // Copying good alone would leave c pointing at the shared pol and knt, and one row's damage
    // would reach the next. The pointers are set before apply runs, because some rows null them.
    c.pol = &p, c.knt = &k;
    s.apply(c, p, k);
    IwBSplineCurve wrapped(3, &c, 1);
    EXPECT_EQ(wrapped.GetNumberControlPoints(), 0u) << s.name;
  }
  IwBSplineSurface nothing(nullptr);
  EXPECT_EQ(nothing.GetNumberControlPoints(IW_SP_U), 0u);
}

TEST(KitRobustnessTest, RandomCanonicalSurfacesEvaluateFinitelyOrAreRefused) {
  IwContext context;
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  int accepted = 0;
  for (int round = 0; round < 200; ++round) {
    const uint32_t p = 1 + rng() % 3, q = 1 + rng() % 3;
    const uint32_t nU = p + 1 + rng() % 3, nV = q + 1 + rng() % 3;
    IwTA<IwVector3d> points;
    IwTA<double> weights;
    for (uint32_t k = 0; k < nU * nV; ++k) {
      points.Add(IwVector3d(unit(rng), unit(rng), unit(rng)));
      weights.Add(0.3 + std::fabs(unit(rng)));
    }
    // Inner knots go to 0.1, 1.1 and so on, and the last knot to n, which stays above them. For n
    // = 5 and degree 2 the knots are 0, 0.1, 1.1, 5 with multiplicities 3, 1, 1, 3, in all 8 = n +
    // degree + 1.
    auto knots = [&](uint32_t n, uint32_t degree, IwTA<double>& k, IwTA<uint32_t>& m) {
      k.Add(0), m.Add(degree + 1);
      for (uint32_t i = 0; i + degree + 1 < n; ++i) k.Add(0.1 + i), m.Add(1);
      k.Add(double(n)), m.Add(degree + 1);
    };
    IwTA<double> uKnots, vKnots;
    IwTA<uint32_t> uMults, vMults;
    knots(nU, p, uKnots, uMults);
    knots(nV, q, vKnots, vMults);
    switch (rng() % 5) {
      case 0: uKnots[rng() % uKnots.GetSize()] = oddValue(rng); break;
      case 1: vMults[rng() % vMults.GetSize()] += 1; break;
      case 2: weights[rng() % weights.GetSize()] = oddValue(rng); break;
      // One point fewer than nU * nV, so the net cannot be filled.
      case 3: points.SetSize(points.GetSize() - 1); break;
      default: break;
    }
    IwBSplineSurface* made = nullptr;
    const IwStatus status = IwBSplineSurface::CreateCanonical(
        context, p, q, points, 9, uMults, vMults, uKnots, vKnots, 1, rng() % 2 ? &weights : nullptr,
        made);
    ASSERT_TRUE(status == IW_SUCCESS || status == IW_FAILURE);
    if (status != IW_SUCCESS) continue;
    ++accepted;
    std::unique_ptr<IwBSplineSurface> s(made);
    const IwExtent2d domain = s->GetNaturalUVDomain();
    for (int k = 0; k < 5; ++k) {
      // Fractions from -0.1 to 1.1 reach slightly past the domain, where the point must still come
      // out finite.
      const IwVector2d uv = domain.Evaluate(0.5 + 0.6 * unit(rng), 0.5 + 0.6 * unit(rng));
      IwVector3d P, N;
      ASSERT_EQ(s->EvaluatePoint(uv, P), IW_SUCCESS);
      EXPECT_TRUE(finite(P));
      // The normal may fail where the two partial derivatives vanish or are parallel, so both
      // answers are accepted, unlike for the point.
      const IwStatus normal = s->EvaluateNormal(uv, 1, 1, N);
      EXPECT_TRUE(normal == IW_SUCCESS || normal == IW_FAILURE);
      IwBSplineCurve* iso = nullptr;
      const IwStatus isoStatus = s->CreateIsoParametricCurve(
          context, rng() % 2 ? IW_SP_U : IW_SP_V, rng() % 4 ? uv.x() : oddValue(rng), 0.0, nullptr, iso);
      EXPECT_TRUE(isoStatus == IW_SUCCESS || isoStatus == IW_FAILURE);
      delete iso;
    }
  }
  EXPECT_GT(accepted, 50);
}
