/*
 * Merges, checks and expands knot vectors. kit_distinctKnots builds the KitKnots that the other
 * two read, and kit_validMultiplicities has to pass before kit_expandKnots may fill an array sized
 * as points + degree + 1.
 */
#include "platform/kit/KitCanonical.h"

#include <cmath>

bool kit_distinctKnots(const IwTA<double>& knots, const IwTA<uint32_t>& mults, KitKnots& out) {
  out = KitKnots();
  if (knots.GetSize() != mults.GetSize() || knots.GetSize() < 2) return false;
  for (uint32_t i = 0; i < knots.GetSize(); ++i) {
    if (!std::isfinite(knots[i]) || mults[i] < 1) return false;
    if (!out.values.empty() && knots[i] < out.values.back()) return false;
    // Exact equality merges: knots 0, 0, 1 with multiplicities 1, 3, 4 become 0, 1 with 4, 4.
    if (!out.values.empty() && knots[i] == out.values.back()) {
      out.multiplicities.back() += mults[i];
    } else {
      out.values.push_back(knots[i]);
      out.multiplicities.push_back(mults[i]);
    }
  }
  return out.values.size() >= 2;
}

bool kit_validMultiplicities(const KitKnots& k, int64_t degree, int64_t points) {
  int64_t sum = 0;
  for (size_t i = 0; i < k.values.size(); ++i) {
    const bool end = i == 0 || i + 1 == k.values.size();
    if (k.multiplicities[i] > (end ? degree + 1 : degree)) return false;
    sum += k.multiplicities[i];
  }
  // Degree 3 with 5 points needs 9, for example 4 + 1 + 4.
  return sum == points + degree + 1;
}

void kit_expandKnots(const KitKnots& k, double* U) {
  size_t index = 0;
  for (size_t i = 0; i < k.values.size(); ++i)
    for (int64_t j = 0; j < k.multiplicities[i]; ++j) U[index++] = k.values[i];
}
