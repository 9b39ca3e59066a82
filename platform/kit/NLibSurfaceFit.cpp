// Surface interpolation of a net of points with boundary derivatives, and the 2-D work arrays
// it is called with.

#include "platform/kit/IwCurve.h"
#include "platform/kit/NLibSurface.h"

#include <cmath>
#include <memory>
#include <vector>

namespace {

// One interpolated row: its control points and full knot vector.
struct FitRow {
  std::vector<IwVector3d> control;
  std::vector<double> knots;
  uint32_t degree = 0;
};

// The cubic (or lower) through points at params, with end derivatives when given.
bool fitRow(IwContext& context, const std::vector<IwVector3d>& points, const double* params,
            const IwVector3d* start, const IwVector3d* end, FitRow& row) {
  IwTA<IwVector3d> pts, tangents;
  IwTA<double> t;
  for (size_t i = 0; i < points.size(); ++i) pts.Add(points[i]), t.Add(params[i]);
  if (start) tangents.Add(*start), tangents.Add(*end);
  IwBSplineCurve* made = nullptr;
  if (IwBSplineCurve::CreateInterpolatingCurve(context, 1, 3, 3, pts, start ? &tangents : nullptr, &t, 0, made) !=
      IW_SUCCESS)
    return false;
  const std::unique_ptr<IwBSplineCurve> curve(made);
  IwTA<IwVector3d> control;
  IwTA<double> knots;
  curve->GetControlPolygon(control);
  curve->GetKnots(knots, nullptr);
  row.control.assign(control.begin(), control.end());
  row.knots.assign(knots.begin(), knots.end());
  row.degree = curve->GetDegree();
  return true;
}

IwVector3d fitVector(const point& p) { return IwVector3d(p.x, p.y, p.z); }

bool increasing(const double* t, int32_t n) {
  for (int32_t i = 0; i <= n; ++i)
    if (!std::isfinite(t[i]) || (i > 0 && !(t[i] > t[i - 1]))) return false;
  return true;
}

}  // namespace

point** S_getp2d(int32_t n, int32_t m, stacks* S) {
  if (n < 0 || m < 0 || !S) return nullptr;
  point** rows = reinterpret_cast<point**>(S_getr1d(n, S));
  if (!rows) return nullptr;
  for (int32_t i = 0; i <= n; ++i)
    if (!(rows[i] = S_getp1d(m, S))) return nullptr;
  return rows;
}

point*** S_getp2p(int32_t n, int32_t m, stacks* S) {
  if (n < 0 || m < 0 || !S) return nullptr;
  static_assert(sizeof(double) == sizeof(void*));
  point*** rows = reinterpret_cast<point***>(S_getr1d(n, S));
  if (!rows) return nullptr;
  for (int32_t i = 0; i <= n; ++i)
    if (!(rows[i] = reinterpret_cast<point**>(S_getr1d(m, S)))) return nullptr;
  return rows;
}

int N_fitsit(point** Q, int32_t n, int32_t m, const double* uk, const double* vl, int, int, int, int, point*** Du,
             point*** Dv, int, surface* out, stacks* S) {
  if (!Q || !uk || !vl || !out || !S || n < 1 || m < 1 || !increasing(uk, n) || !increasing(vl, m)) return 1;
  if (Du)
    for (int s = 0; s < 2; ++s)
      for (int32_t j = 0; j <= m; ++j)
        if (!Du[s] || !Du[s][j]) return 1;
  if (Dv)
    for (int32_t i = 0; i <= n; ++i)
      for (int s = 0; s < 2; ++s)
        if (!Dv[i] || !Dv[i][s]) return 1;
  IwContext context;
  // Rows along u through the net, with the u-derivatives at their ends.
  std::vector<FitRow> rows(size_t(m) + 1);
  for (int32_t j = 0; j <= m; ++j) {
    std::vector<IwVector3d> points;
    for (int32_t i = 0; i <= n; ++i) points.push_back(fitVector(Q[i][j]));
    IwVector3d start, end;
    if (Du) start = fitVector(*Du[0][j]), end = fitVector(*Du[1][j]);
    if (!fitRow(context, points, uk, Du ? &start : nullptr, Du ? &end : nullptr, rows[size_t(j)])) return 1;
  }
  const FitRow& first = rows[0];
  for (const FitRow& row : rows)
    if (row.control.size() != first.control.size() || row.knots != first.knots) return 1;
  // The v-derivatives along v = 0 and v = 1 as rows of the same space; their end slopes are the
  // corner twists, the mean of the two differences that meet at each corner.
  FitRow slopes[2];
  if (Dv) {
    for (int s = 0; s < 2; ++s) {
      std::vector<IwVector3d> points;
      for (int32_t i = 0; i <= n; ++i) points.push_back(fitVector(*Dv[i][s]));
      IwVector3d twist[2];
      if (Du) {
        const int32_t j0 = s ? m - 1 : 0, j1 = s ? m : 1;
        for (int side = 0; side < 2; ++side) {
          const int32_t i0 = side ? n - 1 : 0, i1 = side ? n : 1;
          const IwVector3d alongV = (fitVector(*Du[side][j1]) - fitVector(*Du[side][j0])) / (vl[j1] - vl[j0]);
          const IwVector3d alongU = (fitVector(*Dv[i1][s]) - fitVector(*Dv[i0][s])) / (uk[i1] - uk[i0]);
          twist[side] = (alongV + alongU) * 0.5;
        }
      }
      if (!fitRow(context, points, uk, Du ? &twist[0] : nullptr, Du ? &twist[1] : nullptr, slopes[s]) ||
          slopes[s].knots != first.knots)
        return 1;
    }
  }
  // Columns along v through the rows' control points, with the v-derivative rows at their ends.
  const size_t nu = first.control.size();
  std::vector<FitRow> columns(nu);
  for (size_t i = 0; i < nu; ++i) {
    std::vector<IwVector3d> points;
    for (const FitRow& row : rows) points.push_back(row.control[i]);
    if (!fitRow(context, points, vl, Dv ? &slopes[0].control[i] : nullptr, Dv ? &slopes[1].control[i] : nullptr,
                columns[i]))
      return 1;
  }
  const FitRow& column = columns[0];
  for (const FitRow& c : columns)
    if (c.control.size() != column.control.size() || c.knots != column.knots) return 1;
  const size_t nv = column.control.size();
  surface made;
  U_inisur(&made);
  if (U_surchk(&made, int32_t(nu) - 1, int32_t(nv) - 1, short(first.degree), short(column.degree),
               int32_t(first.knots.size()) - 1, int32_t(column.knots.size()) - 1, "N_fitsit", S) != 0)
    return 1;
  for (size_t i = 0; i < nu; ++i)
    for (size_t j = 0; j < nv; ++j) {
      const IwVector3d& p = columns[i].control[j];
      made.net->Pw[i][j] = cpoint{p.x(), p.y(), p.z(), NLIB_NONRATIONAL};
    }
  for (size_t k = 0; k < first.knots.size(); ++k) made.knu->U[k] = first.knots[k];
  for (size_t k = 0; k < column.knots.size(); ++k) made.knv->U[k] = column.knots[k];
  *out = made;
  return 0;
}
