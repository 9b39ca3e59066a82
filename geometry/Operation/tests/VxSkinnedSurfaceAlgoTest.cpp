/*
 * Checks how VxSkinnedSurfaceAlgo collects sections as slices and fits one B-spline surface
 * through them, with u along the sections and v across them. Slices come from NURBS curves,
 * polyline sets or b-rep edges and stay in the algo between builds, so several tests add a slice
 * and build again. The result is either a raw surface, which the caller must delete, or the
 * content of a b-rep. Most surface checks evaluate points at the ends of the domain, where the
 * expected position follows directly from the first or last section.
 */
#include "geometry/Data/Geometry/VxIwBrepData.h"
#include "geometry/Data/Geometry/VxNurbsCurveData.h"
#include "geometry/Data/Geometry/VxPolygonNormal.h"
#include "geometry/Data/Geometry/VxPolylineSetData.h"
#include "geometry/Operation/Primitives/VxPrimitiveBuilder.h"
#include "geometry/Operation/Primitives/VxSkinnedSurfaceAlgo.h"
#include "platform/kit/IwBrep.h"
#include "platform/kit/IwSurface.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Gives a section lying wholly at height z, so the z of an evaluated point tells which section it
// is on. The clamped knots make the curve start at the first control point, x = 0, and end at the
// last, x = 3.
VxNurbsCurveData skinCurve(float z, float shift, int degree = 2) {
  VxPolylineData cvs;
  cvs.m_points = {Vector3f(0, shift, z), Vector3f(1, shift + 1, z), Vector3f(2, shift, z), Vector3f(3, shift + 1, z)};
  VxNurbsCurveData curve;
  curve.setCanonical(cvs, degree, false, VxFillKnotsMode::e_clampedUniform);
  return curve;
}

}  // namespace

TEST(VxSkinnedSurfaceAlgoTest, SkinPassesThroughItsSections) {
  VxSkinnedSurfaceAlgo algo;
  for (int i = 0; i < 4; ++i) algo.addSlice(skinCurve(static_cast<float>(i), 0.3f * i), false, 1, 0, false, nullptr);
  IwBSplineSurface* made = nullptr;
  ASSERT_TRUE(algo.buildNurbs(made));
  // buildNurbs hands over ownership through the raw pointer, so it is wrapped before a failing
  // assertion can leave the test and leak it.
  std::unique_ptr<IwBSplineSurface> surface(made);
  ASSERT_NE(made, nullptr);
  const IwExtent2d domain = surface->GetNaturalUVDomain();
  // Sections lie along u; the first and last run through the ends of v.
  IwVector3d p;
  ASSERT_EQ(surface->EvaluatePoint(IwVector2d(domain.GetMin().x(), domain.GetMin().y()), p), 1000);
  EXPECT_NEAR(p.z(), 0.0, 1e-9);
  ASSERT_EQ(surface->EvaluatePoint(IwVector2d(domain.GetMax().x(), domain.GetMax().y()), p), 1000);
  // The far corner is the end of the last section, i = 3: its last control point is (3, 1.9, 3),
  // which gives x = 3 and z = 3.
  EXPECT_NEAR(p.x(), 3.0, 1e-9);
  EXPECT_NEAR(p.z(), 3.0, 1e-9);
}

TEST(VxSkinnedSurfaceAlgoTest, SettingsIgnoreValuesThatAreNotPositive) {
  VxSkinnedSurfaceAlgo algo;
  algo.setDegree(0);
  algo.setTolerance(-1);
  IwBSplineSurface* made = nullptr;
  // Fewer than two sections: false.
  EXPECT_FALSE(algo.buildNurbs(made));
  algo.addSlice(skinCurve(0, 0), false, 1, 0, false, nullptr);
  EXPECT_FALSE(algo.buildNurbs(made));
  // A failed build leaves the pointer null, so there is nothing to delete.
  EXPECT_EQ(made, nullptr);
}

TEST(VxSkinnedSurfaceAlgoTest, GetSliceOutsideTheListLeavesTheOutputAlone) {
  VxSkinnedSurfaceAlgo algo;
  VxNurbsCurveData curve = skinCurve(0, 0);
  VxPolylineData cvs = *curve.getCVs();
  // Three control points of degree 2 need 3 + 2 + 1 = 6 knots, given here as the values 0 and 4
  // with multiplicity 3 each.
  QsArray<float> knots = {0, 4};
  QsArray<int> mults = {3, 3};
  VxNurbsCurveData spread;
  cvs.m_points.resize(3);
  spread.setCanonical(cvs, 2, false, VxFillKnotsMode::e_clampedUniform);
  spread.setKnots(knots, mults, false);
  spread.setStartEnd(0, 4);
  algo.addSlice(spread, false, 1, 1.0f, true, nullptr);
  VxNurbsOrPolylineData out;
  algo.getSlice(out, 0);
  EXPECT_FALSE(out.isPolyline());
  // Used as a marker: the valid call above wrote false, so a call that wrote to the output would
  // be likely to show by resetting it.
  out.m_isPolyline = true;
  // With one slice stored, -1 and 1 are the nearest indices outside the list on either side.
  algo.getSlice(out, -1);
  algo.getSlice(out, 1);
  EXPECT_TRUE(out.isPolyline());
  // Reversed: the first control point is the curve's last.
  algo.getSlice(out, 0);
  EXPECT_TRUE(out.m_curve.getCVs()->m_points[0].equals(cvs.m_points[2]));
  EXPECT_EQ(algo.getSliceCount(), 1);
  algo.resetSlices();
  EXPECT_EQ(algo.getSliceCount(), 0);
}

TEST(VxSkinnedSurfaceAlgoTest, PolylineSectionsAreAdjustedToEachOther) {
  VxPolylineSetData a;
  VxPolylineSetData b;
  VxPolylineData lineA;
  lineA.m_points = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(2, 0, 0)};
  VxPolylineData lineB;
  lineB.m_points = {Vector3f(2, 0, 1), Vector3f(1, 0, 1), Vector3f(0, 0, 1)};
  a.addPolyline(lineA);
  b.addPolyline(lineB);
  VxSkinnedSurfaceAlgo algo;
  algo.addSlice(a, 0, false, nullptr);
  algo.addSlice(b, 0, false, nullptr);
  IwBSplineSurface* made = nullptr;
  ASSERT_TRUE(algo.buildNurbs(made));
  std::unique_ptr<IwBSplineSurface> surface(made);
  const IwExtent2d domain = surface->GetNaturalUVDomain();
  IwVector3d p;
  // The second section was drawn backwards: the skin joins first points to first points.
  ASSERT_EQ(surface->EvaluatePoint(IwVector2d(domain.GetMin().x(), domain.GetMax().y()), p), 1000);
  // Taken as drawn, the second line starts at x = 2, and this corner would give 2 instead of 0.
  EXPECT_NEAR(p.x(), 0.0, 1e-9);
  EXPECT_NEAR(p.z(), 1.0, 1e-9);
}

TEST(VxSkinnedSurfaceAlgoTest, TangentSectionsSetTheSlopeAtBothEnds) {
  // The first and last sections carry strips along their polygon normals, scaled by 2 and 0.5;
  // the middle one asks for none. Sections lie along u, the skin runs over [0, 1] in v.
  VxSkinnedSurfaceAlgo algo;
  // The first and last sections share their x and y and differ only in z, so the factors 2 and 0.5
  // are what tell the slopes at the two ends apart.
  const VxNurbsCurveData first = skinCurve(0, 0), middle = skinCurve(1, 0.5f), last = skinCurve(2, 0);
  algo.addSlice(first, true, 2.0f, 0, false, nullptr);
  algo.addSlice(middle, false, 1, 0, false, nullptr);
  algo.addSlice(last, true, 0.5f, 0, false, nullptr);
  Vector3f n0, n1;
  ASSERT_TRUE(getNormal(n0, first.getCVs()->m_points, true));
  ASSERT_TRUE(getNormal(n1, last.getCVs()->m_points, true));
  IwBSplineSurface* made = nullptr;
  ASSERT_TRUE(algo.buildNurbs(made));
  std::unique_ptr<IwBSplineSurface> surface(made);
  ASSERT_NE(made, nullptr);
  const IwExtent1d u = surface->GetNaturalUVDomain().GetInterval(0);
  // Seven samples from one end of u to the other: the slope must hold along the whole section, not
  // just at its ends.
  for (int k = 0; k <= 6; ++k) {
    IwVector3d p, du, dv;
    ASSERT_EQ(surface->Evaluate(IwVector2d(u.Evaluate(k / 6.0), 0.0), p, du, dv), 1000);
    EXPECT_NEAR(p.z(), 0.0, 1e-9);
    // The derivative across the skin must equal the normal times the slice's factor. The normals
    // are float vectors, hence a looser tolerance than for the position.
    EXPECT_NEAR(dv.x(), 2.0 * n0[0], 1e-6);
    EXPECT_NEAR(dv.y(), 2.0 * n0[1], 1e-6);
    EXPECT_NEAR(dv.z(), 2.0 * n0[2], 1e-6);
    ASSERT_EQ(surface->Evaluate(IwVector2d(u.Evaluate(k / 6.0), 1.0), p, du, dv), 1000);
    EXPECT_NEAR(p.z(), 2.0, 1e-9);
    EXPECT_NEAR(dv.x(), 0.5 * n1[0], 1e-6);
    EXPECT_NEAR(dv.y(), 0.5 * n1[1], 1e-6);
    EXPECT_NEAR(dv.z(), 0.5 * n1[2], 1e-6);
  }
}

TEST(VxSkinnedSurfaceAlgoTest, BrepFormHoldsTheSkinOrStaysAsItWas) {
  VxSkinnedSurfaceAlgo algo;
  VxIwBrepData brep;
  algo.addSlice(skinCurve(0, 0), false, 1, 0, false, nullptr);
  EXPECT_FALSE(algo.buildNurbs(brep));
  EXPECT_EQ(brep.getNumFaces(), 0);
  algo.addSlice(skinCurve(1, 0.5f), false, 1, 0, false, nullptr);
  algo.addSlice(skinCurve(2, 0), false, 1, 0, false, nullptr);
  ASSERT_TRUE(algo.buildNurbs(brep));
  EXPECT_GE(brep.getNumFaces(), 1);
  // Kept for the comparison after the failing build at the end.
  const int faces = brep.getNumFaces();
  // A tangent section now skins; a section that converts to no kit curve fails and leaves the
  // b-rep as it was.
  algo.addSlice(skinCurve(3, 0), true, 1, 0, false, nullptr);
  // A separate b-rep takes the four-section skin, so that brep still holds the three-section one
  // when the failure is tried on it.
  VxIwBrepData stripped;
  EXPECT_TRUE(algo.buildNurbs(stripped));
  EXPECT_GE(stripped.getNumFaces(), 1);
  // One slice without a usable curve fails the whole build, although the four before it have just
  // skinned; it is not skipped.
  algo.addSlice(VxNurbsCurveData(), false, 1, 0, false, nullptr);
  EXPECT_FALSE(algo.buildNurbs(brep));
  EXPECT_EQ(brep.getNumFaces(), faces);
}

TEST(VxSkinnedSurfaceAlgoTest, BrepBoundarySectionFollowsTheEdge) {
  VxIwBrepData box;
  ASSERT_TRUE(VxPrimitiveBuilder::makeBrepCube(box, Vector3f(1, 1, 1)));
  IwTA<IwEdge*> edges;
  IwTA<IwFace*> faces;
  box.getIwBrep()->GetEdges(edges);
  box.getIwBrep()->GetFaces(faces);
  IwTA<IwFace*> edgeFaces;
  edges[0]->GetFaces(edgeFaces);
  // Guards the edgeFaces[0] below against an empty list.
  ASSERT_GT(edgeFaces.GetSize(), 0u);
  int face = -1;
  // addSlice takes indices, while the edge only gives face pointers, so the pointer is looked up
  // in the b-rep's face list. Should nothing match, face stays -1 and the assertion stops the
  // test.
  for (int f = 0; f < static_cast<int>(faces.GetSize()); ++f)
    if (faces[f] == edgeFaces[0]) face = f;
  ASSERT_GE(face, 0);
  VxSkinnedSurfaceAlgo algo;
  // listA holds the faces and listB the edges: they reach the b-rep second first.
  ASSERT_TRUE(algo.addSlice(box, QsArray<int>{face}, QsArray<int>{0}, false, 1, 0, false, nullptr));
  VxNurbsOrPolylineData out;
  algo.getSlice(out, 0);
  EXPECT_FALSE(out.isPolyline());
  // Even a straight edge needs two control points.
  EXPECT_GE(out.m_curve.getCVs()->getNumPoints(), 2);
  // An index outside the lists adds nothing.
  EXPECT_FALSE(algo.addSlice(box, QsArray<int>{face}, QsArray<int>{999}, false, 1, 0, false, nullptr));
  EXPECT_EQ(algo.getSliceCount(), 1);
}
