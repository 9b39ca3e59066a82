/*
 * Exercises the caches derived from quad grids and wire lattices: topology lists, texture
 * coordinates per vertex slot, and the entities that expose them. A grid is first expanded into an
 * index grid that repeats a column where rows are closed, and the faces, loops and vertices are
 * read off it, with cap faces after the quads. The coordinate cache fills missing per-point
 * coordinates in the mesh itself, then copies them out in the same slot order. Several tests rely
 * on that order, and the last one checks it directly for different closures. Topology requests are
 * bit masks, and the valid mask tells which parts were really built.
 */
#include "geometry/Data/Geometry/VxEntities.h"
#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxFaceSetTopologyCacheData.h"
#include "geometry/Data/Geometry/VxMultiCacheBuilderManager.h"
#include "geometry/Data/Geometry/VxQMCoordsUVWCacheData.h"
#include "geometry/Data/Geometry/VxQuadMeshData.h"
#include "geometry/Data/Geometry/VxQuadMeshTopologyCacheData.h"
#include "geometry/Data/Geometry/VxQuadWireCacheData.h"
#include "geometry/Data/Geometry/VxQuadWireData.h"
#include "geometry/Data/Geometry/VxTopologyCacheData.h"
#include "geometry/Data/Geometry/VxTrimmedSurfaceData.h"
#include "geometry/Data/Geometry/VxTrimmedSurfaceTopologyCacheData.h"
#include "geometry/Data/Geometry/tests/TestHelpers.h"

#include <gtest/gtest.h>

#include <vector>

using GeometryTests::values;
using GeometryTests::planeGrid;
using GeometryTests::expectUV;

namespace {

// Copies the half-open range from begin to end; nothing checks the bounds, so both must lie within
// the array.
std::vector<int> slice(const QsArray<int>& a, int begin, int end) {
  return std::vector<int>(a.vbegin() + begin, a.vbegin() + end);
}

}  // namespace

TEST(VxQuadMeshTopologyCacheData, OpenAndClosedRowGrids) {
  VxQuadMeshData g = planeGrid(3, 4);
  VxQuadMeshTopologyCacheData cache;
  cache.buildCache(8, g);
  EXPECT_EQ(cache.m_quads.m_gridRows, 3);
  EXPECT_EQ(cache.m_quads.m_gridColumns, 4);
  // Three rows of four points make 2 x 3 = 6 quads, and the list holds a start for each plus the
  // end, hence seven values.
  EXPECT_EQ(values(cache.m_faces.m_faces), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(cache.m_loops.m_loops.back(), 24);
  // A quad goes down its first column and returns up the next one: point 0, then 4 below it, 5,
  // and 1.
  EXPECT_EQ(slice(cache.m_vertices.m_vertices, 0, 4), (std::vector<int>{0, 4, 5, 1}));
  // Asking for bit 8 alone also builds the parts it depends on. Bit 256 gets set although the
  // request does not name it.
  EXPECT_EQ(cache.m_validMask, 2 | 4 | 8 | 256);

  g.m_closure.closeRows();
  cache.clear();
  cache.buildCache(8, g);
  EXPECT_EQ(cache.m_quads.m_gridColumns, 5);
  // The fifth column repeats the first, so row 2, column 4 gives point 2 x 4 + 0 = 8.
  EXPECT_EQ(cache.m_quads.at(2, 4), 8);
  EXPECT_EQ(cache.m_faces.m_faces.size(), 9);
  // Quad 3 occupies slots 12 to 15 and closes row 0, running from column 3 back to column 0.
  EXPECT_EQ(slice(cache.m_vertices.m_vertices, 12, 16), (std::vector<int>{3, 7, 4, 0}));
}

TEST(VxQuadMeshTopologyCacheData, CapsFollowTheQuadsLeftRightUpDown) {
  VxQuadMeshData g = planeGrid(3, 4);
  g.m_closure.setUpFilled();
  g.m_closure.setDownFilled();
  VxQuadMeshTopologyCacheData cache;
  cache.buildCache(8, g);
  // Filling a cap also closes the rows: there are eight quads rather than six, so the caps become
  // faces 8 and 9.
  EXPECT_EQ(cache.m_quads.m_upCapFace, 8);
  EXPECT_EQ(values(cache.m_quads.m_upCap), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(cache.m_quads.m_downCapFace, 9);
  // The last row is walked backwards, opposite to the up cap.
  EXPECT_EQ(values(cache.m_quads.m_downCap), (std::vector<int>{11, 10, 9, 8}));
  EXPECT_EQ(cache.m_quads.m_leftCapFace, -1);
  const QsArray<int>& loops = cache.m_loops.m_loops;
  // The eight quads fill slots 0 to 31, so the up cap starts at 32, the down cap at 36, and 40 is
  // the end.
  EXPECT_EQ(slice(loops, loops.size() - 3, loops.size()), (std::vector<int>{32, 36, 40}));
  EXPECT_EQ(slice(cache.m_vertices.m_vertices, 32, 40), (std::vector<int>{0, 1, 2, 3, 11, 10, 9, 8}));
}

TEST(VxQuadMeshTopologyCacheData, RequestsCloseOverDependenciesAndMatchTheFaceSet) {
  VxQuadMeshData g = planeGrid(3, 4);
  g.m_closure.setUpFilled();
  VxQuadMeshTopologyCacheData cache;
  cache.buildCache(64, g);
  EXPECT_EQ(cache.m_validMask, 1 | 2 | 4 | 8 | 64 | 256);
  cache.buildCache(255, g);
  EXPECT_EQ(cache.m_validMask, 511);

  // The same faces are handed to the general face set code as plain lists, so the grid-specific
  // builders are checked against an independent result.
  VxFaceSetData faceSet;
  faceSet.m_points = g.m_points;
  faceSet.m_faces = cache.m_faces.m_faces;
  faceSet.m_loops = cache.m_loops.m_loops;
  faceSet.m_vertices = cache.m_vertices.m_vertices;
  VxFaceSetTopologyCacheData topo;
  topo.buildCache(31, faceSet);
  EXPECT_EQ(cache.m_edges.m_edges.size(), topo.m_edges.m_edges.size());
  for (int e = 0; e < topo.m_edges.m_edges.size(); ++e)
    EXPECT_EQ(VxEdgeData::comp(cache.m_edges.m_edges[e], topo.m_edges.m_edges[e]), 0);
  EXPECT_EQ(values(cache.m_point2Faces.m_list), values(topo.m_point2Faces.m_list));
  EXPECT_EQ(values(cache.m_edge2Faces.m_offsets), values(topo.m_edge2Faces.m_offsets));
}

TEST(VxQuadMeshTopologyCacheData, PartsOfABrokenGridStayUnbuiltUntilItIsMended) {
  VxQuadMeshData g = planeGrid(3, 4);
  // Seven points cannot fill a 3 x 4 grid, which needs twelve.
  g.m_points.resize(7);
  VxQuadMeshTopologyCacheData cache;
  cache.buildCache(255, g);
  EXPECT_EQ(cache.m_validMask, 256);
  EXPECT_TRUE(cache.m_vertices.m_vertices.empty());
  g = planeGrid(3, 4);
  // No clear is needed in between: parts that failed were never marked valid, so the next request
  // tries them again.
  cache.buildCache(255, g);
  EXPECT_EQ(cache.m_validMask, 511);
  EXPECT_EQ(cache.m_vertices.m_vertices.size(), 24);
}

TEST(VxQuadMeshTopologyCacheData, GridBuilders) {
  VxQuadMeshData g = planeGrid(2, 3);
  VxQuadMeshTopologyCacheData cache;
  cache.buildCache(8, g);
  // Holds pointers only, so the mesh and the cache must outlive it. The index grid has to be built
  // first, which the request above does.
  const VxQuadMeshFullData full{&g, &cache.m_quads};
  VxEdgesCacheData edges;
  ASSERT_TRUE(VxQuadMeshTopologyCacheData::buildEdges(&full, &edges));
  // Counts 3 vertical and 4 horizontal edges: 3 x 3 - 2 = 7.
  EXPECT_EQ(edges.m_edges.size(), 3 * (2 * 2 - 1) - 2);
  VxFaceAsEdgesCacheData faceAsEdges;
  ASSERT_TRUE(VxQuadMeshTopologyCacheData::buildFaceAsEdges(&full, &faceAsEdges, &edges));
  EXPECT_EQ(faceAsEdges.m_entries.size(), 8);
  // Quad 0 starts with the side 0 -> 3, edge (0, 3) forward.
  EXPECT_EQ(faceAsEdges.m_entries[0].getIndex(), edges.findEdge(VxEdgeData(0, 3)));
  EXPECT_EQ(faceAsEdges.m_entries[0].getDir(), 0);
  // The fourth side runs from 1 to 0 while the edge is stored as (0, 1), so its direction is
  // reversed.
  EXPECT_EQ(faceAsEdges.m_entries[3].getDir(), 1);
  VxPoint2FacesCacheData point2Faces;
  ASSERT_TRUE(VxQuadMeshTopologyCacheData::buildPoint2Faces(&full, &point2Faces, &cache.m_faces, &cache.m_loops,
                                                            &cache.m_vertices));
  // Point 1 is in the middle of the top row and belongs to both quads.
  EXPECT_EQ(point2Faces.m_offsets[2] - point2Faces.m_offsets[1], 2);
  VxEdge2FacesCacheData edge2Faces;
  // Needs both the edges and the point-to-faces table, so those builders run earlier.
  ASSERT_TRUE(VxQuadMeshTopologyCacheData::buildEdge2Faces(&full, &edge2Faces, &edges, &point2Faces));
  const int middle = edges.findEdge(VxEdgeData(1, 4));
  EXPECT_EQ(edge2Faces.getNumFaces(middle), 2);
  VxPoint2EdgesCacheData point2Edges;
  ASSERT_TRUE(VxQuadMeshTopologyCacheData::buildPoint2Edges(&full, &point2Edges, &edges));
  // Point 4 is joined to 1, 3 and 5.
  EXPECT_EQ(point2Edges.m_offsets[5] - point2Edges.m_offsets[4], 3);
  EXPECT_FALSE(VxQuadMeshTopologyCacheData::buildFaces(nullptr, &cache.m_faces));
  EXPECT_NE(VxQuadMeshTopologyCacheData::getBuilders(), nullptr);
}

TEST(VxQuadWireCacheData, LatticeEdges) {
  VxQuadWireData w;
  const int sizes[3] = {2, 2, 2};
  w.makeBox(Vector3f(), Vector3f(1, 1, 1), sizes);
  VxQuadWireCacheData cache;
  cache.buildCache(3, w);
  ASSERT_EQ(cache.m_edges.m_edges.size(), 12);
  // The first three edges leave point 0 along the three directions, whose neighbours lie 1, 2 and
  // 4 points away.
  EXPECT_EQ(cache.m_edges.m_edges[0].getSecond(), 1);
  EXPECT_EQ(cache.m_edges.m_edges[1].getSecond(), 2);
  EXPECT_EQ(cache.m_edges.m_edges[2].getSecond(), 4);
  EXPECT_EQ(cache.m_point2Edges.m_offsets.size(), 9);
  EXPECT_EQ(cache.m_flags, 3);

  VxQuadWireCacheData other;
  // Assignment takes over neither the flags nor the lists, while the copy constructor below does
  // bring the edges along.
  other = cache;
  EXPECT_EQ(other.m_flags, 0);
  EXPECT_TRUE(other.m_edges.m_edges.empty());
  VxQuadWireCacheData copy(cache);
  EXPECT_EQ(copy.m_edges.m_edges.size(), 12);
  // Bit 1 drops the edges alone and leaves the point-to-edges table filled.
  cache.clear(1);
  EXPECT_TRUE(cache.m_edges.m_edges.empty());
  EXPECT_FALSE(cache.m_point2Edges.m_offsets.empty());
}

TEST(VxQuadWireCacheData, ALatticeWithAnEmptyDirectionHasNoEdge) {
  VxQuadWireData w;
  w.m_nbU = 0;
  w.m_nbV = 3;
  w.m_nbW = 3;
  VxQuadWireCacheData cache;
  cache.buildCache(3, w);
  EXPECT_TRUE(cache.m_edges.m_edges.empty());
  // Having no edges is a valid result here, so both parts count as built.
  EXPECT_EQ(cache.m_flags, 3);
}

TEST(VxQMCoordsUVWCacheData, UnitGridGetsChordLengthPointAndSlotCoordinates) {
  VxQuadMeshData g = planeGrid(2, 2);
  VxQMCoordsUVWCacheData cache;
  cache.build(g);
  ASSERT_TRUE(g.m_uvw.m_hasUV);
  ASSERT_EQ(g.m_uvw.m_uv.size(), 4);
  expectUV(g.m_uvw.m_uv[0], 0, 0);
  expectUV(g.m_uvw.m_uv[1], 1, 0);
  expectUV(g.m_uvw.m_uv[2], 0, 1);
  expectUV(g.m_uvw.m_uv[3], 1, 1);
  // The mesh holds one coordinate per point and the cache one per vertex slot. The quad visits
  // points 0, 2, 3 and 1, so the last two entries are (1, 1) and (1, 0).
  const QsArray<Vector2f>& entries = cache.getCoords()->m_uv;
  ASSERT_EQ(entries.size(), 4);
  expectUV(entries[0], 0, 0);
  expectUV(entries[1], 0, 1);
  expectUV(entries[2], 1, 1);
  expectUV(entries[3], 1, 0);
  EXPECT_TRUE(cache.getCoords()->m_hasUV);
}

TEST(VxQMCoordsUVWCacheData, UnequalSpacingClosedRowsAndCaps) {
  VxQuadMeshData g = planeGrid(2, 3);
  g.m_points[1].x() = 1;
  g.m_points[2].x() = 3;
  g.m_points[4].x() = 1;
  g.m_points[5].x() = 3;
  g.m_closure.setUpFilled();
  g.m_closure.setDownFilled();
  VxQMCoordsUVWCacheData cache;
  cache.build(g);
  // Columns at x = 0, 1 and 3 give 1 / (1 + 2). The segment that closes the row is not counted in
  // the length.
  expectUV(g.m_uvw.m_uv[1], 1.0f / 3.0f, 0);
  const QsArray<Vector2f>& entries = cache.getCoords()->m_uv;
  // Filling the caps closes the rows, so there are three quads of four slots, then three slots for
  // each cap.
  ASSERT_EQ(entries.size(), 4 * 3 + 3 + 3);
  // The quad closing row 0: columns 2 and 0.
  expectUV(entries[8], 1, 0);
  expectUV(entries[10], 0, 1);
  // Up cap, then down cap.
  expectUV(entries[12], 0, 0);
  // The down cap starts from the last column, so its u runs from 1 back to 0.
  expectUV(entries[15], 1, 1);
  expectUV(entries[17], 0, 1);
}

TEST(VxQMCoordsUVWCacheData, ZeroLengthRowsSpreadEvenly) {
  VxQuadMeshData g = planeGrid(3, 3);
  // Collapses row 0 into one point, leaving a total length of zero to divide by.
  for (int c = 0; c < 3; ++c) g.m_points[c] = Vector3f(1, 0, 0);
  VxQMCoordsUVWCacheData cache;
  cache.build(g);
  for (const Vector2f& uv : g.m_uvw.m_uv) {
    // A NaN differs from itself, so these comparisons fail if a division by zero slipped through.
    EXPECT_EQ(uv.x(), uv.x());
    EXPECT_EQ(uv.y(), uv.y());
  }
  expectUV(g.m_uvw.m_uv[1], 0.5f, 0);
  expectUV(g.m_uvw.m_uv[2], 1, 0);
}

TEST(VxQMCoordsUVWCacheData, ExistingCoordinatesAreKept) {
  VxQuadMeshData g = planeGrid(2, 2);
  // Values outside 0 to 1 cannot come from chord lengths, so finding them again proves that
  // nothing was regenerated.
  g.buildUVs(5, 6, 7, 8);
  VxQMCoordsUVWCacheData cache;
  cache.build(g);
  expectUV(g.m_uvw.m_uv[3], 6, 8);
  // Slot 2 of the only quad is point 3.
  expectUV(cache.getCoords()->m_uv[2], 6, 8);
  cache.clear();
  EXPECT_FALSE(cache.getCoords()->m_hasUV);
  EXPECT_TRUE(cache.getCoords()->m_uv.empty());
}

TEST(VxTopoComplexity, Operations) {
  EXPECT_EQ(VxTopoComplexity::NE.exp(2).getValue(), 128u);
  EXPECT_EQ(VxTopoComplexity::NE.exp(1), VxTopoComplexity::NE);
  EXPECT_EQ(VxTopoComplexity::NV.log().getValue(), 0u);
  EXPECT_TRUE(((VxTopoComplexity::NE | VxTopoComplexity::NV) & VxTopoComplexity::NE) == VxTopoComplexity::NE);
  // Different constants can rank equal; the next check shows NE ranking below NV.
  EXPECT_EQ(VxTopoComplexity::comp(VxTopoComplexity::NP, VxTopoComplexity::NF), 0);
  EXPECT_EQ(VxTopoComplexity::comp(VxTopoComplexity::NE, VxTopoComplexity::NV), -1);
  EXPECT_TRUE(VxTopoComplexity::NV > VxTopoComplexity::NE);
  EXPECT_EQ((~VxTopoComplexity()).getValue(), 0xffffffffu);
}

TEST(VxListCaches, LoopsVerticesTopologyAndTrimmedSurface) {
  VxLoopsCacheData loops;
  EXPECT_TRUE(loops.getLoops()->empty());
  loops.clear();
  // A cleared loop list keeps the starting offset 0, unlike a fresh one, which is empty.
  EXPECT_EQ(values(*loops.getLoops()), (std::vector<int>{0}));
  VxVerticesCacheData vertices;
  vertices.m_vertices.push_back(3);
  vertices.clear();
  EXPECT_TRUE(vertices.getVertices()->empty());

  VxTopologyCacheData topo;
  topo.m_validMask = 31;
  topo.m_edges.m_edges.push_back(VxEdgeData(0, 1));
  topo.clear();
  EXPECT_EQ(topo.m_validMask, 0);
  EXPECT_TRUE(topo.m_edges.m_edges.empty());

  VxTrimmedSurfaceData surface;
  VxTrimmedSurfaceTopologyCacheData trimmed;
  trimmed.buildCache(255, surface);
  // Of all the bits requested only four become valid, and they do so even though the surface
  // yields no faces or edges.
  EXPECT_EQ(trimmed.m_validMask, 15);
  EXPECT_TRUE(trimmed.m_faces.m_faces.empty());
  EXPECT_TRUE(trimmed.m_edges.m_edges.empty());
}

TEST(VxQuadWireEntity, ItemsShowTheLatticeAndItsEdges) {
  VxQuadWireData wire;
  VxQuadWireCacheData cache;
  VxQuadWireEntity entity(&wire, &cache);
  // Items point at the live arrays of the wire and its cache instead of holding copies, so both
  // must outlive the entity.
  EXPECT_EQ(entity.getItem(0)->m_data, &wire.m_points);
  EXPECT_EQ(entity.getItem(1)->m_data, &cache.m_edges.getEdges());
  EXPECT_EQ(entity.getItem(2), nullptr);
  EXPECT_EQ(entity.getInfo(), VxQuadWireEntity::getClassInfo());
  EXPECT_EQ(VxQuadWireEntity::getClassInfo()->getParent(), VxGeometryWithEdgesEntity::getClassInfo());
  EXPECT_EQ(entity.m_quadWire, &wire);
  VxQuadWireEntity empty(nullptr, nullptr);
  // Without a wire the item still exists and only its data pointer is null.
  EXPECT_EQ(empty.getItem(0)->m_data, nullptr);
}

TEST(VxQuadMeshBadInput, ShortArraysAreNeverReadPast) {
  // Per-point coordinates shorter than the grid: the missing ones read as (0, 0).
  VxQuadMeshData g = planeGrid(2, 2);
  g.m_uvw.m_hasUV = true;
  g.m_uvw.m_uv = {Vector2f(0.5f, 0.5f)};
  VxQMCoordsUVWCacheData cache;
  cache.build(g);
  ASSERT_EQ(cache.getCoords()->m_uv.size(), 4);
  expectUV(cache.getCoords()->m_uv[0], 0.5f, 0.5f);
  // Slot 1 is point 2, which has no stored coordinate.
  expectUV(cache.getCoords()->m_uv[1], 0, 0);

  // A grid whose point count is not rows x columns: no normals, no chord-length coordinates.
  VxQuadMeshData broken = planeGrid(3, 3);
  broken.m_points.resize(5);
  QsArray<Vector3f> normals = {Vector3f(1, 2, 3)};
  broken.computeNormals(normals);
  // The array passed in keeps its one old entry, so a refused computation leaves the output as it
  // was.
  EXPECT_EQ(normals.size(), 1);
  VxQMCoordsUVWCacheData brokenCache;
  brokenCache.build(broken);
  EXPECT_TRUE(brokenCache.getCoords()->m_uv.empty());
  VxQuadMeshClosure found;
  broken.computeClosure(found);
  EXPECT_EQ(found.getValue(), 0);
}

// The coordinate cache is given only the mesh, not the topology cache, so both must arrive at the
// same slot order on their own, caps and closing quads included.
TEST(VxQMCoordsUVWCacheData, EntryKBelongsToVertexSlotK) {
  for (int closure : {0x2 | 0x4 | 0x8, 0x1 | 0x10 | 0x20, 0x3}) {
    VxQuadMeshData g = planeGrid(3, 4);
    g.m_closure.setValue(closure);
    VxQMCoordsUVWCacheData uvs;
    uvs.build(g);
    VxQuadMeshTopologyCacheData topo;
    topo.buildCache(8, g);
    const QsArray<int>& slots = topo.m_vertices.m_vertices;
    const QsArray<Vector2f>& entries = uvs.getCoords()->m_uv;
    // Stops the test on a size mismatch, since the loop indexes both arrays with the same k.
    ASSERT_EQ(entries.size(), slots.size()) << closure;
    for (int k = 0; k < slots.size(); ++k) {
      EXPECT_EQ(entries[k].x(), g.m_uvw.m_uv[slots[k]].x()) << closure << " slot " << k;
      EXPECT_EQ(entries[k].y(), g.m_uvw.m_uv[slots[k]].y()) << closure << " slot " << k;
    }
  }
}
