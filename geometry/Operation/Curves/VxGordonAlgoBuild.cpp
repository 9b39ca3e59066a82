// Building the polygonal Gordon surface: one bicubic Coons cell per mesh of the network, joined
// into one grid on shared seams.

#include "geometry/Operation/Curves/VxGordonAlgo.h"

#include "geometry/Data/Geometry/VxPolylineData.h"
#include "geometry/Data/Geometry/VxPolylineDataPtr.h"
#include "geometry/Data/Geometry/VxQuadMeshData.h"
#include "geometry/Data/Geometry/VxSequence.h"
#include "geometry/Data/Geometry/VxSequenceTangents.h"
#include "geometry/Operation/Curves/VxCoonsAlgo.h"

#include <algorithm>

// Turns the prepared network into one quad mesh by building a Coons cell for each mesh of the
// network and joining the cells. buildSurface checks the input, buildQMs cuts the four sides of
// each cell out of the curves, and concatQuadMeshs copies the cells into a single grid. All of
// them rely on the crossing table for the vertex where a piece starts and ends. The cells of a
// strip must share one point count along their common direction, which computeMax fixes before any
// side is cut. Closed curves are lengthened by one point during the build and shortened again
// afterwards.
int VxGordonAlgo::cellRows() const { return curvesU.size() - 1 + (closedV ? 1 : 0); }

// Closed u-curves add a column that leads from the last v-curve back to the first: four v-curves
// give 3 columns when the u-curves are open and 4 when they are closed.
int VxGordonAlgo::cellColumns() const { return curvesV.size() - 1 + (closedU ? 1 : 0); }

// Must hold before the tangents and twists are computed, since they index the curves through these
// records. The -1 that the analysis leaves for an empty curve fails here.
bool VxGordonAlgo::crossingsValid() const {
  const int nU = curvesU.size(), nV = curvesV.size();
  if (interconnections.size() < nU + 1) return false;
  for (int i = 0; i < nU; ++i)
    for (int j = 0; j < nV; ++j) {
      const GA_GORDON_INTER& record = interconnections[i][j];
      if (record.uVertex < 0 || record.uVertex >= curvesU[i]->m_points.size() || record.vVertex < 0 ||
          record.vVertex >= curvesV[j]->m_points.size())
        return false;
    }
  return true;
}

bool VxGordonAlgo::buildSurface(VxQuadMeshData& result) {
  // A single open u-curve gives 0 rows and is refused. The cells are built in a local array, so a
  // failure at any later step leaves result untouched as well.
  if (curvesU.empty() || curvesV.empty() || cellRows() < 1 || cellColumns() < 1) return false;
  for (const auto* family : {&curvesU, &curvesV})
    for (const VxPolylineData* curve : *family)
      if (curve->m_points.empty()) return false;
  QsArray<VxQuadMeshData> cells;
  QsArray<VxPolylineData> unused;
  if (!buildQMs(cells, unused)) return false;
  concatQuadMeshs(result, cells);
  return true;
}

bool VxGordonAlgo::computeMax(QsArray<int>& rowPoints, QsArray<int>& columnPoints) {
  const int nU = curvesU.size(), nV = curvesV.size();
  const int nRows = cellRows(), nCols = cellColumns();
  rowPoints.assign(std::max(nRows, 0), 0);
  columnPoints.assign(std::max(nCols, 0), 0);
  for (int i = 0; i < nRows; ++i)
    for (int j = 0; j < nV; ++j) {
      const int s = interconnections[i][j].vVertex;
      // Past the last u-curve the piece ends at index size(), where buildQMs will put the repeated
      // first point. On a closed v-curve of 12 points with its last crossing at 9, e is 12 and the
      // piece has 4 points: 9, 10, 11 and 12.
      const int e = i + 1 < nU ? interconnections[i + 1][j].vVertex : curvesV[j]->m_points.size();
      // The maximum runs over all v-curves, so every cell of row i gets the same number of rows. A
      // piece running backwards cannot raise it, and gordonPiece refuses that piece later.
      rowPoints[i] = std::max(rowPoints[i], e - s + 1);
    }
  for (int j = 0; j < nCols; ++j)
    for (int i = 0; i < nU; ++i) {
      const int s = interconnections[i][j].uVertex;
      const int e = j + 1 < nV ? interconnections[i][j + 1].uVertex : curvesU[i]->m_points.size();
      columnPoints[j] = std::max(columnPoints[j], e - s + 1);
    }
  return true;
}

void VxGordonAlgo::computeTangents(QsArray<Vector3f>& tangentsU, QsArray<Vector3f>& tangentsV) {
  const int nU = curvesU.size(), nV = curvesV.size();
  tangentsU.assign(nU * nV, Vector3f(0, 0, 0));
  tangentsV.assign(nU * nV, Vector3f(0, 0, 0));
  for (int i = 0; i < nU; ++i)
    for (int j = 0; j < nV; ++j) {
      const VxPolylineData& u = *curvesU[i];
      const VxPolylineData& v = *curvesV[j];
      computeTangent(tangentsU[i * nV + j], interconnections[i][j].uVertex, u.m_points.begin(), u.m_points.size(),
                     u.m_closed, VxInterpolatedTypeEnum::e_cardinal, 0.5f);
      computeTangent(tangentsV[i * nV + j], interconnections[i][j].vVertex, v.m_points.begin(), v.m_points.size(),
                     v.m_closed, VxInterpolatedTypeEnum::e_cardinal, 0.5f);
    }
}

void VxGordonAlgo::computeTwistVectors(QsArray<Vector3f>& twists, const QsArray<Vector3f>& tangentsU,
                                       const QsArray<Vector3f>& tangentsV) {
  const int nU = curvesU.size(), nV = curvesV.size();
  twists.assign(nU * nV, Vector3f(0, 0, 0));
  // Crossing points are read from the u-curve; on a pair that does not quite meet, the v-curve's
  // vertex differs slightly.
  auto point = [&](int a, int b) { return curvesU[a]->m_points[interconnections[a][b].uVertex]; };
  for (int i = 0; i < nU; ++i) {
    int pi = 0, ni = 0, di = 1;
    // Stepping from one u-curve to the next means moving along the v-curves, so the wrap in i
    // depends on closedV, and the wrap in j on closedU.
    prevNext(pi, ni, i, nU, closedV, di);
    for (int j = 0; j < nV; ++j) {
      int pj = 0, nj = 0, dj = 1;
      prevNext(pj, nj, j, nV, closedU, dj);
      // The Adini twist: the cross differences of the tangents minus the mixed difference of
      // the points.
      twists[i * nV + j] = (tangentsU[ni * nV + j] - tangentsU[pi * nV + j]) * (twistScaleU / float(di)) +
                           (tangentsV[i * nV + nj] - tangentsV[i * nV + pj]) * (twistScaleV / float(dj)) +
                           (point(pi, nj) - point(pi, pj) + point(ni, pj) - point(ni, nj)) / float(di * dj);
    }
  }
}

namespace {

// The piece s ... e of points resampled straight to n points (n >= e - s + 1); false when the
// piece runs backwards or outside the points.
bool gordonPiece(VxPolylineData& out, const QsArray<Vector3f>& points, int s, int e, int n, bool reversed) {
  // Both ends count: s = 3 and e = 5 give c = 3, and with n = 5 two points are added. A piece of
  // one point skips the resampling and stays n copies of it.
  const int c = e - s + 1;
  if (s < 0 || e >= points.size() || c < 1 || n < c) return false;
  out.m_points.assign(n, points[s]);
  if (c > 1)
    addPointsToPolyline(out.m_points.begin(), nullptr, points.begin() + s, c, false, n - c,
                        VxInterpolatedTypeEnum::e_unitBisector, nullptr);
  // The Coons loop runs round the cell, so the top and left sides, cut in curve direction, have to
  // be turned.
  if (reversed) std::reverse(out.m_points.vbegin(), out.m_points.vend());
  out.m_closed = false;
  return true;
}

}  // namespace

bool VxGordonAlgo::buildQMs(QsArray<VxQuadMeshData>& cells, QsArray<VxPolylineData>&) {
  // Ordering may have moved the curves, so the table is rebuilt from their present places. The
  // answer is not needed here, because crossingsValid decides whether the build goes on.
  if (useNewAlgorithm) newAnalyseGordonNetwork(true);
  if (!crossingsValid()) return false;
  const int nU = curvesU.size(), nV = curvesV.size();
  const int nRows = cellRows(), nCols = cellColumns();
  QsArray<int> rowPoints, columnPoints;
  QsArray<Vector3f> tangentsU, tangentsV, twists;
  // These three steps must come before the closing points are added: computeMax takes size() as
  // the index of the repeated point, and the tangents would otherwise count the first point twice.
  computeMax(rowPoints, columnPoints);
  computeTangents(tangentsU, tangentsV);
  computeTwistVectors(twists, tangentsU, tangentsV);
  // Closed families are closed explicitly: the wrapping pieces end on the repeated first point.
  if (closedU)
    for (int i = 0; i < nU; ++i) {
      curvesU[i]->m_points.push_back(curvesU[i]->m_points.front());
      // A closed u-curve of 12 points gets a 13th, and the spare column names index 12 as the end
      // of its last piece.
      interconnections[i][nV].uVertex = curvesU[i]->m_points.size() - 1;
    }
  if (closedV)
    for (int j = 0; j < nV; ++j) {
      curvesV[j]->m_points.push_back(curvesV[j]->m_points.front());
      interconnections[nU][j].vVertex = curvesV[j]->m_points.size() - 1;
    }
  cells.assign(nRows * nCols, VxQuadMeshData());
  bool built = true;
  // A failure ends the loops through built and not by a return, so that the closing points are
  // still removed below.
  for (int i = 0; i < nRows && built; ++i)
    for (int j = 0; j < nCols && built; ++j) {
      // The curve index wraps but the end of a piece does not. With four u-curves and closed
      // v-curves, row 3 has i2 = 0, so its top side lies on u-curve 0, while its right and left
      // sides end at the spare record [4].
      const int i2 = closedV && i == nRows - 1 ? 0 : i + 1;
      const int j2 = closedU && j == nCols - 1 ? 0 : j + 1;
      const auto& table = interconnections;
      VxPolylineData bottom, right, top, left;
      built = gordonPiece(bottom, curvesU[i]->m_points, table[i][j].uVertex, table[i][j + 1].uVertex,
                          columnPoints[j], false) &&
              gordonPiece(right, curvesV[j2]->m_points, table[i][j2].vVertex, table[i + 1][j2].vVertex,
                          rowPoints[i], false) &&
              gordonPiece(top, curvesU[i2]->m_points, table[i2][j].uVertex, table[i2][j + 1].uVertex,
                          columnPoints[j], true) &&
              gordonPiece(left, curvesV[j]->m_points, table[i][j].vVertex, table[i + 1][j].vVertex, rowPoints[i],
                          true);
      if (!built) break;
      auto at = [nV](int a, int b) { return a * nV + b; };
      const QsArray<Vector3f> tangents = {tangentsV[at(i, j)],   tangentsV[at(i, j2)], tangentsU[at(i, j2)],
                                          tangentsU[at(i2, j2)], tangentsV[at(i2, j2)], tangentsV[at(i2, j)],
                                          tangentsU[at(i2, j)],  tangentsU[at(i, j)]};
      const QsArray<Vector3f> corners = {twists[at(i, j)], twists[at(i, j2)], twists[at(i2, j2)],
                                         twists[at(i2, j)]};
      VxCoonsAlgo coons;
      // The boundaries are views onto the four local polylines, which are declared before coons
      // and therefore outlive it.
      for (const VxPolylineData* side : {&bottom, &right, &top, &left})
        coons.boundaries.push_back(VxPolylineDataPtr(*side));
      VxQuadMeshData& cell = cells[i * nCols + j];
      coons.bicubicCoons4Sided(cell, tangents, corners);
      // The evaluator returns nothing, so the size of the grid is the only sign that the cell was
      // filled. concatQuadMeshs depends on these sizes being equal along each strip.
      built = cell.m_nbRows == rowPoints[i] && cell.m_nbColumns == columnPoints[j];
    }
  // The curves as setCurves left them.
  if (closedU)
    for (VxPolylineData* curve : curvesU) curve->m_points.pop_back();
  if (closedV)
    for (VxPolylineData* curve : curvesV) curve->m_points.pop_back();
  return built;
}

void VxGordonAlgo::concatQuadMeshs(VxQuadMeshData& result, const QsArray<VxQuadMeshData>& cells) {
  const int nRows = cellRows(), nCols = cellColumns();
  int rows = 1, columns = 1;
  // Neighbouring cells share a row, so each adds one less than it has: strips of 5 and 4 rows give
  // 1 + 4 + 3 = 8.
  for (int i = 0; i < nRows; ++i) rows += cells[i * nCols].m_nbRows - 1;
  for (int j = 0; j < nCols; ++j) columns += cells[j].m_nbColumns - 1;
  QsArray<Vector3f> points;
  points.reserve(rows * columns);
  for (int i = 0; i < nRows; ++i) {
    const int cellRowCount = cells[i * nCols].m_nbRows;
    for (int r = 0; r < cellRowCount; ++r) {
      // A seam row is taken from the next strip, as its first row. The last strip keeps its final
      // row, which for closed v-curves lies on u-curve 0 again.
      if (r == cellRowCount - 1 && i != nRows - 1) continue;
      for (int j = 0; j < nCols; ++j) {
        const VxQuadMeshData& cell = cells[i * nCols + j];
        // The last column of each cell is left to its right neighbour; the one at the far edge is
        // added after the loop. getPoint takes the column first.
        for (int c = 0; c + 1 < cell.m_nbColumns; ++c) points.push_back(*cell.getPoint(c, r));
      }
      const VxQuadMeshData& last = cells[i * nCols + nCols - 1];
      points.push_back(*last.getPoint(last.m_nbColumns - 1, r));
    }
  }
  result.clearData();
  result.m_points.swap(points);
  result.m_nbRows = rows;
  result.m_nbColumns = columns;
  // Runs last, when the points and both sizes are in place.
  result.computeClosure(nullptr);
}
