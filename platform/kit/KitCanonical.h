#pragma once

// Checks of the kit's canonical input shared by curves and surfaces.

#include "platform/kit/IwTA.h"

#include <cstdint>
#include <vector>

struct KitKnots {
  std::vector<double> values;
  std::vector<int64_t> multiplicities;
};

// Distinct knot values with multiplicities from canonical input, equal neighbouring values merged
// (their multiplicities added); false for differing counts, fewer than two values, a
// multiplicity below 1, a NaN or infinite value or decreasing values.
bool kit_distinctKnots(const IwTA<double>& knots, const IwTA<uint32_t>& multiplicities,
                       KitKnots& out);
// True when no end multiplicity passes degree + 1, no inner one the degree, and they sum to
// points + degree + 1.
bool kit_validMultiplicities(const KitKnots& knots, int64_t degree, int64_t points);
// The full knot vector into U.
void kit_expandKnots(const KitKnots& knots, double* U);
