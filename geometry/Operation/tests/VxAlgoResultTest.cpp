/*
 * Tests how the surfaces a boolean operation yields are turned into boundary curves.
 * extractResultCurvesForPLSPLSOp reads a mesh or polygonal b-rep and delivers one closed polyline
 * per loop, gathered in a single set. VxAlgoResultSurfaceToCurve does the conversion as a result
 * holder placed before another one: it takes ownership of what setResult receives, sends curves on
 * to its target and passes polylines through. RecordingResult stands at the end and keeps every
 * delivery with its two flags, so the tests can look at number, type and order.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/MatAff4f.h"
#include "geometry/Data/Geometry/VxIwBrepData.h"
#include "geometry/Data/Geometry/VxIwPolyBrepData.h"
#include "geometry/Data/Geometry/VxNurbsCurveData.h"
#include "geometry/Data/Geometry/VxSMLibDataConvertor.h"
#include "geometry/Data/Geometry/VxSolidaneGlobals.h"
#include "geometry/Operation/Boolean/VxBooleanOpsAlgo.h"
#include "geometry/Operation/tests/BooleanTestHelpers.h"
#include "geometry/Operation/tests/TestHelpers.h"
#include "platform/kit/IwBrep.h"
#include "platform/kit/IwPolyBrep.h"

using BooleanTests::meshOf;
using BooleanTests::RecordingResult;
using OperationTests::list;

namespace {

// A square face with a square hole, then a triangle.
VxFaceSetData holedSquareAndTriangle() {
  // Points 0 to 3 are the outer square, 4 to 7 the hole, which runs the other way round, and 8 to
  // 10 the triangle: three loops in two faces.
  return meshOf({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, {1, 1, 0}, {1, 3, 0}, {3, 3, 0}, {3, 1, 0}, {5, 0, 0},
                 {6, 0, 0}, {5, 1, 0}},
                {{{0, 1, 2, 3}, {4, 5, 6, 7}}, {{8, 9, 10}}});
}

}  // namespace

TEST(VxAlgoResultTest, MeshLoopsBecomeClosedPolylinesInLoopOrder) {
  VxFaceSetData mesh = holedSquareAndTriangle();
  RecordingResult result;
  ASSERT_TRUE(VxBooleanOpsAlgo::extractResultCurvesForPLSPLSOp(result, mesh, nullptr));
  // The three loops arrive together as one polyline set, not as three results.
  ASSERT_EQ(result.size(), 1);
  EXPECT_FALSE(result.m_deliveries[0].firstFlag);
  EXPECT_TRUE(result.m_deliveries[0].secondFlag);
  const VxPolylineSetData* curves = result.as<VxPolylineSetData>(0);
  ASSERT_NE(curves, nullptr);
  ASSERT_EQ(curves->getNumPolylines(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(curves->getClosure(i));
  // There is one start more than there are polylines, the last being the total number of points: 4
  // + 4 + 3 = 11.
  EXPECT_EQ(list(curves->m_starts), (std::vector<int>{0, 4, 8, 11}));
  EXPECT_EQ(curves->m_points[4], Vector3f(1, 1, 0));  // the hole, as its loop runs
  EXPECT_EQ(curves->m_points[5], Vector3f(1, 3, 0));
  EXPECT_EQ(curves->m_points[10], Vector3f(5, 1, 0));
}

TEST(VxAlgoResultTest, MatrixMovesTheCurvesNotTheMesh) {
  VxFaceSetData mesh = holedSquareAndTriangle();
  const MatAff4f move = MatAff4f::translate(Vector3f(0, 0, 7));
  RecordingResult result;
  ASSERT_TRUE(VxBooleanOpsAlgo::extractResultCurvesForPLSPLSOp(result, mesh, &move));
  const VxPolylineSetData* curves = result.as<VxPolylineSetData>(0);
  ASSERT_NE(curves, nullptr);
  // The mesh lies in z = 0, so a height of 7 can only come from the matrix.
  for (const Vector3f& p : curves->m_points) EXPECT_EQ(p.z(), 7.0f);
  EXPECT_EQ(mesh.m_points[0], Vector3f(0, 0, 0));
}

TEST(VxAlgoResultTest, MeshThatIsNotAMeshDeliversNothing) {
  // The face names point 7 although there are only three points, 0 to 2.
  VxFaceSetData mesh = meshOf({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{{0, 1, 7}}});
  RecordingResult result;
  EXPECT_FALSE(VxBooleanOpsAlgo::extractResultCurvesForPLSPLSOp(result, mesh, nullptr));
  EXPECT_EQ(result.size(), 0);

  // Through the surface-to-curve holder the mesh is still taken over and freed (the leak check
  // would see it otherwise).
  VxAlgoResultSurfaceToCurve toCurves(&result, nullptr);
  // The holder takes ownership of what it is given, so it gets a copy on the heap and not the
  // local mesh.
  toCurves.setResult(VxTypedDataPtr(new VxFaceSetData(mesh)));
  EXPECT_EQ(result.size(), 0);
}

TEST(VxAlgoResultTest, SurfaceToCurveTurnsMeshesIntoCurvesAndPassesTheRestOn) {
  RecordingResult target;
  const MatAff4f move = MatAff4f::translate(Vector3f(1, 0, 0));
  VxAlgoResultSurfaceToCurve toCurves(&target, &move);

  // An empty mesh gives one empty polyline set.
  toCurves.setResult(VxTypedDataPtr(new VxFaceSetData));
  // Unlike the mesh with a bad index, an empty mesh is valid input and still produces a delivery.
  ASSERT_EQ(target.size(), 1);
  ASSERT_NE(target.as<VxPolylineSetData>(0), nullptr);
  EXPECT_EQ(target.as<VxPolylineSetData>(0)->getNumPolylines(), 0);

  // A mesh: its loops, moved by the holder's matrix.
  toCurves.setResult(VxTypedDataPtr(new VxFaceSetData(holedSquareAndTriangle())));
  ASSERT_EQ(target.size(), 2);
  ASSERT_NE(target.as<VxPolylineSetData>(1), nullptr);
  EXPECT_EQ(target.as<VxPolylineSetData>(1)->getNumPolylines(), 3);
  // The first corner (0, 0, 0) moved by (1, 0, 0).
  EXPECT_EQ(target.as<VxPolylineSetData>(1)->m_points[0], Vector3f(1, 0, 0));

  // A polyline set reaches the target unchanged (the same object), the first flag cleared.
  auto* curves = new VxPolylineSetData;
  const Vector3f segment[2] = {Vector3f(0, 0, 0), Vector3f(1, 1, 1)};
  curves->addPolyline(segment, 2, false);
  // Set beforehand so that the false recorded with this delivery shows the holder cleared the
  // flag.
  target.m_firstFlag = true;
  toCurves.setResult(VxTypedDataPtr(curves));
  ASSERT_EQ(target.size(), 3);
  // Comparing addresses proves that the set was handed on and not copied.
  EXPECT_EQ(target.at(2).getPtr(), curves);
  EXPECT_FALSE(target.m_deliveries[2].firstFlag);
  // The holder's matrix is for converted surfaces only; applied here it would have given (2, 1,
  // 1).
  EXPECT_EQ(curves->m_points[1], Vector3f(1, 1, 1));
}

TEST(VxAlgoResultTest, SurfaceToCurveWithoutTargetFreesWhatArrives) {
  VxAlgoResultSurfaceToCurve toCurves(nullptr, nullptr);
  // The raw pointer is kept nowhere else, so only the holder can free the mesh. The next line does
  // the same for a type that would normally be passed on.
  toCurves.setResult(VxTypedDataPtr(new VxFaceSetData(holedSquareAndTriangle())));
  toCurves.setResult(VxTypedDataPtr(new VxPolylineSetData));
  SUCCEED();  // the leak check tells
}

TEST(VxAlgoResultTest, PolygonalBrepLoopsAreItsFaces) {
  IwPolyBrep* cube = new (VxSolidaneGlobals::getIwContext()) IwPolyBrep(0.001);
  ASSERT_EQ(VxSMLibDataConvertor::VxToIw(*cube, BooleanTests::boxMesh(Vector3f(0, 0, 0), Vector3f(1, 1, 1))), 1000);
  // Vx_SWAP hands the kit object over to the wrapper, which is why the test never deletes cube
  // itself.
  VxIwPolyBrepData brep(cube, Vx_SWAP);
  RecordingResult result;
  ASSERT_TRUE(VxBooleanOpsAlgo::extractResultCurvesForPLSPLSOp(result, brep, nullptr));
  ASSERT_EQ(result.size(), 1);
  const VxPolylineSetData* curves = result.as<VxPolylineSetData>(0);
  ASSERT_NE(curves, nullptr);
  // A cube has six faces with one loop of four corners each, again gathered in a single set.
  ASSERT_EQ(curves->getNumPolylines(), 6);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(curves->getNumPoints(i), 4);
    EXPECT_TRUE(curves->getClosure(i));
  }
  // The b-rep is only read.
  EXPECT_EQ(brep.getIwPolyBrep()->PolyFaces().GetSize(), 6u);
}

TEST(VxAlgoResultTest, NurbsBrepLoopsBecomeOneCurveEach) {
  // Starts as null because the conversion creates the b-rep and returns it through this pointer.
  IwBrep* kitBrep = nullptr;
  ASSERT_EQ(VxSMLibDataConvertor::VxToIw(kitBrep, BooleanTests::boxMesh(Vector3f(0, 0, 0), Vector3f(1, 1, 1)), true),
            1000);
  RecordingResult target;
  VxAlgoResultSurfaceToCurve toCurves(&target, nullptr);
  // Taken over by the holder, turned into curves and freed.
  toCurves.setResult(VxTypedDataPtr(new VxIwBrepData(kitBrep, Vx_SWAP)));
  // Unlike polylines, NURBS curves are delivered one by one, so there are six results and not one
  // set.
  ASSERT_EQ(target.size(), 6);  // one loop per face
  for (int i = 0; i < 6; ++i) {
    EXPECT_FALSE(target.m_deliveries[static_cast<size_t>(i)].firstFlag);
    EXPECT_TRUE(target.m_deliveries[static_cast<size_t>(i)].secondFlag);
    const VxNurbsCurveData* curve = target.as<VxNurbsCurveData>(i);
    ASSERT_NE(curve, nullptr);
    const QsArray<Vector3f>& cvs = curve->getCVs()->m_points;
    // A closed curve repeats its start as its last control point, which is compared with a
    // tolerance because the coordinates come out of a conversion.
    ASSERT_GE(cvs.size(), 4) << i;
    // A closed loop round one side of the cube: its corners lie in one plane x, y or z = 0 or 1.
    EXPECT_LT((cvs[0] - cvs[cvs.size() - 1]).norm(), 1e-4f) << i;
    // Counts the axes along which the control points share one coordinate. For the side z = 1, x
    // and y vary and z does not, giving 1; a loop not lying in a side would give 0, and one
    // collapsed to an edge 2.
    int sharedAxis = 0;
    for (int axis = 0; axis < 3; ++axis) {
      bool same = true;
      for (const Vector3f& p : cvs) same = same && std::fabs(p[axis] - cvs[0][axis]) < 1e-5f;
      // A bool adds 0 or 1.
      sharedAxis += same;
    }
    EXPECT_EQ(sharedAxis, 1) << i;
  }
}
