#pragma once

#include <cstdint>

// Result code of the intersection, projection and planar tests. The values start at 1 and are
// stored and compared as plain numbers by callers, so they must not be renumbered.
enum e_geomInfo : int32_t {
  e_noIntersection = 1,  // no common point (skew, disjoint, out of range, degenerate input)
  e_intersection = 2,    // a single point (or line, for two planes) was found and written
  e_parallel = 3,        // parallel and apart
  e_coincident = 4,      // the two coincide
  e_lineInPlane = 5,     // the line or segment lies in the plane
  e_projection = 6       // a projection onto a line was made
};
