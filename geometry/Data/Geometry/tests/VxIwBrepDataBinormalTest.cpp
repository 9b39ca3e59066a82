#include "geometry/Data/Geometry/VxIwBrepData.h"

#include "core/MatAff4f.h"
#include "core/Vector3f.h"
#include "geometry/Data/Geometry/VxIwTangentField.h"
#include "geometry/Data/Geometry/VxNurbsCurveData.h"
#include "geometry/Data/Geometry/VxSolidaneDebugConfig.h"
#include "geometry/Data/Geometry/VxSolidaneGlobals.h"
#include "platform/kit/IwBrep.h"
#include "platform/kit/tests/KitTestShapes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

IwContext& binormalTestContext() { return VxSolidaneGlobals::getIwContext(); }

// The unit square [0, 1]² in z = 0 (u along x, v along y) as a face over [0, 1] × [0, 0.5]: its
// edges are v-min (side 1), u-max (on half of side 2), v-max at y = 0.5 (on no side) and u-min.
VxIwBrepData halfSquare() {
  auto* brep = new (binormalTestContext()) IwBrep(binormalTestContext());
  IwSurface* s = bilinear(binormalTestContext(), IwVector3d(0, 0, 0), IwVector3d(0, 1, 0), IwVector3d(1, 0, 0),
                          IwVector3d(1, 1, 0));
  IwFace* face = nullptr;
  EXPECT_EQ(brep->CreateFaceFromSurface(s, IwExtent2d(IwVector2d(0, 0), IwVector2d(1, 0.5)), face), IW_SUCCESS);
  return VxIwBrepData(brep, Vx_SWAP);
}

constexpr int kInnerEdge = 2;

// The unit square [0, 1]² in z = 0 as one natural face: edges v-min, u-max, v-max, u-min, each
// covering its side.
VxIwBrepData fullSquare() {
  auto* brep = new (binormalTestContext()) IwBrep(binormalTestContext());
  IwSurface* s = bilinear(binormalTestContext(), IwVector3d(0, 0, 0), IwVector3d(0, 1, 0), IwVector3d(1, 0, 0),
                          IwVector3d(1, 1, 0));
  IwFace* face = nullptr;
  EXPECT_EQ(brep->CreateFaceFromSurface(s, s->GetNaturalUVDomain(), face), IW_SUCCESS);
  return VxIwBrepData(brep, Vx_SWAP);
}

// Sets the binormal method for one test and puts the former one back.
class BinormalMethod {
public:
  explicit BinormalMethod(int method) : m_saved(VxSolidaneGlobals::getDebugConfig()->m_binormalMethod) {
    VxSolidaneGlobals::getDebugConfig()->m_binormalMethod = method;
  }
  ~BinormalMethod() { VxSolidaneGlobals::getDebugConfig()->m_binormalMethod = m_saved; }

private:
  int m_saved;
};

// The largest distance of a library curve's control points from the line y = y0, z = 0.
double offLine(const VxNurbsCurveData& curve, float y0) {
  double worst = 0.0;
  for (const Vector3f& p : curve.getCVs()->m_points) worst = std::max(worst, double(std::fabs(p[1] - y0) + std::fabs(p[2])));
  return worst;
}

}  // namespace

TEST(VxIwBrepDataBinormalTest, FirstKinkGivesTheStartingDerivative) {
  VxIwBrepData patch = halfSquare();
  IwTA<IwEdge*> edges;
  patch.getIwBrep()->GetEdges(edges);
  const IwEdgeuse* use = patch.getEdgeuse(kInnerEdge, 0);
  ASSERT_NE(use, nullptr);
  const IwBSplineSurface* surface = nullptr;
  ASSERT_TRUE(patch.getSurface(0, surface));
  const VxIwTangentField field(*use->GetUVTrimCurve(), *surface, use, IwVector3d(5, 0, 0), IwVector3d(0, 0, 7),
                               nullptr);
  VxIwTangentField::resetLastAcceptedDerivative();
  IwVector3d values[2];
  // Just before the end the step reaches the end vector: a kink.
  const double b = field.GetNaturalInterval().GetMax();
  ASSERT_EQ(field.Evaluate(b - 0.5e-8, 1, 1, values), IW_SUCCESS);
  EXPECT_EQ(values[1], IwVector3d(0, 0.5, 0));
  // Inside, the binormal points into the face (−y) and does not change: accepted.
  ASSERT_EQ(field.Evaluate(0.5 * b, 1, 1, values), IW_SUCCESS);
  EXPECT_NEAR(values[0].DistanceBetween(IwVector3d(0, -1, 0)), 0.0, 1e-12);
  EXPECT_NEAR(values[1].Length(), 0.0, 1e-6);
  const IwVector3d accepted = values[1];
  ASSERT_EQ(field.Evaluate(b - 0.5e-8, 1, 1, values), IW_SUCCESS);
  EXPECT_EQ(values[1], accepted);
  // Ends: the start vector below a + 1e-12, the end vector from b on.
  field.EvaluatePoint(field.GetNaturalInterval().GetMin(), values[0]);
  EXPECT_EQ(values[0], IwVector3d(5, 0, 0));
  field.EvaluatePoint(b, values[0]);
  EXPECT_EQ(values[0], IwVector3d(0, 0, 7));
  EXPECT_EQ(field.Evaluate(0.5, 2, 1, values), IW_FAILURE);
  VxIwTangentField::resetLastAcceptedDerivative();
}

TEST(VxIwBrepDataBinormalTest, TangentFieldCreationChecksItsEnds) {
  VxIwBrepData patch = halfSquare();
  const IwEdgeuse* use = patch.getEdgeuse(kInnerEdge, 0);
  const IwBSplineSurface* surface = nullptr;
  ASSERT_TRUE(patch.getSurface(0, surface));
  const IwCurve& edgeCurve = *use->GetEdge()->GetCurve();
  const IwBSplineCurve& uv = *use->GetUVTrimCurve();
  VxIwTangentField* field = nullptr;
  // The edge curve itself as both end curves: the ends meet, the vectors are its tangents.
  ASSERT_EQ(VxIwTangentField::Create(binormalTestContext(), 1e-9, use, edgeCurve, uv, *surface, edgeCurve, 0.0, 1,
                                     edgeCurve, 1.0, 2, field),
            IW_SUCCESS);
  std::unique_ptr<VxIwTangentField> owned(field);
  EXPECT_NEAR(field->GetStartVector().DistanceBetween(IwVector3d(1, 0, 0)), 0.0, 1e-12);
  EXPECT_NEAR(field->GetEndVector().DistanceBetween(IwVector3d(-1, 0, 0)), 0.0, 1e-12);
  // Swapped parameters put the end curve's point at the other end of the edge.
  VxIwTangentField* refused = nullptr;
  EXPECT_EQ(VxIwTangentField::Create(binormalTestContext(), 1e-9, use, edgeCurve, uv, *surface, edgeCurve, 1.0, 1,
                                     edgeCurve, 0.0, 1, refused),
            IW_FAILURE);
  EXPECT_EQ(refused, nullptr);
}

TEST(VxIwBrepDataBinormalTest, SideEdgesTakeTheSidesDerivativeWhateverTheMethod) {
  VxIwBrepData patch = halfSquare();
  for (int method : {3, 5}) {
    BinormalMethod set(method);
    int side = 9;
    VxNurbsCurveData curve;
    ASSERT_TRUE(patch.getBinormalCurve(0, 0, side, curve));
    EXPECT_EQ(side, 1);
    // The derivative across v = vmin: +y (the surface runs from y = 0 to 1).
    for (const Vector3f& p : curve.getCVs()->m_points) EXPECT_EQ(p, Vector3f(0, 1, 0));
    IwBSplineSurface* strip = nullptr;
    ASSERT_TRUE(patch.getBinormalStrip(0, 0, side, strip, false, 1.0f, 1));
    EXPECT_EQ(side, 1);
    EXPECT_NE(strip, nullptr);
    delete strip;
  }
  // Side 2 oriented points the other way.
  const IwBSplineSurface* surface = nullptr;
  ASSERT_TRUE(patch.getSurface(0, surface));
  IwBSplineCurve* d = nullptr;
  ASSERT_TRUE(VxIwBrepData::getBinormalCurve(2, surface, d, true));
  std::unique_ptr<IwBSplineCurve> owned(d);
  IwVector3d p;
  d->GetControlPoint(0, 0, p);
  EXPECT_EQ(p, IwVector3d(-1, 0, 0));
  EXPECT_FALSE(VxIwBrepData::getBinormalCurve(4, surface, d, true));
  EXPECT_FALSE(VxIwBrepData::getBinormalCurve(-1, surface, d, true));
}

TEST(VxIwBrepDataBinormalTest, AwayFromASideTheMethodChooses) {
  VxIwBrepData patch = halfSquare();
  struct Case {
    int method;
    bool curve, offset, strip;  // whether each answers with a result
  };
  const Case cases[] = {{0, true, true, true}, {1, false, true, true}, {2, false, true, true},
                        {3, true, true, true}, {5, false, false, false}};
  for (const Case& c : cases) {
    BinormalMethod set(c.method);
    int side = 9;
    VxNurbsCurveData curve;
    EXPECT_TRUE(patch.getBinormalCurve(kInnerEdge, 0, side, curve)) << c.method;
    EXPECT_EQ(side, -1);
    EXPECT_EQ(!curve.getCVs()->m_points.empty(), c.curve) << c.method;
    if (c.curve) {
      EXPECT_LT(offLine(curve, -1.0f), 1e-6) << c.method;
    }

    VxNurbsCurveData offset;
    Vector3f start, binormal;
    EXPECT_TRUE(patch.getBinormalOffsetCurve(kInnerEdge, 0, side, offset, 2.0f, &start, &binormal));
    EXPECT_EQ(!offset.getCVs()->m_points.empty(), c.offset) << c.method;
    if (c.offset) {
      EXPECT_LT(offLine(offset, -1.5f), 1e-6) << c.method;
      EXPECT_EQ(binormal, Vector3f(0, -1, 0)) << c.method;
      EXPECT_EQ(start[1], 0.5f) << c.method;
    }

    IwBSplineSurface* strip = nullptr;
    EXPECT_TRUE(patch.getBinormalStrip(kInnerEdge, 0, side, strip, false, 1.0f, 1)) << c.method;
    EXPECT_EQ(strip != nullptr, c.strip) << c.method;
    if (strip) {
      // The strip runs from the edge (y = 0.5) to the offset (y = −0.5) in the plane.
      const IwExtent2d r = strip->GetNaturalUVDomain();
      IwVector3d a, b;
      strip->EvaluatePoint(r.GetMin(), a);
      strip->EvaluatePoint(r.GetMax(), b);
      EXPECT_NEAR(std::fabs(a.y() - b.y()), 1.0, 1e-6) << c.method;
      EXPECT_NEAR(a.z(), 0.0, 1e-9);
      delete strip;
    }
  }
}

TEST(VxIwBrepDataBinormalTest, WidthZeroOffsetsStayOnTheEdge) {
  VxIwBrepData patch = halfSquare();
  for (int method : {0, 3}) {
    BinormalMethod set(method);
    int side = 9;
    VxNurbsCurveData offset;
    ASSERT_TRUE(patch.getBinormalOffsetCurve(kInnerEdge, 0, side, offset, 0.0f, nullptr, nullptr));
    EXPECT_LT(offLine(offset, 0.5f), 1e-6) << method;
  }
  // Bad indices: false, side -1.
  int side = 9;
  VxNurbsCurveData curve;
  EXPECT_FALSE(patch.getBinormalCurve(4, 0, side, curve));
  EXPECT_EQ(side, -1);
  EXPECT_FALSE(patch.getBinormalOffsetCurve(0, 1, side, curve, 1.0f, nullptr, nullptr));
  IwBSplineSurface* strip = nullptr;
  EXPECT_FALSE(patch.getBinormalStrip(-1, 0, side, strip, false, 1.0f, 1));
  EXPECT_EQ(strip, nullptr);
}

TEST(VxIwBrepDataBinormalTest, SideStripsTurnedForTheirSideCodeKeepTheSide) {
  // A full unit square: every edge covers a side. Whatever turning the side code asks for, the
  // strip's corners include the side's two ends.
  VxIwBrepData patch = fullSquare();
  IwTA<IwEdge*> edges;
  patch.getIwBrep()->GetEdges(edges);
  for (int e = 0; e < 4; ++e)
    for (int code : {1, 3}) {
      int side = -1;
      IwBSplineSurface* strip = nullptr;
      ASSERT_TRUE(patch.getBinormalStrip(e, 0, side, strip, false, 1.0f, code));
      ASSERT_NE(strip, nullptr);
      std::unique_ptr<IwBSplineSurface> owned(strip);
      const IwExtent2d r = strip->GetNaturalUVDomain();
      std::vector<IwVector3d> corners(4);
      for (int k = 0; k < 4; ++k) strip->EvaluatePoint(r.Evaluate(k & 1, k >> 1), corners[size_t(k)]);
      for (const IwVertex* end : {edges[uint32_t(e)]->GetStartVertex(), edges[uint32_t(e)]->GetEndVertex()}) {
        bool found = false;
        for (const IwVector3d& c : corners) found = found || c.DistanceBetween(end->GetPoint()) < 1e-12;
        EXPECT_TRUE(found) << "edge " << e << " code " << code;
      }
    }
}

namespace {

// Whether p is one of the surface's four corners.
bool isStripCorner(const IwBSplineSurface& strip, const Vector3f& p) {
  const IwExtent2d r = strip.GetNaturalUVDomain();
  for (int k = 0; k < 4; ++k) {
    IwVector3d c;
    strip.EvaluatePoint(r.Evaluate(k & 1, k >> 1), c);
    if (c.DistanceBetween(IwVector3d(p[0], p[1], p[2])) < 1e-5) return true;
  }
  return false;
}

}  // namespace

TEST(VxIwBrepDataBinormalTest, BoundaryAndStripOfOneEdgeIsItsStrip) {
  VxIwBrepData patch = halfSquare();
  BinormalMethod set(3);
  VxNurbsCurveData boundary;
  IwBSplineSurface* strip = nullptr;
  ASSERT_TRUE(patch.getBoundaryAndStrip(boundary, &strip, QsArray<int>{kInnerEdge}, QsArray<int>{0}, false, nullptr, 1));
  ASSERT_NE(strip, nullptr);
  std::unique_ptr<IwBSplineSurface> owned(strip);
  // The inner edge runs along y = 0.5; its strip (flipped) runs from it across to the other side.
  EXPECT_LT(offLine(boundary, 0.5f), 1e-6);
  IwBSplineSurface* alone = nullptr;
  int side = 9;
  ASSERT_TRUE(patch.getBinormalStrip(kInnerEdge, 0, side, alone, true, 1.0f, 1));
  std::unique_ptr<IwBSplineSurface> ownedAlone(alone);
  const IwExtent2d r = strip->GetNaturalUVDomain();
  for (int k = 0; k < 4; ++k) {
    IwVector3d a, b;
    strip->EvaluatePoint(r.Evaluate(k & 1, k >> 1), a);
    alone->EvaluatePoint(alone->GetNaturalUVDomain().Evaluate(k & 1, k >> 1), b);
    EXPECT_NEAR(a.DistanceBetween(b), 0.0, 1e-12) << k;
  }
  // Moved by the transform, turned by reverse.
  VxNurbsCurveData moved;
  IwBSplineSurface* movedStrip = nullptr;
  const MatAff4f up = MatAff4f::translate(Vector3f(0, 0, 5));
  ASSERT_TRUE(patch.getBoundaryAndStrip(moved, &movedStrip, QsArray<int>{kInnerEdge}, QsArray<int>{0}, true, &up, 1));
  std::unique_ptr<IwBSplineSurface> ownedMoved(movedStrip);
  ASSERT_NE(movedStrip, nullptr);
  EXPECT_EQ(moved.getCVs()->m_points.front(), boundary.getCVs()->m_points.back() + Vector3f(0, 0, 5));
  EXPECT_EQ(moved.getCVs()->m_points.back(), boundary.getCVs()->m_points.front() + Vector3f(0, 0, 5));
  IwVector3d p;
  movedStrip->EvaluatePoint(movedStrip->GetNaturalUVDomain().GetMin(), p);
  EXPECT_NEAR(p.z(), 5.0, 1e-6);
}

TEST(VxIwBrepDataBinormalTest, BoundaryAndStripOfAChainJoinsAndRules) {
  VxIwBrepData square = fullSquare();
  // Two sides that meet at (1, 0): one open boundary through the three corners, and a strip
  // whose corners include its ends.
  VxNurbsCurveData boundary;
  IwBSplineSurface* strip = nullptr;
  ASSERT_TRUE(square.getBoundaryAndStrip(boundary, &strip, QsArray<int>{0, 1}, QsArray<int>{0, 0}, false, nullptr, 1));
  ASSERT_NE(strip, nullptr);
  std::unique_ptr<IwBSplineSurface> owned(strip);
  const QsArray<Vector3f>& points = boundary.getCVs()->m_points;
  const Vector3f a = points.front(), b = points.back();
  EXPECT_TRUE((a == Vector3f(0, 0, 0) && b == Vector3f(1, 1, 0)) || (a == Vector3f(1, 1, 0) && b == Vector3f(0, 0, 0)));
  bool corner = false;
  for (const Vector3f& p : points) corner = corner || p == Vector3f(1, 0, 0);
  EXPECT_TRUE(corner);
  EXPECT_TRUE(isStripCorner(*strip, a));
  EXPECT_TRUE(isStripCorner(*strip, b));

  // All four sides: a closed boundary, without a strip when none is asked for.
  VxNurbsCurveData loop;
  ASSERT_TRUE(square.getBoundaryAndStrip(loop, nullptr, QsArray<int>{2, 0, 3, 1}, QsArray<int>{0, 0, 0, 0}, false,
                                         nullptr, 1));
  EXPECT_EQ(loop.getCVs()->m_points.front(), loop.getCVs()->m_points.back());
  EXPECT_GE(loop.getCVs()->m_points.size(), 5);
}

TEST(VxIwBrepDataBinormalTest, BoundaryAndStripRefusesBadLists) {
  VxIwBrepData square = fullSquare();
  struct Case {
    const char* name;
    QsArray<int> edges, faces;
  };
  const Case cases[] = {
      {"no pairs", QsArray<int>(), QsArray<int>()},
      {"lengths differ", {0, 1}, {0}},
      {"edge outside", {4}, {0}},
      {"negative edge", {-1}, {0}},
      {"face outside", {0}, {1}},
  };
  for (const Case& c : cases) {
    VxNurbsCurveData boundary;
    boundary.getCVs()->m_points.push_back(Vector3f(7, 7, 7));
    IwBSplineSurface* strip = nullptr;
    EXPECT_FALSE(square.getBoundaryAndStrip(boundary, &strip, c.edges, c.faces, false, nullptr, 1)) << c.name;
    EXPECT_EQ(strip, nullptr) << c.name;
    EXPECT_EQ(boundary.getCVs()->m_points.size(), 1) << c.name;
  }
  IwBrep* none = nullptr;
  VxNurbsCurveData unused;
  EXPECT_FALSE(VxIwBrepData(none, Vx_SWAP).getBoundaryAndStrip(unused, nullptr, QsArray<int>{0}, QsArray<int>{0}, false,
                                                               nullptr, 1));
  // A binormal method that makes no offset curves cannot give a chain's strip.
  BinormalMethod set(5);
  VxIwBrepData half = halfSquare();
  VxNurbsCurveData boundary;
  IwBSplineSurface* strip = nullptr;
  EXPECT_FALSE(half.getBoundaryAndStrip(boundary, &strip, QsArray<int>{1, kInnerEdge}, QsArray<int>{0, 0}, false,
                                        nullptr, 1));
  EXPECT_EQ(strip, nullptr);
}
