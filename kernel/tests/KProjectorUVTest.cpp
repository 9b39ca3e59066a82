#include "kernel/KFSGeom.h"
#include "kernel/KProjectorUV.h"
#include "kernel/KTexCoords.h"

#include "kernel/tests/FaceSetFixtures.h"

#include <cmath>
#include <set>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Opens the point mappings to the tests.
class OpenProjector : public KProjectorUV {
public:
  using KProjectorUV::_cylinderMapping;
  using KProjectorUV::_planeMapping;
  using KProjectorUV::_sphereMapping;
};

// The application's projector list: projectors (null for the default) and one entry per face.
class TestProjectorList : public KProjectorUVList {
public:
  int getNumProjectors() const override { return static_cast<int>(projectors.size()); }
  KProjectorUV* getProjector(int index) const override { return projectors[index]; }
  const QsArray<int>& getFaceProjectors() const override { return faceProjectors; }
  void reserved() const override {}
  std::vector<KProjectorUV*> projectors;
  QsArray<int> faceProjectors;
};

KFSGeom* makeGeom(const KFSData& data) {
  auto* geom = new KFSGeom;
  geom->ref();
  geom->getFSData() = data;
  return geom;
}

// Pole at index 0 (north) and 1 (south), then `rings` rings of `slices` points, ring by ring.
// Slice j sits at the angle (j + 0.5) turns / slices, so no point lies on the seam at +X and
// the faces between the last and the first slice straddle it. Faces face outwards: the north
// fan first, then the quads ring by ring, then the south fan.
KFSData uvSphere(int rings, int slices) {
  std::vector<Vector3f> points = {{0, 0, 1}, {0, 0, -1}};
  for (int r = 0; r < rings; ++r) {
    const double theta = M_PI * (r + 1) / (rings + 1);
    for (int j = 0; j < slices; ++j) {
      const double phi = 2 * M_PI * (j + 0.5) / slices;
      points.emplace_back(float(std::sin(theta) * std::cos(phi)), float(std::sin(theta) * std::sin(phi)),
                          float(std::cos(theta)));
    }
  }
  auto at = [slices](int r, int j) { return 2 + r * slices + (j % slices); };
  std::vector<std::vector<std::vector<int>>> faces;
  for (int j = 0; j < slices; ++j) faces.push_back({{0, at(0, j), at(0, j + 1)}});
  for (int r = 0; r + 1 < rings; ++r)
    for (int j = 0; j < slices; ++j) faces.push_back({{at(r, j), at(r + 1, j), at(r + 1, j + 1), at(r, j + 1)}});
  for (int j = 0; j < slices; ++j) faces.push_back({{1, at(rings - 1, j + 1), at(rings - 1, j)}});
  return makeFaceSet(points, faces);
}

// The corner coordinates of face f.
std::vector<Vector2f> faceCoords(const KTexCoords& coords, const KFSData& data, int f) {
  std::vector<Vector2f> out;
  for (int k = data.getLoops()[data.getFaces()[f]]; k < data.getLoops()[data.getFaces()[f + 1]]; ++k)
    out.push_back(coords.getCoords()[coords.getIndices()[k]]);
  return out;
}

}  // namespace

TEST(KProjectorUVTest, PointMappings) {
  struct Case {
    int kind;  // 0 sphere, 1 cylinder, 2 plane
    Vector3f p;
    float u, v;
    int code;
  } cases[] = {
      {0, {1, 0, 0}, 0.0f, 0.5f, 3},   {0, {0, 1, 0}, 0.25f, 0.5f, 3}, {0, {0, 0, 1}, 0.0f, 0.0f, 2},
      {0, {0, 0, -3}, 0.0f, 1.0f, 2},  {0, {0, 0, 0}, 0.0f, 0.0f, 0},  {0, {-1, 0, 0}, 0.5f, 0.5f, 3},
      {1, {0, 0, 5}, 0.0f, 5.0f, 2},   {1, {-1, 0, 2}, 0.5f, 2.0f, 3}, {1, {0, -2, 1}, 0.75f, 1.0f, 3},
      {2, {3, 4, 5}, 3.0f, 4.0f, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << ": " << c.p.x() << ", " << c.p.y() << ", " << c.p.z());
    Vector2f uv(9, 9);
    const int code = c.kind == 0   ? OpenProjector::_sphereMapping(uv, c.p)
                     : c.kind == 1 ? OpenProjector::_cylinderMapping(uv, c.p)
                                   : OpenProjector::_planeMapping(uv, c.p);
    EXPECT_EQ(code, c.code);
    EXPECT_NEAR(uv.x(), c.u, 1e-7f);
    EXPECT_NEAR(uv.y(), c.v, 1e-7f);
  }
  // Just below +X the wrapped coordinate is just below 1.
  Vector2f uv;
  EXPECT_EQ(OpenProjector::_sphereMapping(uv, Vector3f(1, -0.0001f, 0)), 3);
  EXPECT_LT(uv.x(), 1.0f);
  EXPECT_GT(uv.x(), 0.9999f);
}

TEST(KProjectorUVTest, FitToBox) {
  const BoundingBox box(Vector3f(0, 0, 0), Vector3f(2, 4, 6));
  KProjectorUV plane;
  plane.setProjectionType(e_projectionPlanar);
  plane.initTransform(box, 2);
  Vector2f uv;
  OpenProjector::_planeMapping(uv, plane.getInverseTransform() * Vector3f(1, 2, 6));
  EXPECT_NEAR(uv.x(), 0.5f, 1e-6f);
  EXPECT_NEAR(uv.y(), 0.5f, 1e-6f);

  // A box flat along the axis still inverts.
  plane.initTransform(BoundingBox(Vector3f(0, 0, 3), Vector3f(2, 4, 3)), 2);
  const Vector3f q = plane.getInverseTransform() * Vector3f(1, 3, 3);
  EXPECT_TRUE(plane.getInverseTransform().testFiniteAndNAN());
  EXPECT_NEAR(q.x(), 0.5f, 1e-6f);
  EXPECT_NEAR(q.y(), 0.75f, 1e-6f);

  // The projector's pole lies along the chosen model axis, from the box centre (sphere) or the
  // middle of its lower face (cylinder).
  for (int axis = 0; axis < 3; ++axis) {
    SCOPED_TRACE(axis);
    KProjectorUV sphere;
    sphere.initTransform(box, axis);
    Vector3f onAxis(1, 2, 3);
    onAxis[axis] += 1.0f;
    EXPECT_EQ(OpenProjector::_sphereMapping(uv, sphere.getInverseTransform() * onAxis), 2);
    EXPECT_NEAR(uv.y(), 0.0f, 1e-6f);

    KProjectorUV cylinder;
    cylinder.setProjectionType(e_projectionCylindrical);
    cylinder.initTransform(box, axis);
    Vector3f top(1, 2, 3);
    top[axis] = box.max[axis];
    const Vector3f projected = cylinder.getInverseTransform() * top;
    EXPECT_NEAR(projected.x(), 0.0f, 1e-6f);
    EXPECT_NEAR(projected.y(), 0.0f, 1e-6f);
    EXPECT_NEAR(projected.z(), 1.0f, 1e-6f);
  }
}

TEST(KProjectorUVTest, FlipsAndInverseCache) {
  KFSGeom* geom = makeGeom(makeFaceSet({{0.2f, 0.7f, 0}, {1, 0, 0}, {0, 1, 0}}, {{{0, 1, 2}}}));
  KProjectorUV projector;
  projector.setProjectionType(e_projectionPlanar);
  projector.setSwapU(true);
  projector.setSwapV(true);
  projector.setSwapUV(true);
  KTexCoords coords;
  projector.generateUV(coords, *geom);
  ASSERT_EQ(coords.getCoords().size(), 3);
  EXPECT_NEAR(coords.getCoords()[0].x(), 0.3f, 1e-6f);
  EXPECT_NEAR(coords.getCoords()[0].y(), 0.8f, 1e-6f);
  EXPECT_EQ(coords.getIndices(), (QsArray<int>{0, 1, 2}));
  EXPECT_FALSE(coords.getFlag1());
  EXPECT_TRUE(coords.getFlag2());

  // setTransform invalidates the inverse; copies keep every field.
  projector.setTransform(MatAff4f::scale(Vector3f(2, 2, 2)));
  EXPECT_NEAR(projector.getInverseTransform().getValue()[0], 0.5f, 1e-7f);
  KProjectorUV copy(projector);
  EXPECT_EQ(copy.getProjectionType(), e_projectionPlanar);
  EXPECT_TRUE(copy.getSwapUV());
  EXPECT_NEAR(copy.getInverseTransform().getValue()[0], 0.5f, 1e-7f);
  copy.clear();
  EXPECT_EQ(copy.getProjectionType(), e_projectionSpherical);
  EXPECT_FALSE(copy.getSwapU());
  EXPECT_EQ(copy.getTransform().getValue()[0], 1.0f);

  // A type that projects nothing only flips what is there.
  KProjectorUV box;
  box.setProjectionType(static_cast<KProjectionUVType>(3));
  box.setSwapU(true);
  box.generateUV(coords, *geom);
  EXPECT_NEAR(coords.getCoords()[0].x(), 0.7f, 1e-6f);
  geom->unref();
}

TEST(KProjectorUVTest, SphereMendsSeamAndPoles) {
  const int rings = 3, slices = 8;
  KFSGeom* geom = makeGeom(uvSphere(rings, slices));
  const KFSData& data = geom->getFSData();
  const int numPoints = data.getNumPoints();
  KProjectorUV projector;  // unit sphere at the origin
  KTexCoords coords;
  projector.generateUV(coords, *geom);

  // One seam copy per ring point of slice 0, one pole coordinate per pole face.
  EXPECT_EQ(coords.getCoords().size(), numPoints + rings + 2 * slices);
  std::set<int> poleCoords;
  for (int f = 0; f < data.getNumFaces(); ++f) {
    SCOPED_TRACE(f);
    const std::vector<Vector2f> uv = faceCoords(coords, data, f);
    float low = 2, high = -1;
    for (const Vector2f& c : uv) {
      low = std::min(low, c.x());
      high = std::max(high, c.x());
    }
    EXPECT_LT(high - low, 0.3f);  // no face wraps around any more
    const int first = data.getLoops()[data.getFaces()[f]];
    const bool straddles = f % slices == slices - 1;
    for (int k = first; k < first + int(uv.size()); ++k) {
      const int point = data.getIndices()[k];
      const int index = coords.getIndices()[k];
      if (point < 2) {
        EXPECT_GE(index, numPoints);  // a pole coordinate of its own
        EXPECT_TRUE(poleCoords.insert(index).second);
        EXPECT_EQ(coords.getCoords()[index].y(), coords.getCoords()[point].y());
      } else if (straddles && (point - 2) % slices == 0) {
        EXPECT_GT(coords.getCoords()[index].x(), 1.0f);  // small-u corner moved past 1
      } else {
        EXPECT_EQ(index, point);  // neighbours keep their point's coordinate
      }
    }
  }
  EXPECT_EQ(int(poleCoords.size()), 2 * slices);
  geom->unref();
}

TEST(KProjectorUVTest, CylinderMendsSeamAndAxisPoints) {
  // An open tube of 8 slices from z = 0 to z = 1, capped at the bottom by a fan around the
  // axis point 0.
  const int slices = 8;
  std::vector<Vector3f> points = {{0, 0, 0}};
  for (int z = 0; z < 2; ++z)
    for (int j = 0; j < slices; ++j) {
      const double phi = 2 * M_PI * (j + 0.5) / slices;
      points.emplace_back(float(std::cos(phi)), float(std::sin(phi)), float(z));
    }
  std::vector<std::vector<std::vector<int>>> faces;
  for (int j = 0; j < slices; ++j) {
    const int a = 1 + j, b = 1 + (j + 1) % slices;
    faces.push_back({{a, b, b + slices, a + slices}});
  }
  for (int j = 0; j < slices; ++j) faces.push_back({{0, 1 + (j + 1) % slices, 1 + j}});
  KFSGeom* geom = makeGeom(makeFaceSet(points, faces));
  const KFSData& data = geom->getFSData();
  KProjectorUV projector;
  projector.setProjectionType(e_projectionCylindrical);
  KTexCoords coords;
  projector.generateUV(coords, *geom);

  EXPECT_EQ(coords.getCoords().size(), int(points.size()) + 2 + slices);
  for (int f = 0; f < data.getNumFaces(); ++f) {
    SCOPED_TRACE(f);
    float low = 2, high = -1;
    for (const Vector2f& c : faceCoords(coords, data, f)) {
      low = std::min(low, c.x());
      high = std::max(high, c.x());
    }
    EXPECT_LT(high - low, 0.3f);
  }
  // The straddling tube face: its slice-0 corners have u above 1.
  const std::vector<Vector2f> seam = faceCoords(coords, data, slices - 1);
  EXPECT_GT(seam[1].x(), 1.0f);
  EXPECT_GT(seam[2].x(), 1.0f);
  EXPECT_NEAR(seam[2].y(), 1.0f, 1e-6f);
  geom->unref();
}

TEST(KProjectorUVTest, ListCombinesProjectorsPerFace) {
  // Three quads in a row; faces 0 and 1 planar as they are, face 2 planar at half scale.
  KFSGeom* geom = makeGeom(makeFaceSet({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 1, 0}, {3, 1, 0}},
                                       {{{0, 1, 5, 4}}, {{1, 2, 6, 5}}, {{2, 3, 7, 6}}}));
  KProjectorUV identity, half;
  identity.setProjectionType(e_projectionPlanar);
  half.setProjectionType(e_projectionPlanar);
  half.setTransform(MatAff4f::scale(Vector3f(2, 2, 2)));
  TestProjectorList list;
  list.projectors = {&identity, &half};
  list.faceProjectors = {0, 0, 1};

  KTexCoords coords;
  ASSERT_TRUE(list.generateUV(coords, *geom));
  // Faces 0 and 1 share their coordinates for points 1 and 5; face 2 shares none: 6 + 4.
  EXPECT_EQ(coords.getCoords().size(), 10);
  const KFSData& data = geom->getFSData();
  for (int k = 0; k < data.getNumIndices(); ++k) {
    const Vector3f& p = data.getPoints()[data.getIndices()[k]];
    const float scale = (k / 4 == 2) ? 0.5f : 1.0f;
    const Vector2f& uv = coords.getCoords()[coords.getIndices()[k]];
    EXPECT_FLOAT_EQ(uv.x(), p.x() * scale) << k;
    EXPECT_FLOAT_EQ(uv.y(), p.y() * scale) << k;
  }
  EXPECT_EQ(coords.getIndices()[1], coords.getIndices()[4]);  // point 1 in faces 0 and 1
  EXPECT_NE(coords.getIndices()[5], coords.getIndices()[8]);  // point 2 in faces 1 and 2

  // Entries that name no projector leave their faces' corners at -1.
  list.faceProjectors = {1, -1, 2};
  ASSERT_TRUE(list.generateUV(coords, *geom));
  EXPECT_EQ(coords.getCoords().size(), 4);
  for (int k = 4; k < 12; ++k) EXPECT_EQ(coords.getIndices()[k], -1) << k;

  // Without projectors nothing changes.
  TestProjectorList none;
  EXPECT_FALSE(none.generateUV(coords, *geom));
  EXPECT_EQ(coords.getCoords().size(), 4);
  geom->unref();
}

TEST(KProjectorUVTest, NullProjectorIsASphereFittedToThePoints) {
  KFSGeom* geom = makeGeom(uvSphere(3, 6));
  KFSData& data = geom->getFSData();
  for (Vector3f& p : data.getPoints()) p = Vector3f(p.x() * 2 + 5, p.y() * 3 - 1, p.z() + 4);
  TestProjectorList list;
  list.projectors = {nullptr};
  KTexCoords coords;
  ASSERT_TRUE(list.generateUV(coords, *geom));

  BoundingBox box;
  for (const Vector3f& p : data.getPoints()) box.add(p);
  KProjectorUV expected;
  expected.initTransform(box, 2);
  KTexCoords reference;
  expected.generateUV(reference, *geom);
  ASSERT_EQ(coords.getCoords().size(), reference.getCoords().size());
  EXPECT_EQ(coords.getIndices(), reference.getIndices());
  for (int i = 0; i < coords.getCoords().size(); ++i) {
    EXPECT_NEAR(coords.getCoords()[i].x(), reference.getCoords()[i].x(), 1e-6f);
    EXPECT_NEAR(coords.getCoords()[i].y(), reference.getCoords()[i].y(), 1e-6f);
  }
  geom->unref();
}

TEST(KProjectorUVTest, ProjectorWithoutProjectionKeepsTheFacesOwnCoordinates) {
  // Two triangles; face 0 planar, face 1 given to a projector of type 3, which projects
  // nothing: face 1 keeps the coordinates its corners had on entry (flipped by that projector),
  // and nothing is read beyond the coordinates that exist.
  KFSGeom* geom = makeGeom(makeFaceSet({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{{0, 1, 2}}, {{0, 2, 3}}}));
  KProjectorUV plane, box;
  plane.setProjectionType(e_projectionPlanar);
  box.setProjectionType(static_cast<KProjectionUVType>(3));
  box.setSwapV(true);
  TestProjectorList list;
  list.projectors = {&plane, &box};
  list.faceProjectors = {0, 1};

  KTexCoords coords;
  coords.getIndices() = {0, 1, 2, 3, 4, 5};
  coords.getCoords() = {{0, 0}, {0, 0}, {0, 0}, {0.1f, 0.1f}, {0.2f, 0.2f}, {0.3f, 0.3f}};
  ASSERT_TRUE(list.generateUV(coords, *geom));
  ASSERT_EQ(coords.getCoords().size(), 6);
  for (int k = 3; k < 6; ++k) {
    const Vector2f& uv = coords.getCoords()[coords.getIndices()[k]];
    EXPECT_FLOAT_EQ(uv.x(), 0.1f * (k - 2)) << k;
    EXPECT_FLOAT_EQ(uv.y(), 1.0f - 0.1f * (k - 2)) << k;
  }

  // No coordinates on entry: that projector's faces keep -1 corners.
  KTexCoords empty;
  ASSERT_TRUE(list.generateUV(empty, *geom));
  EXPECT_EQ(empty.getCoords().size(), 3);
  EXPECT_EQ(empty.getIndices(), (QsArray<int>{0, 1, 2, -1, -1, -1}));
  geom->unref();
}
