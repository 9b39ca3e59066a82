#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/BoundingBox.h"
#include "geometry/Data/Geometry/VxIwBrepData.h"
#include "geometry/Data/Geometry/VxSolidaneGlobals.h"
#include "geometry/Data/Geometry/VxTrimmedSurfaceData.h"
#include "geometry/Operation/MeshEdit/VxThicknessAlgo.h"
#include "geometry/Operation/tests/NurbsCurveRecords.h"
#include "platform/kit/IwBrep.h"
#include "platform/kit/IwOs.h"
#include "platform/kit/IwPrimitiveCreation.h"

namespace {

constexpr double c_thickPi = 3.14159265358979323846;

// A closed box of the given size at the origin.
VxIwBrepData thickBox(double size) {
  VxIwBrepData brep;
  IwPrimitiveCreation maker(brep.getIwBrep()->GetInfiniteRegion());
  EXPECT_EQ(maker.CreateBox(size, size, size, IwAxis2Placement()), IW_SUCCESS);
  return brep;
}

// One face of the unit box: an open planar square.
VxIwBrepData thickSheet() {
  VxIwBrepData brep = thickBox(1.0);
  EXPECT_EQ(brep.deleteFaces(QsArray<int>{1, 2, 3, 4, 5}), 1000);
  EXPECT_EQ(brep.getNumFaces(), 1);
  return brep;
}

float thickVolume(const VxIwBrepData& brep) {
  float area = 0.0f, volume = 0.0f;
  EXPECT_TRUE(brep.getProperties(area, volume, 1e-6f));
  return volume;
}

BoundingBox thickBoxOf(const VxIwBrepData& brep) {
  BoundingBox box;
  brep.computeBBox(box);
  return box;
}

void expectBoxNear(const BoundingBox& box, const Vector3f& min, const Vector3f& max, float tol) {
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(box.getMin()[k], min[k], tol) << k;
    EXPECT_NEAR(box.getMax()[k], max[k], tol) << k;
  }
}

// The volume of a cube of side a grown by d with rounded edges and corners.
double thickRoundedCube(double a, double d) {
  return a * a * a + 6.0 * a * a * d + 3.0 * c_thickPi * a * d * d + 4.0 / 3.0 * c_thickPi * d * d * d;
}

// One b-rep thickening of the shape or section curve; the algorithm's errorCode, when asked.
bool thickBuild(VxIwBrepData& result, const VxIwBrepData* shape, int type, float thickness,
                const VxNurbsCurveData* curve = nullptr, int* errorCode = nullptr) {
  VxThicknessAlgo algo;
  algo.setShape(shape);
  if (curve) algo.setPolyline(curve);
  algo.setType(type);
  algo.setThickness(thickness);
  const bool done = algo.buildThickness(result);
  if (errorCode) *errorCode = algo.errorCode;
  return done;
}

// Collects the kit's error reports during a test.
struct ThickErrorLog {
  static std::vector<std::pair<std::string, int>>& lines() {
    static std::vector<std::pair<std::string, int>> seen;
    return seen;
  }
  IwErrorSink former;
  ThickErrorLog() : former(iwos_SetErrorSink([](int32_t, const char* file, int32_t line, const char*) {
    lines().emplace_back(file ? file : "", line);
  })) {
    lines().clear();
  }
  ~ThickErrorLog() { iwos_SetErrorSink(former); }
};

}  // namespace

// A closed cube thickened outwards is the rounded offset minus the cube; inwards the cube minus
// its inset. With bit 64 the kit's shell comes first and gives the same wall.
TEST(VxThicknessAlgoBrepTest, CubeThickenedBothWaysIsAClosedWall) {
  const VxIwBrepData cube = thickBox(2.0);
  struct Case {
    int type;
    float thickness;
    double volume;
  } const cases[] = {
      {33, 0.25f, thickRoundedCube(2.0, 0.25) - 8.0},
      {33, -0.25f, 8.0 - 1.5 * 1.5 * 1.5},
      {64, 0.25f, thickRoundedCube(2.0, 0.25) - 8.0},
  };
  for (const Case& c : cases) {
    VxIwBrepData result;
    int errorCode = -1;
    ASSERT_TRUE(thickBuild(result, &cube, c.type, c.thickness, nullptr, &errorCode)) << c.type << " " << c.thickness;
    EXPECT_TRUE(result.isSolid()) << c.type << " " << c.thickness;
    EXPECT_NEAR(thickVolume(result), c.volume, 2e-3) << c.type << " " << c.thickness;
    const float outer = 2.0f + 2.0f * std::max(c.thickness, 0.0f);
    const Vector3f one(1, 1, 1);
    expectBoxNear(thickBoxOf(result), one * (1.0f - outer / 2.0f), one * (1.0f + outer / 2.0f), 1e-3f);
    EXPECT_EQ(errorCode, 0);
  }
  // The shape is never changed.
  EXPECT_EQ(cube.getNumFaces(), 6);
  EXPECT_NEAR(thickVolume(cube), 8.0, 1e-5);
}

// An open square thickened: the square, its offset and one ruled wall per boundary edge, sewn
// into a closed slab.
TEST(VxThicknessAlgoBrepTest, OpenSheetThickenedGetsWalls) {
  const VxIwBrepData sheet = thickSheet();
  Vector3f normal, point;
  ASSERT_TRUE(sheet.getNormal(0, normal, &point));
  VxIwBrepData result;
  ASSERT_TRUE(thickBuild(result, &sheet, 33, 0.5f));
  EXPECT_EQ(result.getNumFaces(), 6);
  QsArray<IwEdge*> lamina;
  result.getEdgesFromType(lamina, 2);
  EXPECT_EQ(lamina.size(), 0u);
  EXPECT_EQ(result.getNumEdges(), 12);
  EXPECT_TRUE(result.isSolid());
  EXPECT_NEAR(std::fabs(thickVolume(result)), 0.5, 1e-3);
  const BoundingBox before = thickBoxOf(sheet), after = thickBoxOf(result);
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(after.getMin()[k], std::min(before.getMin()[k], before.getMin()[k] + 0.5f * normal[k]), 1e-3f);
    EXPECT_NEAR(after.getMax()[k], std::max(before.getMax()[k], before.getMax()[k] + 0.5f * normal[k]), 1e-3f);
  }
}

// Each kind of offset of the square moves it along its normal by the thickness; the negative
// ideal offset is rebuilt face by face.
TEST(VxThicknessAlgoBrepTest, OffsetsOfEachKindMoveTheSquare) {
  const VxIwBrepData sheet = thickSheet();
  Vector3f normal, point;
  ASSERT_TRUE(sheet.getNormal(0, normal, &point));
  const BoundingBox before = thickBoxOf(sheet);
  struct Case {
    int type;
    float thickness;
  } const cases[] = {{2 | 32, 0.5f}, {2 | 32, -0.5f}, {2 | 64, 0.5f}, {2 | 16, 0.5f}, {2 | 16, -0.25f}};
  for (const Case& c : cases) {
    VxIwBrepData result;
    ASSERT_TRUE(thickBuild(result, &sheet, c.type, c.thickness)) << c.type << " " << c.thickness;
    EXPECT_EQ(result.getNumFaces(), 1) << c.type;
    const Vector3f shift = normal * c.thickness;
    expectBoxNear(thickBoxOf(result), before.getMin() + shift, before.getMax() + shift, 2e-3f);
  }
}

// Two separate parallel squares (the box's floor and lid), which the kit's offset refuses: the
// angular offset moves each face on its own, grown by 2.5 × thickness on every side when the
// thickness is positive, as it is otherwise.
TEST(VxThicknessAlgoBrepTest, AngularOffsetFallsBackToFaceByFace) {
  VxIwBrepData lids = thickBox(1.0);
  ASSERT_EQ(lids.deleteFaces(QsArray<int>{2, 3, 4, 5}), 1000);
  expectBoxNear(thickBoxOf(lids), Vector3f(0, 0, 0), Vector3f(1, 1, 1), 1e-6f);
  struct Case {
    float thickness;
    Vector3f min, max;
  } const cases[] = {
      {0.5f, Vector3f(-1.25f, -1.25f, -0.5f), Vector3f(2.25f, 2.25f, 1.5f)},
      {-0.25f, Vector3f(0, 0, 0.25f), Vector3f(1, 1, 0.75f)},
  };
  for (const Case& c : cases) {
    VxIwBrepData result;
    ASSERT_TRUE(thickBuild(result, &lids, 2 | 64, c.thickness)) << c.thickness;
    EXPECT_EQ(result.getNumFaces(), 2);
    expectBoxNear(thickBoxOf(result), c.min, c.max, 2e-3f);
  }
}

// The exploded offset pushes every face of the cube out on its own: six faces, not sewn.
TEST(VxThicknessAlgoBrepTest, ExplodedCubeFacesMoveApart) {
  const VxIwBrepData cube = thickBox(2.0);
  VxIwBrepData result;
  ASSERT_TRUE(thickBuild(result, &cube, 2 | 16, 0.5f));
  EXPECT_EQ(result.getNumFaces(), 6);
  EXPECT_EQ(result.getNumEdges(), 24);
  expectBoxNear(thickBoxOf(result), Vector3f(-0.5f, -0.5f, -0.5f), Vector3f(2.5f, 2.5f, 2.5f), 2e-3f);
  EXPECT_EQ(result.getIwBrep()->ValidatePointers(), IW_SUCCESS);
}

// The trimmed-surface offset is the first face's surface moved along its normal.
TEST(VxThicknessAlgoBrepTest, TrimmedSurfaceOffsetOfTheSquare) {
  const VxIwBrepData sheet = thickSheet();
  Vector3f normal, point;
  ASSERT_TRUE(sheet.getNormal(0, normal, &point));
  VxThicknessAlgo algo;
  algo.setShape(&sheet);
  algo.setThickness(0.5f);
  VxTrimmedSurfaceData surface;
  ASSERT_TRUE(algo.offset(surface));
  ASSERT_GT(surface.getCVs()->m_points.size(), 0u);
  for (const Vector3f& p : surface.getCVs()->m_points) EXPECT_NEAR((p - point) * normal, 0.5f, 1e-3f);
}

// A straight section curve gets the kit's pipe, a cylinder of diameter thickness; one with a
// corner the swept trimmed-surface pipe.
TEST(VxThicknessAlgoBrepTest, PipesAroundSectionCurves) {
  const VxNurbsCurveData straight = curveRecord({{0, 0, 0}, {0, 0, 1}, {0, 0, 2}}, 2, {0, 1}, {3, 3});
  const VxNurbsCurveData corner = curveRecord({{0, 0, 0}, {0, 0, 2}, {2, 0, 2}}, 1, {0, 0.5f, 1}, {2, 1, 2});
  for (const VxNurbsCurveData* curve : {&straight, &corner}) {
    VxIwBrepData result;
    ASSERT_TRUE(thickBuild(result, nullptr, 33, 1.0f, curve)) << (curve == &corner);
    EXPECT_EQ(result.getNumFaces(), 1);
    const BoundingBox box = thickBoxOf(result);
    EXPECT_NEAR(box.getMin()[1], -0.5f, 2e-2f);
    EXPECT_NEAR(box.getMax()[1], 0.5f, 2e-2f);
  }
  // The straight pipe's side is 2π r L; it faces outwards.
  VxIwBrepData pipe;
  ASSERT_TRUE(thickBuild(pipe, nullptr, 33, 1.0f, &straight));
  float area = 0.0f, volume = 0.0f;
  pipe.getProperties(area, volume, 1e-6f);
  EXPECT_NEAR(std::fabs(area), 2.0 * c_thickPi * 0.5 * 2.0, 1e-2);
  Vector3f normal, point;
  ASSERT_TRUE(pipe.getNormal(0, normal, &point));
  EXPECT_GT(normal * Vector3f(point[0], point[1], 0.0f), 0.0f);
}

// Refusals leave the result as it was: nothing to thicken, no offset kind, a zero thickness,
// a shape with a degenerate boundary face (errorCode 1), an empty section curve, a pipe of no
// diameter.
TEST(VxThicknessAlgoBrepTest, BadInputChangesNothing) {
  const VxIwBrepData cube = thickBox(1.0);
  VxIwBrepData sphere;
  IwPrimitiveCreation maker(sphere.getIwBrep()->GetInfiniteRegion());
  ASSERT_EQ(maker.CreateSphere(1.0, 0.0, 360.0, IwAxis2Placement()), IW_SUCCESS);
  ASSERT_TRUE(sphere.hasDegenerateBoundaryFace());
  const VxNurbsCurveData empty;
  const VxNurbsCurveData straight = curveRecord({{0, 0, 0}, {0, 0, 1}, {0, 0, 2}}, 2, {0, 1}, {3, 3});
  struct Case {
    const VxIwBrepData* shape;
    const VxNurbsCurveData* curve;
    int type;
    float thickness;
    int errorCode;
  } const cases[] = {
      {nullptr, nullptr, 33, 1.0f, 0}, {&cube, nullptr, 2, 1.0f, 0},       {&cube, nullptr, 2 | 32, 0.0f, 0},
      {&sphere, nullptr, 2 | 32, 0.5f, 1}, {&sphere, nullptr, 2 | 64, 0.5f, 1}, {&sphere, nullptr, 64, 0.5f, 1},
      {nullptr, &empty, 33, 1.0f, 0},
      {nullptr, &straight, 33, 0.0f, 0},
      {nullptr, &straight, 33, -1.0f, 0},
  };
  for (const Case& c : cases) {
    VxIwBrepData result = thickBox(3.0);
    int errorCode = -1;
    EXPECT_FALSE(thickBuild(result, c.shape, c.type, c.thickness, c.curve, &errorCode)) << c.type;
    EXPECT_EQ(result.getNumFaces(), 6);
    EXPECT_NEAR(thickVolume(result), 27.0, 1e-4);
    EXPECT_EQ(errorCode, c.errorCode) << c.type;
  }
  VxThicknessAlgo none;
  VxTrimmedSurfaceData surface;
  EXPECT_FALSE(none.thicken(surface));
  EXPECT_FALSE(none.offset(surface));
  EXPECT_FALSE(none.buildThickness(surface));
}

// The free offset-or-shell: a closed box offset, a box shelled open at one face, and a kit
// refusal reported at its line with the kit's status.
TEST(VxThicknessAlgoBrepTest, OffsetOrShellBrepReportsTheKit) {
  IwContext& context = VxSolidaneGlobals::getIwContext();
  VxIwBrepData cube = thickBox(1.0);
  IwBrep* brep = cube.getIwBrep();
  int partial = -1;
  IwBrep* offset = nullptr;
  ASSERT_EQ(OffsetOrShellBrep(context, brep, 0, 1, 0, 0.25, IwTA<IwFace*>(), partial, offset), 1000);
  EXPECT_EQ(partial, 0);
  VxIwBrepData grown(offset, Vx_SWAP);
  EXPECT_NEAR(thickVolume(grown), thickRoundedCube(1.0, 0.25), 2e-3);

  IwTA<IwFace*> faces, open;
  brep->GetFaces(faces);
  open.Add(faces[0]);
  ASSERT_EQ(OffsetOrShellBrep(context, brep, 1, 0, 0, 0.1, open, partial, offset), 1000);
  EXPECT_EQ(partial, 0);
  VxIwBrepData shell(offset, Vx_SWAP);
  EXPECT_NEAR(thickVolume(shell), 1.0 - 0.8 * 0.8 * 0.9, 1e-4);

  const ThickErrorLog log;
  offset = nullptr;
  EXPECT_EQ(OffsetOrShellBrep(context, brep, 0, 1, 0, 0.0, IwTA<IwFace*>(), partial, offset), 1001);
  EXPECT_EQ(offset, nullptr);
  EXPECT_EQ(partial, 0);
  ASSERT_EQ(ThickErrorLog::lines().size(), 1u);
  EXPECT_EQ(ThickErrorLog::lines()[0].first, "..\\..\\Src\\operation\\VxThicknessAlgo");
  EXPECT_EQ(ThickErrorLog::lines()[0].second, 399);
  EXPECT_EQ(OffsetOrShellBrep(context, nullptr, 0, 1, 0, 0.25, IwTA<IwFace*>(), partial, offset), 1001);
  EXPECT_NEAR(thickVolume(cube), 1.0, 1e-6);
}
