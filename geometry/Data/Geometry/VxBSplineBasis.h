#pragma once

// B-spline basis functions over a float knot vector (indexed from 0; the caller guarantees the
// knots i ... i + p + 1 exist). Nip recurses to depth p (2^p calls), meant for low degrees.

// N(i, p) at u by the Cox-de Boor recursion; degree 0 is the half-open span [knots[i],
// knots[i+1]), so every basis function is 0 at the last knot. Terms over a zero span are skipped.
double Nip(double u, int i, int p, const float* knots);
// The quadratic N(i, 2) in closed form.
float Ni2(float u, int i, const float* knots);
// Derivative of N(i, p) at u; terms over a zero span are skipped.
double dNip(double u, int i, int p, const float* knots);
