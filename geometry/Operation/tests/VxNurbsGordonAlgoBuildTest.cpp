/*
 * Builds networks of crossing curves, hands them to VxNurbsGordonAlgo and measures how closely the
 * resulting surface follows them. The helpers make interpolated kit curves, turn them into
 * sections for setCurves, and keep the kit curves for measuring. setCurves does the analysis, so
 * its answers (connected, prepared from kit curves or from records, table of crossings) are read
 * before buildSurface makes the brep. Further tests cover the static helpers for knots, cutting
 * and tapering, and the last calls my_N_ascgor directly on curves from an NLib stack.
 */
#include "geometry/Data/Geometry/VxIwBrepData.h"
#include "geometry/Data/Geometry/VxNLibStack.h"
#include "geometry/Data/Geometry/VxSMLibDataConvertor.h"
#include "geometry/Data/Geometry/VxSolidaneGlobals.h"
#include "geometry/Operation/Curves/VxNurbsGordonAlgo.h"
#include "geometry/Operation/tests/SurfaceDistance.h"
#include "platform/kit/IwBrep.h"
#include "platform/kit/IwCurve.h"
#include "platform/kit/IwSurface.h"
#include "platform/kit/NLib.h"
#include "platform/kit/NLibNetwork.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace {

using GordonCurvePtr = std::unique_ptr<IwBSplineCurve>;
using GordonField = std::function<double(double, double)>;

// The cubic through the points at chord-length parameters.
GordonCurvePtr gordonThrough(const std::vector<IwVector3d>& points) {
  // EXPECT is used because ASSERT cannot stand in a function that returns a value. The raw pointer
  // goes straight into a GordonCurvePtr, which makes the caller the owner.
  IwTA<IwVector3d> p;
  for (const IwVector3d& q : points) p.Add(q);
  IwBSplineCurve* c = nullptr;
  EXPECT_EQ(IwBSplineCurve::CreateInterpolatingCurve(VxSolidaneGlobals::getIwContext(), 1, 3, 3, p, nullptr, nullptr,
                                                     0, c),
            1000);
  return GordonCurvePtr(c);
}

// The section is filled from a converted record and not from the kit curve itself, so the
// algorithm works on float data while the tests measure against the double curve.
VxNurbsOrPolylineData gordonSection(const IwBSplineCurve& c) {
  VxNurbsCurveData record;
  EXPECT_EQ(VxSMLibDataConvertor::IwToVx(record, c, -1.0f, -1.0f), 1000);
  VxNurbsOrPolylineData section;
  section.copyData(record, nullptr);
  section.m_isPolyline = false;
  return section;
}

// A polyline section keeps its vertices in the control points of m_curve; m_isPolyline tells the
// algorithm to read them that way. An empty list is allowed and makes a section without points.
VxNurbsOrPolylineData gordonPolyline(const std::vector<Vector3f>& points) {
  VxNurbsOrPolylineData section;
  section.m_isPolyline = true;
  for (const Vector3f& p : points) section.m_curve.getCVs()->m_points.push_back(p);
  return section;
}

// A network on the height field z = f(x, y): u-curves along x at the given ys, v-curves along y
// at the given xs, each the cubic through samples that include every crossing, so that the
// curves meet exactly. extend runs the curves that far beyond the outer crossings.
struct GordonNetwork {
  // The kit curves are owned here and serve for measuring after a build; the sections with the
  // same index are what setCurves receives.
  std::vector<GordonCurvePtr> u, v;
  QsArray<VxNurbsOrPolylineData> uSections, vSections;

  GordonNetwork(const std::vector<double>& xs, const std::vector<double>& ys, const GordonField& f,
                double extend = 0.0, const GordonField& uField = nullptr) {
    // Puts three steps into each interval so that the crossings are themselves samples: {0, 1, 2}
    // gives 0, 1/3, 2/3, 1, 4/3, 5/3, 2. An extend of 0.4 adds -0.4 in front and 2.4 at the end,
    // leaving the crossings in the list.
    auto samples = [&](const std::vector<double>& at) {
      std::vector<double> s;
      for (size_t k = 0; k + 1 < at.size(); ++k)
        for (int d = 0; d < 3; ++d) s.push_back(at[k] + (at[k + 1] - at[k]) * d / 3.0);
      s.push_back(at.back());
      if (extend > 0) s.insert(s.begin(), at.front() - extend), s.push_back(at.back() + extend);
      return s;
    };
    // There is one u-curve per y and one v-curve per x. Both pass through the same heights at the
    // crossings unless uField is given, which lifts the u-curves off the v-curves on purpose.
    for (double y : ys) {
      std::vector<IwVector3d> points;
      for (double x : samples(xs)) points.emplace_back(x, y, (uField ? uField : f)(x, y));
      u.push_back(gordonThrough(points));
      uSections.push_back(gordonSection(*u.back()));
    }
    for (double x : xs) {
      std::vector<IwVector3d> points;
      for (double y : samples(ys)) points.emplace_back(x, y, f(x, y));
      v.push_back(gordonThrough(points));
      vSections.push_back(gordonSection(*v.back()));
    }
  }
};

// Returns null unless the brep has exactly one face, so a failed build and a split result both
// show up as null. The cast is unchecked and relies on the face carrying a B-spline surface. The
// surface is reached through the brep, so the brep has to outlive the pointer.
const IwBSplineSurface* gordonOnlySurface(const VxIwBrepData& brep) {
  IwTA<IwFace*> faces;
  brep.getIwBrep()->GetFaces(faces);
  if (faces.GetSize() != 1) return nullptr;
  return static_cast<const IwBSplineSurface*>(faces[0]->GetSurface());
}

double gordonDistance(const IwBSplineSurface& s, const IwVector3d& P) { return surfaceDistance(s, P); }

// The largest distance from the curve's points over [from, to] of its interval to the surface.
double gordonWorst(const IwBSplineSurface& s, const IwBSplineCurve& c, double from = 0.0, double to = 1.0) {
  // from and to are fractions of the natural interval, not parameters. With the defaults on an
  // interval [0, 2], k = 5 evaluates at 0.5. The 21 samples include both ends.
  const IwExtent1d t = c.GetNaturalInterval();
  double worst = 0;
  for (int k = 0; k <= 20; ++k) {
    IwVector3d P;
    c.EvaluatePoint(t.GetMin() + (t.GetMax() - t.GetMin()) * (from + (to - from) * k / 20), P);
    worst = std::max(worst, gordonDistance(s, P));
  }
  return worst;
}

// The largest distance from any curve of the network to the surface.
double gordonWorst(const IwBSplineSurface& s, const GordonNetwork& net) {
  double worst = 0;
  for (const auto* family : {&net.u, &net.v})
    for (const GordonCurvePtr& c : *family) worst = std::max(worst, gordonWorst(s, *c));
  return worst;
}

// Curved in both directions, so a surface that merely blends straight between the curves would
// miss the inner ones. Over the 2 by 1.5 field the height stays within 0.3 + 0.1 * 3 = 0.6.
double gordonWave(double x, double y) { return 0.3 * std::sin(1.3 * x) * std::cos(0.9 * y) + 0.1 * x * y; }

}  // namespace

TEST(VxNurbsGordonAlgoBuildTest, NetworksOfTwoToFourCurvesGiveASurfaceThroughEveryCurve) {
  const std::vector<double> cases[][2] = {{{0, 2}, {0, 1.5}},
                                          {{0, 1, 2}, {0, 0.7, 1.5}},
                                          {{0, 0.6, 1.3, 2}, {0, 0.4, 1.0, 1.5}},
                                          {{0, 0.6, 1.3, 2}, {0, 1.5}},
                                          {{0, 0.3, 0.9, 1.3, 2}, {0, 0.4, 0.8, 1.0, 1.5}}};
  for (const auto& c : cases) {
    // The trace number reads as v-curves then u-curves, since the first list holds the x
    // positions: 42 is four v-curves and two u-curves.
    SCOPED_TRACE(c[0].size() * 10 + c[1].size());
    GordonNetwork net(c[0], c[1], gordonWave);
    VxNurbsGordonAlgo algo;
    algo.setCurves(net.uSections, net.vSections);
    // These answers come from setCurves alone. getConnectedByAlgo is false because the curves
    // already met and nothing had to be moved.
    EXPECT_TRUE(algo.getUsedNewAlgo());
    EXPECT_TRUE(algo.getAllConnected());
    EXPECT_FALSE(algo.getConnectedByAlgo());
    VxIwBrepData brep;
    ASSERT_TRUE(algo.buildSurface(brep));
    const IwBSplineSurface* s = gordonOnlySurface(brep);
    ASSERT_NE(s, nullptr);
    // The measurement uses the double curves kept in net, so the limit also takes in the way
    // through the float records.
    EXPECT_LT(gordonWorst(*s, net), 2e-4);
    // The curves are used up.
    VxIwBrepData again;
    EXPECT_FALSE(algo.buildSurface(again));
  }
}

TEST(VxNurbsGordonAlgoBuildTest, TheBlendDegreeFollowsTheCountOfCurvesAcross) {
  // Straight polylines (degree 1) on a tilted plane: the degree across a family is the count of
  // its curves less one, at most 3.
  for (int count = 2; count <= 5; ++count) {
    SCOPED_TRACE(count);
    QsArray<VxNurbsOrPolylineData> u, v;
    for (int k = 0; k < count; ++k) {
      // Spreads the lines evenly over [0, 1]; with three curves t is 0, 0.5 and 1. Both families
      // lie on the plane z = 0.1x + 0.2y, so they meet exactly.
      const float t = float(k) / float(count - 1);
      u.push_back(gordonPolyline({{0, t, 0.2f * t}, {1, t, 0.2f * t + 0.1f}}));
      v.push_back(gordonPolyline({{t, 0, 0.1f * t}, {t, 1, 0.2f + 0.1f * t}}));
    }
    VxNurbsGordonAlgo algo;
    algo.setCurves(u, v);
    VxIwBrepData brep;
    ASSERT_TRUE(algo.buildSurface(brep));
    const IwBSplineSurface* s = gordonOnlySurface(brep);
    ASSERT_NE(s, nullptr);
    // Two curves give degree 1, three give 2, four give 3, and five still give 3 because of the
    // cap.
    const uint32_t degree = uint32_t(std::min(count - 1, 3));
    EXPECT_EQ(s->GetDegree(IW_SP_U), degree);
    EXPECT_EQ(s->GetDegree(IW_SP_V), degree);
    // At the centre the plane has height 0.1 * 0.5 + 0.2 * 0.5 = 0.15. A plane is reproduced at
    // any degree, hence the narrow limit.
    EXPECT_LT(gordonDistance(*s, IwVector3d(0.5, 0.5, 0.1 + 0.05)), 1e-6);
  }
}

TEST(VxNurbsGordonAlgoBuildTest, CurvesGivenInAnyOrderAndDirectionAreOrderedAndOriented) {
  GordonNetwork net({0, 0.8, 2}, {0, 0.6, 1.5}, gordonWave);
  QsArray<VxNurbsOrPolylineData> u, v;
  u.push_back(net.uSections[2]), u.push_back(net.uSections[0]), u.push_back(net.uSections[1]);
  v.push_back(net.vSections[1]), v.push_back(net.vSections[2]), v.push_back(net.vSections[0]);
  // Turns round the u-curve at y = 1.5 and the v-curve at x = 2. Both are outer curves, so a
  // direction not put right would twist the border of the surface.
  u[0].reversePoints();
  v[1].reversePoints();
  VxNurbsGordonAlgo algo;
  algo.setCurves(u, v);
  EXPECT_TRUE(algo.getUsedNewAlgo());
  // The table keeps the order in which the curves came.
  const QsArray<QsArray<GA_GORDON_INTER>>& table = algo.getInterconnections();
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      EXPECT_EQ(table[i][j].uCurve, i);
      EXPECT_EQ(table[i][j].vCurve, j);
    }
  // The u-curve given third (y = 0.6) crosses the v-curve given third (x = 0) at its start.
  EXPECT_NEAR(table[2][2].firstPoint.x(), 0.0f, 1e-5f);
  EXPECT_NEAR(table[2][2].firstPoint.y(), 0.6f, 1e-5f);
  VxIwBrepData brep;
  ASSERT_TRUE(algo.buildSurface(brep));
  const IwBSplineSurface* s = gordonOnlySurface(brep);
  ASSERT_NE(s, nullptr);
  EXPECT_LT(gordonWorst(*s, net), 2e-4);
  // The surface's corners are the outer crossings, whatever order the curves came in.
  IwVector3d corner;
  const IwExtent2d d = s->GetNaturalUVDomain();
  // Which crossing ends up at the low corner depends on the order and directions the algorithm
  // settles on, so the point is compared with the four outer crossings and the nearest one counts.
  s->EvaluatePoint(IwVector2d(d.GetInterval(0).GetMin(), d.GetInterval(1).GetMin()), corner);
  const IwVector3d expected[] = {{0, 0, gordonWave(0, 0)}, {2, 0, gordonWave(2, 0)}, {0, 1.5, gordonWave(0, 1.5)},
                                 {2, 1.5, gordonWave(2, 1.5)}};
  double nearest = 1e300;
  for (const IwVector3d& e : expected) nearest = std::min(nearest, (corner - e).Length());
  EXPECT_LT(nearest, 1e-5);
}

TEST(VxNurbsGordonAlgoBuildTest, CurvesRunningPastTheirCrossingsAreCutToThem) {
  // The curves run from -0.4 to 2.4 in x and from -0.4 to 1.9 in y, while the outer crossings stay
  // at 0, 2 and 0, 1.5.
  GordonNetwork net({0, 1, 2}, {0, 0.7, 1.5}, gordonWave, 0.4);
  VxNurbsGordonAlgo algo;
  algo.setCurves(net.uSections, net.vSections);
  VxIwBrepData brep;
  ASSERT_TRUE(algo.buildSurface(brep));
  const IwBSplineSurface* s = gordonOnlySurface(brep);
  ASSERT_NE(s, nullptr);
  // Every corner of the surface is an outer crossing: nothing of the overhang is left.
  const IwExtent2d d = s->GetNaturalUVDomain();
  for (int corner = 0; corner < 4; ++corner) {
    IwVector3d P;
    // Bit 0 of corner picks the end in the first direction and bit 1 the end in the second, so
    // corner 2 is low in the first and high in the second.
    s->EvaluatePoint(IwVector2d(corner & 1 ? d.GetInterval(0).GetMax() : d.GetInterval(0).GetMin(),
                                corner & 2 ? d.GetInterval(1).GetMax() : d.GetInterval(1).GetMin()),
                     P);
    EXPECT_TRUE(std::fabs(P.x()) < 1e-4 || std::fabs(P.x() - 2) < 1e-4) << P.x();
    EXPECT_TRUE(std::fabs(P.y()) < 1e-4 || std::fabs(P.y() - 1.5) < 1e-4) << P.y();
  }
  // The crossing ranges of the analysis lie inside the curves, which ran 0.4 further.
  const QsArray<QsArray<GA_GORDON_INTER>>& table = algo.getInterconnections();
  // Three curves a side give a table of 4 by 4: there is one row and one column more than there
  // are curves, so loops over it must run by the curve counts.
  ASSERT_EQ(table.size(), 4);
  ASSERT_EQ(table[0].size(), 4);
  // The crossing at x = 0 lies 0.4 into a curve spanning 2.8 in x, about 0.14 of the way, so a
  // value near 0 would mean that the overhang had been overlooked.
  EXPECT_GT(table[0][0].uParam, 0.05f);
}

TEST(VxNurbsGordonAlgoBuildTest, PolylineSectionsBuildTheBilinearPatch) {
  QsArray<VxNurbsOrPolylineData> u, v;
  u.push_back(gordonPolyline({{0, 0, 0}, {0.5, 0, 0.1}, {1, 0, 0}}));
  u.push_back(gordonPolyline({{0, 1, 0}, {0.5, 1, 0.1}, {1, 1, 0}}));
  v.push_back(gordonPolyline({{0, 0, 0}, {0, 1, 0}}));
  v.push_back(gordonPolyline({{1, 0, 0}, {1, 1, 0}}));
  VxNurbsGordonAlgo algo;
  algo.setCurves(u, v);
  EXPECT_TRUE(algo.getAllConnected());
  VxIwBrepData brep;
  ASSERT_TRUE(algo.buildSurface(brep));
  const IwBSplineSurface* s = gordonOnlySurface(brep);
  ASSERT_NE(s, nullptr);
  EXPECT_LT(gordonDistance(*s, IwVector3d(0.5, 0, 0.1)), 1e-6);
  EXPECT_LT(gordonDistance(*s, IwVector3d(0.5, 1, 0.1)), 1e-6);
  // No curve passes through the centre. Both u-polylines have their bend at height 0.1, and the
  // straight blend between them must carry that height across.
  EXPECT_LT(gordonDistance(*s, IwVector3d(0.5, 0.5, 0.1)), 1e-6);
}

TEST(VxNurbsGordonAlgoBuildTest, NearMissesAreSnappedByTheConnectOption) {
  // The middle u-curve lifted 0.004 off the network: its crossings miss by more than 0.001.
  auto lifted = [](double x, double y) { return gordonWave(x, y) + (std::fabs(y - 0.7) < 1e-9 ? 0.004 : 0.0); };
  struct Case {
    int option;
    bool built;
  };
  for (const Case c : {Case{1, true}, Case{2, true}, Case{3, true}, Case{0, false}}) {
    SCOPED_TRACE(c.option);
    GordonNetwork net({0, 1, 2}, {0, 0.7, 1.5}, gordonWave, 0.0, lifted);
    VxNurbsGordonAlgo algo;
    // The option has to be set before setCurves, because the crossings are snapped there and not
    // in buildSurface.
    algo.setConnectOption(c.option);
    algo.setCurves(net.uSections, net.vSections);
    EXPECT_FALSE(algo.getAllConnected());
    // Option 0 moves nothing and still reports success.
    EXPECT_TRUE(algo.getConnectedByAlgo());
    // Entry [1][1] is the crossing of the lifted middle u-curve with the middle v-curve, one of
    // the three that miss.
    EXPECT_EQ(algo.getInterconnections()[1][1].status, 1);
    VxIwBrepData brep;
    // Left apart the crossings miss the kit's 0.001 and the construction fails.
    EXPECT_EQ(algo.buildSurface(brep), c.built);
    // Option 0 ends here, as its failed build leaves no surface to measure.
    if (!c.built) continue;
    const IwBSplineSurface* s = gordonOnlySurface(brep);
    ASSERT_NE(s, nullptr);
    // The surface passes where the snapped curves met: on the lifted curve for option 3 (the
    // v-curves moved up to it), on the others for option 2, halfway for option 1.
    const double lift = c.option == 1 ? 0.002 : c.option == 3 ? 0.004 : 0.0;
    // The lift is 0.002, 0 or 0.004 for options 1, 2 and 3. These lie at least 0.002 apart, ten
    // times the limit, so a surface snapped to the wrong height would fail.
    EXPECT_LT(gordonDistance(*s, IwVector3d(1, 0.7, gordonWave(1, 0.7) + lift)), 2e-4);
  }
}

TEST(VxNurbsGordonAlgoBuildTest, ClosedCurvesFacingTwoCurvesTakeTheRecordPreparation) {
  // Rings of radius 1 at heights 0, 1, 2 crossed by vertical lines; the ring's ends meet.
  auto ring = [](double z, double gap) {
    std::vector<IwVector3d> points;
    for (int k = 0; k <= 12; ++k) {
      const double a = 2 * M_PI * k / 12;
      points.emplace_back(std::cos(a), std::sin(a), z);
    }
    // Replaces the last sample so that the ring ends gap away from its start (1, 0, z); a gap of 0
    // also removes the rounding left by the sine of a full turn.
    points.back() = IwVector3d(1, gap, z);
    return gordonThrough(points);
  };
  struct Case {
    double gap;
    int vCurves;
    bool usedNew;
  };
  // Ends 0.0003 apart are closed (squared 9e-8), 0.0004 apart open (1.6e-7).
  for (const Case c : {Case{0.0, 2, false}, Case{0.0003, 2, false}, Case{0.0004, 2, true}, Case{0.0, 3, true}}) {
    // The trace joins the gap in units of 0.0001 with the count of v-curves: 23 is a gap of 0.0003
    // with two curves.
    SCOPED_TRACE(c.gap * 1e4 + c.vCurves * 10);
    QsArray<VxNurbsOrPolylineData> u, v;
    std::vector<GordonCurvePtr> keep;
    for (double z : {0.0, 1.0, 2.0}) {
      keep.push_back(ring(z, c.gap));
      u.push_back(gordonSection(*keep.back()));
    }
    for (int k = 0; k < c.vCurves; ++k) {
      // The quarter step keeps the lines off the ring's seam at angle 0: two lines stand at 45 and
      // 225 degrees, three at 30, 150 and 270.
      const double a = 2 * M_PI * (k + 0.25) / c.vCurves;
      v.push_back(gordonPolyline({{float(std::cos(a)), float(std::sin(a)), 0}, {float(std::cos(a)), float(std::sin(a)), 2}}));
    }
    VxNurbsGordonAlgo algo;
    algo.setCurves(u, v);
    // Both conditions are needed for the record preparation: a ring left open, or a third v-curve,
    // goes back to the kit curves.
    EXPECT_EQ(algo.getUsedNewAlgo(), c.usedNew);
  }
}

TEST(VxNurbsGordonAlgoBuildTest, ClosedNetworkBuildsATubeThroughItsRings) {
  auto ring = [](double z, double r) {
    std::vector<IwVector3d> points;
    for (int k = 0; k <= 16; ++k) {
      // k % 16 makes the last sample repeat the first bit for bit, so the ring is closed without
      // rounding.
      const double a = 2 * M_PI * (k % 16) / 16;
      points.emplace_back(r * std::cos(a), r * std::sin(a), z);
    }
    return gordonThrough(points);
  };
  QsArray<VxNurbsOrPolylineData> u, v;
  std::vector<GordonCurvePtr> rings;
  for (const auto& [z, r] : {std::pair{0.0, 1.0}, std::pair{1.0, 1.2}, std::pair{2.0, 1.0}}) {
    rings.push_back(ring(z, r));
    u.push_back(gordonSection(*rings.back()));
  }
  // Generators through the rings' own points at four angles.
  std::vector<GordonCurvePtr> lines;
  for (int k = 0; k < 4; ++k) {
    // 4k + 1 picks the ring samples 1, 5, 9 and 13, at 22.5, 112.5, 202.5 and 292.5 degrees. The
    // lines therefore pass through points that the rings interpolate, and none of them touches the
    // seam.
    const double a = 2 * M_PI * (4 * k + 1) / 16;
    std::vector<IwVector3d> points;
    for (int q = 0; q < 3; ++q) {
      IwVector3d P;
      rings[size_t(q)]->EvaluatePoint(0, P);
      const double r = q == 1 ? 1.2 : 1.0;
      points.emplace_back(r * std::cos(a), r * std::sin(a), double(q));
    }
    lines.push_back(gordonThrough(points));
    v.push_back(gordonSection(*lines.back()));
  }
  VxNurbsGordonAlgo algo;
  algo.setCurves(u, v);
  EXPECT_TRUE(algo.getUsedNewAlgo());
  EXPECT_TRUE(algo.getAllConnected());
  VxIwBrepData brep;
  ASSERT_TRUE(algo.buildSurface(brep));
  const IwBSplineSurface* s = gordonOnlySurface(brep);
  ASSERT_NE(s, nullptr);
  // Lines and rings are measured apart from each other, with a wider limit than the open networks
  // have.
  for (const GordonCurvePtr& c : lines) EXPECT_LT(gordonWorst(*s, *c), 1e-3);
  for (const GordonCurvePtr& c : rings) EXPECT_LT(gordonWorst(*s, *c), 1e-3);
}

TEST(VxNurbsGordonAlgoBuildTest, AFanOfCurvesFromOnePointGetsAPointCurve) {
  // Three u-curves leaving the origin; their starts within 0.0009 of the first still meet.
  struct Case {
    double offset;
    int columns;
  };
  for (const Case c : {Case{0.0, 4}, Case{0.0009, 4}, Case{0.0011, 3}}) {
    SCOPED_TRACE(c.offset * 1e4);
    QsArray<VxNurbsOrPolylineData> u, v;
    std::vector<GordonCurvePtr> keep;
    for (int i = 0; i < 3; ++i) {
      const double a = 0.3 * i;
      // The first curve starts exactly at the origin and the other two are shifted, so the offset
      // is the distance measured from the first start.
      const double o = i == 0 ? 0.0 : c.offset;
      keep.push_back(gordonThrough({{o, 0, 0}, {std::cos(a), std::sin(a), 0.1}, {2 * std::cos(a), 2 * std::sin(a), 0}}));
      u.push_back(gordonSection(*keep.back()));
    }
    for (double r : {1.0, 2.0}) {
      std::vector<IwVector3d> arc;
      for (int k = 0; k <= 6; ++k) {
        // The samples are 0.1 apart in angle, so k = 0, 3 and 6 fall on the u-curves at 0, 0.3 and
        // 0.6.
        const double a = 0.6 * k / 6;
        arc.emplace_back(r * std::cos(a), r * std::sin(a), r == 1.0 ? 0.1 : 0.0);
      }
      keep.push_back(gordonThrough(arc));
      v.push_back(gordonSection(*keep.back()));
    }
    VxNurbsGordonAlgo algo;
    algo.setCurves(u, v);
    EXPECT_TRUE(algo.getUsedNewAlgo());
    // The table has a column per v-curve and one more; a point curve adds one.
    ASSERT_EQ(algo.getInterconnections().size(), 4);
    // Two v-curves and the extra column make 3; the point curve at the common start makes it 4. At
    // an offset of 0.0011 the starts no longer count as one point and no such curve is added.
    EXPECT_EQ(algo.getInterconnections()[0].size(), c.columns);
    // The build is tried just for the fan whose starts coincide exactly; for the others the table
    // is the whole check.
    if (c.offset != 0.0) continue;
    // The surface runs from the common point through every curve.
    VxIwBrepData brep;
    ASSERT_TRUE(algo.buildSurface(brep));
    const IwBSplineSurface* s = gordonOnlySurface(brep);
    ASSERT_NE(s, nullptr);
    for (const GordonCurvePtr& k : keep) EXPECT_LT(gordonWorst(*s, *k), 2e-4);
  }
}

TEST(VxNurbsGordonAlgoBuildTest, CurvesTaperedAtBothEndsWithoutVCurvesTakeTheRecords) {
  // v stays empty: the three polylines run from (0, 0, 0) to (2, 0, 0), so the points they share
  // at both ends are all there is to cross them.
  QsArray<VxNurbsOrPolylineData> u, v;
  u.push_back(gordonPolyline({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}));
  u.push_back(gordonPolyline({{0, 0, 0}, {1, -1, 0}, {2, 0, 0}}));
  u.push_back(gordonPolyline({{0, 0, 0}, {1, 0, 1}, {2, 0, 0}}));
  VxNurbsGordonAlgo algo;
  algo.setCurves(u, v);
  EXPECT_FALSE(algo.getUsedNewAlgo());
  // The records' preparation gave the family its two point curves as the only v-curves.
  const QsArray<QsArray<GA_GORDON_INTER>>& table = algo.getInterconnections();
  ASSERT_EQ(table.size(), 4);
  // Two point curves and the extra column make 3. The rows then get the values 0, 0.5 and 1.
  ASSERT_EQ(table[0].size(), 3);
  // With only the point curves across, their crossings spread evenly down the rows.
  for (int i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(table[i][0].vParam, 0.5f * float(i));
    EXPECT_FLOAT_EQ(table[i][1].vParam, 0.5f * float(i));
  }
}

TEST(VxNurbsGordonAlgoBuildTest, BadNetworksLeaveTheBrepAlone) {
  GordonNetwork net({0, 2}, {0, 1.5}, gordonWave);
  QsArray<VxNurbsOrPolylineData> none;
  // Has the right number of sections, but the first of them holds no points, so the count of
  // curves alone does not reveal the fault.
  QsArray<VxNurbsOrPolylineData> emptyPolyline;
  emptyPolyline.push_back(gordonPolyline({}));
  emptyPolyline.push_back(net.vSections[1]);
  struct Case {
    const QsArray<VxNurbsOrPolylineData>* u;
    const QsArray<VxNurbsOrPolylineData>* v;
  };
  for (const Case c : {Case{&none, &net.vSections}, Case{&net.uSections, &none}, Case{&none, &none},
                       Case{&net.uSections, &emptyPolyline}}) {
    VxNurbsGordonAlgo algo;
    algo.setCurves(*c.u, *c.v);
    VxIwBrepData brep;
    EXPECT_FALSE(algo.buildSurface(brep));
    // A fresh brep is used for each case, so a face found here could come from nothing but the
    // refused build.
    EXPECT_EQ(gordonOnlySurface(brep), nullptr);
  }
  // Curves that never come within 0.001 fail the construction.
  QsArray<VxNurbsOrPolylineData> u, v;
  // The u-lines lie at height 0 and the v-lines at height 1. Each pair crosses when seen from
  // above but stays 1 apart, and option 0 keeps the algorithm from closing that gap.
  u.push_back(gordonPolyline({{0, 0, 0}, {1, 0, 0}}));
  u.push_back(gordonPolyline({{0, 1, 0}, {1, 1, 0}}));
  v.push_back(gordonPolyline({{0, 0, 1}, {0, 1, 1}}));
  v.push_back(gordonPolyline({{1, 0, 1}, {1, 1, 1}}));
  VxNurbsGordonAlgo apart;
  apart.setConnectOption(0);
  apart.setCurves(u, v);
  VxIwBrepData brep;
  EXPECT_FALSE(apart.buildSurface(brep));
}

TEST(VxNurbsGordonAlgoBuildTest, NearKnotsMergeOntoTheFirst) {
  double knots[] = {0, 0, 0.5, 0.500004, 0.7, 0.70002, 1, 1};
  // The array has eight entries and is passed with 7, its highest index. 0.500004 is 0.000004
  // above its neighbour and takes the value 0.5; 0.70002 is 0.00002 above 0.7, more than the
  // tolerance, and stays.
  VxNurbsGordonAlgo::snapNearKnots(7, knots, 1e-5);
  EXPECT_EQ(knots[3], 0.5);
  EXPECT_EQ(knots[5], 0.70002);
}

TEST(VxNurbsGordonAlgoBuildTest, CurvesAreCutToTheirCrossingRangesWithAMargin) {
  struct Case {
    double lo, hi;
    double expectLo, expectHi;
  };
  // Within 0.00005 of an end nothing is cut; a range end outside the curve keeps that end.
  const Case cases[] = {{0.2, 0.7, 0.2, 0.7},         {0.00004, 0.99996, 0.0, 1.0}, {0.00006, 1.0, 0.00006, 1.0},
                        {1.5, 0.8, 0.0, 0.8},         {0.3, -0.5, 0.3, 1.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lo);
    GordonCurvePtr made = gordonThrough({{0, 0, 0}, {1, 0.5, 0}, {2, 0, 1}, {3, 1, 1}});
    IwVector3d start, end;
    // The expected ends have to be evaluated before the cut, because newCutCurves changes the
    // curve object itself and the old parameters may then lie outside it.
    made->EvaluatePoint(c.expectLo, start);
    made->EvaluatePoint(c.expectHi, end);
    QsArray<IwBSplineCurve*> curves;
    curves.push_back(made.get());
    // The array holds a plain pointer while made remains the owner, so the cut must happen within
    // the same object; the ends are read back through made afterwards.
    ASSERT_TRUE(VxNurbsGordonAlgo::newCutCurves(curves, QsArray<double>(1, c.lo), QsArray<double>(1, c.hi)));
    IwPoint3d a, b;
    made->GetEnds(a, b);
    EXPECT_LT((a - start).Length(), 1e-6);
    EXPECT_LT((b - end).Length(), 1e-6);
  }
  QsArray<IwBSplineCurve*> none;
  // Without curves the answer is false, whatever the lengths of the two range lists.
  EXPECT_FALSE(VxNurbsGordonAlgo::newCutCurves(none, QsArray<double>(1, 0.0), QsArray<double>()));
}

TEST(VxNurbsGordonAlgoBuildTest, TaperBitsCountCurvesMeetingTheFirstOnesEnds) {
  auto family = [](const std::vector<std::pair<IwVector3d, IwVector3d>>& ends, std::vector<GordonCurvePtr>& keep) {
    QsArray<IwBSplineCurve*> curves;
    for (const auto& [s, e] : ends) {
      // The middle point is raised by 0.3, so that curves with the same two ends are still proper
      // arcs. keep owns the curves; growing it moves the owning pointers but not the curves, so
      // the raw pointers handed out stay valid.
      keep.push_back(gordonThrough({s, (s + e) * 0.5 + IwVector3d(0, 0, 0.3), e}));
      curves.push_back(keep.back().get());
    }
    return curves;
  };
  std::vector<GordonCurvePtr> keep;
  const IwVector3d o(0, 0, 0), x(2, 0, 0), y(0, 2, 0), far(2, 2, 0);
  // 0x01 stands for the curves meeting at the first one's start and 0x10 for its end. A curve on
  // its own meets nothing, so the answer is 0.
  EXPECT_EQ(VxNurbsGordonAlgo::areTapered(family({{o, x}}, keep)), 0);
  EXPECT_EQ(VxNurbsGordonAlgo::areTapered(family({{o, x}, {o, y}, {IwVector3d(0.0009, 0, 0), far}}, keep)), 0x01);
  EXPECT_EQ(VxNurbsGordonAlgo::areTapered(family({{o, x}, {o, y}, {IwVector3d(0.0011, 0, 0), far}}, keep)), 0);
  // A reversed curve counts: either of its ends may meet.
  EXPECT_EQ(VxNurbsGordonAlgo::areTapered(family({{o, x}, {x, o}, {o, IwVector3d(1, 1, 1)}}, keep)), 0x01);
  EXPECT_EQ(VxNurbsGordonAlgo::areTapered(family({{o, x}, {x, o}, {IwVector3d(0, 0, 1), IwVector3d(0, 0, 0)}}, keep)),
            0x01);
  // Here all three curves touch both o and x, the second one the other way round, so both bits are
  // set.
  EXPECT_EQ(VxNurbsGordonAlgo::areTapered(family({{o, x}, {x, o}, {o, x}}, keep)), 0x11);
  // Records compare control points within 0.00001 per coordinate.
  QsArray<VxNurbsCurveData> records(3);
  // The second start differs by 0.000009 and would pass, the third by 0.00002 and does not. The
  // other ends, (1, 0), (1, 1) and (1, 2), lie far apart, so the end bit stays clear throughout.
  const float offsets[] = {0, 0.000009f, 0.00002f};
  for (int k = 0; k < 3; ++k) {
    records[k].getCVs()->m_points.push_back(Vector3f(offsets[k], 0, 0));
    records[k].getCVs()->m_points.push_back(Vector3f(1, float(k), 0));
  }
  EXPECT_EQ(VxNurbsGordonAlgo::areTapered(records), 0);
  // Both coordinates are off by 0.000009, a distance of about 0.0000127. This still counts as
  // meeting because the coordinates are compared one at a time.
  records[2].getCVs()->m_points[0] = Vector3f(0.000009f, 0.000009f, 0);
  EXPECT_EQ(VxNurbsGordonAlgo::areTapered(records), 0x01);
}

TEST(VxNurbsGordonAlgoBuildTest, TheRecordPreparationBuildsATubeAgainAndAgain) {
  // Three rings facing two generators: the kit-curve preparation declines, the records build.
  auto ring = [](double z) {
    std::vector<IwVector3d> points;
    for (int k = 0; k <= 16; ++k) {
      const double a = 2 * M_PI * (k % 16) / 16;
      points.emplace_back(std::cos(a), std::sin(a), z);
    }
    return gordonThrough(points);
  };
  QsArray<VxNurbsOrPolylineData> u, v;
  std::vector<GordonCurvePtr> rings;
  for (double z : {0.0, 1.0, 2.0}) {
    rings.push_back(ring(z));
    u.push_back(gordonSection(*rings.back()));
  }
  // 1/16 and 9/16 of the interval are half a turn apart, so the generators face each other across
  // the tube and keep clear of the seam.
  for (int k : {1, 9}) {
    IwVector3d P;
    rings[0]->EvaluatePoint(rings[0]->GetNaturalInterval().Evaluate(k / 16.0), P);
    v.push_back(gordonPolyline({{float(P.x()), float(P.y()), 0}, {float(P.x()), float(P.y()), 2}}));
  }
  VxNurbsGordonAlgo algo;
  algo.setCurves(u, v);
  ASSERT_FALSE(algo.getUsedNewAlgo());
  // The records' table is sorted and names no curve.
  const QsArray<QsArray<GA_GORDON_INTER>>& table = algo.getInterconnections();
  ASSERT_GE(table.size(), 3);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 2; ++j) {
      EXPECT_EQ(table[i][j].uCurve, -1);
      EXPECT_EQ(table[i][j].vCurve, -1);
    }
  // The same algorithm object must build twice without a new setCurves. On this path the records
  // are kept, unlike the kit curves, which the first build uses up.
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    VxIwBrepData brep;
    ASSERT_TRUE(algo.buildSurface(brep));
    IwTA<IwFace*> faces;
    brep.getIwBrep()->GetFaces(faces);
    ASSERT_GE(faces.GetSize(), 1u);
    // Every point of the rings lies on one of the faces' surfaces.
    for (const GordonCurvePtr& c : rings)
      for (int k = 0; k < 16; ++k) {
        IwVector3d P;
        // The shift of 0.01 moves the samples away from the points that the ring interpolates. The
        // largest fraction is 15/16 + 0.01, about 0.95, which stays inside the interval.
        c->EvaluatePoint(c->GetNaturalInterval().Evaluate(k / 16.0 + 0.01), P);
        // The tube may come as several faces, so a ring point has to lie near one of them, not
        // near all; the large start value is replaced by the first distance.
        double nearest = 1e300;
        for (IwFace* f : faces)
          nearest = std::min(nearest, gordonDistance(*static_cast<const IwBSplineSurface*>(f->GetSurface()), P));
        EXPECT_LT(nearest, 2e-3);
      }
  }
}

TEST(VxNurbsGordonAlgoBuildTest, RationalSectionsAreApproximatedBeforeTheBuild) {
  // Two exact quarter circles (rational) joined by two lines.
  auto quarter = [](double z) {
    IwTA<IwVector3d> p;
    p.Add(IwVector3d(1, 0, z)), p.Add(IwVector3d(1, 1, z)), p.Add(IwVector3d(0, 1, z));
    IwTA<double> k, w;
    IwTA<uint32_t> m;
    k.Add(0), k.Add(1), m.Add(3), m.Add(3);
    // The middle weight is the cosine of 45 degrees, which turns the corner point (1, 1) into an
    // exact quarter circle; with a weight of 1 the curve would be a parabola.
    w.Add(1), w.Add(std::sqrt(0.5)), w.Add(1);
    IwBSplineCurve* c = nullptr;
    EXPECT_EQ(IwBSplineCurve::CreateCanonical(VxSolidaneGlobals::getIwContext(), 3, 2, p, 5, m, k, 1, &w, nullptr, c),
              1000);
    return GordonCurvePtr(c);
  };
  std::vector<GordonCurvePtr> arcs;
  QsArray<VxNurbsOrPolylineData> u, v;
  for (double z : {0.0, 1.0}) {
    arcs.push_back(quarter(z));
    u.push_back(gordonSection(*arcs.back()));
  }
  v.push_back(gordonPolyline({{1, 0, 0}, {1, 0, 1}}));
  v.push_back(gordonPolyline({{0, 1, 0}, {0, 1, 1}}));
  VxNurbsGordonAlgo algo;
  algo.setCurves(u, v);
  EXPECT_TRUE(algo.getAllConnected());
  VxIwBrepData brep;
  ASSERT_TRUE(algo.buildSurface(brep));
  const IwBSplineSurface* s = gordonOnlySurface(brep);
  ASSERT_NE(s, nullptr);
  // A quarter of the unit cylinder within the approximation's 0.001.
  for (int k = 0; k <= 8; ++k) {
    const double a = M_PI / 2 * k / 8;
    // Measured at half height, where no input curve runs. The limit leaves 0.0005 above the
    // approximation's own 0.001 for the build.
    EXPECT_LT(gordonDistance(*s, IwVector3d(std::cos(a), std::sin(a), 0.5)), 1.5e-3);
  }
}

TEST(VxNurbsGordonAlgoBuildTest, TheBooleanSumRefusesBadFamiliesAndMethods) {
  VxNLibStack stack;
  stacks* S = stack.getStack();
  // Two straight u-lines and two v-lines of the unit square, each family compatible.
  auto line = [&](double x0, double y0, double x1, double y1) {
    // The curve is taken from the stack S and is not released here. Degree 1 with highest point
    // index 1 means two points and the four knots 0, 0, 1, 1.
    curve* c = S_getcur(1, 1, S);
    c->knt->U[0] = c->knt->U[1] = 0, c->knt->U[2] = c->knt->U[3] = 1;
    c->pol->Pw[0] = cpoint{x0, y0, 0, NLIB_NONRATIONAL};
    c->pol->Pw[1] = cpoint{x1, y1, 0, NLIB_NONRATIONAL};
    return c;
  };
  curve* u[2] = {line(0, 0, 1, 0), line(0, 1, 1, 1)};
  curve* v[2] = {line(0, 0, 0, 1), line(1, 0, 1, 1)};
  // The u-lines lie at v = 0 and v = 1 and the v-lines at u = 0 and u = 1. The 1 passed along with
  // each family is its highest index, not its count.
  double vOfU[2] = {0, 1}, uOfV[2] = {0, 1};
  surface result;
  U_inisur(&result);
  // The good call comes first: it shows that the input is sound, so the two refusals below come
  // from the one thing changed in each.
  ASSERT_EQ(my_N_ascgor(u, vOfU, 1, v, uOfV, 1, 1, 1, 1, 1, 1, &result, S, S, false, false), 0);
  ASSERT_NE(result.net, nullptr);
  EXPECT_EQ(result.net->Pw[1][1].x, 1.0);
  EXPECT_EQ(result.net->Pw[1][1].y, 1.0);
  const char* routine = nullptr;
  // Only the method, now 7, differs from the good call. The routine answers 1 and leaves the
  // reason, 13, and its own name for E_geterr.
  EXPECT_EQ(my_N_ascgor(u, vOfU, 1, v, uOfV, 1, 1, 1, 1, 1, 7, &result, S, S, false, false), 1);
  EXPECT_EQ(E_geterr(&routine), 13);
  EXPECT_STREQ(routine, "my_N_ASCGOR");
  // A family whose curves do not share their knots.
  v[1]->knt->U[2] = v[1]->knt->U[3] = 2;
  EXPECT_EQ(my_N_ascgor(u, vOfU, 1, v, uOfV, 1, 1, 1, 1, 1, 1, &result, S, S, false, false), 1);
  EXPECT_EQ(E_geterr(&routine), 14);
}
