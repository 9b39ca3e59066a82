// Orienting and ordering the polygonal Gordon network: the new variant by crossing parameters,
// the old one by point indices with its own table sort.

#include "geometry/Operation/Curves/VxGordonAlgo.h"

#include "geometry/Data/Geometry/VxPolygonNormal.h"
#include "geometry/Data/Geometry/VxPolylineData.h"
#include "geometry/Data/Geometry/VxSequenceTangents.h"
#include "geometry/Operation/Curves/VxNurbsGordonAlgo.h"

#include <algorithm>
#include <cmath>

int VxGordonAlgo::toNewAfterChangeClosure(const VxPolylineData& polyline, int start, int index) {
  if (!polyline.m_closed) return index;
  return index < start ? index + polyline.m_points.size() - start : index - start;
}

bool VxGordonAlgo::newReverseCurves(QsArray<VxPolylineData*>& curves, const QsArray<bool>& reverse) {
  for (int i = 0; i < curves.size() && i < reverse.size(); ++i) {
    QsArray<Vector3f>& points = curves[i]->m_points;
    if (!reverse[i] || points.empty()) continue;
    // A closed curve keeps its first point, where its crossing with the first curve lies.
    std::reverse(points.vbegin() + (curves[i]->m_closed ? 1 : 0), points.vend());
  }
  return true;
}

bool VxGordonAlgo::newOrderCurves(QsArray<VxPolylineData*>& curves, const QsArray<int>& order) {
  QsArray<VxPolylineData*> ordered;
  for (int k : order) ordered.push_back(curves[k]);
  curves.swap(ordered);
  return true;
}

bool VxGordonAlgo::newOrientAndOrderGordonCurves() {
  const int nU = curvesU.size(), nV = curvesV.size();
  if (nU == 0 || nV == 0 || interconnections.size() < nU) return false;
  if (closedU)
    for (int i = 0; i < nU; ++i) {
      const int s = interconnections[i][0].uVertex;
      if (s < 0) continue;
      curvesU[i]->changeClosure(s);
      for (int j = 0; j < nV; ++j) {
        GA_GORDON_INTER& record = interconnections[i][j];
        record.uVertex = toNewAfterChangeClosure(*curvesU[i], s, record.uVertex);
        record.uParam = float(record.uVertex);
      }
    }
  if (closedV)
    for (int j = 0; j < nV; ++j) {
      const int s = interconnections[0][j].vVertex;
      if (s < 0) continue;
      curvesV[j]->changeClosure(s);
      for (int i = 0; i < nU; ++i) {
        GA_GORDON_INTER& record = interconnections[i][j];
        record.vVertex = toNewAfterChangeClosure(*curvesV[j], s, record.vVertex);
        record.vParam = float(record.vVertex);
      }
    }
  QsArray<QsArray<GA_GORDON_INTER*>> rowsU(nU), rowsV(nV);
  QsArray<bool> pointU(nU), pointV(nV);
  for (int i = 0; i < nU; ++i) {
    for (int j = 0; j < nV; ++j) rowsU[i].push_back(&interconnections[i][j]);
    pointU[i] = isPointCurve(*curvesU[i]);
  }
  for (int j = 0; j < nV; ++j) {
    for (int i = 0; i < nU; ++i) rowsV[j].push_back(&interconnections[i][j]);
    pointV[j] = isPointCurve(*curvesV[j]);
  }
  QsArray<int> orderU, orderV;
  QsArray<bool> reverseU, reverseV;
  indexedSort(orderV, rowsU[0], &VxNurbsGordonAlgo::newCmpParamU);
  if (!VxNurbsGordonAlgo::newOrientCurves(reverseU, orderV, rowsU, pointU, closedU, true)) return false;
  indexedSort(orderU, rowsV[0], &VxNurbsGordonAlgo::newCmpParamV);
  if (!VxNurbsGordonAlgo::newOrientCurves(reverseV, orderU, rowsV, pointV, closedV, false)) return false;
  newReverseCurves(curvesU, reverseU);
  newReverseCurves(curvesV, reverseV);
  newOrderCurves(curvesU, orderU);
  newOrderCurves(curvesV, orderV);
  // The records no longer match the curves: the build analyses the network again.
  interconnections.clear();
  return true;
}

namespace {

// The loop normal of the polyline's points, or the chord from its first to its last point where
// the points make none.
Vector3f polylineNormal(const VxPolylineData& polyline) {
  Vector3f normal(0, 0, 0);
  getNormal(normal, polyline.m_points, false);
  const bool none = std::fabs(normal.x()) <= 0.0001f && std::fabs(normal.y()) <= 0.0001f &&
                    std::fabs(normal.z()) <= 0.0001f;
  if (none && !polyline.m_points.empty()) normal = polyline.m_points.back() - polyline.m_points.front();
  return normal;
}

Vector3f tangentAtPoint(const VxPolylineData& polyline, int index) {
  const QsArray<Vector3f>& points = polyline.m_points;
  if (index < 0 || index >= points.size()) return Vector3f(0, 0, 0);
  return Tangente(points.begin(), points.size(), index, !polyline.m_closed, false);
}

// Ascending point index on the u-curve (v-curve); equal indices keep their order.
bool compareIndexU(const GA_GORDON_INTER& a, const GA_GORDON_INTER& b) { return a.uVertex < b.uVertex; }
bool compareIndexV(const GA_GORDON_INTER& a, const GA_GORDON_INTER& b) { return a.vVertex < b.vVertex; }

// Restarts a closed curve at index s (> 0) and renumbers the given indices modulo its size.
void restartAt(VxPolylineData& curve, int s, const QsArray<int32_t*>& indices) {
  const int n = curve.m_points.size();
  if (s <= 0 || s >= n) return;
  curve.changeClosure(s);
  for (int32_t* index : indices)
    if (*index >= 0) *index = ((*index - s) % n + n) % n;
}

// Whether every curve appears exactly once in the new order.
bool isPermutation(const QsArray<int>& order, int n) {
  QsArray<bool> seen(n, false);
  if (order.size() != n) return false;
  for (int k : order) {
    if (k < 0 || k >= n || seen[k]) return false;
    seen[k] = true;
  }
  return true;
}

}  // namespace

void VxGordonAlgo::oldOrientAndOrderGordonCurves() {
  const int nU = curvesU.size(), nV = curvesV.size();
  if (nU == 0 || nV == 0 || interconnections.size() < nU + 1) return;
  auto& table = interconnections;
  // 1. Closed curves turn with the other family's first curve.
  bool reversed = false;
  if (closedU)
    for (int i = 0; i < nU; ++i)
      if (polylineNormal(*curvesU[i]).dot(tangentAtPoint(*curvesV[0], table[i][0].vVertex)) < -0.0001f) {
        std::reverse(curvesU[i]->m_points.vbegin(), curvesU[i]->m_points.vend());
        reversed = true;
      }
  if (closedV)
    for (int j = 0; j < nV; ++j)
      if (polylineNormal(*curvesV[j]).dot(tangentAtPoint(*curvesU[0], table[0][j].uVertex)) < -0.0001f) {
        std::reverse(curvesV[j]->m_points.vbegin(), curvesV[j]->m_points.vend());
        reversed = true;
      }
  if (reversed) oldAnalyseGordonNetwork();
  // 2. Closed curves restart at their first crossing.
  if (closedU)
    for (int i = 0; i < nU; ++i) {
      QsArray<int32_t*> indices;
      for (int j = 0; j < nV; ++j) indices.push_back(&table[i][j].uVertex);
      restartAt(*curvesU[i], table[i][0].uVertex, indices);
    }
  if (closedV)
    for (int j = 0; j < nV; ++j) {
      QsArray<int32_t*> indices;
      for (int i = 0; i < nU; ++i) indices.push_back(&table[i][j].vVertex);
      restartAt(*curvesV[j], table[0][j].vVertex, indices);
    }
  // 3. Rows sorted by their indices; a curve whose first crossing is not with the reference
  // column runs the other way.
  QsArray<int> firstColumn(nU, 0);
  for (int i = 0; i < nU; ++i)
    for (int j = 1; j < nV; ++j)
      if (table[i][j].uVertex < table[i][firstColumn[i]].uVertex) firstColumn[i] = j;
  for (int i = 0; i < nU; ++i) std::stable_sort(table[i].vbegin(), table[i].vbegin() + nV, compareIndexU);
  for (int i = 0; i < nU; ++i) {
    if (firstColumn[i] == firstColumn[0]) continue;
    std::reverse(curvesU[i]->m_points.vbegin(), curvesU[i]->m_points.vend());
    std::reverse(table[i].vbegin(), table[i].vbegin() + nV);
    const int last = curvesU[i]->m_points.size() - 1;
    for (int j = 0; j < nV; ++j) table[i][j].uVertex = last - table[i][j].uVertex;
  }
  // 4. The same for the columns, on the table as the rows left it.
  QsArray<int> firstRow(nV, 0);
  for (int j = 0; j < nV; ++j)
    for (int i = 1; i < nU; ++i)
      if (table[i][j].vVertex < table[firstRow[j]][j].vVertex) firstRow[j] = i;
  for (int j = 0; j < nV; ++j) {
    QsArray<GA_GORDON_INTER> column;
    for (int i = 0; i < nU; ++i) column.push_back(table[i][j]);
    std::stable_sort(column.vbegin(), column.vend(), compareIndexV);
    for (int i = 0; i < nU; ++i) table[i][j] = column[i];
  }
  for (int j = 0; j < nV; ++j) {
    if (firstRow[j] == firstRow[0]) continue;
    const int curve = table[0][j].vCurve;
    if (curve < 0 || curve >= nV) continue;
    std::reverse(curvesV[curve]->m_points.vbegin(), curvesV[curve]->m_points.vend());
    for (int i = 0; i < nU / 2; ++i) std::swap(table[i][j], table[nU - 1 - i][j]);
    const int last = curvesV[curve]->m_points.size() - 1;
    for (int i = 0; i < nU; ++i) table[i][j].vVertex = last - table[i][j].vVertex;
  }
  // 5. The families in the table's order. A table that names a curve twice (crossings that do
  // not sort into a grid) keeps the families as they are: each polyline must stay held once.
  QsArray<int> orderU, orderV;
  for (int k = 0; k < nV; ++k) orderV.push_back(table[0][k].vCurve);
  for (int i = 0; i < nU; ++i) orderU.push_back(table[i][0].uCurve);
  if (isPermutation(orderU, nU) && isPermutation(orderV, nV)) {
    newOrderCurves(curvesU, orderU);
    newOrderCurves(curvesV, orderV);
  }
  for (int i = 0; i < nU; ++i)
    for (int j = 0; j < nV; ++j) table[i][j].uCurve = table[i][j].vCurve = -1;
}
