#pragma once

// Least-squares fits of B-spline spaces, for the kit's own constructions (degree reduction in
// homogeneous space, tangent-field curves, curve sums).

#include <vector>

// Control values (count × dim, point after point) of the degree-p spline on the full clamped
// knot vector U that fits values (params.size() × dim) at params in the least-squares sense;
// with keepEnds the first and last control values are the first and last values (params must
// then start and end at the domain's ends). False when the system is singular or too small.
bool nlib_fitSpline(const std::vector<double>& U, int p, int dim, const std::vector<double>& params,
                    const std::vector<double>& values, bool keepEnds, std::vector<double>& control);

// perSpan parameters in every non-empty span of U's domain [U[p], U[m − p]], the end included.
std::vector<double> nlib_spanSamples(const std::vector<double>& U, int p, int perSpan);

// The full clamped knot vector of degree p on distinct values with inner multiplicities mults
// (ends p + 1).
std::vector<double> nlib_clampedKnots(const std::vector<double>& values, const std::vector<int>& innerMults, int p);
