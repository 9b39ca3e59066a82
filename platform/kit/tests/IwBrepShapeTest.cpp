/*
 * Checks the Iw b-rep layer on small shapes whose counts, areas, volumes and hit points can be
 * worked out by hand or computed by Open CASCADE on an equal shape. Shapes come in by sewing loose
 * faces, from curves or surfaces, or by reading an Open CASCADE shape; an operation then runs, and
 * its status is checked before its result is measured. Refused calls matter as much as good ones:
 * several tests also check that a failure leaves the caller's lists and the b-rep as they were.
 * The last two tests work on Open CASCADE shapes alone, through the wire-order and rounded-shape
 * helpers. One context per test serves the objects it builds, so it has to outlive them.
 */
#include "platform/kit/IwBrep.h"
#include "platform/kit/IwMerge.h"
#include "platform/kit/IwOffsetExecutive.h"
#include "platform/kit/IwPrimitiveCreation.h"
#include "platform/kit/IwOs.h"
#include "platform/kit/occ_topo.h"

#include "KitTestShapes.h"

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeSolid.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepLib.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_NurbsConvert.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepGProp.hxx>
#include <BRepOffsetAPI_MakeOffsetShape.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Wire.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <GProp_GProps.hxx>
#include <gp.hxx>
#include <gp_Trsf.hxx>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr double kShapePi = 3.14159265358979323846;

// The context is a member of the fixture, so it is destroyed after the test body's locals. B-reps,
// curves and surfaces held by unique_ptr in a body are therefore gone before the context they were
// created in.
class IwBrepShapeTest : public ::testing::Test {
protected:
  // The box as one closed solid whose faces share their edges: six separate faces sewn by a
  // one-operand boolean tree.
  IwBrep* sewnBox(const IwVector3d& corner, const IwVector3d& size) {
    auto* brep = new (m_context) IwBrep(m_context);
    addBoxFaces(m_context, *brep, corner, size);
    IwTA<IwBrep*> list;
    list.Add(brep);
    IwTA<int32_t> program;
    // A program is a list of codes in postfix order: zero and above pick an operand from the list,
    // negative codes are operators. A lone 0 has no operator, so the run does no more than join
    // the operand's own faces.
    program.Add(0);
    // EXPECT is used because the fatal ASSERT macros return void and cannot stand in a function
    // with a result. A failure is recorded and the code runs on, which is why the size is tested
    // again before the first entry is read.
    EXPECT_EQ(IwMerge::BooleanTrees(list, program), IW_SUCCESS);
    EXPECT_EQ(list.GetSize(), 1u);
    // The caller owns the returned b-rep, and null means that sewing failed, so a caller has to
    // test it before use.
    return list.GetSize() == 1 ? list[0] : nullptr;
  }

  IwContext m_context;
};

}  // namespace

TEST_F(IwBrepShapeTest, SewnBoxSharesOneEdgePerPairOfFacesWithPairedRadials) {
  std::unique_ptr<IwBrep> box(sewnBox(IwVector3d(0, 0, 0), IwVector3d(1, 2, 3)));
  ASSERT_TRUE(box);
  IwTA<IwFace*> faces;
  IwTA<IwEdge*> edges;
  IwTA<IwVertex*> vertices;
  box->GetFaces(faces);
  box->GetEdges(edges);
  box->GetVertices(vertices);
  // Six loose rectangles would bring 6 × 4 = 24 edges and 24 vertices. Sewn, two faces share an
  // edge and three share a corner, leaving 24 / 2 = 12 edges and 24 / 3 = 8 vertices.
  EXPECT_EQ(faces.GetSize(), 6u);
  EXPECT_EQ(edges.GetSize(), 12u);
  EXPECT_EQ(vertices.GetSize(), 8u);
  EXPECT_EQ(box->IsManifoldSolid(), 1);
  EXPECT_EQ(box->TurnToNURBS(), IW_SUCCESS);
  // The conversion must leave the solid as large as it was: 1 × 2 × 3 = 6.
  EXPECT_NEAR(brepVolume(*box), 6.0, 1e-9);
  for (IwEdge* edge : edges) {
    IwTA<IwFace*> at;
    edge->GetFaces(at);
    ASSERT_EQ(at.GetSize(), 2u);
    EXPECT_TRUE(edge->IsManifold());
    // The use on each face's outside pairs with the neighbour's outside use, which runs the
    // edge the other way.
    for (IwEdgeuse* use : edge->GetEdgeuses()) {
      IwEdgeuse* radial = use->GetRadial();
      ASSERT_NE(radial, nullptr);
      // Radial is a symmetric relation: going across the edge and back has to end at the same use.
      // The checks below add that the step changes the face and the direction along the edge but
      // stays on the same side of the shell.
      EXPECT_EQ(radial->GetRadial(), use);
      EXPECT_NE(radial->GetFace(), use->GetFace());
      EXPECT_NE(radial->GetOrientation(), use->GetOrientation());
      EXPECT_EQ(radial->GetOwningLoopuse()->GetFaceuse()->GetOrientation(),
                use->GetOwningLoopuse()->GetFaceuse()->GetOrientation());
    }
    EXPECT_EQ(edge->GetEdgeuseOfFace(at[0])->GetFace(), at[0]);
  }
  for (IwVertex* vertex : vertices) {
    IwTA<IwFace*> around;
    vertex->GetFaces(around);
    EXPECT_EQ(around.GetSize(), 3u);
  }
}

TEST_F(IwBrepShapeTest, BinormalPointsIntoTheFace) {
  std::unique_ptr<IwBrep> box(sewnBox(IwVector3d(0, 0, 0), IwVector3d(1, 1, 1)));
  ASSERT_TRUE(box);
  IwTA<IwEdge*> edges;
  box->GetEdges(edges);
  for (IwEdge* edge : edges)
    for (IwEdgeuse* use : edge->GetEdgeuses()) {
      IwPoint3d p;
      IwVector3d b, n;
      // The middle of the edge is taken because a step of 0.1 from there stays clear of the
      // corners of a unit face, whichever of its four sides the edge is.
      ASSERT_EQ(use->EvaluateBinormal(edge->GetInterval().GetMid(), 0, p, b, &n), IW_SUCCESS);
      // A point a little way along the binormal stays on the face: on the box, inside its box.
      const IwVector3d q = p + b * 0.1;
      // On the edge at x = 0, a binormal pointing into the face moves x to 0.1, while one pointing
      // away moves it to -0.1 and fails the first bound. At x = 1 the outward step gives 1.1 and
      // fails the second.
      for (int k = 0; k < 3; ++k) {
        EXPECT_GT(q[k], -1e-9);
        EXPECT_LT(q[k], 1 + 1e-9);
      }
      // The bounds above would also let through a vector pointing from the face into the solid.
      // Being square to the normal is what shows that the binormal lies in the face's plane.
      EXPECT_NEAR(b.Dot(n), 0.0, 1e-12);
    }
}

TEST_F(IwBrepShapeTest, BoundingBoxIsTight) {
  // A quadratic bump whose control hull rises to 1 while the surface reaches 0.5.
  CanonicalSurface s;
  s.uDegree = s.vDegree = 2;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) s.points.Add(IwVector3d(i, j, i == 1 && j == 1 ? 4.0 : 0.0));
  // Each end knot has multiplicity 3, degree plus one, so three control points per direction make
  // a single Bezier patch that starts and ends on its outer points.
  for (double k : {0.0, 1.0}) s.uKnots.Add(k), s.vKnots.Add(k), s.uMults.Add(3), s.vMults.Add(3);
  IwBrep brep(m_context);
  IwFace* face = nullptr;
  IwSurface* surface = makeSurface(m_context, s);
  ASSERT_EQ(brep.CreateFaceFromSurface(surface, surface->GetNaturalUVDomain(), face), IW_SUCCESS);
  IwExtent3d box;
  ASSERT_EQ(brep.CalculateBoundingBox(box), IW_SUCCESS);
  // The middle control point lies at z = 4 and has weight 1/2 in each direction at the centre, so
  // the surface peaks at 4 × 1/2 × 1/2 = 1. A box drawn around the control points would report 4
  // here.
  EXPECT_NEAR(box.GetMax().z(), 1.0, 1e-6);
  EXPECT_NEAR(box.GetMin().z(), 0.0, 1e-6);
  EXPECT_NEAR(box.GetMax().x(), 2.0, 1e-6);
}

TEST_F(IwBrepShapeTest, UnionMatchesOpenCascadesFuse) {
  IwTA<IwBrep*> list;
  list.Add(sewnBox(IwVector3d(0, 0, 0), IwVector3d(2, 2, 2)));
  list.Add(sewnBox(IwVector3d(1, 1, 1), IwVector3d(2, 2, 2)));
  IwTA<int32_t> program;
  // Operand 0, operand 1, then -1, which unites the two. The operator follows its operands, and
  // the list shrinks from two entries to the one result.
  program.Add(0), program.Add(1), program.Add(-1);
  ASSERT_EQ(IwMerge::BooleanTrees(list, program), IW_SUCCESS);
  ASSERT_EQ(list.GetSize(), 1u);
  std::unique_ptr<IwBrep> result(list[0]);
  const TopoDS_Shape peer =
      BRepAlgoAPI_Fuse(BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), 2, 2, 2).Shape(),
                       BRepPrimAPI_MakeBox(gp_Pnt(1, 1, 1), 2, 2, 2).Shape())
          .Shape();
  GProp_GProps props;
  BRepGProp::VolumeProperties(peer, props);
  EXPECT_NEAR(brepVolume(*result), props.Mass(), 1e-7);
  // The cubes overlap in the unit cube from (1, 1, 1) to (2, 2, 2), so the union holds 8 + 8 - 1 =
  // 15. This figure stands beside the peer's so that the test does not rest on Open CASCADE alone.
  EXPECT_NEAR(brepVolume(*result), 15.0, 1e-7);
  EXPECT_EQ(result->IsManifoldSolid(), 1);
}

TEST_F(IwBrepShapeTest, RayMeetsTheFacesInOrder) {
  std::unique_ptr<IwBrep> box(sewnBox(IwVector3d(0, 0, 0), IwVector3d(1, 1, 1)));
  ASSERT_TRUE(box);
  IwSolutionArray hits;
  // The length of 2 is deliberate: distances come back in multiples of the direction, not in model
  // units. From x = -1 the faces at x = 0 and x = 1 are 1 and 2 units away, which gives 0.5 and
  // 1.0.
  const IwVector3d direction(2, 0, 0);
  ASSERT_EQ(box->RayIntersection(IwPoint3d(-1, 0.5, 0.25), &direction, -1e30, 1e30, hits), IW_SUCCESS);
  ASSERT_EQ(hits.GetSize(), 2u);
  EXPECT_NEAR(hits[0].distance, 0.5, 1e-9);
  EXPECT_NEAR(hits[1].distance, 1.0, 1e-9);
  EXPECT_NEAR(hits[0].point.x(), 0.0, 1e-9);
  // Just the axis of the normal is checked, not which way along it the normal points.
  EXPECT_NEAR(std::fabs(hits[0].normal.x()), 1.0, 1e-9);
  IwVector3d onFace;
  auto* face = static_cast<IwFace*>(hits[0].face);
  // The first two start values are the hit's parameters on the face's own surface, so evaluating
  // the surface there must give the hit point back.
  face->GetSurface()->EvaluatePoint(IwVector2d(hits[0].start[0], hits[0].start[1]), onFace);
  EXPECT_NEAR(onFace.DistanceBetween(hits[0].point), 0.0, 1e-9);
  // Limits cut the ray; a miss is no solution.
  ASSERT_EQ(box->RayIntersection(IwPoint3d(-1, 0.5, 0.25), &direction, 0.0, 0.75, hits), IW_SUCCESS);
  // The limits are in the same multiples of the direction: 0.5 lies within [0, 0.75] and 1.0 does
  // not. The same array is passed again without clearing, so a count of 1 also shows that a query
  // replaces the earlier hits.
  EXPECT_EQ(hits.GetSize(), 1u);
  ASSERT_EQ(box->RayIntersection(IwPoint3d(-1, 5, 0.25), &direction, -1e30, 1e30, hits), IW_SUCCESS);
  // A ray that meets nothing is a success with an empty array, so callers have to look at the
  // count and not just at the status.
  EXPECT_EQ(hits.GetSize(), 0u);
  // The shape kept between queries follows edits of the b-rep.
  IwAxis2Placement moved;
  ASSERT_EQ(moved.SetCanonical(IwVector3d(1, 0, 0), IwVector3d(1, 0, 0), IwVector3d(0, 1, 0)), IW_SUCCESS);
  ASSERT_EQ(box->Transform(moved, nullptr), IW_SUCCESS);
  ASSERT_EQ(box->RayIntersection(IwPoint3d(-1, 0.5, 0.25), &direction, -1e30, 1e30, hits), IW_SUCCESS);
  ASSERT_EQ(hits.GetSize(), 2u);
  // The box now starts at x = 1, so the first hit is (1 - (-1)) / 2 = 1.0 along the ray. A query
  // answered from the shape before the move would still say 0.5.
  EXPECT_NEAR(hits[0].distance, 1.0, 1e-9);
}

TEST_F(IwBrepShapeTest, BadInputIsRefused) {
  std::unique_ptr<IwBrep> box(sewnBox(IwVector3d(0, 0, 0), IwVector3d(1, 1, 1)));
  ASSERT_TRUE(box);
  IwSolutionArray hits;
  const IwVector3d zero(0, 0, 0), nan(NAN, 0, 0);
  // A direction that is zero, not a number or absent gives no line to follow, and each is refused
  // through the status.
  EXPECT_EQ(box->RayIntersection(IwPoint3d(), &zero, 0, 1, hits), IW_FAILURE);
  EXPECT_EQ(box->RayIntersection(IwPoint3d(), &nan, 0, 1, hits), IW_FAILURE);
  EXPECT_EQ(box->RayIntersection(IwPoint3d(), nullptr, 0, 1, hits), IW_FAILURE);

  IwTA<IwBrep*> list;
  list.Add(box.get());
  // In turn: no codes at all, an index past the one-entry list, an operator with a single operand,
  // a code other than the operators -1 to -4 used in these tests, and an operator with no operand.
  // The first entry spells out its type because the bare braces after it give the loop nothing to
  // deduce one from.
  for (const std::initializer_list<int32_t>& bad :
       {std::initializer_list<int32_t>{}, {1}, {0, -1}, {0, 0, -9}, {-1}}) {
    IwTA<int32_t> program;
    for (int32_t code : bad) program.Add(code);
    EXPECT_EQ(IwMerge::BooleanTrees(list, program), IW_FAILURE);
    ASSERT_EQ(list.GetSize(), 1u);
    // The unique_ptr still owns this b-rep. A refused run must therefore neither delete nor
    // replace it, or the pointer would dangle for the rounds that follow and for the final
    // destruction.
    EXPECT_EQ(list[0], box.get());
  }
  IwTA<IwBrep*> withNull;
  withNull.Add(nullptr);
  IwTA<int32_t> program;
  program.Add(0);
  EXPECT_EQ(IwMerge::BooleanTrees(withNull, program), IW_FAILURE);
}

TEST_F(IwBrepShapeTest, RemovingFacesTakesTheirUnusedEdgesAndVertices) {
  std::unique_ptr<IwBrep> box(sewnBox(IwVector3d(0, 0, 0), IwVector3d(1, 1, 1)));
  ASSERT_TRUE(box);
  IwTA<IwFace*> faces;
  box->GetFaces(faces);
  // Two neighbouring faces: the faces of their shared edge.
  IwTA<IwEdge*> edges;
  // Edges and faces are looked up from the topology rather than by fixed position, so the test
  // holds whatever order the b-rep lists its faces in.
  faces[0]->GetEdges(edges);
  IwTA<IwFace*> pair;
  edges[0]->GetFaces(pair);
  ASSERT_EQ(pair.GetSize(), 2u);
  IwBrep stranger(m_context);
  addBoxFaces(m_context, stranger, IwVector3d(0, 0, 0), IwVector3d(1, 1, 1));
  IwTA<IwFace*> foreign;
  stranger.GetFaces(foreign);
  IwTA<IwFace*> mixed = pair;
  // Two faces of the box and one of another b-rep: the foreign face makes the whole request fail.
  // The count of six afterwards shows that the two valid faces were not taken out first.
  mixed.Add(foreign[0]);
  EXPECT_EQ(box->RemoveFaces(mixed), IW_FAILURE);
  box->GetFaces(faces);
  EXPECT_EQ(faces.GetSize(), 6u);
  ASSERT_EQ(box->RemoveFaces(pair), IW_SUCCESS);
  box->GetFaces(faces);
  box->GetEdges(edges);
  IwTA<IwVertex*> vertices;
  box->GetVertices(vertices);
  EXPECT_EQ(faces.GetSize(), 4u);
  // The edge between the two removed faces has no face left and goes, 12 - 1 = 11. All 8 corners
  // stay, because three faces met at each and at most two of them were removed.
  EXPECT_EQ(edges.GetSize(), 11u);
  EXPECT_EQ(vertices.GetSize(), 8u);
  int lamina = 0;
  for (IwEdge* edge : edges) lamina += edge->IsLamina() ? 1 : 0;
  // Each removed face had three further edges, shared with faces that remain. These 2 × 3 = 6
  // edges now have a face on one side only.
  EXPECT_EQ(lamina, 6);

  // Source and target are the same b-rep, so the merge has to copy the four faces present at the
  // start and not the ones it is adding: 4 + 4 = 8.
  ASSERT_EQ(box->MergeBrep(*box, 0), IW_SUCCESS);
  box->GetFaces(faces);
  EXPECT_EQ(faces.GetSize(), 8u);
}

TEST_F(IwBrepShapeTest, OrientingTurnsADisagreeingFaceAndTheSolidOutwards) {
  // The box's shell with one face turned, read back into a b-rep.
  const TopoDS_Shape made = BRepPrimAPI_MakeBox(1, 2, 3).Shape();
  TopoDS_Shell shell;
  BRep_Builder builder;
  // The builder adds faces just as they are given, without checking that neighbours agree, so the
  // reversed face survives into the shell.
  builder.MakeShell(shell);
  int k = 0;
  for (TopExp_Explorer it(made, TopAbs_FACE); it.More(); it.Next(), ++k)
    builder.Add(shell, k == 2 ? it.Current().Reversed() : it.Current());
  IwBrep brep(m_context);
  ASSERT_TRUE(occ_fromShape(shell, brep, "test"));
  // Starts at a value that no count can have, so a call that succeeds without writing it would be
  // caught.
  int32_t flipped = -1;
  ASSERT_EQ(brep.OrientTrimmedSurfaces(1, flipped, 1), IW_SUCCESS);
  // Turning the other five faces would also make the shell agree. A count of 1 shows that the odd
  // one out was turned and the majority kept.
  EXPECT_EQ(flipped, 1);
  EXPECT_NEAR(brepVolume(brep), 6.0, 1e-9);
  // Already agreeing: nothing to do.
  ASSERT_EQ(brep.OrientTrimmedSurfaces(1, flipped, 1), IW_SUCCESS);
  EXPECT_EQ(flipped, 0);
}

TEST_F(IwBrepShapeTest, PlanarFaceFromCurves) {
  const IwVector3d corners[4] = {{0, 0, 1}, {2, 0, 1}, {2, 1, 1}, {0, 1, 1}};
  IwTA<IwCurve*> segments;
  // The segments list only borrows the curves, and this vector owns them. It is declared before
  // the b-reps, so the curves are still alive when those are destroyed.
  std::vector<std::unique_ptr<IwBSplineCurve>> owned;
  for (int k = 0; k < 4; ++k) {
    IwBSplineCurve* c = lineSegment(m_context, corners[k], corners[(k + 1) % 4]);
    ASSERT_NE(c, nullptr);
    owned.emplace_back(c);
    segments.Add(c);
  }
  IwBrep brep(m_context);
  IwFace* face = nullptr;
  ASSERT_EQ(brep.CreatePlanarFaceWith3DCurves(brep.GetInfiniteRegion(), segments, 1e-6, face), IW_SUCCESS);
  IwVector3d normal;
  ASSERT_EQ(face->GetSurface()->EvaluateNormal(face->GetSurface()->GetNaturalUVDomain().Evaluate(0.5, 0.5), 1, 1,
                                               normal),
            IW_SUCCESS);
  // The corners run counter-clockwise seen from above, and the face's normal follows that
  // direction of travel by the right-hand rule. Listing them the other way round would describe a
  // face looking down.
  EXPECT_NEAR(normal.DistanceBetween(IwVector3d(0, 0, 1)), 0.0, 1e-12);
  IwMassPropertyBehaviour behaviour;
  double results[2] = {};
  IwTA<IwVector3d> moments;
  ASSERT_EQ(brep.ComputePreciseProperties(1e-6, IwPoint3d(), behaviour, results, moments), IW_SUCCESS);
  EXPECT_NEAR(results[0], 4.0, 1e-9);  // both sides of the 2 × 1 face
  // A gap: refused.
  segments.RemoveAt(1);
  IwBrep other(m_context);
  EXPECT_EQ(other.CreatePlanarFaceWith3DCurves(other.GetInfiniteRegion(), segments, 1e-6, face), IW_FAILURE);
}

TEST_F(IwBrepShapeTest, PlanarFacesFromCurvesInAnyOrder) {
  std::vector<std::unique_ptr<IwBSplineCurve>> owned;
  // Returns a borrowed pointer that stays valid while the vector grows, since growing moves the
  // owners and not the curves. The indices into the curve list are used again further down.
  const auto segment = [&](const IwVector3d& a, const IwVector3d& b) {
    owned.emplace_back(lineSegment(m_context, a, b));
    return static_cast<IwCurve*>(owned.back().get());
  };
  // A 2 × 1 rectangle at z = 1 with its sides shuffled and two of them turned, and a triangle of
  // area 0.5 at z = 3 mixed in.
  IwTA<IwCurve*> curves;
  curves.Add(segment({2, 0, 1}, {2, 1, 1}));
  curves.Add(segment({0, 0, 3}, {1, 0, 3}));
  curves.Add(segment({0, 0, 1}, {0, 1, 1}));  // turned
  curves.Add(segment({0, 1, 3}, {0, 0, 3}));
  curves.Add(segment({2, 0, 1}, {0, 0, 1}));  // turned
  curves.Add(segment({2, 1, 1}, {0, 1, 1}));
  curves.Add(segment({1, 0, 3}, {0, 1, 3}));
  IwBrep brep(m_context);
  IwTA<IwFace*> faces;
  // Nothing tells the call which curves belong together: loops have to be found from ends that
  // meet, whichever way a curve runs. The seven curves form one loop of four and one of three,
  // hence two faces.
  ASSERT_EQ(brep.CreatePlanarFacesWith3DCurves(brep.GetInfiniteRegion(), curves, 1e-6, faces), IW_SUCCESS);
  EXPECT_EQ(faces.GetSize(), 2u);
  IwMassPropertyBehaviour behaviour;
  double results[2] = {};
  IwTA<IwVector3d> moments;
  ASSERT_EQ(brep.ComputePreciseProperties(1e-6, IwPoint3d(), behaviour, results, moments), IW_SUCCESS);
  EXPECT_NEAR(results[0], 2 * (2.0 + 0.5), 1e-9);  // both sides of both faces

  // A closed curve alone: the unit square as one degree-1 curve.
  IwTA<IwVector3d> square;
  for (const IwVector3d& p : {IwVector3d(0, 0, 0), IwVector3d(1, 0, 0), IwVector3d(1, 1, 0), IwVector3d(0, 1, 0),
                              IwVector3d(0, 0, 0)})
    square.Add(p);
  IwTA<double> knots;
  IwTA<uint32_t> mults;
  // The knots 0 to 4 with multiplicities 2, 1, 1, 1, 2 add up to 7, which is 5 points plus degree
  // 1 plus 1. The first corner is repeated as the last point, and that closes the curve.
  for (int k = 0; k < 5; ++k) knots.Add(k), mults.Add(k == 0 || k == 4 ? 2 : 1);
  IwBSplineCurve* ring = nullptr;
  ASSERT_EQ(IwBSplineCurve::CreateCanonical(m_context, 3, 1, square, 5, mults, knots, 1, nullptr, nullptr, ring),
            IW_SUCCESS);
  owned.emplace_back(ring);
  IwTA<IwCurve*> alone;
  alone.Add(ring);
  IwBrep single(m_context);
  // Emptied first, so that the count of 1 below is this call's own, whether it appends to the list
  // or replaces it.
  faces.RemoveAll();
  ASSERT_EQ(single.CreatePlanarFacesWith3DCurves(single.GetInfiniteRegion(), alone, 1e-6, faces), IW_SUCCESS);
  ASSERT_EQ(faces.GetSize(), 1u);
  ASSERT_EQ(single.ComputePreciseProperties(1e-6, IwPoint3d(), behaviour, results, moments), IW_SUCCESS);
  EXPECT_NEAR(results[0], 2.0, 1e-9);

  // Refused, nothing added: an end that meets nothing, and a second loop off its plane after a
  // good first one.
  IwTA<IwCurve*> open;
  // These two sides of the rectangle meet at (2, 1, 1) and leave (2, 0, 1) and (0, 1, 1) free.
  open.Add(curves[0]);
  open.Add(curves[5]);
  IwTA<IwCurve*> bent;
  // These three are the triangle at z = 3, a good loop. The four added after it close as well, but
  // with three corners at z = 5 and one at z = 6 they lie in no common plane.
  bent.Add(curves[1]), bent.Add(curves[3]), bent.Add(curves[6]);
  bent.Add(segment({0, 0, 5}, {1, 0, 5}));
  bent.Add(segment({1, 0, 5}, {1, 1, 6}));
  bent.Add(segment({1, 1, 6}, {0, 1, 5}));
  bent.Add(segment({0, 1, 5}, {0, 0, 5}));
  for (const IwTA<IwCurve*>* list : {&open, &bent}) {
    IwBrep refused(m_context);
    IwTA<IwFace*> none;
    EXPECT_EQ(refused.CreatePlanarFacesWith3DCurves(refused.GetInfiniteRegion(), *list, 1e-6, none), IW_FAILURE);
    IwTA<IwFace*> left;
    refused.GetFaces(left);
    // For the second list this is the real test: the triangle is valid by itself, yet none of it
    // may stay behind once the other loop is refused.
    EXPECT_EQ(left.GetSize(), 0u);
    EXPECT_EQ(none.GetSize(), 0u);
    IwTA<IwEdge*> edges;
    IwTA<IwVertex*> vertices;
    refused.GetEdges(edges);
    refused.GetVertices(vertices);
    // The sizes are unsigned, so a sum of zero means that both lists are empty.
    EXPECT_EQ(edges.GetSize() + vertices.GetSize(), 0u);
  }
  IwTA<IwCurve*> empty;
  EXPECT_EQ(brep.CreatePlanarFacesWith3DCurves(brep.GetInfiniteRegion(), empty, 1e-6, faces), IW_FAILURE);
}

TEST_F(IwBrepShapeTest, ExtendedAndOffsetSurfaces) {
  std::unique_ptr<IwBSplineSurface> square(rectangle(m_context, 1, 1));
  IwBSplineSurface* grown = nullptr;
  ASSERT_EQ(square->CreateExtendedSurface(m_context, 0.5, 3, grown), IW_SUCCESS);
  std::unique_ptr<IwBSplineSurface> ownedGrown(grown);
  IwVector3d low, high;
  const IwExtent2d r = grown->GetNaturalUVDomain();
  grown->EvaluatePoint(r.GetMin(), low);
  grown->EvaluatePoint(r.GetMax(), high);
  // The surface grows by 0.5 past every side of the unit square, so its far corners move from (0,
  // 0) to (-0.5, -0.5) and from (1, 1) to (1.5, 1.5).
  EXPECT_NEAR(low.DistanceBetween(IwVector3d(-0.5, -0.5, 0)), 0.0, 1e-9);
  EXPECT_NEAR(high.DistanceBetween(IwVector3d(1.5, 1.5, 0)), 0.0, 1e-9);
  // The surface made above already belongs to ownedGrown, so passing the same raw pointer to a
  // call that fails cannot lose it. The refused offset further down relies on ownedOffset in the
  // same way.
  EXPECT_EQ(square->CreateExtendedSurface(m_context, -1.0, 3, grown), IW_FAILURE);

  IwBSplineSurface* offset = nullptr;
  ASSERT_EQ(square->ApproximateOffsetSurface(m_context, 2.0, 0.001, offset), IW_SUCCESS);
  std::unique_ptr<IwBSplineSurface> ownedOffset(offset);
  IwVector3d p;
  offset->EvaluatePoint(offset->GetNaturalUVDomain().Evaluate(0.3, 0.6), p);
  // The offset of a plane is another plane, so the height is expected to 1e-9 although the call
  // allows 0.001. The absolute value leaves open to which side the offset goes.
  EXPECT_NEAR(std::fabs(p.z()), 2.0, 1e-9);
  EXPECT_EQ(square->ApproximateOffsetSurface(m_context, NAN, 0.001, offset), IW_FAILURE);
}

TEST_F(IwBrepShapeTest, DegenerateAndEmptyBrepsAnswerWithoutThrowing) {
  // A face whose surface is one point, a b-rep without faces, and a box: every combination
  // answers 1000 or 1001 and leaves a consistent list.
  const auto point = [this] {
    auto* brep = new (m_context) IwBrep(m_context);
    IwSurface* s = bilinear(m_context, IwVector3d(1, 1, 1), IwVector3d(1, 1, 1), IwVector3d(1, 1, 1), IwVector3d(1, 1, 1));
    IwFace* face = nullptr;
    // The status is not looked at: whether or not a face comes of the point-sized surface, the
    // b-rep is passed on, and the calls below have to cope with it.
    brep->CreateFaceFromSurface(s, s->GetNaturalUVDomain(), face);
    return brep;
  };
  const IwVector3d direction(1, 0, 0);
  std::unique_ptr<IwBrep> dot(point());
  IwSolutionArray hits;
  const IwStatus ray = dot->RayIntersection(IwPoint3d(0, 1, 1), &direction, -1e30, 1e30, hits);
  EXPECT_TRUE(ray == IW_SUCCESS || ray == IW_FAILURE);
  IwExtent3d box;
  EXPECT_EQ(dot->CalculateBoundingBox(box), IW_SUCCESS);
  for (const std::initializer_list<int32_t>& program : {std::initializer_list<int32_t>{0}, {0, 1, -1}, {0, 1, -2},
                                                         {0, 1, -3}, {0, 1, -4}}) {
    // Round 0 pairs the point with the box, round 1 the empty b-rep with the box, round 2 the
    // empty b-rep with the point. With five programs that makes 15 runs; the program holding a
    // lone 0 never names the second operand.
    for (int pairing = 0; pairing < 3; ++pairing) {
      IwTA<IwBrep*> list;
      list.Add(pairing == 0 ? point() : new (m_context) IwBrep(m_context));
      list.Add(pairing == 2 ? point() : sewnBox(IwVector3d(0, 0, 0), IwVector3d(2, 2, 2)));
      IwTA<int32_t> codes;
      for (int32_t c : program) codes.Add(c);
      const IwStatus status = IwMerge::BooleanTrees(list, codes);
      EXPECT_TRUE(status == IW_SUCCESS || status == IW_FAILURE);
      // What the list holds after the call belongs to the test, on success and on failure alike.
      // Deleting each entry also demands that none is null, already freed or listed twice.
      for (IwBrep* brep : list) {
        ASSERT_NE(brep, nullptr);
        delete brep;
      }
    }
  }
}

TEST_F(IwBrepShapeTest, FaceWithCurvesFromEitherForm) {
  // The square [0.25, 0.75]² of the parameters of a 2 × 1 rectangle, counter-clockwise.
  const IwVector2d uvCorners[4] = {{0.25, 0.25}, {0.75, 0.25}, {0.75, 0.75}, {0.25, 0.75}};
  // The first round gives the sides as curves in the surface's parameters, the second as curves in
  // space. Both describe the same trimmed face, so the expected values below do not depend on the
  // round.
  for (bool model : {false, true}) {
    std::vector<std::unique_ptr<IwBSplineCurve>> owned;
    IwTA<IwCurve*> curves;
    IwTA<int32_t> orientations;
    for (int k = 0; k < 4; ++k) {
      const IwVector2d a = uvCorners[k], b = uvCorners[(k + 1) % 4];
      // Model-space corners: x = 2u, y = v. The second side runs against its curve.
      const bool against = k == 1;
      IwVector3d p = model ? IwVector3d(2 * a.x(), a.y(), 0) : IwVector3d(a.x(), a.y(), 0);
      IwVector3d q = model ? IwVector3d(2 * b.x(), b.y(), 0) : IwVector3d(b.x(), b.y(), 0);
      if (against) std::swap(p, q);
      IwBSplineCurve* c = lineSegment(m_context, p, q);
      ASSERT_NE(c, nullptr);
      owned.emplace_back(c);
      curves.Add(c);
      // A 2 says that the loop runs against the curve, a 1 that it runs along it. For the second
      // side the ends were swapped above, so without the 2 the loop would not join up.
      orientations.Add(against ? 2 : 1);
    }
    IwTA<uint32_t> sizes;
    // One entry per loop gives its number of curves; here a single loop takes all four.
    sizes.Add(4);
    IwBrep brep(m_context);
    IwFace* face = nullptr;
    IwSurface* surface = rectangle(m_context, 2, 1);
    ASSERT_EQ(brep.MakeFaceWithCurves(brep.GetInfiniteRegion(), sizes, model ? &curves : nullptr,
                                      model ? nullptr : &curves, orientations, IwTA<IwVector3d>(), surface,
                                      surface->GetNaturalUVDomain(), 1, face),
              IW_SUCCESS)
        << model;
    IwTA<IwVertex*> vertices;
    IwTA<IwEdge*> edges;
    brep.GetVertices(vertices);
    brep.GetEdges(edges);
    EXPECT_EQ(vertices.GetSize(), 4u);
    EXPECT_EQ(edges.GetSize(), 4u);
    // The first corner, (0.25, 0.25) in the parameters, lies at (2 × 0.25, 0.25) = (0.5, 0.25) in
    // space. In the first round this shows that the vertex was found through the surface, not
    // copied from the curve.
    EXPECT_NEAR(vertices[0]->GetPoint().DistanceBetween(IwVector3d(0.5, 0.25, 0)), 0.0, 1e-9) << model;
    IwMassPropertyBehaviour behaviour;
    double results[2] = {};
    IwTA<IwVector3d> moments;
    ASSERT_EQ(brep.ComputePreciseProperties(1e-6, IwPoint3d(), behaviour, results, moments), IW_SUCCESS);
    EXPECT_NEAR(results[0], 1.0, 1e-6) << model;  // both sides of 1 × 0.5
    IwExtent2d box;
    // The range comes from the trimming curves, so it is [0.25, 0.75] and not the surface's full
    // domain. In the second round no parameter curves were given, so they must have been derived
    // from the curves in space.
    ASSERT_EQ(face->CalculateUVDomainFromTrimCurves(box), IW_SUCCESS);
    EXPECT_NEAR(box.GetMin().x(), 0.25, 1e-9);
    EXPECT_NEAR(box.GetMax().y(), 0.75, 1e-9);

    // Sizes that do not add up: nothing added.
    sizes[0] = 3;
    // A fresh b-rep is used, so any face found in it afterwards could come only from the refused
    // call.
    IwBrep other(m_context);
    EXPECT_EQ(other.MakeFaceWithCurves(other.GetInfiniteRegion(), sizes, nullptr, &curves, orientations,
                                       IwTA<IwVector3d>(), rectangle(m_context, 2, 1),
                                       IwExtent2d(IwVector2d(0, 0), IwVector2d(1, 1)), 1, face),
              IW_FAILURE);
    IwTA<IwFace*> none;
    other.GetFaces(none);
    EXPECT_EQ(none.GetSize(), 0u);
  }
}

TEST_F(IwBrepShapeTest, OffsetsAndShellsMatchOpenCascade) {
  std::unique_ptr<IwBrep> box(sewnBox(IwVector3d(0, 0, 0), IwVector3d(1, 1, 1)));
  ASSERT_TRUE(box);
  const TopoDS_Shape peerBox = BRepPrimAPI_MakeBox(1, 1, 1).Shape();
  const auto peerVolume = [](const TopoDS_Shape& shape) {
    GProp_GProps props;
    BRepGProp::VolumeProperties(shape, props);
    return props.Mass();
  };
  IwBrep* offset = nullptr;
  ASSERT_EQ(IwOffsetExecutive::OffsetBrep(m_context, box.get(), 0.25, 1, 0, offset), IW_SUCCESS);
  std::unique_ptr<IwBrep> ownedOffset(offset);
  BRepOffsetAPI_MakeOffsetShape peerOffset;
  // With the default arc join the peer is the box rounded at a radius of 0.25: 1 for the box, 6 ×
  // 0.25 = 1.5 for the slabs, 3π/16 for the quarter cylinders along the edges and π/48 for the
  // corners, about 3.1545 in all.
  peerOffset.PerformByJoin(peerBox, 0.25, 1e-6);
  EXPECT_NEAR(brepVolume(*offset), peerVolume(peerOffset.Shape()), 1e-4);
  EXPECT_GT(brepVolume(*offset), 1.0);
  EXPECT_EQ(IwOffsetExecutive::ReplaceImplicitOffsets(offset, 1e-5), IW_SUCCESS);

  // A box opened at one face, walls 0.1 thick inwards.
  IwTA<IwFace*> faces;
  box->GetFaces(faces);
  IwTA<IwFace*> open;
  open.Add(faces[0]);
  IwBrep* shell = nullptr;
  ASSERT_EQ(IwOffsetExecutive::ShellBrep(m_context, box.get(), 0.1, 0, 1, 0, open, shell), IW_SUCCESS);
  std::unique_ptr<IwBrep> ownedShell(shell);
  // The cavity loses a wall at both ends in two directions, 1 - 0.2 = 0.8, but at one end only in
  // the open direction, 1 - 0.1 = 0.9. That leaves 1 - 0.576 = 0.424 of material.
  EXPECT_NEAR(brepVolume(*shell), 1.0 - 0.8 * 0.8 * 0.9, 1e-6);

  // Refusals: no b-rep, a zero or non-finite distance, a face of another b-rep.
  EXPECT_EQ(IwOffsetExecutive::OffsetBrep(m_context, nullptr, 0.25, 1, 0, offset), IW_FAILURE);
  EXPECT_EQ(IwOffsetExecutive::OffsetBrep(m_context, box.get(), 0.0, 1, 0, offset), IW_FAILURE);
  EXPECT_EQ(IwOffsetExecutive::OffsetBrep(m_context, box.get(), NAN, 1, 0, offset), IW_FAILURE);
  IwBrep stranger(m_context);
  // These faces lie exactly where the box's own faces are, so the refusal has to go by which b-rep
  // a face belongs to and not by its position.
  addBoxFaces(m_context, stranger, IwVector3d(0, 0, 0), IwVector3d(1, 1, 1));
  IwTA<IwFace*> foreign;
  stranger.GetFaces(foreign);
  EXPECT_EQ(IwOffsetExecutive::ShellBrep(m_context, box.get(), 0.1, 0, 1, 0, foreign, shell), IW_FAILURE);
  EXPECT_EQ(IwOffsetExecutive::ReplaceImplicitOffsets(nullptr, 1e-5), IW_FAILURE);
}

TEST_F(IwBrepShapeTest, PipeAroundACurve) {
  IwTA<IwVector3d> points;
  points.Add(IwVector3d(0, 0, 0));
  points.Add(IwVector3d(0, 0, 1));
  points.Add(IwVector3d(0, 0, 2));
  IwTA<double> knots;
  knots.Add(0), knots.Add(1);
  IwTA<uint32_t> mults;
  // Both end knots have multiplicity 3, and 3 + 3 = 6 matches 3 points plus degree 2 plus 1. The
  // points are evenly spaced on a line, so the curve is the straight segment from z = 0 to z = 2.
  mults.Add(3), mults.Add(3);
  IwBSplineCurve* axis = nullptr;
  ASSERT_EQ(IwBSplineCurve::CreateCanonical(m_context, 3, 2, points, 5, mults, knots, 1, nullptr, nullptr, axis),
            IW_SUCCESS);
  std::unique_ptr<IwBSplineCurve> owned(axis);
  IwBrep brep(m_context);
  // The maker is given a region of the b-rep, and the faces it builds land there; that is why
  // their area is then asked of the b-rep and not of the maker.
  IwPrimitiveCreation maker(brep.GetInfiniteRegion());
  IwTA<IwFace*> sides, starts, ends;
  ASSERT_EQ(maker.CreatePipeSweep(0.5, *axis, 1e-6, 0, 0, &sides, &starts, &ends), IW_SUCCESS);
  ASSERT_EQ(sides.GetSize(), 1u);
  EXPECT_EQ(starts.GetSize(), 0u);
  IwMassPropertyBehaviour behaviour;
  double results[2] = {};
  IwTA<IwVector3d> moments;
  ASSERT_EQ(brep.ComputePreciseProperties(1e-6, IwPoint3d(), behaviour, results, moments), IW_SUCCESS);
  EXPECT_NEAR(results[0], 2 * (2 * kShapePi * 0.5 * 2), 1e-4);  // the tube's side, counted on both sides
  // Every point of the face lies at the radius from the axis.
  const IwExtent2d r = sides[0]->GetSurface()->GetNaturalUVDomain();
  for (int k = 0; k <= 8; ++k) {
    IwVector3d p;
    // One parameter rises while the other falls, so the nine samples cross the surface diagonally
    // and vary both around the tube and along it. The axis is the z axis, which makes the distance
    // from it the hypotenuse of x and y.
    sides[0]->GetSurface()->EvaluatePoint(r.Evaluate(k / 8.0, (8 - k) / 8.0), p);
    EXPECT_NEAR(std::hypot(p.x(), p.y()), 0.5, 1e-5);
  }
  EXPECT_EQ(maker.CreatePipeSweep(-1.0, *axis, 1e-6, 0, 0, &sides, &starts, &ends), IW_FAILURE);
  // A maker without a region can be constructed; it is the sweep that fails.
  IwPrimitiveCreation nowhere(nullptr);
  EXPECT_EQ(nowhere.CreatePipeSweep(0.5, *axis, 1e-6, 0, 0, &sides, &starts, &ends), IW_FAILURE);
  // Still the one face of the good sweep: the two refused calls neither emptied nor extended the
  // caller's list.
  EXPECT_EQ(sides.GetSize(), 1u);
}

TEST_F(IwBrepShapeTest, ShapesWithSeamsAndPeriodicGeometryReadBack) {
  // A cylinder: a seam edge, circles and a periodic side surface once converted.
  IwBrep brep(m_context);
  ASSERT_TRUE(occ_fromShape(BRepPrimAPI_MakeCylinder(0.5, 2.0).Shape(), brep, "test"));
  EXPECT_EQ(brep.IsManifoldSolid(), 1);
  EXPECT_NEAR(brepVolume(brep), kShapePi * 0.25 * 2.0, 1e-6);
  IwSolutionArray hits;
  const IwVector3d down(0, 0, -1);
  // The point (0.1, 0.1) is about 0.14 from the axis, well inside the radius of 0.5, so the ray
  // passes through the two caps and misses the side. Coming from above, it meets the cap at z = 2
  // first.
  ASSERT_EQ(brep.RayIntersection(IwPoint3d(0.1, 0.1, 5), &down, -1e30, 1e30, hits), IW_SUCCESS);
  ASSERT_EQ(hits.GetSize(), 2u);
  EXPECT_NEAR(hits[0].point.z(), 2.0, 1e-9);
}

// Planes and lines are read one by one (their parameters kept); B-spline faces as they are. A
// placed shape has its faces moved by a location, which the reading must apply.
TEST_F(IwBrepShapeTest, PlacedPlanarAndBSplineBoxesReadBackInPlace) {
  gp_Trsf turn, move;
  turn.SetRotation(gp::OZ(), kShapePi / 6.0);
  move.SetTranslation(gp_Vec(1, 2, 3));
  const TopoDS_Shape box = BRepPrimAPI_MakeBox(1, 2, 3).Shape();
  // In the product the right-hand transformation acts first: the box is turned about the origin
  // and then moved. The last argument asks for no copy of the geometry, which is what leaves the
  // placement to the location.
  const TopoDS_Shape placed = BRepBuilderAPI_Transform(box, move * turn, Standard_False).Shape();
  const TopoDS_Shape cases[] = {box, placed, BRepBuilderAPI_NurbsConvert(placed, Standard_True).Shape()};
  const gp_Pnt bottom(0.5, 1, 0);
  // Conversion to B-splines does not move the shape, so the second and third centres agree. Turned
  // by 30 degrees, (0.5, 1, 0) becomes about (-0.067, 1.116, 0), and the move takes it to (0.933,
  // 3.116, 3).
  const gp_Pnt centres[] = {bottom, bottom.Transformed(move * turn), bottom.Transformed(move * turn)};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    IwBrep brep(m_context);
    ASSERT_TRUE(occ_fromShape(cases[i], brep, "test"));
    EXPECT_EQ(brep.IsManifoldSolid(), 1);
    EXPECT_NEAR(brepVolume(brep), 6.0, 1e-6);
    // Straight down through the middle of the bottom: the top, then the bottom.
    IwSolutionArray hits;
    const IwVector3d down(0, 0, -1);
    ASSERT_EQ(brep.RayIntersection(IwPoint3d(centres[i].X(), centres[i].Y(), 50), &down, -1e30, 1e30, hits),
              IW_SUCCESS);
    ASSERT_EQ(hits.GetSize(), 2u);
    // The turn is about the z axis, so the box still stands upright and its top is 3 above its
    // bottom wherever it was placed: z = 6 and then z = 3 for the placed ones.
    EXPECT_NEAR(hits[0].point.z(), centres[i].Z() + 3.0, 1e-9);
    EXPECT_NEAR(hits[1].point.z(), centres[i].Z(), 1e-9);
  }
}

namespace {

// The largest distance between an edge's curve and the points its curves on faces give on their
// faces' surfaces (each edge at 9 parameters).
double largestUseGap(const IwBrep& brep) {
  IwTA<IwEdge*> edges;
  brep.GetEdges(edges);
  double gap = 0.0;
  for (IwEdge* edge : edges) {
    // A degenerate edge, such as the pole of a sphere, is a single point in space, so there is no
    // course along it to compare.
    if (edge->IsDegenerate()) continue;
    const IwExtent1d& range = edge->GetInterval();
    for (IwEdgeuse* use : edge->GetEdgeuses()) {
      const IwBSplineCurve* uv = use->GetUVTrimCurve();
      const IwFace* face = use->GetFace();
      // Infinity rather than a skip: a missing curve or face, or a point that cannot be evaluated,
      // then fails the caller's upper bound instead of passing as a gap of 0.
      if (!uv || !face) return HUGE_VAL;
      for (int i = 0; i <= 8; ++i) {
        // One parameter serves both the edge's curve and the curve on the face. The two have to
        // pass through the same place at the same parameter, so curves of equal shape that run at
        // different speeds also count as a gap.
        const double t = range.GetMin() + (range.GetMax() - range.GetMin()) * i / 8.0;
        IwVector3d onCurve, uvPoint, onFace;
        if (edge->GetCurve()->EvaluatePoint(t, onCurve) != IW_SUCCESS || uv->EvaluatePoint(t, uvPoint) != IW_SUCCESS ||
            face->GetSurface()->EvaluatePoint(IwVector2d(uvPoint.x(), uvPoint.y()), onFace) != IW_SUCCESS)
          return HUGE_VAL;
        gap = std::max(gap, (onFace - onCurve).Length());
      }
    }
  }
  return gap;
}

double shapeVolume(const TopoDS_Shape& shape) {
  GProp_GProps props;
  BRepGProp::VolumeProperties(shape, props);
  return props.Mass();
}

// A cylinder (radius 1, height 2) whose side turns from u = start (its seam there), its caps the
// disks its circles bound, notched on the side away from the seam (the notch's circle spans part
// of the turn, so that the read-back takes the whole-shape conversion).
TopoDS_Shape notchedCylinderTurningFrom(double start) {
  const Handle(Geom_CylindricalSurface) surface = new Geom_CylindricalSurface(gp::XOY(), 1.0);
  const TopoDS_Face side = BRepBuilderAPI_MakeFace(surface, start, start + 2.0 * kShapePi, 0.0, 2.0, 1e-7);
  BRepBuilderAPI_Sewing sewing(1e-6);
  sewing.Add(side);
  for (TopExp_Explorer it(side, TopAbs_EDGE); it.More(); it.Next()) {
    const TopoDS_Edge& edge = TopoDS::Edge(it.Current());
    // The seam counts as closed on the side face, and it bounds no cap, so it is passed over. The
    // two circles that remain each give a disk.
    if (!BRep_Tool::IsClosed(edge, side)) sewing.Add(BRepBuilderAPI_MakeFace(BRepBuilderAPI_MakeWire(edge).Wire()).Face());
  }
  sewing.Perform();
  // The explorer finds the shell whether sewing returned the shell itself or something that
  // contains it.
  TopoDS_Solid solid = BRepBuilderAPI_MakeSolid(TopoDS::Shell(TopExp_Explorer(sewing.SewedShape(), TopAbs_SHELL).Current()));
  // Sewing does not settle whether the shell faces in or out. The solid is turned outwards before
  // the cut, which needs to know which side is material.
  BRepLib::OrientClosedSolid(solid);
  // The box reaches through the wall at x = -1 and from below the foot up to z = 1. It spans the
  // angles within about 0.3 of π, while seams at 0.3 and 1.2 lie on the side where x is positive.
  return BRepAlgoAPI_Cut(solid, BRepPrimAPI_MakeBox(gp_Pnt(-2, -0.3, -0.5), gp_Pnt(-0.5, 0.3, 1)).Shape()).Shape();
}

}  // namespace

// Cylinders, cones, spheres, tori and rounds read back with their circles and surfaces converted
// one by one, each curve on a face still running along its edge; a face whose converted curves
// would part from their edges (a circle over part of a cylinder's turn) is read through the
// whole-shape conversion instead, whose curves on a cylinder turning from u = 0.3 run past the
// end of its converted surface (from 1.2: before its start), which the read-back carries on.
TEST_F(IwBrepShapeTest, AnalyticShapesReadBackWithCurvesOnFacesAlongTheirEdges) {
  gp_Trsf turn, move;
  turn.SetRotation(gp_Ax1(gp_Pnt(), gp_Dir(1, 1, 0)), 0.7);
  move.SetTranslation(gp_Vec(1, -2, 3));
  const TopoDS_Shape box = BRepPrimAPI_MakeBox(1, 1, 1).Shape();
  BRepFilletAPI_MakeFillet rounded(box);
  for (TopExp_Explorer it(box, TopAbs_EDGE); it.More(); it.Next()) rounded.Add(0.1, TopoDS::Edge(it.Current()));
  // The circle at the foot of the notch spans part of the side's turn only.
  const TopoDS_Shape notched = BRepAlgoAPI_Cut(BRepPrimAPI_MakeCylinder(1.0, 2.0).Shape(),
                                               BRepPrimAPI_MakeBox(gp_Pnt(0.5, -0.3, -0.5), gp_Pnt(2, 0.3, 1)).Shape())
                                   .Shape();
  const struct {
    const char* name;
    TopoDS_Shape shape;
  } cases[] = {
      {"cylinder", BRepPrimAPI_MakeCylinder(0.5, 2.0).Shape()},
      {"placed cylinder", BRepBuilderAPI_Transform(BRepPrimAPI_MakeCylinder(0.5, 2.0).Shape(), move * turn,
                                                   Standard_False).Shape()},
      {"cone", BRepPrimAPI_MakeCone(1.0, 0.5, 2.0).Shape()},
      {"sphere", BRepPrimAPI_MakeSphere(0.7).Shape()},
      {"torus", BRepPrimAPI_MakeTorus(2.0, 0.5).Shape()},
      {"rounded box", rounded.Shape()},
      {"notched cylinder", notched},
      {"notched cylinder turning from 0.3", notchedCylinderTurningFrom(0.3)},
      {"notched cylinder turning from 1.2", notchedCylinderTurningFrom(1.2)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_FALSE(c.shape.IsNull());
    IwBrep brep(m_context);
    ASSERT_TRUE(occ_fromShape(c.shape, brep, "test"));
    // Every shape is held to this bound, including those that leave the loop just below.
    EXPECT_LT(largestUseGap(brep), 1e-6);
    // A cut or a rounding may hand back a compound around its solid. Such shapes end here, and the
    // solid check and the volume are left to the shapes that are solids themselves.
    if (c.shape.ShapeType() != TopAbs_SOLID) continue;
    EXPECT_EQ(brep.IsManifoldSolid(), 1);
    const double volume = shapeVolume(c.shape);
    // The bound is absolute up to a volume of 1 and relative above it: the torus holds 2π² × 2 ×
    // 0.25, about 9.87, and is allowed about 1e-5.
    EXPECT_NEAR(brepVolume(brep), volume, 1e-6 * std::max(1.0, volume));
  }
}

TEST_F(IwBrepShapeTest, SeamUsesAreEachOthersRadials) {
  IwBrep brep(m_context);
  IwSurface* sphere = unitSphere(m_context);
  IwFace* face = nullptr;
  ASSERT_EQ(brep.CreateFaceFromSurface(sphere, sphere->GetNaturalUVDomain(), face), IW_SUCCESS);
  IwTA<IwEdge*> edges;
  brep.GetEdges(edges);
  int seams = 0;
  for (IwEdge* edge : edges) {
    IwTA<IwEdgeuse*> primary;
    edge->GetPrimaryEdgeuses(primary);
    // The whole sphere is one face that meets itself along the seam, so the seam has two primary
    // uses on that same face. Edges with another number of uses are not seams and are passed over.
    if (primary.GetSize() != 2) continue;
    ++seams;
    EXPECT_EQ(primary[0]->GetRadial(), primary[1]);
    // The pairing has to hold on the other side of the surface too: the mates of the two uses are
    // each other's radials, just as the uses are.
    EXPECT_EQ(primary[0]->GetMate()->GetRadial(), primary[1]->GetMate());
  }
  EXPECT_EQ(seams, 1);
}

// A wire's edges come back in the order they run on their face, each starting where the one before
// ended, in space and on the face: the side of a cylinder (its seam used both ways, told apart on
// the face) and a face of a box whose wire lists its edges out of order.
TEST_F(IwBrepShapeTest, WireEdgesRunInOrderOnTheirFace) {
  const TopoDS_Shape cylinder = BRepPrimAPI_MakeCylinder(1.0, 2.0).Shape();
  TopoDS_Face side;
  for (TopExp_Explorer it(cylinder, TopAbs_FACE); it.More() && side.IsNull(); it.Next())
    if (BRep_Tool::Surface(TopoDS::Face(it.Current()))->IsKind(STANDARD_TYPE(Geom_CylindricalSurface)))
      side = TopoDS::Face(it.Current());
  ASSERT_FALSE(side.IsNull());
  const TopoDS_Shape box = BRepPrimAPI_MakeBox(1, 1, 1).Shape();
  const TopoDS_Face boxFace = TopoDS::Face(TopExp_Explorer(box, TopAbs_FACE).Current());
  std::vector<TopoDS_Shape> listed;
  for (TopoDS_Iterator it(BRepTools::OuterWire(boxFace)); it.More(); it.Next()) listed.push_back(it.Value());
  ASSERT_EQ(listed.size(), 4u);
  BRep_Builder builder;
  TopoDS_Wire scrambled;
  builder.MakeWire(scrambled);
  // After edge 0 comes edge 2, the opposite side of the square if the wire lists its edges as they
  // run, so following this list would jump between corners.
  for (const size_t i : {0u, 2u, 3u, 1u}) builder.Add(scrambled, listed[i]);
  TopoDS_Face reordered;
  // The new face keeps the surface of the box face, so the edges of the old wire still lie on it.
  builder.MakeFace(reordered, BRep_Tool::Surface(boxFace), BRep_Tool::Tolerance(boxFace));
  builder.Add(reordered, scrambled);
  const struct {
    const char* name;
    // The side is taken as forward, so that the wire's direction is read without a reversal from
    // the face.
    TopoDS_Face face;
  } cases[] = {{"cylinder side", TopoDS::Face(side.Oriented(TopAbs_FORWARD))}, {"scrambled box face", reordered}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<TopoDS_Edge> edges = occ_wireEdges(BRepTools::OuterWire(c.face), c.face);
    // The cylinder's side has four as well: its two circles, and the seam counted once for each
    // way it is run.
    ASSERT_EQ(edges.size(), 4u);
    for (size_t i = 0; i < edges.size(); ++i) {
      const TopoDS_Edge& edge = edges[i];
      const TopoDS_Edge& next = edges[(i + 1) % edges.size()];
      // The flag makes the vertex lookup respect each edge's orientation, so last and first are
      // meant in the direction of the wire. The modulo compares the last edge with the first,
      // since the wire is closed.
      EXPECT_TRUE(TopExp::LastVertex(edge, Standard_True).IsSame(TopExp::FirstVertex(next, Standard_True)));
      gp_Pnt2d a, b, c0, c1;
      BRep_Tool::UVPoints(edge, c.face, a, b);
      BRep_Tool::UVPoints(next, c.face, c0, c1);
      // The parameter points come in the order of the curve, not of the wire, so a reversed edge
      // ends at its first point and starts at its second.
      const gp_Pnt2d end = edge.Orientation() == TopAbs_REVERSED ? a : b;
      const gp_Pnt2d start = next.Orientation() == TopAbs_REVERSED ? c1 : c0;
      // In space the two uses of the seam have the same vertices, so the check above cannot tell
      // them apart. On the face they are a full turn of 2π apart in u, and taking the wrong one
      // would show here.
      EXPECT_LT(end.Distance(start), 1e-9);
    }
  }
}

// The rounded solid's check refuses what a rounding gone wrong leaves, on faces it counts as made
// (the shape before is empty): a face whose only wire runs clockwise, a face whose straight wire
// crosses itself while enclosing a positive area, a solid whose shell lacks a face. Sound shapes
// pass: a box, and a box with one edge rounded checked against the box.
TEST_F(IwBrepShapeTest, RoundedSolidCheckRefusesBrokenShapes) {
  BRep_Builder builder;
  TopoDS_Compound nothing;
  // An empty compound has no faces for a later shape to share, so compared with it each face of
  // that shape counts as new.
  builder.MakeCompound(nothing);
  const TopoDS_Shape box = BRepPrimAPI_MakeBox(1, 1, 1).Shape();
  BRepFilletAPI_MakeFillet round(box);
  round.Add(0.1, TopoDS::Edge(TopExp_Explorer(box, TopAbs_EDGE).Current()));
  const TopoDS_Shape rounded = round.Shape();

  // One square face with its wire turned the other way.
  const TopoDS_Face square =
      BRepBuilderAPI_MakeFace(BRepBuilderAPI_MakePolygon(gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0), gp_Pnt(1, 1, 0),
                                                         gp_Pnt(0, 1, 0), Standard_True)
                                  .Wire(),
                              Standard_True)
          .Face();
  TopoDS_Face clockwise;
  builder.MakeFace(clockwise, BRep_Tool::Surface(square), BRep_Tool::Tolerance(square));
  // Builder calls take the wire as given and do not turn it to suit the surface, so the clockwise
  // direction is kept.
  builder.Add(clockwise, BRepTools::OuterWire(square).Reversed());
  TopoDS_Shell clockwiseShell;
  builder.MakeShell(clockwiseShell);
  builder.Add(clockwiseShell, clockwise);

  // (1, 3) -> (2, -1) crosses (0, 0) -> (4, 0); the signed area is 7.
  BRepBuilderAPI_MakePolygon crossing;
  // Twice the signed area is 0 + 12 + 9 - 7 + 0 = 14. As 14 / 2 = 7 is positive, the direction of
  // the wire gives no ground for refusal, and the crossing at (1.75, 0) has to be found itself.
  for (const gp_Pnt& p : {gp_Pnt(0, 0, 0), gp_Pnt(4, 0, 0), gp_Pnt(4, 3, 0), gp_Pnt(1, 3, 0), gp_Pnt(2, -1, 0)})
    crossing.Add(p);
  crossing.Close();
  TopoDS_Shell crossingShell;
  builder.MakeShell(crossingShell);
  builder.Add(crossingShell, BRepBuilderAPI_MakeFace(gp_Pln(gp::XOY()), crossing.Wire()).Face());

  // The box's solid without its first face.
  TopoDS_Shell open;
  builder.MakeShell(open);
  int face = 0;
  for (TopExp_Explorer it(box, TopAbs_FACE); it.More(); it.Next())
    if (face++ > 0) builder.Add(open, it.Current());
  TopoDS_Solid lacking;
  builder.MakeSolid(lacking);
  builder.Add(lacking, open);

  // The rounded box appears twice: against the box, where the faces it kept are not new, and
  // against nothing, where all of its faces are judged. Both have to pass, so the refusals below
  // cannot come merely from the empty shape before.
  const struct {
    const char* name;
    TopoDS_Shape before, shape;
    bool sound;
  } cases[] = {
      {"box", nothing, box, true},
      {"box with a rounded edge", box, rounded, true},
      {"box with a rounded edge, every face new", nothing, rounded, true},
      {"clockwise wire", nothing, clockwiseShell, false},
      {"wire crossing itself", nothing, crossingShell, false},
      {"solid lacking a face", nothing, lacking, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(occ_roundedShapeSound(c.before, c.shape), c.sound);
  }
}

