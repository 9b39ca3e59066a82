#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "geometry/Operation/Boolean/EdgeGrid.h"

namespace {

using Segment = EdgeGrid::Segment;

double pointSegmentDistance(double px, double py, const Segment& s) {
  const double dx = double(s.x1) - s.x0, dy = double(s.y1) - s.y0;
  const double length2 = dx * dx + dy * dy;
  double t = length2 > 0.0 ? ((px - s.x0) * dx + (py - s.y0) * dy) / length2 : 0.0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(px - (s.x0 + t * dx), py - (s.y0 + t * dy));
}

bool segmentsCross(const Segment& a, const Segment& b) {
  auto side = [](const Segment& s, double x, double y) {
    return (double(s.x1) - s.x0) * (y - s.y0) - (double(s.y1) - s.y0) * (x - s.x0);
  };
  return side(a, b.x0, b.y0) * side(a, b.x1, b.y1) < 0.0 && side(b, a.x0, a.y0) * side(b, a.x1, a.y1) < 0.0;
}

// The distance between two segments: zero when they cross, else the nearest end to the other.
double segmentDistance(const Segment& a, const Segment& b) {
  if (segmentsCross(a, b)) return 0.0;
  return std::min({pointSegmentDistance(a.x0, a.y0, b), pointSegmentDistance(a.x1, a.y1, b),
                   pointSegmentDistance(b.x0, b.y0, a), pointSegmentDistance(b.x1, b.y1, a)});
}

// Long thin spikes, short pieces, axis-parallel and nearly parallel segments, some within the
// tolerance of each other without crossing.
std::vector<Segment> randomSegments(std::mt19937& rng, int count) {
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  std::vector<Segment> segments;
  for (int k = 0; k < count; ++k) {
    const float x = unit(rng) * 4 - 2, y = unit(rng) * 4 - 2;
    const float length = k % 3 == 0 ? unit(rng) * 2 : unit(rng) * 0.05f;
    const float angle = k % 5 == 0 ? 0.0f : k % 7 == 0 ? 1.5707963f : unit(rng) * 6.2831853f;
    segments.push_back({x, y, x + length * std::cos(angle), y + length * std::sin(angle)});
    if (k % 4 == 0) {
      // A neighbour 0.00005 to 0.0002 off its side.
      const Segment& s = segments.back();
      const float offset = 0.00005f + unit(rng) * 0.00015f;
      segments.push_back({s.x0, s.y0 + offset, s.x1, s.y1 + offset});
      ++k;
    }
  }
  return segments;
}

}  // namespace

// Every pair of segments within the tolerance of each other is among the candidates; the pairs
// are sorted and each comes once (with one set, i < j only).
TEST(EdgeGridTest, CandidatesHoldEveryPairWithinTheTolerance) {
  std::mt19937 rng(11);
  const float tolerance = 0.0001f;
  for (int round = 0; round < 6; ++round) {
    const std::vector<Segment> first = randomSegments(rng, 150 + 100 * round);
    const std::vector<Segment> second = randomSegments(rng, 120 + 90 * round);
    for (const std::vector<Segment>* other : {&second, static_cast<const std::vector<Segment>*>(nullptr)}) {
      const std::vector<std::pair<int32_t, int32_t>> pairs = EdgeGrid::candidatePairs(first, other, tolerance);
      ASSERT_TRUE(std::is_sorted(pairs.begin(), pairs.end()));
      ASSERT_EQ(std::adjacent_find(pairs.begin(), pairs.end()), pairs.end());
      const std::set<std::pair<int32_t, int32_t>> found(pairs.begin(), pairs.end());
      if (!other) {
        for (const auto& [i, j] : pairs) {
          EXPECT_LT(i, j);
        }
      }
      const std::vector<Segment>& others = other ? *other : first;
      int near = 0;
      for (size_t i = 0; i < first.size(); ++i)
        for (size_t j = other ? 0 : i + 1; j < others.size(); ++j) {
          if (segmentDistance(first[i], others[j]) > tolerance) continue;
          ++near;
          EXPECT_TRUE(found.count({int32_t(i), int32_t(j)})) << "round " << round << ": " << i << ", " << j;
        }
      EXPECT_GT(near, 0);
    }
  }
}

// Steep segments side by side, closer than the tolerance, with a column boundary of the grid
// between them somewhere: the part of each segment that the tolerance carries into the next
// column is its whole length there, not only its end.
TEST(EdgeGridTest, SteepNeighboursAcrossAColumnBoundary) {
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  const float tolerance = 0.0001f;
  std::vector<Segment> left, right;
  for (int k = 0; k < 6000; ++k) {
    const float x = unit(rng) * 2, y = unit(rng) * 2;
    // Nearly upright, leaning either way; the neighbour 0.00008 to its right, moved up along it.
    // The lean stays below the gap, so that a column boundary can pass between the two.
    const float lean = (unit(rng) < 0.5f ? -1.0f : 1.0f) * (0.00001f + unit(rng) * 0.00002f);
    const float along = 0.4f * lean + 0.00008f;
    left.push_back({x, y, x + lean, y + 0.5f});
    right.push_back({x + along, y + 0.2f, x + along + lean, y + 0.7f});
  }
  const std::vector<std::pair<int32_t, int32_t>> pairs = EdgeGrid::candidatePairs(left, &right, tolerance);
  const std::set<std::pair<int32_t, int32_t>> found(pairs.begin(), pairs.end());
  int missed = 0;
  for (int32_t k = 0; k < int32_t(left.size()); ++k) {
    ASSERT_LE(segmentDistance(left[size_t(k)], right[size_t(k)]), tolerance);
    if (!found.count({k, k})) ++missed;
  }
  EXPECT_EQ(missed, 0);
}
