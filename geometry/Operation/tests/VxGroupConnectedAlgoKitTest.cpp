#include "geometry/Operation/Selection/VxGroupConnectedAlgo.h"

#include "geometry/Data/Geometry/VxIwBrepData.h"
#include "geometry/Data/Geometry/VxNurbsCurveData.h"
#include "geometry/Data/Geometry/VxNurbsCurveSetData.h"
#include "geometry/Data/Geometry/VxSolidaneGlobals.h"
#include "platform/kit/IwBrep.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// Kit vertices on a row and straight edges between them, put together without faces.
class KitEdgePaths {
public:
  explicit KitEdgePaths(int vertexCount) : m_brep(VxSolidaneGlobals::getIwContext()) {
    for (int k = 0; k < vertexCount; ++k) m_vertices.Add(m_brep.AddVertex(IwPoint3d(k, k * k, 0), 1e-6));
  }

  IwEdge* edge(int from, int to) {
    IwTA<IwVector3d> points;
    points.Add(m_vertices[uint32_t(from)]->GetPoint());
    points.Add(from == to ? IwVector3d(-1, 0, 1) : m_vertices[uint32_t(to)]->GetPoint());
    if (from == to) points.Add(m_vertices[uint32_t(to)]->GetPoint());
    IwTA<uint32_t> mults;
    IwTA<double> knots;
    knots.Add(0), knots.Add(1);
    mults.Add(points.GetSize()), mults.Add(points.GetSize());
    IwBSplineCurve* curve = nullptr;
    IwBSplineCurve::CreateCanonical(VxSolidaneGlobals::getIwContext(), 3, points.GetSize() - 1, points, 5, mults,
                                    knots, 1, nullptr, nullptr, curve);
    return m_brep.AddEdge(curve, IwExtent1d(0, 1), m_vertices[uint32_t(from)], m_vertices[uint32_t(to)], 1e-6,
                          false);
  }

  const IwTA<IwVertex*>& vertices() const { return m_vertices; }
  IwVertex* vertex(int k) const { return m_vertices[uint32_t(k)]; }

private:
  IwBrep m_brep;
  IwTA<IwVertex*> m_vertices;
};

using Entries = std::vector<std::pair<int, int>>;

Entries entriesOf(const QsArray<DirIndex>& path) {
  Entries out;
  for (const DirIndex& d : path) out.emplace_back(d.getIndex(), d.getDir());
  return out;
}

IwTA<IwEdge*> listOf(std::initializer_list<IwEdge*> edges) {
  IwTA<IwEdge*> out;
  for (IwEdge* e : edges) out.Add(e);
  return out;
}

}  // namespace

TEST(VxGroupConnectedAlgoKitTest, PathsOfKitEdges) {
  struct Case {
    const char* name;
    int vertices;
    std::vector<std::pair<int, int>> edges;  // (from, to); (-1, -1) a null entry
    Entries path;
    QsArray<int> starts;
  };
  const Case cases[] = {
      // An open chain given backwards, its middle edge turned: from the lowest end vertex.
      {"open chain", 4, {{2, 3}, {2, 1}, {0, 1}}, {{2, 0}, {1, 1}, {0, 0}}, {0, 3}},
      // A closed loop: from its highest vertex along its lower-numbered edge.
      {"loop", 4, {{0, 1}, {1, 2}, {2, 3}, {3, 0}}, {{2, 1}, {1, 1}, {0, 1}, {3, 1}}, {0, 4}},
      // Null entries keep the other positions.
      {"nulls", 3, {{-1, -1}, {0, 1}, {-1, -1}, {1, 2}}, {{1, 0}, {3, 0}}, {0, 2}},
      // A closed edge alone is a loop of one entry.
      {"closed edge", 2, {{1, 1}}, {{0, 0}}, {0, 1}},
  };
  for (const Case& c : cases) {
    KitEdgePaths kit(c.vertices);
    IwTA<IwEdge*> edges;
    for (auto [from, to] : c.edges) edges.Add(from < 0 ? nullptr : kit.edge(from, to));
    for (int k = 0; k < c.vertices; ++k) kit.vertex(k)->SetUserIndex1(100 + k);
    QsArray<DirIndex> path;
    QsArray<int> starts;
    ASSERT_TRUE(VxGroupConnectedAlgo::groupConnectedEdges(kit.vertices(), edges, path, starts)) << c.name;
    EXPECT_EQ(entriesOf(path), c.path) << c.name;
    EXPECT_EQ(starts, c.starts) << c.name;
    for (int k = 0; k < c.vertices; ++k) EXPECT_EQ(kit.vertex(k)->GetUserIndex1(), uint32_t(100 + k)) << c.name;
  }
}

TEST(VxGroupConnectedAlgoKitTest, RefusalsLeaveOutputsAndIndicesAsTheyWere) {
  KitEdgePaths kit(5);
  IwEdge* a = kit.edge(0, 1);
  IwEdge* b = kit.edge(0, 2);
  IwEdge* c = kit.edge(0, 3);
  IwEdge* toUnlisted = kit.edge(1, 4);
  IwTA<IwVertex*> firstFour;
  for (int k = 0; k < 4; ++k) firstFour.Add(kit.vertex(k));
  for (int k = 0; k < 5; ++k) kit.vertex(k)->SetUserIndex1(k == 4 ? 2 : 50 + k);
  const QsArray<DirIndex> before{DirIndex(7, 1)};
  QsArray<DirIndex> path = before;
  QsArray<int> starts{9};
  // Three edges at vertex 0.
  EXPECT_FALSE(VxGroupConnectedAlgo::groupConnectedEdges(firstFour, listOf({a, b, c}), path, starts));
  // An end outside the array whose slot happens to hold a valid position (2).
  EXPECT_FALSE(VxGroupConnectedAlgo::groupConnectedEdges(firstFour, listOf({toUnlisted}), path, starts));
  // A listed position outside the edges.
  const IwTA<IwEdge*> two = listOf({a, b});
  EXPECT_FALSE(VxGroupConnectedAlgo::groupConnectedEdges(firstFour, two, QsArray<int>{0, 2}, path, starts));
  EXPECT_FALSE(VxGroupConnectedAlgo::groupConnectedEdges(firstFour, two, QsArray<int>{-1}, path, starts));
  EXPECT_EQ(path, before);
  EXPECT_EQ(starts, QsArray<int>{9});
  for (int k = 0; k < 5; ++k) EXPECT_EQ(kit.vertex(k)->GetUserIndex1(), uint32_t(k == 4 ? 2 : 50 + k));
}

TEST(VxGroupConnectedAlgoKitTest, ListedEdgesAndCurveSetsRunInPathOrder) {
  KitEdgePaths kit(4);
  const IwTA<IwEdge*> edges = listOf({kit.edge(2, 3), kit.edge(2, 1), kit.edge(0, 1)});
  QsArray<DirIndex> path;
  QsArray<int> starts;
  ASSERT_TRUE(VxGroupConnectedAlgo::groupConnectedEdges(kit.vertices(), edges, QsArray<int>{2, 1}, path, starts));
  EXPECT_EQ(entriesOf(path), (Entries{{2, 0}, {1, 1}}));

  VxIwBrepData record;
  QsArray<VxNurbsCurveSetData> sets;
  QsArray<VxNurbsCurveSetData> emptied(2);
  ASSERT_TRUE(VxGroupConnectedAlgo::groupConnectedEdges(record, kit.vertices(), edges, sets, &emptied));
  EXPECT_TRUE(emptied.empty());
  ASSERT_EQ(sets.size(), 1);
  ASSERT_EQ(sets[0].m_curves.size(), 3);
  // Every curve runs on from where the one before ended: 0 → 1 → 2 → 3.
  for (int j = 0; j < 3; ++j) {
    const QsArray<Vector3f>& points = sets[0].m_curves[j].getCVs()->m_points;
    EXPECT_EQ(points.front(), Vector3f(float(j), float(j * j), 0)) << j;
    EXPECT_EQ(points.back(), Vector3f(float(j + 1), float((j + 1) * (j + 1)), 0)) << j;
  }
  // Listed positions outside the edges are skipped by the curve-set form.
  ASSERT_TRUE(
      VxGroupConnectedAlgo::groupConnectedEdges(record, kit.vertices(), edges, QsArray<int>{0, 7, -2}, sets, nullptr));
  ASSERT_EQ(sets.size(), 1);
  EXPECT_EQ(sets[0].m_curves.size(), 1);
}

TEST(VxGroupConnectedAlgoKitTest, JoinedCurvesOnePerPath) {
  KitEdgePaths kit(4);
  // An open chain 0 → 1 → 2 → 3 given backwards, its middle edge turned.
  const IwTA<IwEdge*> chain = listOf({kit.edge(2, 3), kit.edge(2, 1), kit.edge(0, 1)});
  VxIwBrepData record;
  QsArray<VxNurbsCurveData> curves(3);
  ASSERT_TRUE(VxGroupConnectedAlgo::groupConnectedEdges(record, kit.vertices(), chain, curves));
  ASSERT_EQ(curves.size(), 1);
  EXPECT_EQ(curves[0].getCVs()->m_points.front(), Vector3f(0, 0, 0));
  EXPECT_EQ(curves[0].getCVs()->m_points.back(), Vector3f(3, 9, 0));
  // The joined curve passes through every vertex of the chain.
  for (int k = 0; k < 4; ++k) {
    bool found = false;
    for (const Vector3f& p : curves[0].getCVs()->m_points) found = found || p == Vector3f(float(k), float(k * k), 0);
    EXPECT_TRUE(found) << k;
  }

  // Listed positions: two separate pieces give two curves, the former content emptied first.
  curves.resize(5);
  ASSERT_TRUE(VxGroupConnectedAlgo::groupConnectedEdges(record, kit.vertices(), chain, QsArray<int>{0, 2}, curves));
  ASSERT_EQ(curves.size(), 2);
  for (const VxNurbsCurveData& c : curves) EXPECT_EQ(c.getCVs()->m_points.size(), 2);

  // A closed loop of three edges gives one closed curve.
  KitEdgePaths ring(3);
  const IwTA<IwEdge*> loop = listOf({ring.edge(0, 1), ring.edge(1, 2), ring.edge(2, 0)});
  ASSERT_TRUE(VxGroupConnectedAlgo::groupConnectedEdges(record, ring.vertices(), loop, curves));
  ASSERT_EQ(curves.size(), 1);
  EXPECT_EQ(curves[0].getCVs()->m_points.front(), curves[0].getCVs()->m_points.back());

  // Three edges at one vertex: false, the curves as they were.
  KitEdgePaths star(4);
  const IwTA<IwEdge*> three = listOf({star.edge(0, 1), star.edge(0, 2), star.edge(0, 3)});
  EXPECT_FALSE(VxGroupConnectedAlgo::groupConnectedEdges(record, star.vertices(), three, curves));
  EXPECT_FALSE(VxGroupConnectedAlgo::groupConnectedEdges(record, star.vertices(), three, QsArray<int>{0, 1, 2}, curves));
  EXPECT_EQ(curves.size(), 1);
}
