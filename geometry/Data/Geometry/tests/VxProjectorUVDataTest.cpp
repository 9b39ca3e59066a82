#include "geometry/Data/Geometry/VxProjectorUVData.h"

#include "core/MatRot4f.h"
#include "geometry/Data/Geometry/VxCoordsUVWData.h"
#include "geometry/Data/Geometry/VxEdge2FacesCacheData.h"
#include "geometry/Data/Geometry/VxFSCoordsUVWCacheData.h"
#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxFaceSetTopologyCacheData.h"
#include "geometry/Data/Geometry/VxProjectorUVList.h"
#include "geometry/Data/Geometry/tests/TestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using GeometryTests::kPi;
using GeometryTests::expectUV;

namespace {

constexpr double kTurn = 6.283185308;
// Opens the point mappings to the tests.
class OpenProjector : public VxProjectorUVData {
public:
  using VxProjectorUVData::_cubeMapping;
  using VxProjectorUVData::_cylinderMapping;
  using VxProjectorUVData::_planeMapping;
  using VxProjectorUVData::_sphereMapping;
};

// A list over test-owned projectors (null entries ask for the default projector).
class TestList : public VxProjectorUVList {
public:
  int getNumProjectors() const override { return static_cast<int>(projectors.size()); }
  VxProjectorUVData* getProjector(int i) const override { return projectors[i]; }
  const QsArray<int>* getFaceProjectors() const override { return &faces; }
  void reserved() const override {}
  bool isSingleProjector() const override { return single; }

  std::vector<VxProjectorUVData*> projectors;
  QsArray<int> faces;
  bool single = false;
};

VxFaceSetData makeMesh(QsArray<Vector3f> points, const std::vector<std::vector<int>>& faces) {
  VxFaceSetData mesh;
  mesh.m_points = std::move(points);
  mesh.m_faces = {0};
  mesh.m_loops = {0};
  mesh.m_vertices.clear();
  for (const auto& face : faces) {
    for (int p : face) mesh.m_vertices.push_back(p);
    mesh.m_loops.push_back(mesh.m_vertices.size());
    mesh.m_faces.push_back(mesh.m_loops.size() - 1);
  }
  return mesh;
}

// The mesh, its distinct edges and the faces on each edge, as the projections take them.
struct ProjectionInput {
  explicit ProjectionInput(VxFaceSetData m) : mesh(std::move(m)) {
    VxFaceSetTopologyCacheData topology;
    topology.buildCache(1 | 16, mesh);
    edges = topology.m_edges.getEdges();
    edgeFaces = topology.m_edge2Faces;
  }
  void generate(const VxProjectorUVData& projector, VxCoordsUVWData& uvw) const {
    projector.generateUV(uvw, mesh, mesh.m_points, edges, edgeFaces);
  }
  VxFaceSetData mesh;
  QsArray<VxEdgeData> edges;
  VxEdge2FacesCacheData edgeFaces;
};

TEST(VxProjectorUVDataTest, PointMappings) {
  Vector2f uv;
  EXPECT_EQ(OpenProjector::_sphereMapping(uv, Vector3f(0, 0, 0)), 0);
  expectUV(uv, 0, 0);
  EXPECT_EQ(OpenProjector::_sphereMapping(uv, Vector3f(0, 0, 1)), 2);
  expectUV(uv, 0, 0);
  EXPECT_EQ(OpenProjector::_sphereMapping(uv, Vector3f(1, 0, 0)), 3);
  expectUV(uv, 0, 0.5f);
  EXPECT_EQ(OpenProjector::_sphereMapping(uv, Vector3f(0, -1, 0)), 3);
  EXPECT_FLOAT_EQ(uv.x(), static_cast<float>((kTurn - kPi / 2) / kTurn));
  EXPECT_FLOAT_EQ(uv.y(), 0.5f);
  // The turn is slightly above 2 pi: u stays below 1 just under +X.
  OpenProjector::_sphereMapping(uv, Vector3f(1, -1e-6f, 0));
  EXPECT_LT(uv.x(), 1.0f);

  EXPECT_EQ(OpenProjector::_cylinderMapping(uv, Vector3f(0, 0, 0.3f)), 2);
  expectUV(uv, 0, 0.3f);
  EXPECT_EQ(OpenProjector::_cylinderMapping(uv, Vector3f(0, 2, 0.7f)), 3);
  EXPECT_FLOAT_EQ(uv.x(), static_cast<float>(kPi / 2 / kTurn));
  EXPECT_FLOAT_EQ(uv.y(), 0.7f);

  EXPECT_EQ(OpenProjector::_planeMapping(uv, Vector3f(0.25f, 0.75f, 9)), 3);
  expectUV(uv, 0.25f, 0.75f);
}

TEST(VxProjectorUVDataTest, CubeFaceChoiceAndPlacement) {
  struct Case {
    Vector3f p;
    int face;
    float u, v;
  };
  const Case cases[] = {
      {Vector3f(0.3f, 0.3f, 0.1f), VxProjectorUVData::e_plusX, 0.4f, 0.8f},  // +X and +Y tie: X first
      {Vector3f(0.2f, 0.1f, 0.2f), VxProjectorUVData::e_plusZ, 0.7f, 0.6f},  // +Z and +X tie: Z first
      {Vector3f(0.1f, 0.3f, 0.3f), VxProjectorUVData::e_plusZ, 0.6f, 0.8f},  // +Z and +Y tie: Z first
      {Vector3f(0, 0, -0.4f), VxProjectorUVData::e_minusZ, 0.5f, 0.5f},
      {Vector3f(-0.4f, 0.1f, 0.2f), VxProjectorUVData::e_minusX, 0.7f, 0.6f},
      {Vector3f(0.1f, 0.4f, 0.2f), VxProjectorUVData::e_plusY, 0.6f, 0.3f},
      {Vector3f(0.1f, -0.4f, 0.2f), VxProjectorUVData::e_minusY, 0.4f, 0.3f},
      {Vector3f(0.3f, 0.3f + 5e-6f, 0), VxProjectorUVData::e_plusX, 0.5f, 0.800005f},  // within eps: tie
      {Vector3f(0, 0, 0), VxProjectorUVData::e_noFace, 0, 0},
      {Vector3f(5e-6f, -5e-6f, 5e-6f), VxProjectorUVData::e_noFace, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.p.x() << ", " << c.p.y() << ", " << c.p.z());
    EXPECT_EQ(VxProjectorUVData::getCubicProjectionFace(c.p), c.face);
    Vector2f uv(9, 9);
    EXPECT_EQ(OpenProjector::_cubeMapping(uv, c.p), c.face);
    expectUV(uv, c.u, c.v);
  }
}

TEST(VxProjectorUVDataTest, FitsTheFrameToABox) {
  // A plane along Z over a flat box: the zero extent becomes 1 and the far corner maps to (1, 1).
  VxProjectorUVData plane;
  plane.setProjectionType(PLANE_PROJECTION);
  BoundingBox flat;
  flat.min = Vector3f(0, 0, 0);
  flat.max = Vector3f(2, 4, 0);
  plane.initTransform(flat, 2);
  const Vector3f corner = plane.getInverseTransform() * Vector3f(2, 4, 0);
  EXPECT_NEAR(corner.x(), 1, 1e-6f);
  EXPECT_NEAR(corner.y(), 1, 1e-6f);
  EXPECT_NEAR(corner.z(), 0, 1e-6f);
  const Vector3f up = plane.getTransform() * Vector3f(0, 0, 1);
  EXPECT_NEAR(up.z(), 1, 1e-6f);

  BoundingBox box;
  box.min = Vector3f(1, 2, 3);
  box.max = Vector3f(3, 6, 9);
  struct Case {
    VxProjectionUVType type;
    int axis;
    Vector3f world, frame;
  };
  const Case cases[] = {
      {SPHERE_PROJECTION, 2, Vector3f(3, 6, 9), Vector3f(0.5f, 0.5f, 0.5f)},
      {CUBE6_PROJECTION, 2, Vector3f(1, 2, 3), Vector3f(-0.5f, -0.5f, -0.5f)},
      {SPHERE_PROJECTION, 7, Vector3f(2, 4, 6), Vector3f(0, 0, 0)},  // any other axis looks along Z
      // The cylinder stands on the box's lower face along the axis.
      {CYLINDER_PROJECTION, 2, Vector3f(2, 4, 3), Vector3f(0, 0, 0)},
      {CYLINDER_PROJECTION, 2, Vector3f(2, 4, 9), Vector3f(0, 0, 1)},
      {CYLINDER_PROJECTION, 0, Vector3f(1, 4, 6), Vector3f(0, 0, 0)},
      {CYLINDER_PROJECTION, 0, Vector3f(3, 4, 6), Vector3f(0, 0, 1)},
      {CYLINDER_PROJECTION, 1, Vector3f(2, 6, 6), Vector3f(0, 0, 1)},
      // The plane is anchored at (min.x, min.y, max.z) whatever the axis.
      {PLANE_PROJECTION, 2, Vector3f(1, 2, 9), Vector3f(0, 0, 0)},
      {PLANE_PROJECTION, 2, Vector3f(3, 6, 9), Vector3f(1, 1, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " axis " << c.axis);
    VxProjectorUVData projector;
    projector.setProjectionType(c.type);
    projector.initTransform(box, c.axis);
    const Vector3f q = projector.getInverseTransform() * c.world;
    EXPECT_NEAR(q.x(), c.frame.x(), 1e-5f);
    EXPECT_NEAR(q.y(), c.frame.y(), 1e-5f);
    EXPECT_NEAR(q.z(), c.frame.z(), 1e-5f);
  }

  // A type that projects nothing gets the rotation alone: frame z becomes world X for axis 0.
  VxProjectorUVData none;
  none.setProjectionType(static_cast<VxProjectionUVType>(9));
  none.initTransform(box, 0);
  const Vector3f z = none.getTransform() * Vector3f(0, 0, 1);
  EXPECT_NEAR(z.x(), 1, 1e-6f);
  EXPECT_NEAR(z.y(), 0, 1e-6f);
  EXPECT_NEAR(z.z(), 0, 1e-6f);
}

TEST(VxProjectorUVDataTest, RecordOperations) {
  VxProjectorUVData a;
  EXPECT_EQ(a.getProjectionType(), SPHERE_PROJECTION);
  EXPECT_FALSE(a.getSwapU() || a.getSwapV() || a.getSwapUV());
  a.setProjectionType(CUBE3_PROJECTION);
  a.setTransform(MatAff4f::translate(Vector3f(1, 2, 3)) * MatAff4f::scale(Vector3f(2, 2, 2)));
  a.setSwapV(true);
  const VxProjectorUVData& constA = a;
  const Vector3f q = constA.getInverseTransform() * Vector3f(3, 4, 5);  // inverse updated when stale
  EXPECT_NEAR(q.x(), 1, 1e-6f);
  EXPECT_NEAR(q.z(), 1, 1e-6f);

  VxProjectorUVData b(a);
  EXPECT_EQ(b.getProjectionType(), CUBE3_PROJECTION);
  EXPECT_TRUE(b.getSwapV());
  EXPECT_NEAR((b.getInverseTransform() * Vector3f(3, 4, 5)).y(), 1, 1e-6f);

  VxProjectorUVData c;
  c.swap(b);
  EXPECT_EQ(b.getProjectionType(), SPHERE_PROJECTION);
  EXPECT_EQ(c.getProjectionType(), CUBE3_PROJECTION);
  c.clear();
  EXPECT_EQ(c.getProjectionType(), SPHERE_PROJECTION);
  EXPECT_FALSE(c.getSwapV());
  EXPECT_NEAR((c.getInverseTransform() * Vector3f(3, 4, 5)).x(), 3, 1e-6f);

  const VxDataType* type = VxProjectorUVData::getDataClassType();
  ASSERT_NE(type, nullptr);
  EXPECT_EQ(type->getParent(), VxData::getDataClassType());
}

TEST(VxProjectorUVDataTest, PlaneProjectionThenFlips) {
  ProjectionInput input(makeMesh({Vector3f(0.25f, 0.5f, 3), Vector3f(1, 0, 0), Vector3f(0, 1, 0)}, {{0, 1, 2}}));
  VxProjectorUVData projector;
  projector.setProjectionType(PLANE_PROJECTION);
  VxCoordsUVWData uvw;
  uvw.m_w = {1, 2};
  uvw.m_hasW = true;
  input.generate(projector, uvw);
  EXPECT_TRUE(uvw.m_hasUV);
  EXPECT_FALSE(uvw.m_hasW);
  EXPECT_TRUE(uvw.m_w.empty());
  EXPECT_EQ(uvw.m_indices, input.mesh.m_vertices);
  expectUV(uvw.m_uv[0], 0.25f, 0.5f);

  struct Case {
    bool swapU, swapV, swapUV;
    float u, v;
  };
  const Case cases[] = {
      {true, false, true, 0.5f, 0.75f},  // u flipped first, then exchanged
      {false, true, false, 0.25f, 0.5f},
      {true, true, false, 0.75f, 0.5f},
      {false, false, true, 0.5f, 0.25f},
  };
  for (const Case& c : cases) {
    projector.setSwapU(c.swapU);
    projector.setSwapV(c.swapV);
    projector.setSwapUV(c.swapUV);
    input.generate(projector, uvw);
    expectUV(uvw.m_uv[0], c.u, c.v);
  }

  // A type that projects nothing only flips what is there.
  VxProjectorUVData none;
  none.setProjectionType(static_cast<VxProjectionUVType>(6));
  none.setSwapU(true);
  VxCoordsUVWData kept;
  kept.m_uv = {Vector2f(0.25f, 0.5f)};
  kept.m_indices = {0, 0, 0};
  input.generate(none, kept);
  expectUV(kept.m_uv[0], 0.75f, 0.5f);
  EXPECT_FALSE(kept.m_hasUV);
}

// Two quads folded along a shared edge: the top one faces +Z, the side one +X. Points 1 and 2
// lie on both.
VxFaceSetData foldedQuads(bool allQuads) {
  VxFaceSetData mesh = makeMesh({Vector3f(-0.5f, -0.4f, 0.5f), Vector3f(0.5f, -0.4f, 0.5f), Vector3f(0.5f, 0.4f, 0.5f),
                                 Vector3f(-0.5f, 0.4f, 0.5f), Vector3f(0.5f, -0.4f, -0.5f),
                                 Vector3f(0.5f, 0.4f, -0.5f)},
                                {{0, 1, 2, 3}, {1, 4, 5, 2}});
  if (allQuads) {
    mesh.m_faces = {0};
    mesh.m_loops = {0};
    mesh.m_allQuads = true;
  }
  return mesh;
}

TEST(VxProjectorUVDataTest, CubeProjectionsSplitPointsBetweenCubeFaces) {
  const float third = 1.0f / 3.0f;
  struct Case {
    VxProjectionUVType type;
    // Point 1 on +Z and on +X.
    float zu, zv, xu, xv;
  };
  const Case cases[] = {
      {CUBE1_PROJECTION, 1.0f, 0.1f, 0.0f, 0.1f},
      {CUBE3_PROJECTION, 0.5f, 0.05f, 0.5f, 0.05f},
      {CUBE6_PROJECTION, third + 1.0f / 3.0f, third + 0.1f / 3.0f, 2.0f / 3.0f, third + 0.1f / 3.0f},
  };
  for (bool allQuads : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "type " << c.type << (allQuads ? " all quads" : ""));
      ProjectionInput input(foldedQuads(allQuads));
      VxProjectorUVData projector;
      projector.setProjectionType(c.type);
      VxCoordsUVWData uvw;
      uvw.m_w = {7};
      input.generate(projector, uvw);
      EXPECT_TRUE(uvw.m_hasUV);
      EXPECT_EQ(uvw.m_w.size(), 1);  // the cube projections leave the W table alone
      // Per point, one entry per cube face in increasing bit order (+Z before +X).
      ASSERT_EQ(uvw.m_uv.size(), 8);
      EXPECT_EQ(uvw.m_indices, QsArray<int>({0, 1, 3, 5, 2, 6, 7, 4}));
      expectUV(uvw.m_uv[1], c.zu, c.zv);
      expectUV(uvw.m_uv[2], c.xu, c.xv);
    }
  }
}

TEST(VxProjectorUVDataTest, CubeFaceCentredAtTheOriginGetsNoEntries) {
  ProjectionInput input(makeMesh({Vector3f(-0.3f, -0.1f, 0), Vector3f(0.3f, -0.1f, 0), Vector3f(0, 0.2f, 0),
                                  Vector3f(0.3f, 0.2f, 0.4f)},
                                 {{0, 1, 2}, {1, 3, 2}}));
  VxProjectorUVData projector;
  projector.setProjectionType(CUBE1_PROJECTION);
  VxCoordsUVWData uvw;
  input.generate(projector, uvw);
  EXPECT_TRUE(uvw.m_hasUV);
  EXPECT_EQ(uvw.m_indices[0], -1);
  EXPECT_EQ(uvw.m_indices[1], -1);
  EXPECT_EQ(uvw.m_indices[2], -1);
  // The second face (centre on +Z) projects its three points, one entry each.
  EXPECT_EQ(uvw.m_uv.size(), 3);
  EXPECT_EQ(uvw.m_indices[3], 0);
  EXPECT_EQ(uvw.m_indices[4], 2);
  EXPECT_EQ(uvw.m_indices[5], 1);
}

// A ring of four quads around the Z axis (points 0-3 at z = -0.2, 4-7 at z = 0.2, at angles
// 0, 90, 180 and 270 degrees) closed at the top by a fan of four triangles around the apex 8 on
// the axis.
VxFaceSetData ringWithCap() {
  QsArray<Vector3f> points;
  const float c[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
  for (float z : {-0.2f, 0.2f})
    for (const auto& xy : c) points.push_back(Vector3f(xy[0], xy[1], z));
  points.push_back(Vector3f(0, 0, 1));
  std::vector<std::vector<int>> faces;
  for (int k = 0; k < 4; ++k) faces.push_back({k, (k + 1) % 4, 4 + (k + 1) % 4, 4 + k});
  for (int k = 0; k < 4; ++k) faces.push_back({4 + k, 4 + (k + 1) % 4, 8});
  return makeMesh(points, faces);
}

TEST(VxProjectorUVDataTest, WrappingProjectionsMendSeamAndPoles) {
  for (VxProjectionUVType type : {SPHERE_PROJECTION, CYLINDER_PROJECTION}) {
    SCOPED_TRACE(testing::Message() << "type " << type);
    ProjectionInput input(ringWithCap());
    VxProjectorUVData projector;
    projector.setProjectionType(type);
    VxCoordsUVWData uvw;
    input.generate(projector, uvw);
    ASSERT_TRUE(uvw.m_hasUV);
    const QsArray<Vector2f>& uv = uvw.m_uv;
    const QsArray<int>& slots = uvw.m_indices;
    // 9 point entries, one duplicate for each of the two points at u = 0 (on the low side of
    // the seam), then one entry per face corner at the apex.
    ASSERT_EQ(uv.size(), 9 + 2 + 4);
    expectUV(uv[9], uv[0].x() + 1.0f, uv[0].y());
    expectUV(uv[10], uv[4].x() + 1.0f, uv[4].y());
    // The quad across the seam (face 3: points 3, 0, 4, 7) uses the duplicates; the quad on
    // the other side of point 0 (face 0) does not.
    EXPECT_EQ(slots[12], 3);
    EXPECT_EQ(slots[13], 9);
    EXPECT_EQ(slots[14], 10);
    EXPECT_EQ(slots[15], 7);
    EXPECT_EQ(slots[0], 0);
    EXPECT_EQ(slots[3], 4);
    // Cap triangle 3 (points 7, 4, 8) crosses the seam too.
    EXPECT_EQ(slots[16 + 9 + 1], 10);
    // The apex corners: u of the previous point of each triangle (points 5, 6, 7), or of the
    // next one when the previous was duplicated (triangle 3: point 4 was, so point 7).
    const float expectedU[4] = {uv[5].x(), uv[6].x(), uv[7].x(), uv[7].x()};
    for (int k = 0; k < 4; ++k) {
      const int slot = 16 + 3 * k + 2;
      EXPECT_EQ(slots[slot], 11 + k);
      expectUV(uv[11 + k], expectedU[k], uv[8].y());
    }
  }
}

TEST(VxProjectorUVListTest, EmptyListLeavesTheCoordinates) {
  ProjectionInput input(foldedQuads(false));
  TestList list;
  VxCoordsUVWData uvw;
  uvw.m_uv = {Vector2f(3, 4)};
  EXPECT_FALSE(list.generateUV(uvw, input.mesh, input.mesh.m_points, input.edges, input.edgeFaces));
  EXPECT_EQ(uvw.m_uv.size(), 1);
  EXPECT_TRUE(uvw.m_indices.empty());
}

TEST(VxProjectorUVListTest, NullProjectorIsASphereFittedToThePoints) {
  ProjectionInput input(ringWithCap());
  VxProjectorUVData expectedProjector;
  BoundingBox box;
  box.min = Vector3f(-1, -1, -0.2f);
  box.max = Vector3f(1, 1, 1);
  expectedProjector.initTransform(box, 2);
  VxCoordsUVWData expected;
  input.generate(expectedProjector, expected);

  for (bool single : {false, true}) {
    TestList list;
    list.projectors = {nullptr};
    if (single) {
      // A single-projector list uses projector 0 whatever the face entries and the count say.
      list.projectors.push_back(nullptr);
      list.faces = QsArray<int>(8, 1);
      list.single = true;
    }
    VxCoordsUVWData uvw;
    ASSERT_TRUE(list.generateUV(uvw, input.mesh, input.mesh.m_points, input.edges, input.edgeFaces));
    EXPECT_TRUE(uvw.m_hasUV);
    EXPECT_EQ(uvw.m_indices, expected.m_indices);
    ASSERT_EQ(uvw.m_uv.size(), expected.m_uv.size());
    for (int i = 0; i < uvw.m_uv.size(); ++i) expectUV(uvw.m_uv[i], expected.m_uv[i].x(), expected.m_uv[i].y());
  }
}

TEST(VxProjectorUVListTest, FacesTakeTheEntriesOfTheirProjector) {
  // Three quads in a row on z = 0; the middle one is projected by the second projector.
  ProjectionInput input(makeMesh({Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(2, 0, 0), Vector3f(3, 0, 0),
                                  Vector3f(0, 1, 0), Vector3f(1, 1, 0), Vector3f(2, 1, 0), Vector3f(3, 1, 0)},
                                 {{0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}}));
  VxProjectorUVData plane, shifted;
  plane.setProjectionType(PLANE_PROJECTION);
  shifted.setProjectionType(PLANE_PROJECTION);
  shifted.setTransform(MatAff4f::translate(Vector3f(-10, 0, 0)));
  TestList list;
  list.projectors = {&plane, &shifted};
  list.faces = {0, 1, 0};
  VxCoordsUVWData uvw;
  uvw.setMappingType(VxCoordsUVWData::EXPLICIT_MAPPING);
  ASSERT_TRUE(list.generateUV(uvw, input.mesh, input.mesh.m_points, input.edges, input.edgeFaces));
  // Point 1 lies on a face of each projector: one entry from each projection.
  EXPECT_EQ(uvw.m_indices, QsArray<int>({0, 1, 2, 3, 8, 9, 10, 11, 4, 5, 6, 7}));
  ASSERT_EQ(uvw.m_uv.size(), 12);
  expectUV(uvw.m_uv[1], 1, 0);   // point 1 seen by the first projector
  expectUV(uvw.m_uv[8], 11, 0);  // and by the second
  EXPECT_FALSE(uvw.m_hasUV);     // left to the caller
  EXPECT_EQ(uvw.getMappingType(), VxCoordsUVWData::EXPLICIT_MAPPING);

  // Faces of one projector share its entries, in order of first use.
  list.faces = {0, 0, 1};
  ASSERT_TRUE(list.generateUV(uvw, input.mesh, input.mesh.m_points, input.edges, input.edgeFaces));
  EXPECT_EQ(uvw.m_indices, QsArray<int>({0, 1, 2, 3, 1, 4, 5, 2, 6, 7, 8, 9}));
  EXPECT_EQ(uvw.m_uv.size(), 10);

  // A face whose entry names no projector keeps -1 slots, as does a face past the entries.
  list.faces = {7, 1};
  ASSERT_TRUE(list.generateUV(uvw, input.mesh, input.mesh.m_points, input.edges, input.edgeFaces));
  EXPECT_EQ(uvw.m_indices, QsArray<int>({-1, -1, -1, -1, 0, 1, 2, 3, -1, -1, -1, -1}));
  EXPECT_EQ(uvw.m_uv.size(), 4);
}

TEST(VxProjectorUVListTest, AllQuadLayoutFacesAreRunsOfFourSlots) {
  ProjectionInput input(foldedQuads(true));
  VxProjectorUVData plane, cube;
  plane.setProjectionType(PLANE_PROJECTION);
  cube.setProjectionType(CUBE1_PROJECTION);
  TestList list;
  list.projectors = {&plane, &cube};
  list.faces = {1, 0};
  VxCoordsUVWData uvw;
  ASSERT_TRUE(list.generateUV(uvw, input.mesh, input.mesh.m_points, input.edges, input.edgeFaces));
  // Face 1 (slots 4-7) by the plane, then face 0 (slots 0-3) by the cube (all on +Z).
  EXPECT_EQ(uvw.m_indices, QsArray<int>({4, 5, 6, 7, 0, 1, 2, 3}));
  ASSERT_EQ(uvw.m_uv.size(), 8);
  expectUV(uvw.m_uv[1], 0.5f, -0.4f);  // point 4 on the plane
  expectUV(uvw.m_uv[5], 1.0f, 0.1f);   // point 1 on the cube's +Z face
}

// A list that owns one projector and counts its own deletion.
class OwningList : public TestList {
public:
  explicit OwningList(int* deleted) : m_deleted(deleted) { projectors = {&m_projector}; }
  ~OwningList() override { ++*m_deleted; }
  VxProjectorUVData m_projector;

private:
  int* m_deleted;
};

TEST(VxFSCoordsUVWCacheDataTest, GeneratesFromTheProjectorList) {
  int deleted = 0;
  {
    VxFaceSetData faceSet = foldedQuads(false);
    ProjectionInput input(faceSet);
    auto* list = new OwningList(&deleted);
    list->m_projector.setProjectionType(CUBE1_PROJECTION);
    faceSet.getTexCoords().setProjectorList(list);

    VxFSCoordsUVWCacheData cache;
    cache.build(faceSet, faceSet.m_points, input.edges, input.edgeFaces);
    const VxCoordsUVWData& coords = faceSet.getTexCoords();
    EXPECT_EQ(cache.getCoords(), &coords);
    EXPECT_TRUE(coords.m_hasUV);
    EXPECT_EQ(coords.getMappingType(), VxCoordsUVWData::PROJECTED_MAPPING);
    EXPECT_EQ(coords.m_indices, QsArray<int>({0, 1, 3, 5, 2, 6, 7, 4}));

    // Clearing the cache clears the coordinates; the next build generates them again.
    cache.clear();
    EXPECT_FALSE(coords.m_hasUV);
    cache.build(faceSet, faceSet.m_points, input.edges, input.edgeFaces);
    EXPECT_EQ(coords.m_uv.size(), 8);

    // A list without projectors generates nothing, and the coordinates do not claim UVs.
    cache.clear();
    list->projectors.clear();
    cache.build(faceSet, faceSet.m_points, input.edges, input.edgeFaces);
    EXPECT_FALSE(coords.m_hasUV);
    EXPECT_TRUE(coords.m_indices.empty());
    EXPECT_EQ(coords.getMappingType(), VxCoordsUVWData::PROJECTED_MAPPING);
    EXPECT_EQ(deleted, 0);
  }
  EXPECT_EQ(deleted, 1);  // the face set held the last reference
}

}  // namespace
