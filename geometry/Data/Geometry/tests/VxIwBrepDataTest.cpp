/*
 * Checks how VxIwBrepData holds its kit b-rep and what it measures and changes on it:
 * construction, assignment, copying, swapping, tolerances, area and volume, transforms and
 * intersection. Small helpers build b-reps from surfaces, read back control points, and supply
 * double matrices with a separate way of applying them, so a transform is judged by where the
 * control points land. A recurring distinction is between a record with no b-rep, which answers
 * with values such as -1, 1001 or false, and one with an empty b-rep, which counts 0 faces.
 */
#include "geometry/Data/Geometry/VxIwBrepData.h"

#include "core/BoundingBox.h"
#include "core/MatAff4f.h"
#include "core/QsArray.h"
#include "geometry/Data/Geometry/VxDataType.h"
#include "geometry/Data/Geometry/VxSolidaneGlobals.h"
#include "geometry/Data/Geometry/tests/TestHelpers.h"
#include "platform/kit/IwBrep.h"
#include "platform/kit/tests/KitTestShapes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

using GeometryTests::kPi;

namespace {

IwContext& context() { return VxSolidaneGlobals::getIwContext(); }

// A kit b-rep of natural faces on the given surfaces.
IwBrep* brepOf(std::initializer_list<IwSurface*> surfaces, double tolerance = 1e-6) {
  auto* brep = new (context()) IwBrep(context(), tolerance);
  for (IwSurface* surface : surfaces) {
    IwFace* face = nullptr;
    EXPECT_EQ(brep->CreateFaceFromSurface(surface, surface->GetNaturalUVDomain(), face), 1000);
  }
  // The caller owns the result and either hands it to a record with Vx_SWAP or deletes it.
  return brep;
}

VxIwBrepData recordOf(std::initializer_list<IwSurface*> surfaces) {
  IwBrep* brep = brepOf(surfaces);
  return VxIwBrepData(brep, Vx_SWAP);
}

// The Cartesian control points of every face's surface, face after face.
std::vector<IwVector3d> controlPoints(const IwBrep& brep) {
  std::vector<IwVector3d> out;
  IwTA<IwFace*> faces;
  brep.GetFaces(faces);
  for (const IwFace* face : faces) {
    uint32_t ud = 0, vd = 0;
    int32_t form = 0, type = 0;
    IwTA<IwVector3d> points;
    IwTA<uint32_t> um, vm;
    IwTA<double> uk, vk, w;
    // The cast is unchecked, so this works just for b-reps whose faces all lie on B-spline
    // surfaces; an OtherSurface face must not get here. The weights are read and dropped, since an
    // affine map moves control points and leaves weights alone.
    static_cast<const IwBSplineSurface*>(face->GetSurface())->GetCanonical(ud, vd, points, form, um, vm, uk, vk, type, w);
    out.insert(out.end(), points.begin(), points.end());
  }
  return out;
}

// 3 x 3 matrices in double, row-major.
struct M3 {
  double a[3][3];
  M3 operator*(const M3& b) const {
    // The braces zero the entries, which the summing below relies on.
    M3 r{};
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j)
        for (int k = 0; k < 3; ++k) r.a[i][j] += a[i][k] * b.a[k][j];
    return r;
  }
  M3 transposed() const {
    M3 r{};
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) r.a[i][j] = a[j][i];
    return r;
  }
};

M3 rotation(double x, double y, double z, double angle) {
  const double n = std::sqrt(x * x + y * y + z * z);
  // The formula needs a unit axis, so any length but zero will do. A quarter turn about z takes x
  // to y.
  x /= n, y /= n, z /= n;
  const double c = std::cos(angle), s = std::sin(angle), t = 1 - c;
  return {{{t * x * x + c, t * x * y - s * z, t * x * z + s * y},
           {t * x * y + s * z, t * y * y + c, t * y * z - s * x},
           {t * x * z - s * y, t * y * z + s * x, t * z * z + c}}};
}

M3 diagonal(double x, double y, double z) { return {{{x, 0, 0}, {0, y, 0}, {0, 0, z}}}; }

MatAff4f affine(const M3& m, const IwVector3d& t) {
  MatAff4f out;
  // Storage is column after column.
  out.setValue(float(m.a[0][0]), float(m.a[1][0]), float(m.a[2][0]), 0, float(m.a[0][1]), float(m.a[1][1]),
               float(m.a[2][1]), 0, float(m.a[0][2]), float(m.a[1][2]), float(m.a[2][2]), 0, float(t.x()),
               float(t.y()), float(t.z()), 1);
  return out;
}

IwVector3d apply(const MatAff4f& m, const IwVector3d& p) {
  // Same column layout as in affine: v[4] is row 0, column 1, and v[12] to v[14] hold the
  // translation. The float entries are used as stored, so the matrix's own rounding is part of the
  // expected point.
  const float* v = m.getValue();
  return {v[0] * p.x() + v[4] * p.y() + v[8] * p.z() + v[12], v[1] * p.x() + v[5] * p.y() + v[9] * p.z() + v[13],
          v[2] * p.x() + v[6] * p.y() + v[10] * p.z() + v[14]};
}

}  // namespace

TEST(VxIwBrepDataTest, ConstructionAndTolerances) {
  VxIwBrepData record;
  EXPECT_EQ(record.getNumFaces(), 0);
  EXPECT_EQ(record.getIwBrep()->GetTolerance(), 0.0005);
  EXPECT_EQ(VxIwBrepData(0.25).getIwBrep()->GetTolerance(), 0.25);

  // The creation tolerance is shared by records made later, so it is put back. EXPECT does not
  // leave the test on failure, so the restoring line is still reached.
  const double saved = VxIwBrepData::getCreationTolerance();
  VxIwBrepData::setCreationTolerance(0.01);
  EXPECT_EQ(VxIwBrepData().getIwBrep()->GetTolerance(), 0.01);
  VxIwBrepData::setCreationTolerance(saved);

  // The registry's create function uses the default constructor.
  const VxDataType* type = VxIwBrepData::getDataClassType();
  ASSERT_NE(type, nullptr);
  EXPECT_EQ(VxIwBrepData::initDataType(), type);
}

TEST(VxIwBrepDataTest, RecordWithoutBrepAnswersEmpty) {
  IwBrep* none = nullptr;
  // Copying from null makes an empty b-rep, hence 0 faces; swapping in a null leaves the record
  // with none, and its counts are -1.
  EXPECT_EQ(VxIwBrepData(none, Vx_COPY).getNumFaces(), 0);
  VxIwBrepData record(none, Vx_SWAP);
  EXPECT_EQ(record.getIwBrep(), nullptr);
  EXPECT_EQ(record.getNumFaces(), -1);
  EXPECT_EQ(record.getNumEdges(), -1);
  EXPECT_EQ(record.getNumPoints(), -1);
  EXPECT_FALSE(record.isSolid());
  EXPECT_FALSE(record.isManifold());
  EXPECT_FALSE(record.hasDegenerateBoundaryFace());
  EXPECT_EQ(record.transform(MatAff4f::scale(Vector3f(2, 2, 2))), 1001);
  EXPECT_EQ(record.transform(Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0), nullptr), 1001);
  float length = 7;
  // length keeps its 7 here, whereas an empty b-rep sets it to 1e30.
  EXPECT_EQ(record.minLengthEdge(length), -1);
  EXPECT_EQ(length, 7.0f);
  int du = 0, dv = 0;
  record.getFaceDegrees(0, du, dv);
  EXPECT_EQ(du, -1);
  EXPECT_EQ(dv, -1);
  BoundingBox box(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
  record.computeBBox(box);
  EXPECT_FALSE(box.isInitialized());
  float area = 1, volume = 1;
  EXPECT_FALSE(record.getProperties(area, volume, 0.001f));
  EXPECT_EQ(area, 0.0f);
  VxIwBrepData other;
  EXPECT_EQ(record.brepIntersect(other, 1e-6, 1e-6), 1001);
  EXPECT_EQ(other.brepIntersect(record, 1e-6, 1e-6), 1001);
  // These two calls return nothing to compare; what counts is that they get through without a
  // b-rep.
  record.setToleranceForAll(0.1);
  record.debugSave("/nonexistent/never-written");

  // Copying and clearing give it an empty b-rep again.
  VxIwBrepData copy(record);
  EXPECT_EQ(copy.getNumFaces(), 0);
  other = record;
  EXPECT_EQ(other.getNumFaces(), 0);
  record.clearData();
  EXPECT_EQ(record.getNumFaces(), 0);
}

TEST(VxIwBrepDataTest, AssignmentCopyAndSwap) {
  VxIwBrepData record = recordOf({unitSphere(context())});
  // Assigning the held b-rep to its own record copies before it frees.
  record = record.getIwBrep();
  EXPECT_EQ(record.getNumFaces(), 1);
  record = record;
  // Three edges: the seam and one degenerate edge at each pole.
  EXPECT_EQ(record.getNumEdges(), 3);

  // A null kit b-rep leaves an empty one with the kit's default tolerance.
  VxIwBrepData other;
  other = static_cast<const IwBrep*>(nullptr);
  EXPECT_EQ(other.getNumFaces(), 0);
  EXPECT_EQ(other.getIwBrep()->GetTolerance(), IwBrep::kDefaultTolerance);

  // Null swaps and copies change nothing.
  IwBrep* none = nullptr;
  const IwBrep* held = record.getIwBrep();
  record.swapData(none);
  record.copyData(static_cast<const IwBrep*>(nullptr));
  EXPECT_EQ(record.getIwBrep(), held);
  EXPECT_EQ(none, nullptr);

  // Swapping exchanges the b-reps; copying is deep.
  record.swapData(other);
  EXPECT_EQ(record.getNumFaces(), 0);
  // The same address shows that the b-rep changed hands without being copied.
  EXPECT_EQ(other.getIwBrep(), held);
  record.copyData(other);
  EXPECT_NE(record.getIwBrep(), held);
  // Moving other by 5 would take the record's largest x from 1 to 6 if the two still shared
  // geometry.
  other.transform(MatAff4f::translate(Vector3f(5, 0, 0)));
  BoundingBox box;
  record.computeBBox(box);
  EXPECT_FLOAT_EQ(box.getMax().x(), 1.0f);

  // The copying constructor from a kit b-rep leaves the caller's.
  IwBrep* kit = brepOf({rectangle(context(), 1, 1)});
  VxIwBrepData copied(kit, Vx_COPY);
  EXPECT_NE(kit, nullptr);
  EXPECT_NE(copied.getIwBrep(), kit);
  EXPECT_EQ(copied.getNumEdges(), 4);
  delete kit;

  // Arrays of records copy deeply.
  QsArray<VxIwBrepData> list(2);
  list[1] = copied;
  // The argument is an element of the array being grown, so it has to be copied before its old
  // storage is given up.
  list.push_back(list[1]);
  EXPECT_EQ(list[2].getNumEdges(), 4);
  EXPECT_NE(list[2].getIwBrep(), list[1].getIwBrep());
}

TEST(VxIwBrepDataTest, SphereIsASolidWithItsAreaAndVolume) {
  VxIwBrepData sphere = recordOf({unitSphere(context())});
  EXPECT_TRUE(sphere.isSolid());
  EXPECT_TRUE(sphere.isManifold());
  // The pole edges have no length, so the face counts as degenerate although the solid is closed.
  EXPECT_TRUE(sphere.hasDegenerateBoundaryFace());
  float area = 0, volume = 0;
  ASSERT_TRUE(sphere.getProperties(area, volume, 0.001f));
  EXPECT_NEAR(area, 4 * kPi, 1e-6);
  EXPECT_NEAR(volume, 4 * kPi / 3, 1e-6);
  int du = 0, dv = 0;
  sphere.getFaceDegrees(0, du, dv);
  EXPECT_EQ(du, 2);
  EXPECT_EQ(dv, 2);
  sphere.getFaceDegrees(1, du, dv);
  EXPECT_EQ(du, -1);
  // A face on a surface of another kind has no degrees.
  VxIwBrepData other = recordOf({new OtherSurface(unitSphere(context()))});
  other.getFaceDegrees(0, du, dv);
  EXPECT_EQ(du, -1);
  EXPECT_EQ(dv, -1);
  EXPECT_FALSE(other.hasDegenerateBoundaryFace());
  sphere.getFaceDegrees(-1, du, dv);
  EXPECT_EQ(dv, -1);
  BoundingBox box;
  sphere.computeBBox(box);
  EXPECT_EQ(box.getMin(), Vector3f(-1, -1, -1));
  EXPECT_EQ(box.getMax(), Vector3f(1, 1, 1));

  // An open sheet's area is halved back to its own.
  VxIwBrepData sheet = recordOf({rectangle(context(), 2, 3)});
  EXPECT_FALSE(sheet.isSolid());
  EXPECT_TRUE(sheet.isManifold());
  EXPECT_FALSE(sheet.hasDegenerateBoundaryFace());
  ASSERT_TRUE(sheet.getProperties(area, volume, 0.001f));
  EXPECT_NEAR(area, 6.0f, 1e-5);
  EXPECT_EQ(volume, 0.0f);
}

TEST(VxIwBrepDataTest, TolerancesAndShortestEdge) {
  VxIwBrepData record = recordOf({rectangle(context(), 2, 1)});
  record.setToleranceForAll(0.01);
  IwTA<IwEdge*> edges;
  record.getIwBrep()->GetEdges(edges);
  EXPECT_EQ(record.getIwBrep()->GetTolerance(), 0.01);
  EXPECT_EQ(edges[3]->GetTolerance(), 0.01);
  IwTA<IwFace*> faces;
  record.getIwBrep()->GetFaces(faces);
  EXPECT_EQ(faces[0]->GetTolerance(), 0.01);
  IwTA<IwVertex*> vertices;
  record.getIwBrep()->GetVertices(vertices);
  EXPECT_EQ(vertices[2]->GetTolerance(), 0.01);

  // Edges: v-min (2), u-max (1), v-max (2), u-min (1): the first of the two short ones wins.
  float length = 0;
  EXPECT_EQ(record.minLengthEdge(length), 1);
  EXPECT_NEAR(length, 1.0f, 1e-6);
  VxIwBrepData empty;
  EXPECT_EQ(empty.minLengthEdge(length), -1);
  // With no edges length ends up at 1e30, so a caller has to look at the returned index first.
  EXPECT_EQ(length, 1e30f);
}

TEST(VxIwBrepDataTest, MatrixTransformsTakeControlPointsWhereTheMatrixDoes) {
  // Rotation, a non-uniform scale along axes of its own and a translation; then the same with a
  // negative factor (a mirror) and with a pair of them (a half turn).
  const M3 r = rotation(1, 2, 3, 0.7), so = rotation(0, 1, 1, 0.4);
  const IwVector3d scales[] = {{2, 0.5, 3}, {-2, 0.5, 3}, {-2, -0.5, 3}};
  for (const IwVector3d& s : scales) {
    SCOPED_TRACE(s.x() * s.y());
    // Read from the right: so turns the scale's axes onto x, y and z, the diagonal scales, the
    // transpose turns back and r rotates the result. The columns are then not perpendicular in
    // general, so the matrix is no plain rotation with a scale per column.
    const MatAff4f m = affine(r * so.transposed() * diagonal(s.x(), s.y(), s.z()) * so, IwVector3d(1, -2, 3));
    VxIwBrepData record = recordOf({unitSphere(context()), rectangle(context(), 2, 1)});
    const std::vector<IwVector3d> before = controlPoints(*record.getIwBrep());
    ASSERT_EQ(record.transform(m), 1000);
    const std::vector<IwVector3d> after = controlPoints(*record.getIwBrep());
    // ASSERT, because the loop below indexes after by the size of before.
    ASSERT_EQ(after.size(), before.size());
    for (size_t k = 0; k < before.size(); ++k) EXPECT_LT(after[k].DistanceBetween(apply(m, before[k])), 1e-5) << k;
    // A negative determinant keeps the solid's volume positive.
    VxIwBrepData sphere = recordOf({unitSphere(context())});
    ASSERT_EQ(sphere.transform(m), 1000);
    float area = 0, volume = 0;
    ASSERT_TRUE(sphere.getProperties(area, volume, 0.001f));
    // The determinants are 3, -3 and 3, so the volume is 4π, about 12.57, in all three rounds; the
    // sign must not show.
    EXPECT_NEAR(volume, 4 * kPi / 3 * std::fabs(s.x() * s.y() * s.z()), 1e-3);
  }
}

TEST(VxIwBrepDataTest, SpecialMatricesAndFrames) {
  VxIwBrepData record = recordOf({rectangle(context(), 2, 1)});
  const std::vector<IwVector3d> before = controlPoints(*record.getIwBrep());
  EXPECT_EQ(record.transform(MatAff4f::identity()), 1000);
  // Compared exactly: the identity may not even round a coordinate.
  EXPECT_EQ(controlPoints(*record.getIwBrep()), before);

  // Non-finite and singular matrices are refused before anything changes.
  MatAff4f bad = MatAff4f::translate(Vector3f(1, 0, 0));
  // Entry 5 is the y factor on the diagonal.
  bad.getValue()[5] = NAN;
  EXPECT_EQ(record.transform(bad), 1001);
  EXPECT_EQ(record.transform(MatAff4f::scale(Vector3f(1, 0, 1))), 1001);
  EXPECT_EQ(controlPoints(*record.getIwBrep()), before);

  // (-1, -1, 1) is a half turn about z: the face keeps its orientation codes.
  ASSERT_EQ(record.transform(MatAff4f::scale(Vector3f(-1, -1, 1))), 1000);
  // Fetched once and used again after the mirror, which relies on transform changing the b-rep in
  // place.
  IwTA<IwFace*> faces;
  record.getIwBrep()->GetFaces(faces);
  EXPECT_EQ(faces[0]->GetFaceuse(0)->GetOrientation(), 1);
  // (-1, 1, 1) is one mirror across x: the codes exchange.
  ASSERT_EQ(record.transform(MatAff4f::scale(Vector3f(-1, 1, 1))), 1000);
  EXPECT_EQ(faces[0]->GetFaceuse(0)->GetOrientation(), 2);
  // Control point 3 began at (2, 1, 0). The half turn took it to (-2, -1, 0) and the mirror brings
  // it to (2, -1, 0), so the transforms accumulate.
  EXPECT_LT(controlPoints(*record.getIwBrep())[3].DistanceBetween(IwVector3d(2, -1, 0)), 1e-6);

  // Frames: origin and axes, with a scale; parallel axes are reported and refused.
  VxIwBrepData framed = recordOf({rectangle(context(), 1, 1)});
  const Vector3f scale(1, 2, 1);
  ASSERT_EQ(framed.transform(Vector3f(0, 0, 5), Vector3f(0, 1, 0), Vector3f(-1, 0, 0), &scale), 1000);
  // The corner (1, 1, 0) is scaled first, to (1, 2, 0), then laid along the axes: 1·(0, 1, 0) +
  // 2·(-1, 0, 0) = (-2, 1, 0). Adding the origin gives (-2, 1, 5).
  EXPECT_LT(controlPoints(*framed.getIwBrep())[3].DistanceBetween(IwVector3d(-2, 1, 5)), 1e-12);
  EXPECT_NE(framed.transform(Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(2, 0, 0), nullptr), 1000);
}

TEST(VxIwBrepDataTest, IntersectionAndDebugFile) {
  VxIwBrepData sphere = recordOf({unitSphere(context())});
  VxIwBrepData plane = recordOf({rectangle(context(), 4, 4)});
  // Centres the 4 by 4 sheet on the z axis at height 0.5, where it cuts the unit sphere in a
  // circle of radius √0.75, about 0.87, well inside the sheet.
  plane.transform(MatAff4f::translate(Vector3f(-2, -2, 0.5f)));
  EXPECT_EQ(sphere.brepIntersect(plane, 1e-6, 1e-6), 1000);

  // The process id keeps test runs side by side from sharing one file.
  const std::string name = "/tmp/vxiwbrep_" + std::to_string(getpid()) + ".brep";
  sphere.debugSave(name.c_str());
  std::ifstream in(name);
  EXPECT_TRUE(in.good());
  std::remove(name.c_str());
}
