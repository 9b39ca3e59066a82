/*
 * Rounds and chamfers edges through IwFilletExecutive and checks the outcome by volume, by face
 * count or against OpenCASCADE. The order is the same throughout: build the brep, load a solver
 * for each chosen edge through one of its edgeuses, then call DoFilleting, which applies the
 * loaded solvers together and changes the brep in place. Edges and faces are therefore fetched
 * again after a run. The solvers have to come from edges of the brep that the executive was made
 * for.
 */
#include "platform/kit/IwBrep.h"
#include "platform/kit/IwContext.h"
#include "platform/kit/IwFilletExecutive.h"
#include "platform/kit/IwPrimitiveCreation.h"

#include "platform/kit/tests/KitTestShapes.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <GProp_GProps.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <gp_Ax2.hxx>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// ASSERT_EQ leaves just this helper, so a test that calls it directly has to look at
// HasFatalFailure before it uses the box. When SetUp fails this way, GoogleTest skips the test
// body.
void makeUnitBox(IwBrep& brep) {
  ASSERT_EQ(IwPrimitiveCreation(brep.GetInfiniteRegion()).CreateBox(1, 1, 1, IwAxis2Placement()), IW_SUCCESS);
}

// A unit box at the origin to round.
class IwFilletExecutiveTest : public testing::Test {
protected:
  void SetUp() override { makeUnitBox(box); }

  IwContext context;
  // Declared after the context because members are built in this order and destroyed in reverse,
  // so the context is there for the box's whole life.
  IwBrep box{context};
};

}  // namespace

TEST_F(IwFilletExecutiveTest, RefusedSolversAndEmptyRunsChangeNothing) {
  IwBrep other(context);
  makeUnitBox(other);
  ASSERT_FALSE(HasFatalFailure());
  IwTA<IwEdge*> edges, foreign;
  box.GetEdges(edges);
  other.GetEdges(foreign);
  IwFilletExecutive executive(context, &box);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Three solvers are refused in turn: a negative radius, a radius that is not a number, and an
  // edgeuse that belongs to another brep.
  EXPECT_EQ(executive.LoadFilletSolver(new IwConstantRadiusFS(context, 0.001, 0.5, 0.03, edges[0]->GetEdgeuse(), -0.1)),
            IW_FAILURE);
  EXPECT_EQ(executive.LoadFilletSolver(new IwConstantRadiusFS(context, 0.001, 0.5, 0.03, edges[0]->GetEdgeuse(), nan)),
            IW_FAILURE);
  EXPECT_EQ(
      executive.LoadFilletSolver(new IwConstantRadiusFS(context, 0.001, 0.5, 0.03, foreign[0]->GetEdgeuse(), 0.1)),
      IW_FAILURE);
  IwFilletErrorInfo error;
  EXPECT_EQ(executive.CreateFilletCorners(error), IW_SUCCESS);
  // With no solver accepted, a run has nothing to do. That counts as success and leaves the cube
  // with its 12 edges and its volume of 1.
  EXPECT_EQ(executive.DoFilleting(error), IW_SUCCESS);
  box.GetEdges(edges);
  EXPECT_EQ(edges.GetSize(), 12u);
  EXPECT_NEAR(brepVolume(box), 1.0, 1e-9);
}

TEST_F(IwFilletExecutiveTest, FilletThenChamferOnOneBox) {
  IwTA<IwEdge*> edges;
  box.GetEdges(edges);
  // Two edges that do not meet: one rounded, one chamfered.
  int far = -1;
  for (uint32_t i = 1; i < edges.GetSize() && far < 0; ++i) {
    const IwVertex* a = edges[0]->GetStartVertex();
    const IwVertex* b = edges[0]->GetEndVertex();
    // Sharing no vertex keeps the two cuts apart, so no corner has to be blended and the volumes
    // they remove simply add up.
    if (edges[i]->GetStartVertex() != a && edges[i]->GetStartVertex() != b && edges[i]->GetEndVertex() != a &&
        edges[i]->GetEndVertex() != b)
      far = int(i);
  }
  ASSERT_GE(far, 0);
  IwFilletExecutive executive(context, &box);
  const double r = 0.1;
  ASSERT_EQ(executive.LoadFilletSolver(new IwConstantRadiusFS(context, 0.001, 0.5, 0.03, edges[0]->GetEdgeuse(), r)),
            IW_SUCCESS);
  ASSERT_EQ(executive.LoadFilletSolver(new IwConstantDistanceFS(context, 0.001, 0.5, 0.03, edges[far]->GetEdgeuse(), r)),
            IW_SUCCESS);
  IwFilletErrorInfo error;
  ASSERT_EQ(executive.DoFilleting(error), IW_SUCCESS);
  EXPECT_EQ(box.IsManifoldSolid(), 1);
  // Along an edge of length 1 the round removes a square of side r less a quarter disc, (1 - pi /
  // 4) * 0.01 = 0.00215, and the chamfer a triangle, 0.01 / 2 = 0.005. Together that is about
  // 0.00715.
  EXPECT_NEAR(1.0 - brepVolume(box), (1.0 - M_PI / 4.0) * r * r + r * r / 2.0, 1e-6);
}

// A box without its top is an open shell: an edge between two of its sides rounds all the same
// (its round reaches the open rim), and the faces the rounding kept stay.
TEST_F(IwFilletExecutiveTest, AnOpenBoxRoundsAnEdgeBetweenItsSides) {
  IwTA<IwFace*> faces;
  box.GetFaces(faces);
  IwTA<IwFace*> top;
  for (IwFace* face : faces) {
    IwTA<IwEdgeuse*> uses;
    face->GetFaceuse(0)->GetEdgeuses(uses);
    // Starts false for a face without edges, so that such a face cannot pass as the top. A side
    // face fails because its bottom edge starts at z = 0.
    bool high = uses.GetSize() > 0;
    for (IwEdgeuse* use : uses) high = high && use->GetEdge()->GetStartVertex()->GetPoint().z() > 0.5;
    if (high) top.Add(face);
  }
  ASSERT_EQ(top.GetSize(), 1u);
  ASSERT_EQ(box.RemoveFaces(top), IW_SUCCESS);
  IwTA<IwEdge*> edges;
  box.GetEdges(edges);
  IwEdge* upright = nullptr;
  for (IwEdge* edge : edges) {
    const IwVector3d a = edge->GetStartVertex()->GetPoint(), b = edge->GetEndVertex()->GetPoint();
    IwTA<IwFace*> around;
    edge->GetFaces(around);
    // An upright edge changes z by 1, a horizontal one by 0. Two faces around it mean that it is
    // not on the open rim. Several edges qualify and the last one found is used.
    if (std::fabs(a.z() - b.z()) > 0.5 && around.GetSize() == 2) upright = edge;
  }
  ASSERT_NE(upright, nullptr);
  IwFilletExecutive executive(context, &box);
  ASSERT_EQ(executive.LoadFilletSolver(new IwConstantRadiusFS(context, 0.001, 0.5, 0.03, upright->GetEdgeuse(), 0.1)),
            IW_SUCCESS);
  IwFilletErrorInfo error;
  ASSERT_EQ(executive.DoFilleting(error), IW_SUCCESS);
  box.GetFaces(faces);
  // The box had 6 faces, lost its top and gained the round: 6 - 1 + 1 = 6.
  EXPECT_EQ(faces.GetSize(), 6u);
}

namespace {

// The volume of an OpenCASCADE solid.
double occVolume(const TopoDS_Shape& shape) {
  GProp_GProps props;
  BRepGProp::VolumeProperties(shape, props);
  return props.Mass();
}

// Whether p lies on the rim of radius r at height h of the frame's axis.
bool onRim(const gp_Pnt& p, const gp_Ax2& frame, double r, double h) {
  // The dot product with the unit axis gives the height, and the length of the cross product gives
  // the distance from the axis. With the frame at the origin and its axis along Z, (1, 0, 2) has
  // height 2 and distance 1, so it is on the rim with r = 1 and h = 2.
  const gp_Vec v(frame.Location(), p);
  const double along = v.Dot(gp_Vec(frame.Direction()));
  return std::fabs(along - h) < 1e-9 && std::fabs(v.Crossed(gp_Vec(frame.Direction())).Magnitude() - r) < 1e-9;
}

}  // namespace

// The rims of whole and partial cylinders, upright and tilted (rounded on cylinders and planes
// made from the kit's B-splines), and of a cone (which stays a B-spline), round like
// OpenCASCADE's own solids of the same size and place.
TEST_F(IwFilletExecutiveTest, RimsOfCylindersAndConesRoundLikeOpenCascadesOwn) {
  const double r = 0.1, height = 2.0;
  const struct {
    const char* name;
    double r1, r2, startDeg, endDeg;
    bool tilted;
  } cases[] = {
      {"cylinder", 1.0, 1.0, 0.0, 360.0, false},
      {"tilted cylinder", 1.0, 1.0, 0.0, 360.0, true},
      {"tilted part of a cylinder", 0.8, 0.8, 30.0, 250.0, true},
      {"cone", 1.0, 0.5, 0.0, 360.0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    IwAxis2Placement placement;
    gp_Ax2 frame;
    if (c.tilted) {
      ASSERT_EQ(placement.SetCanonical(IwVector3d(1, 2, 3), IwVector3d(0, 1, 1), IwVector3d(1, 0, 0)), IW_SUCCESS);
      // The axes are read back from the placement instead of being repeated, so that both kernels
      // use the same frame. Its axis points along (0, 1, -1), the cross product of the two
      // directions given. The upright cases keep the default frame, the origin with its axis along
      // Z.
      const IwVector3d& o = placement.GetOrigin();
      const IwVector3d& x = placement.GetXAxis();
      const IwVector3d& z = placement.GetZAxis();
      frame = gp_Ax2(gp_Pnt(o.x(), o.y(), o.z()), gp_Dir(z.x(), z.y(), z.z()), gp_Dir(x.x(), x.y(), x.z()));
    }
    IwContext ownContext;  // each shape in a context of its own
    IwBrep brep(ownContext);
    IwPrimitiveCreation maker(brep.GetInfiniteRegion());
    // Equal radii make a cylinder, so this one call covers all four cases.
    ASSERT_EQ(maker.CreateCone(height, c.r1, c.r2, c.startDeg, c.endDeg, placement), IW_SUCCESS);
    IwFilletExecutive executive(ownContext, &brep);
    IwTA<IwEdge*> edges;
    brep.GetEdges(edges);
    int rims = 0;
    for (IwEdge* edge : edges) {
      IwVector3d mid;
      const IwExtent1d& range = edge->GetInterval();
      if (edge->IsDegenerate() || edge->GetCurve()->EvaluatePoint(range.GetMid(), mid) != IW_SUCCESS) continue;
      const gp_Pnt p(mid.x(), mid.y(), mid.z());
      // The midpoint tells a rim from the other edges. A seam has its midpoint at height 1,
      // between the rims, and the straight edges of a partial cylinder's ends have theirs nearer
      // the axis than the radius.
      if (!onRim(p, frame, c.r1, 0.0) && !onRim(p, frame, c.r2, height)) continue;
      ASSERT_EQ(executive.LoadFilletSolver(new IwConstantRadiusFS(ownContext, 0.001, 0.5, 0.03, edge->GetEdgeuse(), r)),
                IW_SUCCESS);
      ++rims;
    }
    EXPECT_EQ(rims, 2);
    IwFilletErrorInfo error;
    ASSERT_EQ(executive.DoFilleting(error), IW_SUCCESS);
    EXPECT_EQ(brep.IsManifoldSolid(), 1);

    // The same solid made and rounded by OpenCASCADE.
    gp_Ax2 start = frame;
    // OpenCASCADE sweeps from the frame's X direction, so the start angle has to be turned into
    // the frame. For the part from 30 to 250 degrees that is a turn of 30 and a sweep of 220.
    start.Rotate(gp_Ax1(frame.Location(), frame.Direction()), c.startDeg * M_PI / 180.0);
    const double sweep = (c.endDeg - c.startDeg) * M_PI / 180.0;
    // MakeCone needs two different radii, so cylinders go through their own maker.
    const TopoDS_Shape solid = c.r1 == c.r2 ? BRepPrimAPI_MakeCylinder(start, c.r1, height, sweep).Shape()
                                            : BRepPrimAPI_MakeCone(start, c.r1, c.r2, height, sweep).Shape();
    BRepFilletAPI_MakeFillet peer(solid);
    // The explorer meets an edge once for each face it bounds, so a rim comes up twice, from the
    // cap and from the side, with the same radius both times.
    for (TopExp_Explorer it(solid, TopAbs_EDGE); it.More(); it.Next()) {
      const TopoDS_Edge& edge = TopoDS::Edge(it.Current());
      BRepAdaptor_Curve curve(edge);
      const gp_Pnt p = curve.Value(0.5 * (curve.FirstParameter() + curve.LastParameter()));
      if (onRim(p, frame, c.r1, 0.0) || onRim(p, frame, c.r2, height)) peer.Add(r, edge);
    }
    peer.Build();
    ASSERT_TRUE(peer.IsDone());
    EXPECT_NEAR(brepVolume(brep), occVolume(peer.Shape()), 1e-5);
  }
}
