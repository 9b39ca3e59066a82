#pragma once

// Least-squares fits of B-spline spaces, for the kit's own constructions (degree reduction in
// homogeneous space, tangent-field curves, curve sums), and interpolation with end derivatives.

#include "platform/kit/IwTA.h"

#include <cstdint>
#include <utility>
#include <vector>

// Control values (count × dim, point after point) of the degree-p spline on the full clamped
// knot vector U that fits values (params.size() × dim) at params in the least-squares sense;
// with keepEnds the first and last control values are the first and last values (params must
// then start and end at the domain's ends). False when the system is singular or too small.
bool nlib_fitSpline(const std::vector<double>& U, int p, int dim, const std::vector<double>& params,
                    const std::vector<double>& values, bool keepEnds, std::vector<double>& control);

// Interpolation (IwBSplineInterpolate.cpp): the degree-p spline through values (t.size() × dim,
// point after point) at the increasing parameters t, with the first derivative startDerivative
// (dim values) at t.front() and endDerivative at t.back() where given. U receives the clamped
// knot vector over [t.front(), t.back()], inner knots averaged from p consecutive parameters of
// t with each constrained end counted twice; control one row of dim values per control point
// (t.size() plus one per derivative). False for fewer than two parameters, parameters that do
// not increase or are not finite, a degree of at least the control point count, a derivative
// with a degree below 2, or a singular system.
bool nlib_interpolate(const std::vector<double>& t, int p, int dim, const std::vector<double>& values,
                      const double* startDerivative, const double* endDerivative, std::vector<double>& U,
                      std::vector<double>& control);

// perSpan parameters in every non-empty span of U's domain [U[p], U[m − p]], the end included.
std::vector<double> nlib_spanSamples(const std::vector<double>& U, int p, int perSpan);

// The full clamped knot vector of degree p on distinct values with inner multiplicities mults
// (ends p + 1).
std::vector<double> nlib_clampedKnots(const std::vector<double>& values, const std::vector<int>& innerMults, int p);

// Distinct values and multiplicities of the full knot vector U[0 … m].
void nlib_distinctKnots(const double* U, int32_t m, std::vector<double>& values, std::vector<int>& mults);
// The same in the kit's canonical form.
void nlib_canonicalKnots(const std::vector<double>& U, IwTA<double>& values, IwTA<uint32_t>& mults);
// The clamped full knot vector of degree p over (value, multiplicity) pairs in any order: values
// within close of each other merge keeping the larger multiplicity, inner ones capped at p.
std::vector<double> nlib_mergedKnots(std::vector<std::pair<double, int>> knots, int p, double close);
