// The benchmarks' check that both sides computed the same points.
#include "bench/SameResults.h"

#include <gtest/gtest.h>

#include <vector>

TEST(SameResultsTest, PointSetsMatchWithinTheToleranceWhateverCellsTheyFallIn) {
  const struct {
    BenchPoint ours, peer;
    double tolerance;
    bool agreed;
  } cases[] = {
      // 2 / 2e-5 floors to cell 99999 and 2.00000024 / 2e-5 to 100000, while 2 moved up by one
      // cell width rounds into 100001: the neighbour must be found by index.
      {{2, 0, -8.74227766e-08}, {2.00000024, 1.16415322e-09, -8.73114914e-08}, 1e-5, true},
      {{-1, 3, 0.5}, {-1 + 0.9e-4, 3 - 0.9e-4, 0.5}, 1e-4, true},
      {{-1, 3, 0.5}, {-1 + 1.1e-4, 3, 0.5}, 1e-4, false},
  };
  for (const auto& c : cases) {
    Agreement agreement;
    comparePointSets(agreement, {c.ours}, {c.peer}, c.tolerance, "points");
    EXPECT_EQ(agreement.agreed(), c.agreed) << agreement.failure();
  }
  // Every point needs a match, both ways.
  Agreement extra;
  comparePointSets(extra, {{0, 0, 0}}, {{0, 0, 0}, {1, 0, 0}}, 1e-6, "points");
  EXPECT_FALSE(extra.agreed());
}
