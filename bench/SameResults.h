#pragma once

// Two sides of a benchmark are compared only once they have computed the same thing: each
// program runs both sides once on the benchmark's input, records here where their results
// differ, and every benchmark of the pair ends with SkipWithError when they do. RatioReporter
// takes no time from a run that ended in an error, so a failed check reports no ratio.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

class Agreement {
public:
  // The values differ by more than tolerance, absolute below 1 and relative above.
  void near(double ours, double peer, double tolerance, const char* what, long long index = -1) {
    const double difference = std::fabs(ours - peer) / std::max(1.0, std::fabs(peer));
    if (!(difference <= m_largest)) m_largest = difference;  // a NaN stays the largest
    if (difference <= tolerance) return;
    char text[200];
    if (index < 0)
      std::snprintf(text, sizeof text, "%s: ours %.9g, peer %.9g", what, ours, peer);
    else
      std::snprintf(text, sizeof text, "%s %lld: ours %.9g, peer %.9g", what, index, ours, peer);
    fail(text);
  }
  void equal(long long ours, long long peer, const char* what, long long index = -1) {
    if (ours == peer) return;
    // Appended piece by piece: GCC 12 at -O3 takes "text" + std::string&& for an overflow.
    std::string message = what;
    if (index >= 0) message.append(" ").append(std::to_string(index));
    message.append(": ours ").append(std::to_string(ours)).append(", peer ").append(std::to_string(peer));
    fail(message);
  }
  void expect(bool holds, const std::string& what) {
    if (!holds) fail(what);
  }
  // Keeps the first failure: later ones usually follow from it.
  void fail(const std::string& what) {
    if (m_failure.empty()) m_failure = "the two sides differ: " + what;
  }

  bool agreed() const { return m_failure.empty(); }
  const std::string& failure() const { return m_failure; }
  // The largest difference near() saw, in its measure.
  double largest() const { return m_largest; }

  // Ends the benchmark with the failure as its error when the sides differ; true when it did,
  // and the benchmark then returns before its loop.
  bool skipIfDiffer(benchmark::State& state) const {
    if (agreed()) return false;
    state.SkipWithError(m_failure.c_str());
    return true;
  }

private:
  std::string m_failure;
  double m_largest = 0.0;
};

struct BenchPoint {
  double x, y, z;
};

// Every point of each set lies within tolerance (in each coordinate) of a point of the other:
// for results that the two sides number apart, or where one side repeats the points that faces
// share.
inline void comparePointSets(Agreement& agreement, const std::vector<BenchPoint>& ours,
                             const std::vector<BenchPoint>& peer, double tolerance,
                             const char* what) {
  const auto missingFrom = [tolerance](const std::vector<BenchPoint>& set,
                                       const std::vector<BenchPoint>& points) -> long long {
    // Cells of twice the tolerance: a match lies in the point's cell or a neighbour. The
    // neighbours are found by cell index: a coordinate moved by one cell width need not round
    // into the next cell (2 / 2e-5 floors to 99999, (2 + 2e-5) / 2e-5 to 100001).
    const double cell = 2.0 * tolerance;
    const auto cellOf = [cell](double v) { return (long long)std::floor(v / cell); };
    const auto key = [](long long x, long long y, long long z) {
      return ((x & 0x1fffff) << 42) | ((y & 0x1fffff) << 21) | (z & 0x1fffff);
    };
    std::unordered_map<long long, std::vector<int>> cells;
    cells.reserve(set.size());
    for (size_t i = 0; i < set.size(); ++i)
      cells[key(cellOf(set[i].x), cellOf(set[i].y), cellOf(set[i].z))].push_back(int(i));
    for (size_t i = 0; i < points.size(); ++i) {
      const BenchPoint& p = points[i];
      bool found = false;
      for (int dx = -1; dx <= 1 && !found; ++dx)
        for (int dy = -1; dy <= 1 && !found; ++dy)
          for (int dz = -1; dz <= 1 && !found; ++dz) {
            const auto it = cells.find(key(cellOf(p.x) + dx, cellOf(p.y) + dy, cellOf(p.z) + dz));
            if (it == cells.end()) continue;
            for (int j : it->second) {
              const BenchPoint& q = set[j];
              if (std::fabs(p.x - q.x) <= tolerance && std::fabs(p.y - q.y) <= tolerance &&
                  std::fabs(p.z - q.z) <= tolerance) {
                found = true;
                break;
              }
            }
          }
      if (!found) return (long long)i;
    }
    return -1;
  };
  const auto report = [&](const std::vector<BenchPoint>& points, long long lost, const char* whose) {
    const BenchPoint& p = points[size_t(lost)];
    char text[200];
    std::snprintf(text, sizeof text, "%s: %s point %lld (%g, %g, %g) has no match within %g", what, whose, lost, p.x,
                  p.y, p.z, tolerance);
    agreement.fail(text);
  };
  const long long ourLost = missingFrom(peer, ours);
  if (ourLost >= 0) return report(ours, ourLost, "our");
  const long long peerLost = missingFrom(ours, peer);
  if (peerLost >= 0) report(peer, peerLost, "the peer's");
}
