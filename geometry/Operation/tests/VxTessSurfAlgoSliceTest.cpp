/*
 * Tests two ways of cutting faces: along paths of points that already exist
 * (splitAllFacesAtPoints, splitFaceAtPoints, splitFacesAtPoints) and along cuts that create points
 * on edges or inside faces (sliceTesselate, autoSliceTesselate). A cut pairs edges with positions
 * and names the faces between consecutive edges, which buildFacesBetweenEdges can work out. Many
 * checks compare whole loops, so they fix face order and start corner as well as shape. Refused
 * input is compared with a copy of the mesh taken before the call.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/QsBoolArray.h"
#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxGeomModifData.h"
#include "geometry/Operation/MeshEdit/VxTessSurfAlgo.h"
#include "geometry/Operation/tests/SelectionMeshes.h"
#include "geometry/Operation/tests/TestHelpers.h"

namespace SM = SelectionMeshes;
using OperationTests::list;
using V = std::vector<int>;
using Paths = QsArray<QsArray<int>>;

namespace {

V sliceLoop(const VxFaceSetData& fs, int f) {
  const int* s = fs.getPtrVertices(f, 0);
  return V(s, s + fs.getNumVertices(f, 0));
}

std::vector<V> sliceFaces(const VxFaceSetData& fs) {
  std::vector<V> out;
  for (int f = 0; f < fs.getNumFaces(); ++f) out.push_back(sliceLoop(fs, f));
  return out;
}

bool sliceSame(const VxFaceSetData& a, const VxFaceSetData& b) {
  return list(a.m_points) == list(b.m_points) && list(a.m_faces) == list(b.m_faces) &&
         list(a.m_loops) == list(b.m_loops) && list(a.m_vertices) == list(b.m_vertices);
}

// A closed band of four quads around the z axis, bottom points 0 to 3 at z = 0, top 4 to 7 at z = 1.
std::unique_ptr<SM::Mesh> sliceBand() {
  std::vector<Vector3f> p;
  // The angle step is a quarter turn, so k = 0 to 3 gives (1, 0), (0, 1), (-1, 0) and (0, -1) up
  // to rounding; the last quad (3 0 4 7) closes the band.
  for (int z = 0; z < 2; ++z)
    for (int k = 0; k < 4; ++k) p.push_back(Vector3f(std::cos(k * 1.5707964f), std::sin(k * 1.5707964f), float(z)));
  return SM::fromLoops(8, {{{0, 1, 5, 4}}, {{1, 2, 6, 5}}, {{2, 3, 7, 6}}, {{3, 0, 4, 7}}}, p);
}

}  // namespace

TEST(VxTessSurfAlgoSliceTest, APathCutsEveryFaceHoldingBothItsEnds) {
  const std::vector<Vector3f> square{Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(1, 1, 0), Vector3f(0, 1, 0),
                                     Vector3f(0.5f, 0.5f, 0)};
  struct Case {
    const char* name;
    Paths paths;
    std::vector<V> faces;
  };
  // The first piece follows the path and goes on along the loop to its start; the second takes the
  // loop between the ends and returns over the path's inner points. In the two-path row, 0 2
  // leaves (0 2 3) and (0 1 2); then 0 4 3 cuts the first of these, which drops out while its
  // pieces are appended.
  const std::vector<Case> cases{
      {"diagonal", Paths{{0, 2}}, {{0, 2, 3}, {0, 1, 2}}},
      {"diagonal given backwards", Paths{{2, 0}}, {{0, 2, 3}, {0, 1, 2}}},
      {"through an inner point", Paths{{0, 4, 2}}, {{0, 4, 2, 3}, {0, 1, 2, 4}}},
      {"between adjacent vertices", Paths{{0, 4, 1}}, {{0, 4, 1, 2, 3}, {0, 1, 4}}},
      {"a second path cuts the new face holding its ends", Paths{{0, 2}, {0, 4, 3}},
       {{0, 1, 2}, {0, 4, 3}, {0, 2, 3, 4}}},
      // A piece of two corners would be no face.
      {"along an edge", Paths{{0, 1}}, {{0, 1, 2, 3}}},
      {"one point", Paths{{0}}, {{0, 1, 2, 3}}},
  };
  for (const Case& c : cases) {
    auto m = SM::fromLoops(5, {{{0, 1, 2, 3}}}, square);
    // The last two rows cut nothing and must still succeed, unlike the path below that names a
    // point beyond the five.
    ASSERT_TRUE(VxTessSurfAlgo::splitAllFacesAtPoints(m->fs, nullptr, c.paths)) << c.name;
    EXPECT_EQ(sliceFaces(m->fs), c.faces) << c.name;
  }
  auto m = SM::fromLoops(5, {{{0, 1, 2, 3}}}, square);
  const VxFaceSetData before(m->fs);
  EXPECT_FALSE(VxTessSurfAlgo::splitAllFacesAtPoints(m->fs, nullptr, Paths{{0, 9}}));
  EXPECT_TRUE(sliceSame(m->fs, before));
}

TEST(VxTessSurfAlgoSliceTest, SplittingChosenFacesAppendsThePiecesAndRefusesBadLists) {
  auto m = SM::grid(2, 1);  // faces (0 1 4 3) and (1 2 5 4)
  ASSERT_TRUE(VxTessSurfAlgo::splitFaceAtPoints(m->fs, nullptr, 0, Paths{{0, 4}}));
  // Face 0 is taken out, so (1 2 5 4) moves down to index 0 and the pieces follow it. Face numbers
  // taken before a split do not hold after it.
  EXPECT_EQ(sliceFaces(m->fs), (std::vector<V>{{1, 2, 5, 4}, {0, 4, 3}, {0, 1, 4}}));

  struct Case {
    const char* name;
    QsArray<int> faces;
    int pathLists;
  };
  for (const Case& c : std::vector<Case>{{"unequal lists", QsArray<int>{0, 1}, 1},
                                         {"a face twice", QsArray<int>{0, 0}, 2},
                                         {"a face out of range", QsArray<int>{2}, 1}}) {
    auto g = SM::grid(2, 1);
    const VxFaceSetData before(g->fs);
    // The first row has two faces and one path list; the other rows match in length, so only their
    // face numbers are wrong.
    QsArray<QsArray<QsArray<int>>> paths(c.pathLists, Paths{{0, 4}});
    EXPECT_FALSE(VxTessSurfAlgo::splitFacesAtPoints(g->fs, nullptr, c.faces, paths)) << c.name;
    EXPECT_TRUE(sliceSame(g->fs, before)) << c.name;
  }
}

TEST(VxTessSurfAlgoSliceTest, ACutAcrossThreeQuadsSplitsThemAndSealsItsEnds) {
  auto m = SM::grid(5, 1);  // verticals (i, i + 6)
  VxTessSurfAlgo algo;
  VxFaceSetTopologyCacheData cache;
  // Consecutive cut edges bound one crossed face, so four edges go with three faces and four
  // positions. The positions become points 12 to 15 in the given order.
  QsArray<int> cutEdges{m->edge(1, 7), m->edge(2, 8), m->edge(3, 9), m->edge(4, 10)};
  QsArray<Vector3f> points{Vector3f(1, 0.5f, 0), Vector3f(2, 0.5f, 0), Vector3f(3, 0.5f, 0), Vector3f(4, 0.5f, 0)};
  ASSERT_TRUE(algo.sliceTesselate(m->fs, cache, nullptr, cutEdges, QsArray<int>{1, 2, 3}, points));
  EXPECT_EQ(m->fs.m_points.size(), 16);
  // Every face was replaced, in face order: the sealed end faces gained the end points.
  EXPECT_EQ(sliceFaces(m->fs), (std::vector<V>{{0, 1, 12, 7, 6},
                                               {1, 2, 13, 12},
                                               {13, 8, 7, 12},
                                               {2, 3, 14, 13},
                                               {14, 9, 8, 13},
                                               {3, 4, 15, 14},
                                               {15, 10, 9, 14},
                                               {4, 5, 11, 10, 15}}));
  // Without 12 in face 0 and 15 in face 4, the halves of edges (1 7) and (4 10) would meet an
  // undivided edge.
  EXPECT_TRUE(m->fs.isManifold());
}

TEST(VxTessSurfAlgoSliceTest, AClosedCutAroundABandSealsNothing) {
  auto m = sliceBand();
  VxTessSurfAlgo algo;
  VxFaceSetTopologyCacheData cache;
  // Repeating the first edge at the end closes the cut: five entries and four faces, yet only four
  // new points, because the repeated position makes no second one.
  QsArray<int> cutEdges{m->edge(0, 4), m->edge(1, 5), m->edge(2, 6), m->edge(3, 7), m->edge(0, 4)};
  QsArray<Vector3f> points;
  for (int k : {0, 1, 2, 3, 0}) points.push_back((m->fs.m_points[k] + m->fs.m_points[k + 4]) * 0.5f);
  ASSERT_TRUE(algo.sliceTesselate(m->fs, cache, nullptr, cutEdges, QsArray<int>{0, 1, 2, 3}, points));
  EXPECT_EQ(m->fs.m_points.size(), 12);
  EXPECT_EQ(m->fs.getNumFaces(), 8);
  // A face with five corners would mean that an end point had been inserted, as happens with an
  // open cut.
  for (int f = 0; f < 8; ++f) EXPECT_EQ(m->fs.getNumVertices(f, 0), 4) << f;
  EXPECT_TRUE(m->fs.isManifold());
}

TEST(VxTessSurfAlgoSliceTest, ACutOnOneEdgeInsertsItsPointIntoEveryFaceOfTheEdge) {
  auto m = SM::grid(2, 1);
  VxTessSurfAlgo algo;
  VxFaceSetTopologyCacheData cache;
  // One edge and no faces still keeps the rule of one face fewer than edges. Point 6 goes between
  // 1 and 4 in both loops, each in its own direction.
  ASSERT_TRUE(algo.sliceTesselate(m->fs, cache, nullptr, QsArray<int>{m->edge(1, 4)}, QsArray<int>(),
                                  QsArray<Vector3f>{Vector3f(1, 0.5f, 0)}));
  EXPECT_EQ(m->fs.m_points.size(), 7);
  EXPECT_EQ(sliceFaces(m->fs), (std::vector<V>{{0, 1, 6, 4, 3}, {1, 2, 5, 4, 6}}));
}

TEST(VxTessSurfAlgoSliceTest, AClosedCutInsideOneFaceBecomesAnInsetRing) {
  auto m = SM::grid(1, 1);  // face (0 1 3 2)
  VxTessSurfAlgo algo;
  VxFaceSetTopologyCacheData cache;
  QsArray<Vector3f> inner{Vector3f(0.25f, 0.25f, 0), Vector3f(0.75f, 0.25f, 0), Vector3f(0.75f, 0.75f, 0),
                          Vector3f(0.25f, 0.75f, 0), Vector3f(0.25f, 0.25f, 0)};
  // With no edges, one face and a closed run of positions, the cut is an inset. The last argument
  // ties each position to a corner of the outer loop 0 1 3 2, so the ring starts with (4 0 1 5)
  // and (5 1 3 6).
  ASSERT_TRUE(algo.sliceTesselate(m->fs, cache, nullptr, QsArray<int>(), QsArray<int>{0}, inner, QsArray<int>(),
                                  QsArray<int>{0, 1, 3, 2, 0}));
  EXPECT_EQ(m->fs.m_points.size(), 8);
  EXPECT_EQ(sliceFaces(m->fs),
            (std::vector<V>{{4, 0, 1, 5}, {5, 1, 3, 6}, {6, 3, 2, 7}, {7, 2, 0, 4}, {4, 5, 6, 7}}));
  EXPECT_TRUE(m->fs.isManifold());
}

TEST(VxTessSurfAlgoSliceTest, RefusedCutsLeaveTheFaceSetAsItWas) {
  struct Case {
    const char* name;
    Paths edges, faces, pointIndex, links;
    int positions;
  };
  auto g = SM::grid(3, 1);  // verticals (i, i + 4)
  // These numbers come from a separate mesh; they hold for the meshes in the loop because the same
  // grid call builds them.
  const int e1 = g->edge(1, 5), e2 = g->edge(2, 6);
  const QsArray<int> none;
  const std::vector<Case> cases{
      {"unequal lists", Paths{{e1, e2}}, Paths{{1}}, Paths{{0, 1}}, Paths{}, 2},
      {"position index beyond the positions", Paths{{e1, e2}}, Paths{{1}}, Paths{{0, 2}}, Paths{none}, 2},
      {"edge out of range", Paths{{e1, 99}}, Paths{{1}}, Paths{{0, 1}}, Paths{none}, 2},
      {"face out of range", Paths{{e1, e2}}, Paths{{7}}, Paths{{0, 1}}, Paths{none}, 2},
      {"links of the wrong length", Paths{{e1, e2}}, Paths{{1}}, Paths{{0, 1}}, Paths{{-1}}, 2},
      {"faces not one fewer than edges", Paths{{e1, e2}}, Paths{{1, 2}}, Paths{{0, 1}}, Paths{none}, 2},
      {"a face both crossed and inset", Paths{{e1, e2}, none}, Paths{{1}, {1}}, Paths{{0, 1}, none}, Paths{none, none}, 2},
  };
  for (const Case& c : cases) {
    auto m = SM::grid(3, 1);
    const VxFaceSetData before(m->fs);
    QsArray<QsArray<Vector3f>> points(c.edges.size(), QsArray<Vector3f>{Vector3f(1, 0.5f, 0), Vector3f(2, 0.5f, 0)});
    // The second cut is closed, with its first position repeated at the end, and lies inside face
    // 1, which the first cut already crosses from x = 1 to x = 2.
    if (c.edges.size() > 1) points[1] = QsArray<Vector3f>{Vector3f(1.2f, 0.4f, 0), Vector3f(1.6f, 0.4f, 0),
                                                          Vector3f(1.4f, 0.6f, 0), Vector3f(1.2f, 0.4f, 0)};
    VxTessSurfAlgo algo;
    VxFaceSetTopologyCacheData cache;
    EXPECT_FALSE(algo.sliceTesselate(m->fs, cache, nullptr, c.edges, c.faces, points, c.pointIndex, c.links)) << c.name;
    EXPECT_TRUE(sliceSame(m->fs, before)) << c.name;
  }
}

TEST(VxTessSurfAlgoSliceTest, AutomaticSliceAroundARingKeepsTheLoopParallel) {
  auto m = sliceBand();
  VxTessSurfAlgo algo;
  // The pick is 0.3 of the way from z = 0 to z = 1, so a cut that keeps this fraction on the edges
  // it meets puts points 8 to 11 at z = 0.3.
  const Vector3f picked = m->fs.m_points[0] + (m->fs.m_points[4] - m->fs.m_points[0]) * 0.3f;
  algo.autoSliceTesselate(m->fs, nullptr, picked, m->edge(0, 4));
  ASSERT_EQ(m->fs.m_points.size(), 12);
  EXPECT_EQ(m->fs.getNumFaces(), 8);
  for (int p = 8; p < 12; ++p) EXPECT_NEAR(m->fs.m_points[p][2], 0.3f, 1e-5f) << p;
  EXPECT_TRUE(m->fs.isManifold());
  for (int f = 0; f < 8; ++f) EXPECT_EQ(m->fs.getNumVertices(f, 0), 4) << f;
}

TEST(VxTessSurfAlgoSliceTest, AutomaticSliceOnAStripStopsAtTheBorderAndSealsThePickedEdge) {
  auto m = SM::grid(3, 1);
  VxTessSurfAlgo algo;
  // Edge (0 4) is on the border, so the walk has one way to go. It crosses three quads and four
  // vertical edges: 8 + 4 points, 3 + 3 faces.
  algo.autoSliceTesselate(m->fs, nullptr, Vector3f(0, 0.25f, 0), m->edge(0, 4));
  EXPECT_EQ(m->fs.m_points.size(), 12);
  EXPECT_EQ(m->fs.getNumFaces(), 6);
  for (int p = 8; p < 12; ++p) EXPECT_NEAR(m->fs.m_points[p][1], 0.25f, 1e-5f) << p;

  // From an inner edge the walk goes one way; the face on the other side still takes the point.
  auto s = SM::grid(3, 1);
  algo.autoSliceTesselate(s->fs, nullptr, Vector3f(1, 0.25f, 0), s->edge(1, 5));
  EXPECT_TRUE(s->fs.isManifold());
  EXPECT_EQ(s->fs.m_points.size(), 10);
  EXPECT_EQ(s->fs.getNumFaces(), 4);
  // The walk went through face 0 to the border; face 1 took the picked point: no crack, so the
  // border grew by the one split border edge only.
  VxFaceSetTopologyCacheData topo;
  topo.buildCache(1 | 2 | 16, s->fs);
  int border = 0;
  // An edge with one face is a border edge. The grid starts with 3 + 3 + 2 = 8, and cutting (0 4)
  // in two makes 9; a crack at (1 5) would add that edge and its two halves, for 12.
  for (int e = 0; e < topo.m_edges.m_edges.size(); ++e) border += topo.m_edge2Faces.getNumFaces(e) == 1;
  EXPECT_EQ(border, 9);

  auto bad = SM::grid(1, 1);
  const VxFaceSetData before(bad->fs);
  algo.autoSliceTesselate(bad->fs, nullptr, Vector3f(0, 0.5f, 0), 99);
  EXPECT_TRUE(sliceSame(bad->fs, before));
}

TEST(VxTessSurfAlgoSliceTest, CrossedFacesAreTheCommonFacesOfConsecutivePositions) {
  auto m = SM::grid(2, 1);
  VxTessSurfAlgo algo;
  VxFaceSetTopologyCacheData cache;
  QsArray<int> crossed;
  const QsArray<Vector3f> positions{Vector3f(0.5f, 0, 0), Vector3f(1, 0.5f, 0), Vector3f(2, 1, 0),
                                    Vector3f(2, 1.0001f, 0)};
  // An edge entry of -1 goes with a position on a mesh point: (2, 1, 0) is point 5. Edges (0 1)
  // and (1 4) share face 0; edge (1 4) and point 5 share face 1.
  EXPECT_TRUE(algo.buildFacesBetweenEdges(m->fs, cache, crossed, QsArray<int>{m->edge(0, 1), m->edge(1, 4), -1},
                                          positions, QsArray<int>{0, 1, 2}));
  EXPECT_EQ(list(crossed), (V{0, 1}));
  // Edge (0 1) belongs to face 0 alone and (2 5) to face 1 alone, so no face joins them.
  EXPECT_FALSE(algo.buildFacesBetweenEdges(m->fs, cache, crossed, QsArray<int>{m->edge(0, 1), m->edge(2, 5)},
                                           positions, QsArray<int>{0, 1}));
  // Position 3 lies 0.0001 off point 5, too far to be taken for it when no edge is given.
  EXPECT_FALSE(algo.buildFacesBetweenEdges(m->fs, cache, crossed, QsArray<int>{m->edge(1, 4), -1}, positions,
                                           QsArray<int>{1, 3}));
}
