#pragma once

// Tolerant ordering tests of floats with a caller's tolerance. Differences are formed in double;
// every test is false when an operand is not a number.

// b - a > tol.
bool isLower(float a, float b, float tol);
// a - b > tol.
bool isGreater(float a, float b, float tol);
// b - a > tol, or |a - b| <= tol.
bool isLowerEqual(float a, float b, float tol);
// a - b > tol, or |a - b| <= tol.
bool isGreaterEqual(float a, float b, float tol);
