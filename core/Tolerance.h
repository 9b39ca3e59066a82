#pragma once

// The scalar tolerance tests by which the system decides whether a value is zero. Comparisons are
// absolute and inclusive; the absolute value is taken in float and compared with the double
// constant tol (not with the float nearest to it). A NaN never passes.
inline constexpr double tol = 0.0001;

bool isZero(float v);
bool isZero(float v, float eps);
// d = a - b rounded to float, then |d| <= tol (or eps).
bool areEqual(float a, float b);
bool areEqual(float a, float b, float eps);
// True for a finite number that is not a NaN.
bool testFiniteAndNAN(float v);
bool testFiniteAndNAN(double v);
