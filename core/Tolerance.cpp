/*
 * Decides whether floats count as zero, equal or finite; areEqual() subtracts first, so two equal
 * infinities give a NaN and compare unequal.
 */
#include "core/Tolerance.h"

#include <cmath>

bool isZero(float v) { return std::fabs(v) <= tol; }

bool isZero(float v, float eps) { return std::fabs(v) <= eps; }

bool areEqual(float a, float b) { return isZero(a - b); }

bool areEqual(float a, float b, float eps) { return isZero(a - b, eps); }

bool testFiniteAndNAN(float v) { return std::isfinite(v); }

bool testFiniteAndNAN(double v) { return std::isfinite(v); }
