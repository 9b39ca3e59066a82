#include "geometry/Data/Geometry/VxSolidaneGlobals.h"
#include "geometry/Operation/Curves/VxNurbsSurfaceAlgo.h"
#include "geometry/Operation/tests/NurbsCurveRecords.h"
#include "platform/kit/IwCurve.h"
#include "platform/kit/IwSurface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using RailPtr = std::unique_ptr<IwBSplineCurve>;
using RailSurfacePtr = std::unique_ptr<IwBSplineSurface>;

// A clamped kit curve through the control points over the distinct knots (inner ones simple).
RailPtr rail(const std::vector<IwVector3d>& points, uint32_t degree, const std::vector<double>& knots,
             const std::vector<double>& weights = {}) {
  IwTA<IwVector3d> p;
  for (const IwVector3d& q : points) p.Add(q);
  IwTA<double> k, w;
  IwTA<uint32_t> m;
  for (size_t i = 0; i < knots.size(); ++i) {
    k.Add(knots[i]);
    m.Add(i == 0 || i + 1 == knots.size() ? degree + 1 : 1);
  }
  for (const double x : weights) w.Add(x);
  IwBSplineCurve* c = nullptr;
  EXPECT_EQ(IwBSplineCurve::CreateCanonical(VxSolidaneGlobals::getIwContext(), 3, degree, p, 5, m, k, 1,
                                            weights.empty() ? nullptr : &w, nullptr, c),
            1000);
  return RailPtr(c);
}

RailPtr line(const IwVector3d& a, const IwVector3d& b, double t0 = 0.0, double t1 = 1.0) {
  return rail({a, b}, 1, {t0, t1});
}

// The exact quarter circle of radius r about the z axis at height z, from +x to +y.
RailPtr quarterArc(double r, double z) {
  return rail({{r, 0, z}, {r, r, z}, {0, r, z}}, 2, {0, 1}, {1, std::sqrt(0.5), 1});
}

IwVector3d pointOf(const IwBSplineSurface& s, double u, double v) {
  IwVector3d p;
  EXPECT_EQ(s.EvaluatePoint(IwVector2d(u, v), p), 1000);
  return p;
}
IwVector3d pointOf(const IwBSplineCurve& c, double t) {
  IwVector3d p;
  EXPECT_EQ(c.EvaluatePoint(t, p), 1000);
  return p;
}

}  // namespace

TEST(VxNurbsSurfaceAlgoRailsTest, ParallelLinesGiveARuledSurfaceOverTheRailInterval) {
  const RailPtr centre = line({0, 0, 0}, {0, 0, 10}, 2, 5), rail1 = line({1, 0, 0}, {1, 0, 10}, 2, 5),
                rail2 = line({0, 2, 0}, {0, 2, 10}, 2, 5);
  IwBSplineSurface* made = nullptr;
  ASSERT_EQ(VxNurbsSurfaceAlgo::CreateSurfaceFromCurves(*centre, *rail1, *rail2, 0.001, 0, 1.0, 1.0, made), 1000);
  const RailSurfacePtr surface(made);
  const IwExtent2d domain = surface->GetNaturalUVDomain();
  EXPECT_DOUBLE_EQ(domain.GetInterval(0).GetMin(), 2.0);
  EXPECT_DOUBLE_EQ(domain.GetInterval(0).GetMax(), 5.0);
  EXPECT_DOUBLE_EQ(domain.GetInterval(1).GetMin(), 0.0);
  EXPECT_DOUBLE_EQ(domain.GetInterval(1).GetMax(), 1.0);
  EXPECT_EQ(surface->GetDegree(IW_SP_U), 1u);  // ruled along the rails
  for (const double u : {2.0, 3.1, 5.0}) {
    EXPECT_LT(pointOf(*surface, u, 0).DistanceBetween(pointOf(*rail1, u)), 1e-9);
    EXPECT_LT(pointOf(*surface, u, 1).DistanceBetween(pointOf(*rail2, u)), 1e-9);
    // The section bulges like the arc about the centre: its middle lies beyond the chord.
    const IwVector3d middle = pointOf(*surface, u, 0.5);
    EXPECT_GT(std::hypot(middle.x(), middle.y()), std::hypot(0.5, 1.0));
  }
}

TEST(VxNurbsSurfaceAlgoRailsTest, ThreeArcsGiveASurfaceOfRevolution) {
  const RailPtr centre = quarterArc(5, 0), rail1 = quarterArc(6, 0), rail2 = quarterArc(5, 1);
  IwBSplineSurface* made = nullptr;
  ASSERT_EQ(VxNurbsSurfaceAlgo::CreateSurfaceFromCurves(*centre, *rail1, *rail2, 0.0001, 0, 1.0, 1.0, made), 1000);
  const RailSurfacePtr surface(made);
  EXPECT_TRUE(surface->IsRational());
  for (const double u : {0.0, 0.3, 0.8, 1.0}) {
    EXPECT_LT(pointOf(*surface, u, 0).DistanceBetween(pointOf(*rail1, u)), 1e-9);
    EXPECT_LT(pointOf(*surface, u, 1).DistanceBetween(pointOf(*rail2, u)), 1e-9);
    // Every section point keeps its distance from the z axis and its height along the sweep.
    const IwVector3d a = pointOf(*surface, 0, 0.4), b = pointOf(*surface, u, 0.4);
    EXPECT_NEAR(std::hypot(a.x(), a.y()), std::hypot(b.x(), b.y()), 1e-9);
    EXPECT_NEAR(a.z(), b.z(), 1e-9);
  }
}

TEST(VxNurbsSurfaceAlgoRailsTest, SkinnedThroughSamplesAtThirdsOrHalvedSpans) {
  struct Case {
    std::vector<double> knots;
    uint32_t degree;
    double sampled, notSampled;
  };
  // Rails of degree 4 over two knot values, or kinked polylines over three: the skin passes
  // through the rail exactly only at the sampled parameters.
  const Case cases[] = {{{0, 1}, 4, 1.0 / 3.0, 0.5}, {{0, 0.5, 1}, 1, 0.25, 0.75}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.knots.size());
    auto make = [&](double x, double y) {
      std::vector<IwVector3d> points;
      const size_t count = c.knots.size() == 2 ? 5 : 3;
      for (size_t i = 0; i < count; ++i) {
        const double bump = (i % 2) ? 3.0 : 0.0;
        points.emplace_back(x + bump * (x != 0), y + bump * (y != 0), 10.0 * double(i) / double(count - 1));
      }
      return rail(points, c.degree, c.knots);
    };
    const RailPtr centre = line({0, 0, 0}, {0, 0, 10}), rail1 = make(1, 0), rail2 = make(0, 1);
    IwBSplineSurface* made = nullptr;
    // The centre has two knot values, the rails c.knots: only the rails' counts must agree.
    ASSERT_EQ(VxNurbsSurfaceAlgo::CreateSurfaceFromCurves(*centre, *rail1, *rail2, 0.001, 0, 1.0, 1.0, made), 1000);
    const RailSurfacePtr surface(made);
    const double u0 = surface->GetNaturalUVDomain().GetInterval(0).GetMin();
    EXPECT_LT(pointOf(*surface, u0, c.sampled).DistanceBetween(pointOf(*rail1, c.sampled)), 1e-6);
    EXPECT_GT(pointOf(*surface, u0, c.notSampled).DistanceBetween(pointOf(*rail1, c.notSampled)), 1e-3);
  }
}

TEST(VxNurbsSurfaceAlgoRailsTest, RailsMeetingGiveAPointSection) {
  // The rails meet at the end: the last section is the point (1, 0, 10).
  const RailPtr centre = line({0, 0, 0}, {0, 0, 10}), rail1 = line({1, 0, 0}, {1, 0, 10}),
                rail2 = line({0, 1, 0}, {1, 0, 10});
  IwBSplineSurface* made = nullptr;
  ASSERT_EQ(VxNurbsSurfaceAlgo::CreateSurfaceFromCurves(*centre, *rail1, *rail2, 0.001, 0, 1.0, 1.0, made), 1000);
  const RailSurfacePtr surface(made);
  const IwExtent2d domain = surface->GetNaturalUVDomain();
  for (const double f : {0.0, 0.3, 0.7, 1.0}) {
    const double u = domain.GetInterval(0).GetMin() + f * (domain.GetInterval(0).GetMax() - domain.GetInterval(0).GetMin());
    EXPECT_LT(pointOf(*surface, u, domain.GetInterval(1).GetMax()).DistanceBetween(IwVector3d(1, 0, 10)), 1e-9);
  }
}

TEST(VxNurbsSurfaceAlgoRailsTest, RefusedInputLeavesTheSurfaceAlone) {
  const RailPtr centre = line({0, 0, 0}, {0, 0, 10}), rail1 = line({1, 0, 0}, {1, 0, 10}),
                rail2 = line({0, 1, 0}, {0, 1, 10});
  const RailPtr onCentre = line({0, 0, 0}, {1, 1, 10});             // starts on the centre
  const RailPtr opposite = line({-1, 0, 0}, {-1, 0, 10});           // u and w opposite
  const RailPtr sameSide = line({2, 0, 0}, {2, 0, 10});             // u and w parallel
  const RailPtr moreKnots = rail({{0, 1, 0}, {0, 1, 5}, {0, 1, 10}}, 1, {0, 0.5, 1});
  struct Case {
    const IwBSplineCurve *first, *second;
    double tolerance;
    int endTangents;
  };
  const Case cases[] = {
      {onCentre.get(), rail2.get(), 0.001, 0},
      {rail1.get(), opposite.get(), 0.001, 0},
      {rail1.get(), sameSide.get(), 0.001, 0},
      {rail1.get(), moreKnots.get(), 0.001, 0},
      {rail1.get(), rail2.get(), std::nan(""), 0},
  };
  QuietKit quiet;
  for (const Case& c : cases) {
    IwBSplineSurface* surface = reinterpret_cast<IwBSplineSurface*>(&quiet);
    EXPECT_EQ(VxNurbsSurfaceAlgo::CreateSurfaceFromCurves(*centre, const_cast<IwBSplineCurve&>(*c.first),
                                                          const_cast<IwBSplineCurve&>(*c.second), c.tolerance,
                                                          c.endTangents, 1.0, 1.0, surface),
              1001);
    EXPECT_EQ(surface, reinterpret_cast<IwBSplineSurface*>(&quiet));
  }
}

TEST(VxNurbsSurfaceAlgoRailsTest, EndTangentsMakeTheSkinLeaveAlongTheCentre) {
  // A wavy quartic centre over [2, 5] with the rails beside it, square to each other: skinned
  // (a cubic across four samples does not follow a quartic's end slopes by itself).
  const std::vector<IwVector3d> bend = {{0, 0, 0}, {0, 2, 2.5}, {0, -2, 5}, {0, 2, 7.5}, {0, 0.5, 10}};
  auto offset = [&](const IwVector3d& by) {
    std::vector<IwVector3d> points;
    for (const IwVector3d& p : bend) points.push_back(p + by);
    return rail(points, 4, {2, 5});
  };
  const RailPtr centre = offset({0, 0, 0});
  IwVector3d start[2], end[2];
  ASSERT_EQ(centre->Evaluate(2.0, 1, 1, start), 1000);
  ASSERT_EQ(centre->Evaluate(5.0, 1, 0, end), 1000);
  for (const int endTangents : {0, 1}) {
    SCOPED_TRACE(endTangents);
    const RailPtr rail1 = offset({1, 0, 0}), rail2 = offset({0, 0.8, 0.1});
    IwBSplineSurface* made = nullptr;
    ASSERT_EQ(
        VxNurbsSurfaceAlgo::CreateSurfaceFromCurves(*centre, *rail1, *rail2, 0.001, endTangents, 1.0, 1.0, made),
        1000);
    const RailSurfacePtr surface(made);
    // With end tangents each rail gains the knot 3.5 twice (the middle of its one span) and
    // keeps its shape.
    for (const IwBSplineCurve* r : {rail1.get(), rail2.get()}) {
      IwTA<double> knots;
      IwTA<uint32_t> mults;
      ASSERT_EQ(r->GetKnots(knots, &mults), 1000);
      ASSERT_EQ(knots.GetSize(), endTangents ? 3u : 2u);
      if (endTangents) {
        EXPECT_DOUBLE_EQ(knots[1], 3.5);
        EXPECT_EQ(mults[1], 2u);
      }
    }
    EXPECT_LT(pointOf(*rail1, 4.0).DistanceBetween(pointOf(*centre, 4.0) + IwVector3d(1, 0, 0)), 1e-9);
    // Sections along u, the rail parameter across in v: the skin runs through the rail's
    // sampled points and, with end tangents, leaves the ends along the centre's derivatives.
    const IwExtent2d domain = surface->GetNaturalUVDomain();
    EXPECT_DOUBLE_EQ(domain.GetInterval(1).GetMin(), 2.0);
    EXPECT_DOUBLE_EQ(domain.GetInterval(1).GetMax(), 5.0);
    const IwExtent1d u = domain.GetInterval(0);
    EXPECT_LT(pointOf(*surface, u.GetMin(), 3.0).DistanceBetween(pointOf(*rail1, 3.0)), 1e-6);
    double worst = 0.0;
    for (int k = 0; k <= 4; ++k) {
      IwVector3d p, du, dv;
      ASSERT_EQ(surface->Evaluate(IwVector2d(u.Evaluate(k / 4.0), 2.0), p, du, dv), 1000);
      worst = std::max(worst, dv.DistanceBetween(start[1]));
      ASSERT_EQ(surface->Evaluate(IwVector2d(u.Evaluate(k / 4.0), 5.0), p, du, dv), 1000);
      worst = std::max(worst, dv.DistanceBetween(end[1]));
    }
    if (endTangents)
      EXPECT_LT(worst, 1e-6);
    else
      EXPECT_GT(worst, 0.1) << worst;
  }
}
