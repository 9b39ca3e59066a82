// The NURBS Gordon object, and the orientation and ordering of Gordon networks: the crossing
// comparators, the orientation check, reversal and reordering of kit curves.

#include "geometry/Operation/Curves/VxNurbsGordonAlgo.h"

#include "geometry/Operation/Curves/VxNurbsCurveAlgo.h"
#include "platform/kit/IwCurve.h"

#include <cmath>

namespace {

// Parameters no more than 0.0001 apart count as the same crossing: 0.50003 against 0.5 gives 0,
// while 0.2 against 0.5 gives -1.
int compareGordonParams(float a, float b) {
  if (std::fabs(a - b) <= 0.0001f) return 0;
  return a > b ? 1 : -1;
}

}  // namespace

VxNurbsGordonAlgo::~VxNurbsGordonAlgo() { freeKitCurves(); }

// The lists are emptied after the deletes because the destructor calls this again; pointers left
// behind would be deleted twice.
void VxNurbsGordonAlgo::freeKitCurves() {
  for (IwBSplineCurve* curve : m_uCurves) delete curve;
  for (IwBSplineCurve* curve : m_vCurves) delete curve;
  m_uCurves.clear();
  m_vCurves.clear();
}

// Puts the records, the crossing table and the options back to their starting values. The kit
// curves are not touched here; freeKitCurves deals with those.
void VxNurbsGordonAlgo::reset() {
  m_uData.clear();
  m_vData.clear();
  m_interconnections.clear();
  m_uMinParam.clear();
  m_uMaxParam.clear();
  m_vMinParam.clear();
  m_vMaxParam.clear();
  m_connectOption = 1;
  m_tolerance = 0.001f;
  m_uClosed = m_vClosed = false;
  m_uTaper = m_vTaper = 0;
  m_allConnected = m_connectedByAlgo = m_canFallBack = false;
}

int VxNurbsGordonAlgo::newCmpParamU(GA_GORDON_INTER* const& a, GA_GORDON_INTER* const& b) {
  return compareGordonParams(a->uParam, b->uParam);
}

int VxNurbsGordonAlgo::newCmpParamV(GA_GORDON_INTER* const& a, GA_GORDON_INTER* const& b) {
  return compareGordonParams(a->vParam, b->vParam);
}

// Decides for each row whether its curve must be turned round so that its crossings follow order.
// Row 0 is the reference, because order comes from sorting that row, so its flag stays false. A
// false return means some curve's crossings run neither clearly up nor clearly down.
bool VxNurbsGordonAlgo::newOrientCurves(QsArray<bool>& reverse, const QsArray<int>& order,
                                        const QsArray<QsArray<GA_GORDON_INTER*>>& rows, const QsArray<bool>& skip,
                                        bool closed, bool ownIsU) {
  const int n = rows.size();
  const int m = order.size();
  reverse.assign(n, false);
  for (int i = 1; i < n; ++i) {
    if (i < skip.size() && skip[i]) continue;
    auto p = [&](int k) {
      const GA_GORDON_INTER* record = rows[i][order[k]];
      return ownIsU ? record->uParam : record->vParam;
    };
    bool rising = true, falling = true;
    if (!closed) {
      // An open curve must be monotonic along order. Crossings 0, 0.4, 1 leave only rising; 1,
      // 0.4, 0 leave only falling; 0, 1, 0.4 leave neither. Equal neighbours rule out neither
      // direction.
      for (int k = 0; k + 1 < m && (rising || falling); ++k) {
        if (p(k + 1) < p(k)) rising = false;
        if (p(k + 1) > p(k)) falling = false;
      }
    } else {
      if (m < 2) return false;
      // On a closed curve the first crossing should be the lowest in either direction, since the
      // seam was moved there. It is tested against both neighbours round the loop, and the
      // remaining pairs decide: 0, 0.3, 0.6 is rising, while 0, 0.6, 0.3 is falling and gets
      // reversed.
      rising = p(0) <= p(1);
      falling = p(0) <= p(m - 1);
      for (int k = 1; k + 1 < m; ++k) {
        if (p(k) <= p(k + 1))
          falling = false;
        else
          rising = false;
      }
    }
    // Both flags still set, as when all crossings are equal, is as undecided as neither set.
    if (rising == falling) return false;
    reverse[i] = falling;
  }
  return true;
}

bool VxNurbsGordonAlgo::newReverseCurves(QsArray<IwBSplineCurve*>& curves, const QsArray<bool>& reverse) {
  for (int i = 0; i < curves.size() && i < reverse.size(); ++i)
    if (reverse[i] && curves[i]) {
      // The natural interval is passed as both old and new range, so the reversed curve keeps its
      // domain.
      const IwExtent1d natural = curves[i]->GetNaturalInterval();
      curves[i]->ReverseParameterization(natural, natural);
    }
  return true;
}

// Position i receives the curve that stood at order[i], so {2, 0, 1} puts old curve 2 first. Each
// index must occur exactly once: freeKitCurves deletes every entry, so a repeated index would mean
// a double delete and an omitted one a leak.
bool VxNurbsGordonAlgo::newOrderCurves(QsArray<IwBSplineCurve*>& curves, const QsArray<int>& order) {
  QsArray<IwBSplineCurve*> ordered;
  for (int k : order) ordered.push_back(curves[k]);
  curves.swap(ordered);
  return true;
}

bool VxNurbsGordonAlgo::newOrientAndOrderGordonCurves() {
  const int nu = m_uCurves.size(), nv = m_vCurves.size();
  if (nu < 1 || nv < 1 || m_interconnections.size() < nu) return false;
  // Closed curves start where they cross the first curve of the other family.
  if (m_uClosed)
    for (int i = 0; i < nu; ++i) {
      // A crossing at or below 0.0001 means the curve already starts there, and its seam stays.
      const float s = m_interconnections[i][0].uParam;
      if (!(s > 0.0001f)) continue;
      QsArray<float> params;
      for (int j = 0; j < nv; ++j) params.push_back(m_interconnections[i][j].uParam);
      // The crossings of this curve travel with the call and are read back into the table, so that
      // table and curve agree on the parametrisation afterwards.
      VxNurbsCurveAlgo::changeClosure(m_uCurves[i], s, &params);
      for (int j = 0; j < nv && j < params.size(); ++j) m_interconnections[i][j].uParam = params[j];
    }
  if (m_vClosed)
    for (int j = 0; j < nv; ++j) {
      const float s = m_interconnections[0][j].vParam;
      if (!(s > 0.0001f)) continue;
      QsArray<float> params;
      for (int i = 0; i < nu; ++i) params.push_back(m_interconnections[i][j].vParam);
      VxNurbsCurveAlgo::changeClosure(m_vCurves[j], s, &params);
      for (int i = 0; i < nu && i < params.size(); ++i) m_interconnections[i][j].vParam = params[i];
    }
  // The rows hold pointers into the table, rowsV being its transpose, so m_interconnections must
  // not be resized while they are in use.
  QsArray<QsArray<GA_GORDON_INTER*>> rowsU(nu), rowsV(nv);
  QsArray<bool> skipU(nu), skipV(nv);
  for (int i = 0; i < nu; ++i) {
    for (int j = 0; j < nv; ++j) rowsU[i].push_back(&m_interconnections[i][j]);
    // A curve shrunk to a point has no direction to check, so newOrientCurves passes over it.
    skipU[i] = m_uCurves[i]->IsDegenerate(1e-12) != 0;
  }
  for (int j = 0; j < nv; ++j) {
    for (int i = 0; i < nu; ++i) rowsV[j].push_back(&m_interconnections[i][j]);
    skipV[j] = m_vCurves[j]->IsDegenerate(1e-12) != 0;
  }
  QsArray<int> orderU, orderV;
  QsArray<bool> reverseU, reverseV;
  // Crossings along the first u-curve give the order of the v-curves: uParam values 0.5, 0, 1
  // yield orderV {1, 0, 2}. The first v-curve orders the u-curves in the same way.
  indexedSort(orderV, rowsU[0], &VxNurbsGordonAlgo::newCmpParamU);
  if (!newOrientCurves(reverseU, orderV, rowsU, skipU, m_uClosed, true)) return false;
  indexedSort(orderU, rowsV[0], &VxNurbsGordonAlgo::newCmpParamV);
  if (!newOrientCurves(reverseV, orderU, rowsV, skipV, m_vClosed, false)) return false;
  // Curves are reversed and moved only after both families have passed, so a failed check leaves
  // directions and order alone; seams may have moved by then. Reversal comes before reordering
  // because the flags are indexed by the old positions.
  newReverseCurves(m_uCurves, reverseU);
  newReverseCurves(m_vCurves, reverseV);
  newOrderCurves(m_uCurves, orderU);
  newOrderCurves(m_vCurves, orderV);
  return true;
}

namespace {

// The normal of the closed polygon through the record's control points (Newell's sum), or the
// chord from its first to its last control point where the polygon encloses nothing.
Vector3f gordonPolygonNormal(const VxNurbsCurveData& record) {
  const QsArray<Vector3f>& P = record.getCVs()->m_points;
  float x = 0, y = 0, z = 0;
  for (int i = 0; i < P.size(); ++i) {
    const Vector3f& a = P[i];
    const Vector3f& b = P[(i + 1) % P.size()];
    // The sum is not normalised: the unit square (0,0), (1,0), (1,1), (0,1) in the xy plane gives
    // (0, 0, 2), twice its area, pointing up for a counterclockwise run.
    x += (a.y() - b.y()) * (a.z() + b.z());
    y += (a.z() - b.z()) * (a.x() + b.x());
    z += (a.x() - b.x()) * (a.y() + b.y());
  }
  // An empty list leaves here with the zero vector, since the chord below reads the first and last
  // points.
  if (x != 0 || y != 0 || z != 0 || P.empty()) return Vector3f(x, y, z);
  return Vector3f(P[0], P[P.size() - 1]);
}

// Ascending, values within 0.0001 equal (the index sort then keeps their order).
int gordonCompareRecords(float a, float b) {
  if (std::fabs(a - b) <= 0.0001f) return 0;
  return a > b ? 1 : -1;
}

}  // namespace

void VxNurbsGordonAlgo::orientAndOrderGordonCurves() {
  const int nu = m_uData.size(), nv = m_vData.size();
  if (nu < 1 || nv < 1 || m_interconnections.size() < nu) return;
  QsArray<QsArray<GA_GORDON_INTER>>& table = m_interconnections;
  auto range = [](const VxNurbsCurveData& c, float& start, float& end) { c.getStartEnd(start, end); };
  // A reversed record runs over the same interval: its crossing parameters mirror in it.
  auto reverseV = [&](int l) {
    // The interval is read before the reversal. In [0, 2] a crossing at 0.5 moves to 0 + 2 - 0.5 =
    // 1.5, and one at the start moves to the end.
    float start = 0, end = 0;
    range(m_vData[l], start, end);
    VxNurbsCurveAlgo::reverseParametrization(m_vData[l]);
    for (int k = 0; k < nu; ++k) table[k][l].vParam = start + end - table[k][l].vParam;
  };
  auto reverseU = [&](int k) {
    float start = 0, end = 0;
    range(m_uData[k], start, end);
    VxNurbsCurveAlgo::reverseParametrization(m_uData[k]);
    for (int l = 0; l < nv; ++l) table[k][l].uParam = start + end - table[k][l].uParam;
  };
  // 1, 2. Seams of closed families at their first crossing; curves that start at a point curve
  // of a closed family are turned round.
  if (m_uClosed)
    for (int k = 0; k < nu; ++k) {
      if (table[k][0].uParam > 0.0001f) {
        QsArray<float> params;
        for (int l = 0; l < nv; ++l) params.push_back(table[k][l].uParam);
        VxNurbsCurveAlgo::changeClosure(m_uData[k], table[k][0].uParam, &params);
        for (int l = 0; l < nv && l < params.size(); ++l) table[k][l].uParam = params[l];
      }
      if (m_uData[k].isDegenerate())
        for (int l = 0; l < nv; ++l) {
          float start = 0, end = 0;
          range(m_vData[l], start, end);
          // reverseV mirrors the crossing as well, so a v-curve that began at the point curve now
          // ends there.
          if (start == table[k][l].vParam) reverseV(l);
        }
    }
  if (m_vClosed)
    for (int l = 0; l < nv; ++l) {
      if (table[0][l].vParam > 0.0001f) {
        QsArray<float> params;
        for (int k = 0; k < nu; ++k) params.push_back(table[k][l].vParam);
        VxNurbsCurveAlgo::changeClosure(m_vData[l], table[0][l].vParam, &params);
        for (int k = 0; k < nu && k < params.size(); ++k) table[k][l].vParam = params[k];
      }
      if (m_vData[l].isDegenerate())
        for (int k = 0; k < nu; ++k) {
          float start = 0, end = 0;
          range(m_uData[k], start, end);
          if (start == table[k][l].uParam) reverseU(k);
        }
    }
  // 3. The reference corner: a u-curve and a v-curve that meet at both their starts, else at a
  // start and an end (the v-curve then turned round).
  int ss[2] = {-1, -1}, se[2] = {-1, -1}, es[2] = {-1, -1};
  for (int k = 0; k < nu; ++k)
    for (int l = 0; l < nv; ++l) {
      float us = 0, ue = 0, vs = 0, ve = 0;
      range(m_uData[k], us, ue);
      range(m_vData[l], vs, ve);
      const GA_GORDON_INTER& r = table[k][l];
      const bool uStart = std::fabs(r.uParam - us) <= 0.0001f, uEnd = std::fabs(r.uParam - ue) <= 0.0001f;
      const bool vStart = std::fabs(r.vParam - vs) <= 0.0001f, vEnd = std::fabs(r.vParam - ve) <= 0.0001f;
      // Later matches overwrite earlier ones, so the last corner found in row order is the one
      // used.
      if (uStart && vStart) ss[0] = k, ss[1] = l;
      if (uStart && vEnd) se[0] = k, se[1] = l;
      if (uEnd && vStart) es[0] = k, es[1] = l;
    }
  int c = -1, a = -1;
  if (ss[0] >= 0) {
    c = ss[0], a = ss[1];
  } else if (se[0] >= 0 || es[0] >= 0) {
    const int* corner = se[0] >= 0 ? se : es;
    c = corner[0], a = corner[1];
    // vCurve is an index into m_vData, as step 8 also reads it; a value out of range falls back to
    // the column number.
    const int named = table[c][a].vCurve;
    reverseV(named >= 0 && named < nv ? named : a);
  } else {
    // Without a corner nothing is sorted, and the records keep their curve indices; seam moves and
    // turns from steps 1 and 2 remain.
    return;
  }
  // 4. The sense of a closed family: its reference curve's polygon normal against the other
  // reference curve's tangent.
  auto sense = [](const VxNurbsCurveData& own, const VxNurbsCurveData& other, float t) {
    Vector3f tangent(0, 0, 0);
    VxNurbsCurveAlgo::getTangent(tangent, t, other);
    // The product is a dot product: true when the loop's normal leans the way the crossing curve
    // runs. t is a parameter of other, not of own.
    return gordonPolygonNormal(own) * tangent > 0.0001f;
  };
  const bool uSense = m_uClosed && sense(m_uData[c], m_vData[a], table[c][a].vParam);
  const bool vSense = m_vClosed && sense(m_vData[a], m_uData[c], table[c][a].uParam);
  // 5, 6. Every other curve runs the reference way.
  for (int l = 0; l < nv; ++l) {
    if (l == a || m_vData[l].isDegenerate()) continue;
    float start = 0, end = 0;
    range(m_vData[l], start, end);
    // A closed curve must match the reference sense; an open one must start on the reference
    // u-curve. With interval [0, 1] and a crossing at 1, the curve is turned and its crossing
    // becomes 0.
    const bool keep = m_vData[l].isClosed() ? sense(m_vData[l], m_uData[c], table[c][l].uParam) == vSense
                                            : table[c][l].vParam - start <= 0.0001f;
    if (!keep) reverseV(l);
  }
  for (int k = 0; k < nu; ++k) {
    if (k == c || m_uData[k].isDegenerate()) continue;
    float start = 0, end = 0;
    range(m_uData[k], start, end);
    const bool keep = m_uData[k].isClosed() ? sense(m_uData[k], m_vData[a], table[k][a].vParam) == uSense
                                            : table[k][a].uParam - start <= 0.0001f;
    if (!keep) reverseU(k);
  }
  // 7. Rows sorted by uParam, then columns by vParam, records moving whole.
  for (int k = 0; k < nu; ++k) {
    QsArray<float> values;
    QsArray<GA_GORDON_INTER> row;
    for (int l = 0; l < nv; ++l) values.push_back(table[k][l].uParam), row.push_back(table[k][l]);
    QsArray<int> order;
    indexedSort(order, values, &gordonCompareRecords);
    // The row was copied first because these writes overwrite it. Each record carries its uCurve
    // and vCurve along, which is how step 8 learns where every curve went.
    for (int l = 0; l < nv; ++l) table[k][l] = row[order[l]];
  }
  for (int l = 0; l < nv; ++l) {
    QsArray<float> values;
    QsArray<GA_GORDON_INTER> column;
    for (int k = 0; k < nu; ++k) values.push_back(table[k][l].vParam), column.push_back(table[k][l]);
    QsArray<int> order;
    indexedSort(order, values, &gordonCompareRecords);
    for (int k = 0; k < nu; ++k) table[k][l] = column[order[k]];
  }
  // 8. The families follow the sorted table; an order that names a curve twice (a table that does
  // not sort into a grid) leaves them as they are.
  QsArray<int> uOrder, vOrder;
  for (int k = 0; k < nu; ++k) uOrder.push_back(table[k][0].uCurve);
  for (int l = 0; l < nv; ++l) vOrder.push_back(table[0][l].vCurve);
  auto permutation = [](const QsArray<int>& order) {
    QsArray<bool> seen(order.size(), false);
    for (int i : order) {
      // With as many entries as curves, all in range and none repeated, every curve is named once;
      // {0, 0, 1} fails at the second 0.
      if (i < 0 || i >= order.size() || seen[i]) return false;
      seen[i] = true;
    }
    return true;
  };
  if (permutation(uOrder) && permutation(vOrder)) {
    // The new order is built in separate lists, since copying in place would overwrite records
    // still to be read. Both families move or neither does.
    QsArray<VxNurbsCurveData> u(nu), v(nv);
    for (int k = 0; k < nu; ++k) u[k].copyData(m_uData[uOrder[k]]);
    for (int l = 0; l < nv; ++l) v[l].copyData(m_vData[vOrder[l]]);
    for (int k = 0; k < nu; ++k) m_uData[k].copyData(u[k]);
    for (int l = 0; l < nv; ++l) m_vData[l].copyData(v[l]);
  }
  // The indices refer to positions before the move, so they are cleared; another run needs them
  // filled in again, as -1 fails the permutation test.
  for (QsArray<GA_GORDON_INTER>& row : table)
    for (GA_GORDON_INTER& r : row) r.uCurve = r.vCurve = -1;
}
