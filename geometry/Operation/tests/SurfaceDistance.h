#pragma once

// The distance from a point to a kit B-spline surface, for tests and benchmarks that check a
// surface passes through given curves: the nearest point of a coarse grid of the natural domain,
// refined by Gauss-Newton steps kept inside the domain.

#include "platform/kit/IwSurface.h"

#include <algorithm>
#include <cmath>

inline double surfaceDistance(const IwBSplineSurface& s, const IwVector3d& P, int grid = 40) {
  const IwExtent2d domain = s.GetNaturalUVDomain();
  const IwExtent1d U = domain.GetInterval(0), V = domain.GetInterval(1);
  double bu = U.GetMin(), bv = V.GetMin(), best = 1e300;
  for (int i = 0; i <= grid; ++i)
    for (int j = 0; j <= grid; ++j) {
      const double u = U.GetMin() + (U.GetMax() - U.GetMin()) * i / grid;
      const double v = V.GetMin() + (V.GetMax() - V.GetMin()) * j / grid;
      IwVector3d Q;
      s.EvaluatePoint(IwVector2d(u, v), Q);
      if ((Q - P).Length() < best) best = (Q - P).Length(), bu = u, bv = v;
    }
  for (int step = 0; step < 30; ++step) {
    IwVector3d Q, Su, Sv;
    s.Evaluate(IwVector2d(bu, bv), Q, Su, Sv);
    const IwVector3d r = Q - P;
    const double a = Su.Dot(Su), b = Su.Dot(Sv), c = Sv.Dot(Sv), det = a * c - b * b;
    if (!(std::fabs(det) > 1e-30)) break;
    bu = std::clamp(bu - (c * r.Dot(Su) - b * r.Dot(Sv)) / det, U.GetMin(), U.GetMax());
    bv = std::clamp(bv - (a * r.Dot(Sv) - b * r.Dot(Su)) / det, V.GetMin(), V.GetMax());
  }
  IwVector3d Q;
  s.EvaluatePoint(IwVector2d(bu, bv), Q);
  return (Q - P).Length();
}
