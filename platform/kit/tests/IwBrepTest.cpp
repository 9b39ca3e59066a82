/*
 * Builds small breps from a unit sphere and flat rectangles, then checks their topology, area and
 * volume, and what transforming, copying, sectioning and writing them gives. A test hands a
 * surface to the brep through addFace, reads pointers to edges, vertices or faces back into
 * arrays, and measures with properties. Those pointers belong to the brep, so they are good only
 * while it lives. The last test leaves breps aside and evaluates a curve drawn in the UV space of
 * a surface, alone and as part of a composite.
 */
#include "platform/kit/IwBrep.h"
#include "platform/kit/IwCrvOnSurf.h"
#include "platform/kit/IwOs.h"

#include "KitTestShapes.h"

#include <BRepGProp.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <GProp_GProps.hxx>
#include <TopoDS_Shape.hxx>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Trims the face to the surface's whole natural domain, so its boundary is the natural boundary of
// the surface. A failure is recorded but does not stop the test; a caller that goes on to use the
// face has to check it for null first.
IwFace* addFace(IwBrep& brep, IwSurface* surface) {
  IwFace* face = nullptr;
  EXPECT_EQ(brep.CreateFaceFromSurface(surface, surface->GetNaturalUVDomain(), face), IW_SUCCESS);
  return face;
}

// The area comes back in results[0] and the volume in results[1]. ASSERT_EQ leaves this helper but
// not the calling test, and then area and volume keep the caller's values; callers start them at 0
// so that a failed computation cannot pass for a good one.
void properties(const IwBrep& brep, double& area, double& volume) {
  IwMassPropertyBehaviour behaviour;
  behaviour.m_values[0] = 1.0;
  behaviour.m_values[1] = behaviour.m_values[2] = 0.001;
  double results[2] = {};
  IwTA<IwVector3d> moments;
  ASSERT_EQ(brep.ComputePreciseProperties(1e-6, IwPoint3d(), behaviour, results, moments), IW_SUCCESS);
  EXPECT_EQ(moments.GetSize(), 8u);
  area = results[0];
  volume = results[1];
}

class IwBrepTest : public ::testing::Test {
protected:
  // Outlives the breps declared in a test body, because the fixture is destroyed after the body
  // has returned.
  IwContext m_context;
};

}  // namespace

TEST_F(IwBrepTest, NewBrepHasTheInfiniteRegionAndTheDefaultTolerance) {
  IwBrep brep(m_context);
  EXPECT_EQ(brep.GetTolerance(), 1e-6);
  IwTA<IwRegion*> regions;
  brep.GetRegions(regions);
  // The region is there before there is any face, so having a region does not make a brep a solid.
  ASSERT_EQ(regions.GetSize(), 1u);
  EXPECT_TRUE(regions[0]->IsInfinite());
  EXPECT_EQ(brep.IsManifoldSolid(), 0);
  IwExtent3d box;
  brep.CalculateBoundingBox(box, 0);
  EXPECT_TRUE(box.IsEmpty());
}

TEST_F(IwBrepTest, SphereFaceHasASeamTwoPolesAndIsASolid) {
  IwBrep brep(m_context, 1e-6);
  IwFace* face = addFace(brep, unitSphere(m_context));
  ASSERT_NE(face, nullptr);
  IwTA<IwEdge*> edges;
  IwTA<IwVertex*> vertices;
  brep.GetEdges(edges);
  brep.GetVertices(vertices);
  // South pole, seam, north pole; the two poles are the vertices.
  ASSERT_EQ(edges.GetSize(), 3u);
  ASSERT_EQ(vertices.GetSize(), 2u);
  EXPECT_TRUE(edges[0]->IsDegenerate());
  EXPECT_FALSE(edges[1]->IsDegenerate());
  EXPECT_TRUE(edges[2]->IsDegenerate());
  EXPECT_EQ(edges[0]->GetStartVertex(), edges[0]->GetEndVertex());
  EXPECT_NEAR(vertices[0]->GetPoint().z(), -1.0, 1e-15);
  // One face is enough here: the seam is manifold because the same face uses it twice, once along
  // each side of its UV domain.
  EXPECT_TRUE(edges[1]->IsManifold());

  // The loop of orientation 1: v-min, seam with the edge, v-max, seam against it.
  IwTA<IwLoopuse*> loopuses;
  face->GetUpwardLoopuses(loopuses);
  ASSERT_EQ(loopuses.GetSize(), 1u);
  EXPECT_TRUE(loopuses[0]->IsKindOf(IW_KIND_LOOPUSE));
  IwTA<IwEdgeuse*> uses;
  loopuses[0]->GetEdgeuses(uses);
  ASSERT_EQ(uses.GetSize(), 4u);
  EXPECT_EQ(uses[1]->GetEdge(), uses[3]->GetEdge());
  EXPECT_EQ(uses[1]->GetOrientation(), 1);
  EXPECT_EQ(uses[3]->GetOrientation(), 2);
  // Each seam use has its own UV line: u = 1 and u = 0.
  IwVector3d uv;
  uses[1]->GetUVTrimCurve()->EvaluatePoint(0.3, uv);
  EXPECT_EQ(uv, IwVector3d(1, 0.3, 0));
  uses[3]->GetUVTrimCurve()->EvaluatePoint(0.3, uv);
  EXPECT_EQ(uv, IwVector3d(0, 0.3, 0));
  // The mate lies on the other side of the same face and falls back on this side's curve.
  IwEdgeuse* mate = uses[1]->GetMate();
  EXPECT_EQ(mate->GetOwningLoopuse()->GetFaceuse(), face->GetFaceuse(1));
  EXPECT_EQ(mate->GetOrientation(), 2);
  EXPECT_EQ(mate->GetOwnUVTrimCurve(), nullptr);
  EXPECT_EQ(mate->GetUVTrimCurve(), uses[1]->GetUVTrimCurve());

  EXPECT_EQ(brep.IsManifoldSolid(), 1);
  double area = 0, volume = 0;
  properties(brep, area, volume);
  // The area of a closed solid counts its outer side once: 4 * pi, not the 8 * pi that counting
  // both sides would give.
  EXPECT_NEAR(area, 4 * kPi, 1e-6);
  EXPECT_NEAR(volume, 4 * kPi / 3, 1e-6);
}

TEST_F(IwBrepTest, OpenSheetCountsBothSides) {
  IwBrep brep(m_context);
  addFace(brep, rectangle(m_context, 2, 3));
  IwTA<IwEdge*> edges;
  brep.GetEdges(edges);
  ASSERT_EQ(edges.GetSize(), 4u);
  EXPECT_TRUE(edges[0]->IsLamina());
  EXPECT_FALSE(edges[0]->IsManifold());
  EXPECT_EQ(brep.IsManifoldSolid(), 0);
  double area = 0, volume = 0;
  properties(brep, area, volume);
  // The 2 by 3 rectangle has area 6, and both of its sides count: 2 * 6 = 12. A sheet encloses
  // nothing, so its volume is exactly 0.
  EXPECT_NEAR(area, 12.0, 1e-9);
  EXPECT_EQ(volume, 0.0);
}

TEST_F(IwBrepTest, FacesRefuseBadInput) {
  IwBrep brep(m_context);
  IwFace* face = nullptr;
  EXPECT_EQ(brep.CreateFaceFromSurface(nullptr, IwExtent2d(), face), IW_FAILURE);
  IwSurface* plane = rectangle(m_context, 1, 1);
  // A domain outside the surface's: refused, and the surface is freed (no leak).
  EXPECT_EQ(brep.CreateFaceFromSurface(plane, IwExtent2d(IwVector2d(0, 0), IwVector2d(2, 1)), face), IW_FAILURE);
  IwTA<IwFace*> faces;
  brep.GetFaces(faces);
  EXPECT_EQ(faces.GetSize(), 0u);
}

TEST_F(IwBrepTest, TransformScalesAndMirrorKeepsTheVolumePositive) {
  IwBrep brep(m_context);
  addFace(brep, unitSphere(m_context));
  IwAxis2Placement placement;
  // X goes to (0, 1, 0) and Y to (-1, 0, 0), which leaves Z as it is: a quarter turn about Z and a
  // move to (1, 2, 3). With the scale of 2 the sphere gets radius 2, so its volume grows by 2^3 =
  // 8 and its z range becomes 3 - 2 = 1 to 3 + 2 = 5.
  ASSERT_EQ(placement.SetCanonical(IwVector3d(1, 2, 3), IwVector3d(0, 1, 0), IwVector3d(-1, 0, 0)), IW_SUCCESS);
  const IwVector3d scale(2, 2, 2);
  ASSERT_EQ(brep.Transform(placement, &scale), IW_SUCCESS);
  double area = 0, volume = 0;
  properties(brep, area, volume);
  EXPECT_NEAR(volume, 8 * 4 * kPi / 3, 1e-5);
  IwExtent3d box;
  brep.CalculateBoundingBox(box, 0);
  EXPECT_NEAR(box.GetMin().z(), 1.0, 1e-12);
  EXPECT_NEAR(box.GetMax().z(), 5.0, 1e-12);

  IwTA<IwFace*> faces;
  brep.GetFaces(faces);
  // Orientations are 1 or 2, so 3 - before is the opposite one. A reflection turns the surface
  // normals inside out, and swapping the orientation is what keeps the volume positive.
  const int32_t before = faces[0]->GetFaceuse(0)->GetOrientation();
  IwAxis2Placement plane;
  // The two axes span the YZ plane, so the mirror negates x. The south pole, vertex 0, stood at
  // (1, 2, 1) after the transform and ends at x = -1.
  ASSERT_EQ(plane.SetCanonical(IwVector3d(0, 0, 0), IwVector3d(0, 1, 0), IwVector3d(0, 0, 1)), IW_SUCCESS);
  ASSERT_EQ(brep.Mirror(plane), IW_SUCCESS);
  EXPECT_EQ(faces[0]->GetFaceuse(0)->GetOrientation(), 3 - before);
  IwTA<IwVertex*> vertices;
  brep.GetVertices(vertices);
  EXPECT_NEAR(vertices[0]->GetPoint().x(), -1.0, 1e-12);
  properties(brep, area, volume);
  EXPECT_NEAR(volume, 8 * 4 * kPi / 3, 1e-5);

  // A scale with a negative determinant flips too; non-finite input is refused.
  const IwVector3d negative(-1, 1, 1);
  ASSERT_EQ(brep.Transform(IwAxis2Placement(), &negative), IW_SUCCESS);
  // The second reflection undoes the first, so the orientation is back at its starting value. The
  // face pointer taken before the mirror still serves, as both operations work in place.
  EXPECT_EQ(faces[0]->GetFaceuse(0)->GetOrientation(), before);
  properties(brep, area, volume);
  EXPECT_GT(volume, 0.0);
  const IwVector3d bad(NAN, 1, 1);
  EXPECT_EQ(brep.Transform(IwAxis2Placement(), &bad), IW_FAILURE);
}

TEST_F(IwBrepTest, CopyIsDeep) {
  // Held by pointer so that the original can be destroyed before the copy is looked at. Anything
  // the copy still shared with it would then be dangling.
  auto brep = std::make_unique<IwBrep>(m_context, 0.01);
  addFace(*brep, unitSphere(m_context));
  addFace(*brep, rectangle(m_context, 1, 1));
  IwTA<IwEdge*> edges;
  brep->GetEdges(edges);
  edges[2]->SetUserIndex1(7);
  edges[2]->SetTolerance(0.5, 0);
  brep->SetEditSwitch(1);

  IwBrep copy(*brep);
  brep.reset();
  EXPECT_EQ(copy.GetTolerance(), 0.01);
  EXPECT_EQ(copy.GetEditSwitch(), 1);
  IwTA<IwFace*> faces;
  copy.GetFaces(faces);
  ASSERT_EQ(faces.GetSize(), 2u);
  // Refilled from the copy, since the old entries died with the original. The sphere gives 3 edges
  // and the rectangle 4, and edge 2 keeps its place, its index and its tolerance.
  copy.GetEdges(edges);
  ASSERT_EQ(edges.GetSize(), 7u);
  EXPECT_EQ(edges[2]->GetUserIndex1(), 7u);
  EXPECT_EQ(edges[2]->GetTolerance(), 0.5);
  IwTA<IwEdgeuse*> uses;
  faces[0]->GetFaceuse(1)->GetEdgeuses(uses);
  ASSERT_EQ(uses.GetSize(), 4u);
  // This is the second side of the face. A use there may lack a UV curve of its own and borrow its
  // mate's, so this also depends on the mate links having been rebuilt inside the copy.
  EXPECT_NE(uses[0]->GetUVTrimCurve(), nullptr);
  EXPECT_EQ(uses[0]->GetMate()->GetMate(), uses[0]);
  EXPECT_EQ(uses[0]->GetOwningLoopuse()->GetFaceuse()->GetFace(), faces[0]);
  IwVector3d p;
  faces[0]->GetSurface()->EvaluatePoint(IwVector2d(0.1, 0.5), p);
  EXPECT_NEAR(p.Length(), 1.0, 1e-12);
}

TEST_F(IwBrepTest, SectionAndFileOutput) {
  IwBrep sphere(m_context);
  addFace(sphere, unitSphere(m_context));
  IwBrep plane(m_context);
  addFace(plane, rectangle(m_context, 4, 4));
  IwAxis2Placement centred;
  // Moves the 4 by 4 rectangle by (-2, -2), so that it runs from -2 to 2 in x and y and the unit
  // circle lies well inside its borders.
  centred.SetCanonical(IwVector3d(-2, -2, 0), IwVector3d(1, 0, 0), IwVector3d(0, 1, 0));
  plane.Transform(centred, nullptr);

  IwTA<IwCurve*> curves;
  ASSERT_EQ(sphere.BrepIntersect(m_context, plane, 1e-6, 1e-6, curves, nullptr), IW_SUCCESS);
  // The circle may come back in one piece or in several, so the count is left open and the
  // midpoint of each piece is tested instead. The caller owns the curves and deletes them.
  ASSERT_GE(curves.GetSize(), 1u);
  for (IwCurve* c : curves) {
    IwVector3d p;
    c->EvaluatePoint(c->GetNaturalInterval().GetMid(), p);
    EXPECT_NEAR(p.Length(), 1.0, 1e-4);
    EXPECT_NEAR(p.z(), 0.0, 1e-4);
    delete c;
  }

  // The process id keeps test runs that overlap from writing to the same file.
  const std::string name = "/tmp/iwbrep_test_" + std::to_string(getpid()) + ".brep";
  ASSERT_EQ(sphere.WriteToFile(name.c_str(), 0, 1), IW_SUCCESS);
  std::ifstream in(name);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("CASCADE Topology"), std::string::npos);
  // OpenCASCADE reads the file back as the closed unit ball.
  TopoDS_Shape read;
  BRep_Builder builder;
  ASSERT_TRUE(BRepTools::Read(read, name.c_str(), builder));
  EXPECT_EQ(read.ShapeType(), TopAbs_SOLID);
  GProp_GProps volume;
  BRepGProp::VolumeProperties(read, volume, 1e-9);
  EXPECT_NEAR(volume.Mass(), 4.0 * kPi / 3.0, 1e-6);
  std::remove(name.c_str());
  EXPECT_EQ(sphere.WriteToFile(nullptr, 0, 1), IW_FAILURE);
}

TEST_F(IwBrepTest, CurvesOnSurfacesAndComposites) {
  IwTA<IwVector3d> points;
  // A straight line in UV at v = 0.5, halfway between the poles at v = 0 and v = 1, with u running
  // once around the sphere.
  points.Add(IwVector3d(0, 0.5, 0));
  points.Add(IwVector3d(1, 0.5, 0));
  IwTA<double> knots;
  IwTA<uint32_t> mults;
  linearSpan(knots, mults);
  IwBSplineCurve* uv = nullptr;
  ASSERT_EQ(IwBSplineCurve::CreateCanonical(m_context, 3, 1, points, 5, mults, knots, 1, nullptr, nullptr, uv),
            IW_SUCCESS);
  // The equator of the sphere.
  auto* equator = new IwCrvOnSurf(uv, unitSphere(m_context), nullptr, 3);
  IwVector3d values[2];
  // values[0] is the point and values[1] the first derivative. On a sphere about the origin the
  // tangent is at right angles to the radius, hence the zero dot product.
  ASSERT_EQ(equator->Evaluate(0.125, 1, 1, values), IW_SUCCESS);
  EXPECT_NEAR(values[0].z(), 0.0, 1e-12);
  EXPECT_NEAR(values[0].Length(), 1.0, 1e-12);
  EXPECT_NEAR(values[1].Dot(values[0]), 0.0, 1e-9);

  IwCurve* second = nullptr;
  ASSERT_EQ(equator->Copy(m_context, second), IW_SUCCESS);
  IwTA<IwCurve*> parts;
  parts.Add(equator);
  parts.Add(second);
  IwCompositeCurve composite(3, parts, 0, nullptr, nullptr);
  EXPECT_DOUBLE_EQ(composite.GetNaturalInterval().GetMax(), 2.0);
  IwVector3d p;
  // The two parts take up 0 to 1 and 1 to 2. Parameter 1.25 is therefore 0.25 into the second one,
  // a quarter turn from the X axis, which is the point (0, 1, 0).
  ASSERT_EQ(composite.EvaluatePoint(1.25, p), IW_SUCCESS);
  EXPECT_NEAR(p.x(), 0.0, 1e-12);
  EXPECT_NEAR(p.y(), 1.0, 1e-12);
}
