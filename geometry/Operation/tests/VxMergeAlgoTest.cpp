#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "core/QsBoolArray.h"
#include "geometry/Operation/MeshEdit/VxMergeAlgo.h"
#include "geometry/Operation/tests/TestHelpers.h"

using OperationTests::list;

namespace {

std::vector<Vector3f> onXAxis(std::initializer_list<float> xs) {
  std::vector<Vector3f> points;
  for (float x : xs) points.emplace_back(x, 0.0f, 0.0f);
  return points;
}

std::vector<Vector3f> runMerge(std::vector<Vector3f> points, float radius, const QsBoolArray* selection = nullptr) {
  VxMergeAlgo algo;
  algo.setPoints(points.data(), static_cast<int>(points.size()), selection);
  algo.setRadius(radius);
  QsArray<Vector3f> result;
  algo.merge(result);
  return list(result);
}

// The clustering as a plain scan over the later clusters, the way the weld is defined; the grid
// of the algorithm must find exactly the same fusions.
std::vector<Vector3f> scanMerge(const std::vector<Vector3f>& points, float radius) {
  struct Cluster {
    Vector3f position;
    std::vector<int> members;
    bool dead = false;
    bool fused = false;
  };
  std::vector<Cluster> clusters;
  for (int i = 0; i < static_cast<int>(points.size()); ++i) clusters.push_back({points[i], {i}});
  for (bool any = true; any;) {
    any = false;
    for (Cluster& c : clusters)
      if (!c.dead) c.fused = false;
    for (size_t i = 0; i < clusters.size(); ++i) {
      if (clusters[i].fused) continue;
      for (size_t j = i + 1; j < clusters.size(); ++j) {
        if (clusters[j].fused) continue;
        if ((clusters[j].position - clusters[i].position).norm() > radius) continue;
        for (int m : clusters[j].members) {
          clusters[i].members.push_back(m);
          const float k = static_cast<float>(clusters[i].members.size());
          clusters[i].position = (clusters[i].position * (k - 1.0f) + points[m]) / k;
        }
        clusters[i].fused = clusters[j].fused = clusters[j].dead = true;
        any = true;
        break;
      }
    }
  }
  std::vector<Vector3f> out = points;
  for (const Cluster& c : clusters)
    if (!c.dead && c.members.size() > 1)
      for (int m : c.members) out[m] = c.position;
  return out;
}

}  // namespace

TEST(VxMergeAlgoTest, FusesWithTheFirstLaterClusterNotTheNearest) {
  struct Case {
    std::vector<Vector3f> points;
    float radius;
    std::vector<Vector3f> expected;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Case cases[] = {
      // 0 and 1 fuse into 0.5 in the first pass; 0.5 and 2 are 1.5 apart in the second.
      {onXAxis({0, 1, 2}), 1.0f, onXAxis({0.5f, 0.5f, 2})},
      // 0 reaches no one; 2 and 2.5 fuse.
      {onXAxis({0, 2, 2.5f}), 1.0f, onXAxis({0, 2.25f, 2.25f})},
      // Exactly one radius apart counts as within.
      {onXAxis({0, 1}), 1.0f, onXAxis({0.5f, 0.5f})},
      // 0 takes 0.9 (the first later one), not 0.1 further on; 0.1 stays alone in that pass and
      // joins the centroid 0.45 in the next.
      {onXAxis({0, 0.9f, 0.1f}), 1.0f, onXAxis({1.0f / 3, 1.0f / 3, 1.0f / 3})},
      // A negative radius fuses nothing, not even coincident points.
      {onXAxis({0, 0, 0.5f}), -1.0f, onXAxis({0, 0, 0.5f})},
      // Radius 0 fuses coincident points only.
      {onXAxis({3, 3, 3.001f}), 0.0f, onXAxis({3, 3, 3.001f})},
      // A coordinate that is not a number never fuses, and takes no one's place.
      {{{nan, 0, 0}, {0, 0, 0}, {0.5f, 0, 0}}, 1.0f, {{nan, 0, 0}, {0.25f, 0, 0}, {0.25f, 0, 0}}},
      // Infinite coordinates never fuse either.
      {{{std::numeric_limits<float>::infinity(), 0, 0}, {std::numeric_limits<float>::infinity(), 0, 0}},
       1.0f,
       {{std::numeric_limits<float>::infinity(), 0, 0}, {std::numeric_limits<float>::infinity(), 0, 0}}},
      // Far from the origin a small radius still finds its neighbour one unit in the last place
      // away (their centroid rounds back to the first).
      {onXAxis({1e6f, 1e6f + 0.0625f, 1e6f + 10}), 0.1f, onXAxis({1e6f, 1e6f, 1e6f + 10})},
      {{}, 1.0f, {}},
  };
  for (const Case& c : cases) {
    const std::vector<Vector3f> result = runMerge(c.points, c.radius);
    ASSERT_EQ(result.size(), c.expected.size());
    for (size_t i = 0; i < result.size(); ++i) {
      if (std::isnan(c.expected[i].x())) {
        EXPECT_TRUE(std::isnan(result[i].x()));
        continue;
      }
      EXPECT_FLOAT_EQ(result[i].x(), c.expected[i].x()) << "case radius " << c.radius << " point " << i;
      EXPECT_FLOAT_EQ(result[i].y(), c.expected[i].y());
    }
  }
}

TEST(VxMergeAlgoTest, GridFindsTheSameFusionsAsTheScan) {
  std::mt19937 random(75);
  for (float radius : {0.0f, 0.05f, 0.3f, 1.0f, 50.0f}) {
    for (int round = 0; round < 4; ++round) {
      std::uniform_real_distribution<float> coordinate(-3.0f, 3.0f);
      std::vector<Vector3f> points;
      for (int i = 0; i < 300; ++i) points.emplace_back(coordinate(random), coordinate(random), coordinate(random));
      // Some exact repeats and points on a lattice one radius apart.
      for (int i = 0; i < 20; ++i) points.push_back(points[i * 7]);
      for (int i = 0; i < 10; ++i) points.emplace_back(radius * static_cast<float>(i), 5.0f, 5.0f);
      std::shuffle(points.begin(), points.end(), random);
      const std::vector<Vector3f> expected = scanMerge(points, radius);
      const std::vector<Vector3f> result = runMerge(points, radius);
      ASSERT_EQ(result.size(), expected.size());
      for (size_t i = 0; i < result.size(); ++i)
        ASSERT_TRUE(result[i] == expected[i]) << "radius " << radius << " round " << round << " point " << i;
    }
  }
}

TEST(VxMergeAlgoTest, SelectionLimitsTheCandidates) {
  const std::vector<Vector3f> points = onXAxis({0, 0.5f, 0.6f, 10});
  QsBoolArray selection(4, false);
  selection.set(0);
  selection.set(2);
  // 0.5 is within reach of both selected points but not selected: it stays where it is.
  EXPECT_EQ(runMerge(points, 1.0f, &selection), onXAxis({0.3f, 0.5f, 0.3f, 10}));

  // No bit set: every point is a candidate.
  QsBoolArray none(4, false);
  EXPECT_EQ(runMerge(points, 0.2f, &none), onXAxis({0, 0.55f, 0.55f, 10}));

  // Bits at or beyond the count are ignored, also for deciding that a selection is empty.
  QsBoolArray beyond(8, false);
  beyond.set(5);
  beyond.set(7);
  EXPECT_EQ(runMerge(points, 0.2f, &beyond), onXAxis({0, 0.55f, 0.55f, 10}));
  beyond.set(1);
  EXPECT_EQ(runMerge(points, 0.2f, &beyond), points);
}

TEST(VxMergeAlgoTest, WithoutPointsTheResultIsKept) {
  VxMergeAlgo algo;
  QsArray<Vector3f> result;
  result.push_back(Vector3f(7, 7, 7));
  algo.merge(result);
  algo.autoMerge(result);
  EXPECT_EQ(list(result), std::vector<Vector3f>{Vector3f(7, 7, 7)});
}

TEST(VxMergeAlgoTest, AutoMergeMovesTheSelectionToItsCentroid) {
  std::vector<Vector3f> points = onXAxis({0, 1, 5, 9});
  VxMergeAlgo algo;
  QsArray<Vector3f> result;
  result.push_back(Vector3f(7, 7, 7));

  // No selection: result stays exactly as the caller passed it.
  algo.setPoints(points.data(), 4, nullptr);
  algo.autoMerge(result);
  EXPECT_EQ(list(result), std::vector<Vector3f>{Vector3f(7, 7, 7)});

  QsBoolArray selection(6, false);
  algo.setPoints(points.data(), 4, &selection);
  algo.autoMerge(result);
  EXPECT_EQ(list(result), points);

  selection.set(1);
  selection.set(3);
  selection.set(5);  // beyond the count: ignored
  algo.autoMerge(result);
  EXPECT_EQ(list(result), onXAxis({0, 5, 5, 5}));
  // A second call gives the same.
  algo.autoMerge(result);
  EXPECT_EQ(list(result), onXAxis({0, 5, 5, 5}));
}
