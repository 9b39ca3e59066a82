/*
 * Checks how polylines turn into edge lists, point-to-edge tables and line strips. The edge tests
 * request parts from a topology cache by bit mask, then compare the lists and the mask of parts
 * that became valid; they also call the static builders directly. The strip tests use a helper
 * that derives the point-to-edge table from raw points and edges and builds the strips from all
 * three. One of them routes a shared log hook into a namespace-level list, so it empties the list
 * first and unhooks before its assertions.
 */
#include "geometry/Data/Geometry/VxLineStripCacheData.h"
#include "geometry/Data/Geometry/VxPoint2EdgesCacheData.h"
#include "geometry/Data/Geometry/VxPolylineData.h"
#include "geometry/Data/Geometry/VxPolylineSetData.h"
#include "geometry/Data/Geometry/VxPolylineSetTopologyCacheData.h"
#include "geometry/Data/Geometry/VxPolylineTopologyCacheData.h"
#include "geometry/Data/Geometry/VxSolidaneLog.h"
#include "geometry/Data/Geometry/tests/TestHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

using GeometryTests::values;

namespace {

using GeometryTests::Pairs;
using GeometryTests::pairs;

// Point i sits at (i, 0, 0), so the expected edges depend on the count and the closed flag, not on
// shape.
VxPolylineData polylineOf(int n, bool closed) {
  VxPolylineData p;
  for (int i = 0; i < n; ++i) p.m_points.push_back(Vector3f(static_cast<float>(i), 0, 0));
  p.m_closed = closed;
  return p;
}

// Shared at namespace level because collect is installed as a plain function and has no object to
// write to.
std::vector<std::string> s_log;
void collect(const char* line) { s_log.push_back(line); }

struct LineStrips {
  QsArray<Vector3f> points;
  QsArray<VxEdgeData> edges;
  VxLineStripCacheData cache;

  LineStrips(std::vector<Vector3f> p, Pairs e) {
    points.assign(p.data(), p.data() + p.size());
    int numPoints = points.size();
    // Only the second index can raise the point count, so a pair needs its larger index second.
    // With two points, the pair (1, 5) raises the count to 6, giving the table room for index 5
    // while the point array still holds two.
    for (auto [a, b] : e) {
      edges.push_back(VxEdgeData(a, b));
      numPoints = std::max(numPoints, b + 1);
    }
    VxEdgesCacheData edgesCache;
    edgesCache.m_edges = edges;
    VxPoint2EdgesCacheData point2Edges;
    point2Edges.compute(numPoints, edgesCache);
    cache.build(points, edges, point2Edges);
  }
};

}  // namespace

TEST(VxPolylineTopologyCacheDataTest, EdgesOfOnePolyline) {
  VxPolylineTopologyCacheData cache;
  cache.buildCache(3, polylineOf(4, false));
  EXPECT_EQ(pairs(cache.m_edges.getEdges()), (Pairs{{0, 1}, {1, 2}, {2, 3}}));
  EXPECT_EQ(cache.m_validMask, 1);  // no point-to-edges part for a single polyline

  cache.clear();
  cache.buildCache(1, polylineOf(4, true));
  EXPECT_EQ(pairs(cache.m_edges.getEdges()), (Pairs{{0, 1}, {1, 2}, {2, 3}, {3, 0}}));

  VxEdgesCacheData edges;
  // A single closed point is joined to itself, giving the edge (0, 0).
  const VxPolylineData one = polylineOf(1, true);
  EXPECT_TRUE(VxPolylineTopologyCacheData::buildEdges(&one, &edges));
  EXPECT_EQ(pairs(edges.getEdges()), (Pairs{{0, 0}}));
  // The output still holds the edge (0, 0) here, so an empty result also proves that old entries
  // are dropped.
  const VxPolylineData none = polylineOf(0, true);
  EXPECT_TRUE(VxPolylineTopologyCacheData::buildEdges(&none, &edges));
  EXPECT_TRUE(edges.getEdges().empty());
  EXPECT_FALSE(VxPolylineTopologyCacheData::buildEdges(nullptr, &edges));
}

TEST(VxPolylineTopologyCacheDataTest, EdgesOfASet) {
  VxPolylineSetData set;
  const VxPolylineData open = polylineOf(3, false);
  const VxPolylineData closed = polylineOf(4, true);
  set.addPolyline(open);
  set.addPolyline(closed);
  set.addPolyline(polylineOf(1, false));  // too short for an edge
  VxPolylineSetTopologyCacheData cache;
  cache.buildCache(3, set);
  // Points are numbered through the whole set: 0 to 2, 3 to 6, then 7. The closing edge from 6 to
  // 3 is stored smaller index first, which sorts it right after (3, 4).
  EXPECT_EQ(pairs(cache.m_edges.getEdges()), (Pairs{{0, 1}, {1, 2}, {3, 4}, {3, 6}, {4, 5}, {5, 6}}));
  EXPECT_EQ(cache.m_validMask, 1);
  // The first request for both parts leaves only bit 1 valid; repeating it adds the point-to-edges
  // part.
  cache.buildCache(3, set);
  EXPECT_EQ(cache.m_validMask, 3);
  const VxPoint2EdgesCacheData& p2e = cache.m_point2Edges;
  // Eight points take nine offsets, the last one being the end of point 7's empty run.
  EXPECT_EQ(values(p2e.getOffsets()).size(), 9u);
  EXPECT_EQ(p2e.getOffsets()[4] - p2e.getOffsets()[3], 2);  // point 3: edges (3, 4) and (3, 6)
  EXPECT_EQ(p2e.getOffsets()[8] - p2e.getOffsets()[7], 0);

  VxPolylineSetData twoClosed;
  twoClosed.addPolyline(polylineOf(2, true));
  VxEdgesCacheData edges;
  EXPECT_TRUE(VxPolylineSetTopologyCacheData::buildEdges(&twoClosed, &edges));
  // Going from 0 to 1 and back yields the same ordered pair twice, and duplicates are kept.
  EXPECT_EQ(pairs(edges.getEdges()), (Pairs{{0, 1}, {0, 1}}));
  VxPoint2EdgesCacheData point2Edges;
  EXPECT_FALSE(VxPolylineSetTopologyCacheData::buildPoint2Edges(&twoClosed, &point2Edges, nullptr));
}

TEST(VxPolylineTopologyCacheDataTest, LineStripsFollowTheSharpestTurn) {
  struct Case {
    std::vector<Vector3f> points;
    Pairs edges;
    std::vector<int> stripPoints;
    std::vector<int> offsets;
  };
  const Vector3f o(0, 0, 0), x(1, 0, 0), y(0, 1, 0), mx(-1, 0, 0), x2(2, 0, 0), up(1, 1, 0);
  // Offsets hold one start per strip plus a final end, so without edges a lone 0 remains. In the
  // fourth case the strip turns from point 1 to 3, and the unused edge (1, 2) starts a second
  // strip at offset 3.
  const Case cases[] = {
      {{o, x, x2, up}, {{0, 1}, {1, 2}, {2, 3}}, {0, 1, 2, 3}, {0, 4}},
      // A star: three strips of two points.
      {{o, x, y, mx}, {{0, 1}, {0, 2}, {0, 3}}, {0, 1, 0, 2, 0, 3}, {0, 2, 4, 6}},
      // A closed square ends on its first point.
      {{o, x, up, y}, {{0, 1}, {1, 2}, {2, 3}, {0, 3}}, {0, 1, 2, 3, 0}, {0, 5}},
      // At point 1 the right angle (cosine 0) beats going straight on (cosine 1).
      {{o, x, x2, up}, {{0, 1}, {1, 2}, {1, 3}}, {0, 1, 3, 1, 2}, {0, 3, 5}},
      {{o, x}, {}, {}, {0}},
  };
  for (const Case& c : cases) {
    LineStrips strips(c.points, c.edges);
    EXPECT_TRUE(strips.cache.isValid());
    EXPECT_EQ(values(strips.cache.m_stripPoints), c.stripPoints);
    EXPECT_EQ(values(strips.cache.m_stripOffsets), c.offsets);
  }
}

TEST(VxPolylineTopologyCacheDataTest, LineStripMismatchIsLogged) {
  s_log.clear();
  // The strips are built inside the helper's constructor, so the hook must be in place before
  // either object is declared.
  VxSolidaneLog::m_outFunction = collect;
  {
    LineStrips clean({Vector3f(0, 0, 0), Vector3f(1, 0, 0)}, {{0, 1}});
  }
  EXPECT_TRUE(s_log.empty());
  // An edge naming a point outside the arrays is left out of the strips, and the count differs.
  LineStrips bad({Vector3f(0, 0, 0), Vector3f(1, 0, 0)}, {{0, 1}, {1, 5}});
  // Unhooked before the assertion below, because a failing ASSERT leaves the test at once and
  // would keep the hook installed for later tests.
  VxSolidaneLog::m_outFunction = nullptr;
  ASSERT_EQ(s_log.size(), 5u);
  EXPECT_EQ(s_log[0], "-------- Error generating line strips --------");
  // Two indices in one strip make 2 - 1 = 1 generated edge, against two edges given.
  EXPECT_EQ(s_log[1], "-------- 2 edges => 1 strips, 2 indices");
  EXPECT_EQ(s_log[2], "-------- 1 generated edges !!!");
  EXPECT_EQ(s_log[3], "----------------------------------------------");
  EXPECT_EQ(s_log[4], "");
  EXPECT_EQ(values(bad.cache.m_stripPoints), (std::vector<int>{0, 1}));
}
