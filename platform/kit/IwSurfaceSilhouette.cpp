// Silhouette curves of a surface for a view direction.

#include "platform/kit/IwCurve.h"
#include "platform/kit/IwSurface.h"

#include <cmath>
#include <map>
#include <memory>
#include <vector>

namespace {

constexpr int kSilhouetteGrid = 64;

// A crossing of the zero line with a grid edge, named by the edge: horizontal edges (i, j) to
// (i + 1, j) even, vertical edges (i, j) to (i, j + 1) odd.
using EdgeKey = long long;

EdgeKey horizontalEdge(int i, int j) { return 2LL * (j * (kSilhouetteGrid + 1LL) + i); }
EdgeKey verticalEdge(int i, int j) { return horizontalEdge(i, j) + 1; }

// The degree-1 curve through points over [0, 1] by chord length; null for fewer than two
// distinct points.
IwBSplineCurve* polylineCurve(IwContext& context, const std::vector<IwVector3d>& points,
                              const std::vector<double>& parameters) {
  IwTA<IwVector3d> cvs;
  IwTA<double> knots;
  IwTA<uint32_t> multiplicities;
  for (size_t k = 0; k < points.size(); ++k) {
    cvs.Add(points[k]);
    knots.Add(parameters[k]);
    multiplicities.Add(k == 0 || k + 1 == points.size() ? 2u : 1u);
  }
  IwBSplineCurve* out = nullptr;
  if (IwBSplineCurve::CreateCanonical(context, 3, 1, cvs, 5, multiplicities, knots, 1, nullptr, nullptr, out) !=
      IW_SUCCESS) {
    delete out;
    return nullptr;
  }
  return out;
}

}  // namespace

IwStatus IwSurface::CreateSilhouetteCurves(IwContext& context, const IwExtent2d& domain, const IwVector3d& direction,
                                           int32_t, double, double, IwTA<IwCurve*>& xyz, IwTA<IwCurve*>& uv) const {
  const double length = std::sqrt(direction.Dot(direction));
  if (!std::isfinite(length) || length == 0.0 || domain.IsEmpty()) return IW_FAILURE;
  const int n = kSilhouetteGrid;
  const IwExtent1d& us = domain.GetInterval(0);
  const IwExtent1d& vs = domain.GetInterval(1);
  auto uAt = [&](double i) { return us.GetMin() + (us.GetMax() - us.GetMin()) * i / n; };
  auto vAt = [&](double j) { return vs.GetMin() + (vs.GetMax() - vs.GetMin()) * j / n; };
  // N · direction at the grid points; where the normal vanishes (a pole) it counts as zero.
  std::vector<double> g((n + 1) * (n + 1));
  for (int j = 0; j <= n; ++j)
    for (int i = 0; i <= n; ++i) {
      IwVector3d normal;
      g[j * (n + 1) + i] =
          EvaluateNormal(IwVector2d(uAt(i), vAt(j)), 0, 0, normal) == IW_SUCCESS ? normal.Dot(direction) : 0.0;
    }
  auto at = [&](int i, int j) { return g[j * (n + 1) + i]; };
  auto positive = [&](int i, int j) { return at(i, j) >= 0.0; };

  // The crossing of every edge whose ends differ in sign, in (u, v).
  std::map<EdgeKey, IwVector2d> crossings;
  for (int j = 0; j <= n; ++j)
    for (int i = 0; i <= n; ++i) {
      if (i < n && positive(i, j) != positive(i + 1, j)) {
        const double f = at(i, j) / (at(i, j) - at(i + 1, j));
        crossings[horizontalEdge(i, j)] = IwVector2d(uAt(i + f), vAt(j));
      }
      if (j < n && positive(i, j) != positive(i, j + 1)) {
        const double f = at(i, j) / (at(i, j) - at(i, j + 1));
        crossings[verticalEdge(i, j)] = IwVector2d(uAt(i), vAt(j + f));
      }
    }
  // Marching squares: each cell joins its crossings in pairs; links[key] the keys joined to it.
  std::map<EdgeKey, std::vector<EdgeKey>> links;
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      const EdgeKey sides[4] = {horizontalEdge(i, j), verticalEdge(i + 1, j), horizontalEdge(i, j + 1),
                                verticalEdge(i, j)};
      std::vector<EdgeKey> crossed;
      for (EdgeKey key : sides)
        if (crossings.count(key)) crossed.push_back(key);
      if (crossed.size() == 4) {
        // A saddle: pair the sides so that the centre's sign stays on one side of both pieces.
        const bool centre = at(i, j) + at(i + 1, j) + at(i, j + 1) + at(i + 1, j + 1) >= 0.0;
        if (centre == positive(i, j)) crossed = {sides[0], sides[1], sides[2], sides[3]};
        else crossed = {sides[0], sides[3], sides[1], sides[2]};
      }
      for (size_t k = 0; k + 1 < crossed.size(); k += 2) {
        links[crossed[k]].push_back(crossed[k + 1]);
        links[crossed[k + 1]].push_back(crossed[k]);
      }
    }
  // Chains: from an end (one link) first, then around closed loops.
  std::map<EdgeKey, bool> used;
  auto walk = [&](EdgeKey start) {
    std::vector<EdgeKey> chain = {start};
    used[start] = true;
    for (EdgeKey current = start;;) {
      EdgeKey next = -1;
      for (EdgeKey candidate : links[current])
        if (!used[candidate]) {
          next = candidate;
          break;
        }
      if (next < 0) break;
      used[next] = true;
      chain.push_back(next);
      current = next;
    }
    return chain;
  };
  std::vector<std::vector<EdgeKey>> chains;
  for (const auto& [key, joined] : links)
    if (joined.size() == 1 && !used[key]) chains.push_back(walk(key));
  for (const auto& [key, joined] : links)
    if (!used[key]) {
      std::vector<EdgeKey> chain = walk(key);
      chain.push_back(key);  // closed
      chains.push_back(chain);
    }

  for (const std::vector<EdgeKey>& chain : chains) {
    std::vector<IwVector3d> uvPoints, points;
    std::vector<double> parameters;
    double total = 0.0;
    for (EdgeKey key : chain) {
      const IwVector2d& p = crossings[key];
      const IwVector3d uvPoint(p.x(), p.y(), 0.0);
      IwVector3d point;
      EvaluatePoint(p, point);
      if (!points.empty()) {
        const IwVector3d step = point - points.back();
        const double d = std::sqrt(step.Dot(step));
        if (d <= 1e-12) continue;
        total += d;
      }
      uvPoints.push_back(uvPoint);
      points.push_back(point);
      parameters.push_back(total);
    }
    if (points.size() < 2) continue;
    for (double& t : parameters) t /= total;
    std::unique_ptr<IwBSplineCurve> space(polylineCurve(context, points, parameters));
    std::unique_ptr<IwBSplineCurve> plane(polylineCurve(context, uvPoints, parameters));
    if (!space || !plane) continue;
    xyz.Add(space.release());
    uv.Add(plane.release());
  }
  return IW_SUCCESS;
}
