#pragma once

#include "core/QsArray.h"

// Orders tuples of floats (points, texture entries) lexicographically with a tolerance, in a
// way std::sort can rely on.
//
// Comparing coordinates "equal within tol, else by value" is not a strict weak order: equality
// within a tolerance is not transitive (0 ~ 0.6 tol ~ 1.2 tol, yet 0 < 1.2 tol), and handing such
// a comparator to std::sort is undefined (the unguarded insertion pass can run off the range).
// This order classifies instead. The values of the first coordinate are sorted exactly and
// neighbours within tol are chained into classes; inside each class the second coordinate is
// classified the same way, and so on. Tuples are then ordered by their classes, ties by index.
// Tuples equal within tol in every coordinate always share their classes, so they come out
// next to each other. Where every chain spans no more than tol (the data is unambiguous at the
// tolerance), the result is the order the plain tolerant comparison would give.
//
// coords holds n tuples, tuple i starting at coords + i * stride, of dims floats each. NaN
// coordinates sort after all numbers and share one class. order receives the n tuple indices in
// that order; classes, when given, receives for each tuple the rank of its class: tuples with
// the same rank are equal at every level of the classification.
//
// Cost: one radix or comparison sort of each class per level, on 64-bit keys; the work arrays are
// kept per thread between calls (they grow to the largest n seen).
void tolerantLexOrder(QsArray<int>& order, int n, const float* coords, int stride, int dims, float tol,
                      QsArray<int>* classes = nullptr);
