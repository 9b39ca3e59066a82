#pragma once

#include <cstdint>
#include <utility>
#include <vector>

// Candidate pairs of planar segments that may touch: a uniform grid of about one cell per
// segment, each segment entered in the cells its widened path crosses. A pair of segments that
// come within the tolerance of each other shares a cell; most pairs that do not are never
// looked at, so that the searches for crossings stay near linear in the number of segments.
class EdgeGrid {
public:
  struct Segment {
    float x0, y0, x1, y1;
  };

  // False when the two segments certainly stay farther apart than the tolerance: one lies
  // wholly on one side of the other's line, beyond the tolerance. A quick test before the
  // exact one.
  static bool mayTouch(const Segment& a, const Segment& b, float tolerance);

  // Pairs (i, j) of segments of first and second sharing a cell, sorted, each once. With second
  // null the pairs i < j of first with itself. Segments with a non-finite coordinate pair with
  // nothing.
  static std::vector<std::pair<int32_t, int32_t>> candidatePairs(
      const std::vector<Segment>& first, const std::vector<Segment>* second, float tolerance);
};
