/*
 * Checks a surface that carries trimming loops, above all who owns what. A surface holds loops and
 * a loop holds curves, each with a flag telling whether the holder deletes it; destroying,
 * copying, assigning and swapping must all respect these flags. Owned items are duplicated by a
 * copy, while the others are shared by pointer and must outlive every holder. Some checks have no
 * assertion of their own and depend on a memory sanitizer to report a leak or a double delete.
 */
#include "geometry/Data/Geometry/VxNurbsCurveData.h"
#include "geometry/Data/Geometry/VxTrimmedSurfaceData.h"
#include "geometry/Data/Geometry/VxTrimmingCurveData.h"
#include "geometry/Data/Geometry/VxTrimmingLoopData.h"
#include "geometry/Data/Geometry/VxTypedDataPtr.h"

#include <gtest/gtest.h>

#include <memory>
#include <new>

namespace {

// Returns a new degree 1 curve that the caller must delete or hand to a loop as owned.
VxNurbsCurveData* lineCurve(float u0, float v0, float u1, float v1) {
  VxPolylineData cvs;
  cvs.m_points = {Vector3f(u0, v0, 0), Vector3f(u1, v1, 0)};
  auto* c = new VxNurbsCurveData;
  c->setCanonical(cvs, 1, true, VxFillKnotsMode::e_clampedUniform);
  return c;
}

// A loop of one owned curve and one shared curve.
VxNurbsLoopData* loopWithShared(VxNurbsCurveData* shared) {
  // The first flag of addCurve says whether the loop owns the curve, the second whether it keeps
  // its orientation. The caller also has to take over the loop itself.
  auto* loop = new VxNurbsLoopData;
  loop->addCurve(lineCurve(0, 0, 1, 0), true, true);
  loop->addCurve(shared, false, false);
  return loop;
}

}  // namespace

TEST(VxTrimmedSurfaceDataTest, WithoutLoopsItIsItsSurface) {
  VxTrimmedSurfaceData t;
  EXPECT_EQ(t.getNumLoops(), 0);
  EXPECT_FALSE(t.m_naturalTrimming);
  t.setAsExample(2);
  EXPECT_EQ(t.getNumLoops(), 0);
  // Copying through the base reference takes the surface part alone: the 5 x 4 = 20 control points
  // and the degree.
  const VxNurbsSurfaceData& surface = t;
  VxNurbsSurfaceData plain(surface);
  EXPECT_EQ(plain.getCVs()->m_points.size(), 20);
  EXPECT_EQ(plain.getUDegree(), 2);
}

TEST(VxTrimmedSurfaceDataTest, ExampleSurfaceAndLoops) {
  VxTrimmedSurfaceData t;
  t.setAsExample(5);
  ASSERT_EQ(t.getNumLoops(), 3);
  EXPECT_EQ(t.m_loops[0]->getNumCurves(), 2);
  EXPECT_EQ(t.m_loops[1]->getNumCurves(), 3);
  EXPECT_EQ(t.m_loops[2]->getNumCurves(), 1);
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(t.m_ownedLoops.get(i));
    const VxNurbsLoopData& loop = *t.m_loops[i];
    for (int k = 0; k < loop.getNumCurves(); ++k) {
      EXPECT_TRUE(loop.m_owned.get(k));
      EXPECT_TRUE(loop.m_sameOrientation.get(k));
      EXPECT_EQ(loop.m_curves[k]->getDegree(), 2);
      // A clamped curve repeats its end knot degree + 1 times, here 2 + 1 = 3.
      EXPECT_EQ(loop.m_curves[k]->getKnotsMult()->front(), 3);
    }
  }
  // The 5 x 4 grid with its three moved points, biquadratic and clamped.
  const VxQuadMeshData& grid = *t.getCVs();
  EXPECT_EQ(grid.m_nbColumns, 5);
  EXPECT_EQ(grid.m_nbRows, 4);
  EXPECT_EQ(grid.m_points[0], Vector3f(0, 0, 2));
  // Points are stored row by row, so index 13 is 2 * 5 + 3, column 3 of row 2, and index 15 is
  // column 0 of row 3.
  EXPECT_EQ(grid.m_points[13], Vector3f(3, 2, -2));
  EXPECT_EQ(grid.m_points[15], Vector3f(0, 3, 1));
  EXPECT_EQ(t.getUKnotsMult()->front(), 3);

  // Loop 1 and the first curve of loop 2 are tenths multiplied by 0.1, the rest divided by 10.
  const QsArray<Vector3f>& first = t.m_loops[0]->m_curves[0]->getCVs()->m_points;
  ASSERT_EQ(first.size(), 4);
  // Multiplying by 0.1f and dividing by 10 can round to different floats, so each expected value
  // is written with the same arithmetic as its curve.
  EXPECT_EQ(first[1], Vector3f(9 * 0.1f, 4 * 0.1f, 0));
  const QsArray<Vector3f>& hole = t.m_loops[1]->m_curves[0]->getCVs()->m_points;
  EXPECT_EQ(hole[1], Vector3f(6.5f * 0.1f, 3.8f * 0.1f, 0));
  const QsArray<Vector3f>& second = t.m_loops[1]->m_curves[1]->getCVs()->m_points;
  EXPECT_EQ(second[3], Vector3f(6.8f / 10, 6.3f / 10, 0));
  const VxNurbsCurveData& closed = *t.m_loops[2]->m_curves[0];
  EXPECT_TRUE(closed.getCVs()->m_closed);
  EXPECT_EQ(closed.getCVs()->m_points.size(), 5);
  EXPECT_EQ(closed.getCVs()->m_points[3], Vector3f(4.5f / 10, 7.0f / 10, 0));
}

TEST(VxTrimmedSurfaceDataTest, ExamplesAppendTheirLoops) {
  VxTrimmedSurfaceData t;
  t.setAsExample(4);
  EXPECT_EQ(t.getNumLoops(), 2);
  // One loop is added to the two already there, since setAsExample does not clear the list.
  // Examples 7 and 1 below add none.
  t.setAsExample(3);
  EXPECT_EQ(t.getNumLoops(), 3);
  t.setAsExample(7);
  t.setAsExample(1);
  EXPECT_EQ(t.getNumLoops(), 3);
}

TEST(VxTrimmedSurfaceDataTest, DestroyingDeletesOwnedLoopsAndCurvesOnly) {
  // Declared outside the inner block so that both outlive the surface. The curve is reached in two
  // ways, through a loop the surface owns and through one it does not, and neither may delete it.
  auto shared = std::make_unique<VxNurbsCurveData>();
  auto sharedLoop = std::make_unique<VxNurbsLoopData>();
  sharedLoop->addCurve(shared.get(), false, true);
  {
    VxTrimmedSurfaceData t;
    t.addLoop(loopWithShared(shared.get()), true);
    t.addLoop(sharedLoop.get(), false);
  }
  // The shared loop and curve survive (the sanitizer reports a leak of the owned ones).
  EXPECT_EQ(sharedLoop->m_curves[0], shared.get());
  // The curve was never set up, so 2 is the degree a new one starts with.
  EXPECT_EQ(shared->getDegree(), 2);
}

TEST(VxTrimmedSurfaceDataTest, CopiesDuplicateOwnedLoopsAndShareTheOthers) {
  // Lives on the stack, so a copy that wrongly marked it as owned would try to delete it.
  VxNurbsCurveData shared;
  auto sharedLoop = std::make_unique<VxNurbsLoopData>();
  VxTrimmedSurfaceData t;
  t.setAsExample(2);
  t.m_naturalTrimming = true;
  t.addLoop(loopWithShared(&shared), true);
  t.addLoop(sharedLoop.get(), false);

  VxTrimmedSurfaceData copy(t);
  ASSERT_EQ(copy.getNumLoops(), 2);
  EXPECT_NE(copy.m_loops[0], t.m_loops[0]);
  EXPECT_EQ(copy.m_loops[1], sharedLoop.get());
  EXPECT_TRUE(copy.m_ownedLoops.get(0));
  EXPECT_FALSE(copy.m_ownedLoops.get(1));
  EXPECT_TRUE(copy.m_naturalTrimming);
  EXPECT_EQ(copy.getCVs()->m_points.size(), 20);
  // Inside the copied loop: the owned curve copied, the shared one the same pointer.
  EXPECT_NE(copy.m_loops[0]->m_curves[0], t.m_loops[0]->m_curves[0]);
  EXPECT_EQ(copy.m_loops[0]->m_curves[1], &shared);
  EXPECT_FALSE(copy.m_loops[0]->m_sameOrientation.get(1));

  VxTrimmedSurfaceData assigned;
  // Gives the target an owned loop beforehand: the count of 2 after copyData shows that it was
  // replaced, not kept as a third.
  assigned.addLoop(loopWithShared(&shared), true);
  assigned.copyData(t);
  EXPECT_EQ(assigned.getNumLoops(), 2);
  EXPECT_EQ(assigned.m_loops[1], sharedLoop.get());
  assigned = copy;
  EXPECT_EQ(assigned.getNumLoops(), 2);
  // Copying onto itself must not release the loops first, because they are also the source.
  assigned.copyData(assigned);
  EXPECT_EQ(assigned.getNumLoops(), 2);
}

TEST(VxTrimmedSurfaceDataTest, ClearSwapAndAddLoop) {
  VxTrimmedSurfaceData a, b;
  a.setAsExample(3);
  a.m_naturalTrimming = true;
  // The surface part and the loops change hands together, and a is left without loops.
  b.swapData(a);
  EXPECT_EQ(b.getNumLoops(), 1);
  EXPECT_EQ(b.getCVs()->m_points.size(), 20);
  EXPECT_EQ(a.getNumLoops(), 0);
  // The natural-trimming flag stays with each object.
  EXPECT_TRUE(a.m_naturalTrimming);
  EXPECT_FALSE(b.m_naturalTrimming);

  b.clearData();
  EXPECT_EQ(b.getNumLoops(), 0);
  // The ownership flags have to be emptied along with the loops, as they are matched by index and
  // a leftover one would be read for the next loop added.
  EXPECT_EQ(b.m_ownedLoops.size(), 0);
  EXPECT_EQ(b.getCVs()->m_points.size(), 0);
  b.addLoop(new VxNurbsLoopData, true, nullptr);
  ASSERT_EQ(b.getNumLoops(), 1);
  EXPECT_TRUE(b.m_ownedLoops.get(0));
}

TEST(VxTrimmedSurfaceDataTest, LoopOrderingAndOrientationChangeNothing) {
  VxNurbsCurveData shared;
  std::unique_ptr<VxNurbsLoopData> loop(loopWithShared(&shared));
  VxNurbsCurveData* first = loop->m_curves[0];
  // Both calls report success and leave the curves in the order they were added, even though the
  // second curve was never given any points here.
  EXPECT_TRUE(loop->orderCurves());
  EXPECT_TRUE(loop->computeOrientations());
  EXPECT_EQ(loop->m_curves[0], first);
  EXPECT_EQ(loop->m_curves[1], &shared);
  EXPECT_FALSE(loop->m_sameOrientation.get(1));

  VxNurbsLoopData other;
  // An owned curve already in the target must be dropped by the assignment, so the count below is
  // 2 and not 3.
  other.addCurve(lineCurve(0, 1, 1, 1), true, true);
  other = *loop;
  EXPECT_EQ(other.getNumCurves(), 2);
  EXPECT_NE(other.m_curves[0], first);
  EXPECT_EQ(other.m_curves[1], &shared);
}

// A trimmed surface travels under the surface type; deleting it through that type used to run
// the surface's destructor only and leak its loops. It is destroyed whole (the sanitizer reports
// the leak otherwise).
TEST(VxTrimmedSurfaceDataTest, DeletedThroughTheSurfaceTypeIsDestroyedWhole) {
  auto* t = new VxTrimmedSurfaceData;
  t->setAsExample(5);
  const VxTypedDataPtr typed(t);
  ASSERT_EQ(typed.getType(), VxNurbsSurfaceData::getDataClassType());
  // The type object does the deleting, and typed is merely a pointer with a type, so t must not be
  // used after this.
  typed.getType()->deleteData(typed.getPtr());

  // A plain surface copied from a trimmed one is a plain surface.
  VxTrimmedSurfaceData source;
  source.setAsExample(3);
  auto* plain = new VxNurbsSurfaceData(source);
  VxNurbsSurfaceData::getDataClassType()->deleteData(plain);
  // Deleting null through the type must be accepted and do nothing.
  VxNurbsSurfaceData::getDataClassType()->deleteData(nullptr);
}

TEST(VxTrimmedSurfaceDataTest, TrimmingRecordsStartNull) {
  // Built over garbage, so that a pointer left unset would show.
  alignas(VxTrimmingCurveData) unsigned char curveBytes[sizeof(VxTrimmingCurveData)];
  alignas(VxTrimmingLoopData) unsigned char loopBytes[sizeof(VxTrimmingLoopData)];
  std::fill(std::begin(curveBytes), std::end(curveBytes), 0xAB);
  std::fill(std::begin(loopBytes), std::end(loopBytes), 0xAB);
  // Written without parentheses, since an empty pair could zero the memory first for some classes
  // and hide a pointer that the constructor leaves unset.
  auto* curve = new (curveBytes) VxTrimmingCurveData;
  auto* loop = new (loopBytes) VxTrimmingLoopData;
  EXPECT_EQ(curve->getSurface(), nullptr);
  EXPECT_EQ(curve->getUVCurve(), nullptr);
  EXPECT_EQ(loop->m_surface, nullptr);
  EXPECT_EQ(loop->m_UVCurves, nullptr);

  VxNurbsSurfaceData surface;
  VxNurbsCurveData uv;
  curve->setSurface(&surface);
  curve->setUVCurve(&uv);
  EXPECT_EQ(curve->getSurface(), &surface);
  EXPECT_EQ(curve->getUVCurve(), &uv);
  const VxTrimmingCurveData copied(*curve);
  // The source has its surface set by now, so a copy starts with a null surface and does not take
  // over the pointer.
  EXPECT_EQ(copied.getSurface(), nullptr);
  const VxTrimmingLoopData loopCopy(*loop);
  EXPECT_EQ(loopCopy.m_surface, nullptr);
  // Objects built in place are not destroyed with their byte arrays, so the destructors are called
  // by hand.
  curve->~VxTrimmingCurveData();
  loop->~VxTrimmingLoopData();
}
