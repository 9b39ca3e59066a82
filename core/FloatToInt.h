#pragma once

#include <cmath>
#include <limits>

// A floating-point value turned into an integer type the way a cast does (toward zero), but
// defined for every input: NaN gives 0 and a value beyond the type's range its nearest end. A
// plain cast of such a value (a NaN coordinate becoming a pixel, a huge one an index) is
// undefined behaviour.
template <class Int>
Int truncateToInt(double x) {
  static_assert(std::numeric_limits<Int>::is_integer);
  if (std::isnan(x)) return 0;
  constexpr double low = static_cast<double>(std::numeric_limits<Int>::min());
  constexpr double high = static_cast<double>(std::numeric_limits<Int>::max());
  if (x <= low) return std::numeric_limits<Int>::min();
  // high may round up to 2^k in double; everything at or above it saturates.
  if (x >= high) return std::numeric_limits<Int>::max();
  return static_cast<Int>(x);
}
