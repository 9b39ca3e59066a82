/*
 * Checks the callback that turns tessellation output into face set arrays and edge polylines.
 * Polygons and meshes go into nested offset arrays, where faces point into loops, loops into
 * vertices and vertices into points, while a further array groups the faces by surface. Wireframe
 * segments are joined into one polyline per edge of the b-rep passed to initialize, which has to
 * run before any output. Most tests feed the callback by hand; the last lets the kit's tessellator
 * drive it.
 */
#include "geometry/Operation/Tessellation/VxIwPolygonOutputCallback.h"

#include "geometry/Data/Geometry/VxSolidaneGlobals.h"
#include "platform/kit/IwBrep.h"
#include "platform/kit/IwSurface.h"
#include "platform/kit/IwTess.h"
#include "platform/kit/tests/KitTestShapes.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Ints = QsArray<int>;

// Made-up addresses that serve only as two distinct surface identities; dereferencing them would
// crash.
IwSurface* const kS = reinterpret_cast<IwSurface*>(0x10);
IwSurface* const kT = reinterpret_cast<IwSurface*>(0x20);

// The three corner normals differ, so a changed order shows up as well as a changed sign.
void triangle(VxIwPolygonOutputCallback& c, IwSurface* surface, double x = 0.0) {
  IwVector3d p[3] = {{x, 0, 0}, {x + 1, 0, 0}, {x, 1, 0}};
  IwVector3d n[3] = {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}};
  ASSERT_EQ(c.OutputPolygon(2, 3, p, n, nullptr, surface), IW_SUCCESS);
}

TEST(VxIwPolygonOutputCallbackTest, PolygonsMakeOneLoopFacesAndRangesPerSurface) {
  VxIwPolygonOutputCallback c;
  c.initialize(nullptr, nullptr);
  IwVector3d five[5];
  EXPECT_EQ(c.OutputPolygon(1, 5, five, five, nullptr, kS), IW_FAILURE);
  EXPECT_EQ(c.m_faces, Ints({0}));
  EXPECT_TRUE(c.m_points.empty());

  triangle(c, kS);
  EXPECT_EQ(c.m_faces, Ints({0, 1}));
  EXPECT_EQ(c.m_loops, Ints({0, 3}));
  EXPECT_EQ(c.m_vertices, Ints({0, 1, 2}));
  EXPECT_EQ(c.m_faceRanges, Ints({0, 1}));
  triangle(c, kS);
  EXPECT_EQ(c.m_faceRanges, Ints({0, 2}));
  // Ranges are offsets into the faces: the second triangle on kS moved the end from 1 to 2, and
  // the change to kT opens a new range, giving {0, 2, 3}.
  triangle(c, kT);
  EXPECT_EQ(c.m_faceRanges, Ints({0, 2, 3}));
  EXPECT_EQ(c.m_faces, Ints({0, 1, 2, 3}));
  EXPECT_EQ(c.m_pointNormals.size(), 9);
}

TEST(VxIwPolygonOutputCallbackTest, FlippedFaceKeepsPointsReversesVerticesNegatesNormals) {
  QsBoolArray mask(1, true);  // shorter than the faces: face 1 is not flipped
  VxIwPolygonOutputCallback c;
  c.initialize(nullptr, &mask);
  triangle(c, kS);
  EXPECT_EQ(c.m_points[0], Vector3f(0, 0, 0));
  EXPECT_EQ(c.m_points[1], Vector3f(1, 0, 0));
  EXPECT_EQ(c.m_vertices, Ints({2, 1, 0}));
  // Normals follow the slots of m_vertices, not the points: slot 0 now names point 2, whose normal
  // (1, 0, 0) arrives there negated.
  EXPECT_EQ(c.m_pointNormals[0], Vector3f(-1, 0, 0));
  EXPECT_EQ(c.m_pointNormals[1], Vector3f(0, -1, 0));
  EXPECT_EQ(c.m_pointNormals[2], Vector3f(0, 0, -1));
  triangle(c, kT);
  EXPECT_EQ(c.m_vertices, Ints({2, 1, 0, 3, 4, 5}));
  EXPECT_EQ(c.m_pointNormals[3], Vector3f(0, 0, 1));
}

TEST(VxIwPolygonOutputCallbackTest, MeshesAppendAfterExistingPoints) {
  VxIwPolygonOutputCallback c;
  c.initialize(nullptr, nullptr);
  c.m_wantVertexNormals = true;
  for (int k = 0; k < 3; ++k) triangle(c, kS, k);
  // An extra point makes the point count (10) differ from the vertex count (9), so an offset taken
  // from the wrong array would show: new vertex indices start at 10, new loop offsets at 9.
  c.m_points.resize(10);
  c.m_pointNormals.clear();
  IwTA<uint32_t> sizes, indices;
  sizes.Add(4);
  sizes.Add(3);
  for (uint32_t k = 0; k < 7; ++k) indices.Add(k);
  IwTA<IwVector3d> points, normals;
  for (int k = 0; k < 7; ++k) points.Add(IwVector3d(k, 0, 0)), normals.Add(IwVector3d(0, 0, k));
  IwTA<IwVector2d> uv;
  ASSERT_EQ(c.OutputMesh(sizes, indices, points, normals, uv, kT), IW_SUCCESS);
  EXPECT_EQ(c.m_faces, Ints({0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(c.m_loops.back(), 9 + 7);
  EXPECT_EQ(Ints(c.m_vertices.end() - 7, c.m_vertices.end()), Ints({10, 11, 12, 13, 14, 15, 16}));
  EXPECT_EQ(c.m_points.size(), 17);
  EXPECT_EQ(c.m_faceRanges, Ints({0, 3, 5}));
  ASSERT_EQ(c.m_vertexNormals.size(), 7);
  EXPECT_EQ(c.m_vertexNormals[6], Vector3f(0, 0, 6));
}

TEST(VxIwPolygonOutputCallbackTest, CompletionMovesNormalsOnlyForPolygonOutput) {
  VxIwPolygonOutputCallback c;
  c.initialize(nullptr, nullptr);
  triangle(c, kS);
  c.m_wantVertexNormals = true;
  // With the face mesh type, completion must leave the polygon normals where they are, even though
  // vertex normals are wanted.
  c.SetOutputType(IW_PO_FACE_MESHES);
  c.CompletedPolygonOutput();
  EXPECT_TRUE(c.m_vertexNormals.empty());
  c.SetOutputType(IW_PO_POLYGONS);
  c.CompletedPolygonOutput();
  EXPECT_TRUE(c.m_pointNormals.empty());
  EXPECT_EQ(c.m_vertexNormals.size(), 3);
  // When both kinds are wanted, completion copies instead of moving, so both arrays end with 3
  // entries.
  c.m_wantPointNormals = true;
  c.m_pointNormals = c.m_vertexNormals;
  c.m_vertexNormals.clear();
  c.CompletedPolygonOutput();
  EXPECT_EQ(c.m_pointNormals.size(), 3);
  EXPECT_EQ(c.m_vertexNormals.size(), 3);
}

// Wireframe calls with every segment on the use of one edge.
struct WireframeFixture : ::testing::Test {
  WireframeFixture() {
    IwContext& context = VxSolidaneGlobals::getIwContext();
    brep = std::make_unique<IwBrep>(context);
    IwSurface* s = makeSurface(context, wavySurface(4, 4, false));
    IwFace* face = nullptr;
    EXPECT_EQ(brep->CreateFaceFromSurface(s, s->GetNaturalUVDomain(), face), IW_SUCCESS);
    IwTA<IwEdge*> edges;
    brep->GetEdges(edges);
    // The use belongs to the edge at position 1, which is why the tests look at entry 1 of the
    // polylines.
    use = edges[1]->GetEdgeuse();
  }
  std::unique_ptr<IwBrep> brep;
  IwEdgeuse* use = nullptr;
};

TEST_F(WireframeFixture, PiecesOfOneEdgeJoinEndToEnd) {
  VxIwPolygonOutputCallback c;
  c.initialize(brep.get(), nullptr);
  IwTA<IwEdge*> edges;
  brep->GetEdges(edges);
  // Initialize numbers the edges through their user index, as position plus one.
  EXPECT_EQ(edges[1]->GetUserIndex1(), 2u);
  ASSERT_EQ(c.m_edgePolylines.size(), static_cast<int>(edges.GetSize()));
  // Two chains of edge 1: 0-1-2 and 3-4 (point 4 equals point 0), given in that order.
  IwTA<IwVector3d> points;
  for (double x : {0.0, 1.0, 2.0, 5.0, 0.0}) points.Add(IwVector3d(x, 0, 0));
  IwTA<uint32_t> segments;
  // Segments are pairs of point indices, with one edge use per pair. The second chain (5, 0) ends
  // where the first (0, 1, 2) starts, so it goes in front: 5, 0, 0, 1, 2.
  for (uint32_t k : {0u, 1u, 1u, 2u, 3u, 4u}) segments.Add(k);
  IwTA<IwEdgeuse*> uses;
  for (int j = 0; j < 3; ++j) uses.Add(use);
  c.SetSegmentEdgeuses(uses);
  ASSERT_EQ(c.OutputFaceWireframe(nullptr, segments, points), IW_SUCCESS);
  const QsArray<Vector3f>& line = c.m_edgePolylines[1].m_points;
  ASSERT_EQ(line.size(), 5);
  EXPECT_EQ(line[0], Vector3f(5, 0, 0));
  EXPECT_EQ(line[1], Vector3f(0, 0, 0));
  EXPECT_EQ(line[2], Vector3f(0, 0, 0));  // the meeting point twice
  EXPECT_EQ(line[4], Vector3f(2, 0, 0));
  EXPECT_TRUE(c.m_edgeDone[1]);
  EXPECT_FALSE(c.m_edgeDone[0]);
  EXPECT_TRUE(c.m_edgePolylines[0].m_points.empty());
}

TEST_F(WireframeFixture, ClosedChainRepeatsItsFirstPoint) {
  VxIwPolygonOutputCallback c;
  c.initialize(brep.get(), nullptr);
  IwTA<IwVector3d> points;
  for (double x : {0.0, 1.0, 2.0}) points.Add(IwVector3d(x, x * x, 0));
  IwTA<uint32_t> segments;
  for (uint32_t k : {0u, 1u, 1u, 2u, 2u, 0u}) segments.Add(k);
  IwTA<IwEdgeuse*> uses;
  uses.Add(use);
  uses.Add(use);
  uses.Add(nullptr);  // a segment without an edge use is skipped
  c.SetSegmentEdgeuses(uses);
  c.OutputFaceWireframe(nullptr, segments, points);
  EXPECT_EQ(c.m_edgePolylines[1].m_points.size(), 3);
  // With its use set, the segment 2-0 closes the chain. The second call rebuilds the line, so it
  // holds 4 points rather than adding to the earlier 3.
  uses[2] = use;
  c.SetSegmentEdgeuses(uses);
  c.OutputFaceWireframe(nullptr, segments, points);
  const QsArray<Vector3f>& line = c.m_edgePolylines[1].m_points;
  ASSERT_EQ(line.size(), 4);
  EXPECT_EQ(line.front(), line.back());
  // Closure is expressed by the repeated point alone; the flag stays false.
  EXPECT_FALSE(c.m_edgePolylines[1].m_closed);
}

TEST_F(WireframeFixture, KitWireframePassFillsEveryEdge) {
  IwContext& context = VxSolidaneGlobals::getIwContext();
  IwTess tess(context, IwCurveTessDriver(0, 0.3, 20.0, 0.0, 1e-5, 0), IwSurfaceTessDriver(0.3, 20.0));
  IwStatus status = 0;
  ASSERT_EQ(tess.DoTessellation(brep.get(), status), IW_SUCCESS);
  VxIwPolygonOutputCallback c;
  c.initialize(brep.get(), nullptr);
  // The output type is set before OutputPolygons so that the kit delivers wireframe segments; at
  // least 2 points per edge means that each one received a segment.
  c.SetOutputType(IW_PO_WIREFRAME);
  ASSERT_EQ(tess.OutputPolygons(c), IW_SUCCESS);
  for (int k = 0; k < c.m_edgePolylines.size(); ++k) EXPECT_GE(c.m_edgePolylines[k].m_points.size(), 2) << k;
}

}  // namespace
