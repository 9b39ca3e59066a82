#pragma once

#include "core/QsArray.h"
#include "core/Vector3f.h"

// Tolerant lexicographic order of points: x, then y, then z, a difference within 0.00001 (taken
// in float) counting as equal and handing the decision to the next coordinate. Points equal
// within 0.00001 in all three coordinates are not ordered (false both ways). Fit for single
// comparisons and for the bisection of QsArray<Vector3f>::dichoSearch over a sorted array; not a
// strict weak order, so never give it to std::sort directly: sort points with indexedSort below.
bool operator<(const Vector3f& a, const Vector3f& b);

// Index sort of points under the tolerant order: order becomes 0 ... n - 1 sorted so that the
// points ascend, points equal within 0.00001 next to each other in index order. Sorting is done
// on the classes of tolerantLexOrder (a strict weak order), which agree with the tolerant
// comparison wherever it is consistent. These overloads take precedence over the generic
// indexedSort of QsArray (including QsArray<Vector3f>::indexedSort) wherever this header is seen.
void indexedSort(QsArray<int>& order, int n, const Vector3f* values, const BasicComparator<Vector3f>& compare);
void indexedSort(QsArray<int>& order, const QsArray<Vector3f>& values, const BasicComparator<Vector3f>& compare);

// The coincidence tolerance of the order (per coordinate, inclusive).
inline constexpr float kPointOrderTolerance = 0.00001f;
