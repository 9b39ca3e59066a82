/*
 * Holds a NURBS surface record, fills it from grids, planes or Bezier points, caps its v ends and
 * evaluates it. The setters store data with little checking; agreement between grid, knots,
 * degrees and weights is tested only when the surface is evaluated. Points, tangents and the
 * Newton search all go through evaluate, which calls countsAgree before it indexes an array. The
 * closures edit knots, multiplicities, grid rows and weights together, because a change to one
 * alone would break the count relation between them.
 */
#include "geometry/Data/Geometry/VxNurbsSurfaceData.h"

#include "geometry/Data/Geometry/VxDataInternals.h"
#include "geometry/Data/Geometry/VxNLibDataConvertor.h"
#include "geometry/Data/Geometry/VxNurbsKnots.h"
#include "geometry/Data/Geometry/VxPointBounds.h"
#include "geometry/Data/Geometry/VxTrimmedSurfaceData.h"
#include "geometry/Operation/Curves/VxNurbsCurveAlgo.h"
#include "platform/kit/NLib.h"

#include <cmath>
#include <cstdint>
#include <utility>

// The type's functions are written out rather than taken from VX_DATA_TYPE_DEFINITIONS: a
// trimmed surface travels under this type, and deleting it must run its own destructor.
VxDataType* VxNurbsSurfaceData::m_dataType = nullptr;

VxData* VxNurbsSurfaceData::createData() { return new VxNurbsSurfaceData; }

void VxNurbsSurfaceData::deleteData(VxData* data) {
  auto* surface = static_cast<VxNurbsSurfaceData*>(data);
  // The tag is read through the base type and decides the cast, so it must be set on trimmed
  // surfaces only. A null pointer skips the test and reaches a delete that does nothing.
  if (surface && surface->m_kind.m_trimmed)
    delete static_cast<VxTrimmedSurfaceData*>(surface);
  else
    delete surface;
}

VxDataType* VxNurbsSurfaceData::initDataType() {
  // The record is built once and then shared; the parent's type is initialised first because the
  // constructor takes it as an argument.
  if (m_dataType) return m_dataType;
  auto* type = new VxDataType(VxNurbsData::initDataType(), "NurbsSurfaceData");
  m_dataType = type;
  type->setCastOffset(0);
  type->setCreateFunction(createData);
  type->setDeleteFunction(deleteData);
  return type;
}

// Leaves m_kind alone: a cleared trimmed surface is still a trimmed object and must be deleted as
// one.
void VxNurbsSurfaceData::clearData() {
  m_CVs.clearData();
  m_uDegree = 2;
  m_vDegree = 2;
  m_uKnots.clear();
  m_vKnots.clear();
  m_uKnotsMult.clear();
  m_vKnotsMult.clear();
  m_weights.clear();
  m_uStart = m_vStart = 0.0f;
  m_uEnd = m_vEnd = 1.0f;
}

void VxNurbsSurfaceData::swapData(VxNurbsSurfaceData& other) {
  m_CVs.swapData(other.m_CVs);
  std::swap(m_uDegree, other.m_uDegree);
  std::swap(m_vDegree, other.m_vDegree);
  m_uKnots.swap(other.m_uKnots);
  m_vKnots.swap(other.m_vKnots);
  m_uKnotsMult.swap(other.m_uKnotsMult);
  m_vKnotsMult.swap(other.m_vKnotsMult);
  m_weights.swap(other.m_weights);
  std::swap(m_uStart, other.m_uStart);
  std::swap(m_uEnd, other.m_uEnd);
  std::swap(m_vStart, other.m_vStart);
  std::swap(m_vEnd, other.m_vEnd);
}

bool VxNurbsSurfaceData::setUDegree(int degree) {
  if (degree < 1) return false;
  m_uDegree = degree;
  return true;
}

bool VxNurbsSurfaceData::setVDegree(int degree) {
  if (degree < 1) return false;
  m_vDegree = degree;
  return true;
}

bool VxNurbsSurfaceData::setUStartEnd(float start, float end) {
  if (!(end > start)) return false;
  m_uStart = start;
  m_uEnd = end;
  return true;
}

bool VxNurbsSurfaceData::setVStartEnd(float start, float end) {
  if (!(end > start)) return false;
  m_vStart = start;
  m_vEnd = end;
  return true;
}

bool VxNurbsSurfaceData::setUKnots(const QsArray<float>& knots, const QsArray<int>& mults) {
  m_uKnots = knots;
  m_uKnotsMult = mults;
  return true;
}

bool VxNurbsSurfaceData::setVKnots(const QsArray<float>& knots, const QsArray<int>& mults) {
  m_vKnots = knots;
  m_vKnotsMult = mults;
  return true;
}

bool VxNurbsSurfaceData::setWeights(const QsArray<float>& weights) {
  m_weights = weights;
  return true;
}

bool VxNurbsSurfaceData::setCVs(const VxQuadMeshData& grid) {
  m_CVs = grid;
  return true;
}

bool VxNurbsSurfaceData::setCanonical(const VxQuadMeshData& grid, int uDegree, int vDegree, bool swap) {
  // A degree below 1 would leave knots laid out for a degree the surface does not have.
  if (uDegree < 1 || vDegree < 1) return false;
  // With swap the caller's grid receives this surface's former control points instead of being
  // copied.
  if (swap)
    m_CVs.swapData(const_cast<VxQuadMeshData&>(grid));
  else
    m_CVs = grid;
  setUDegree(uDegree);
  setVDegree(vDegree);
  m_uStart = m_vStart = 0.0f;
  m_uEnd = m_vEnd = 1.0f;
  // The counts are read from m_CVs, so the grid has to be in place by now, and the interval must
  // be reset first because its start and length are passed on. Columns set the u knots, rows the v
  // knots.
  VxNurbsCurveAlgo::makeExtremalKnots(m_uKnots, m_uKnotsMult, m_CVs.m_nbColumns, uDegree, m_uStart, m_uEnd - m_uStart);
  VxNurbsCurveAlgo::makeExtremalKnots(m_vKnots, m_vKnotsMult, m_CVs.m_nbRows, vDegree, m_vStart, m_vEnd - m_vStart);
  m_weights.clear();
  return true;
}

void VxNurbsSurfaceData::setBicubicBezier(const QsArray<QsArray<Vector3f>>& rows) {
  // All shapes are checked before the first write, so a refused input leaves the surface whole.
  if (rows.size() != 4) return;
  for (const QsArray<Vector3f>& row : rows)
    if (row.size() != 4) return;
  m_CVs.m_nbRows = 4;
  m_CVs.m_nbColumns = 4;
  m_CVs.m_points.clear();
  // Rows are appended one after the other, so point i of row j lands at index 4j + i, the layout
  // evaluate reads.
  for (const QsArray<Vector3f>& row : rows) m_CVs.m_points.insert(m_CVs.m_points.vend(), row.vbegin(), row.vend());
  m_uDegree = m_vDegree = 3;
  m_uStart = m_vStart = 0.0f;
  m_uEnd = m_vEnd = 1.0f;
  VxNurbsCurveAlgo::makeExtremalKnots(m_uKnots, m_uKnotsMult, 4, 3, m_uStart, m_uEnd - m_uStart);
  VxNurbsCurveAlgo::makeExtremalKnots(m_vKnots, m_vKnotsMult, 4, 3, m_vStart, m_vEnd - m_vStart);
  m_weights.clear();
}

void VxNurbsSurfaceData::plane2nurbsSurface(const Vector3f& a, const Vector3f& b, const int degrees[2],
                                            const int sizes[2]) {
  setUDegree(degrees[0]);
  setVDegree(degrees[1]);
  const int columns = sizes[0] > 0 ? sizes[0] : 0, rows = sizes[1] > 0 ? sizes[1] : 0;
  VxNurbsKnots::fullClamped(m_uKnots, columns, degrees[0]);
  VxNurbsKnots::fullClamped(m_vKnots, rows, degrees[1]);
  m_CVs.m_nbColumns = columns;
  m_CVs.m_nbRows = rows;
  m_CVs.m_points.assign(columns * rows, Vector3f());
  m_weights.clear();
  const Vector3f d = b - a;
  // The coordinate of step k of count points from start over delta; a single point sits at start.
  auto along = [](float start, float delta, int k, int count) {
    // The count test avoids a division by zero for a single point. With start 0, delta 6 and count
    // 4 the steps give 0, 2, 4 and 6.
    return count > 1 ? start + static_cast<float>(k) * delta / static_cast<float>(count - 1) : start;
  };
  int fixed;
  // For a = (0, 0, 5) and b = (4, 2, 5) only z is flat, so z stays 5, columns run along x and rows
  // along y. Three columns and two rows then give x = 0, 2, 4 and y = 0, 2.
  if (std::fabs(d.x()) <= 1e-4f)
    fixed = 0;
  else if (std::fabs(d.y()) <= 1e-4f)
    fixed = 1;
  else if (std::fabs(d.z()) <= 1e-4f)
    fixed = 2;
  else
    return;
  // Columns run along the first free coordinate, rows along the second.
  const int first = fixed == 0 ? 1 : 0, second = fixed == 2 ? 1 : 2;
  for (int j = 0; j < rows; ++j)
    for (int i = 0; i < columns; ++i) {
      Vector3f& p = m_CVs.m_points[j * columns + i];
      p[fixed] = a[fixed];
      p[first] = along(a[first], d[first], i, columns);
      p[second] = along(a[second], d[second], j, rows);
    }
}

void VxNurbsSurfaceData::quadMesh2nurbsSurface(const VxQuadMeshData& grid, const int degrees[2], const int sizes[2]) {
  setUDegree(degrees[0]);
  setVDegree(degrees[1]);
  // The knots follow sizes, not the grid itself, so evaluation accepts the result only when the
  // grid really has sizes[0] columns and sizes[1] rows.
  VxNurbsKnots::fullClamped(m_uKnots, sizes[0], degrees[0]);
  VxNurbsKnots::fullClamped(m_vKnots, sizes[1], degrees[1]);
  m_CVs.copyData(grid);
}

void VxNurbsSurfaceData::insertGridRows(int at, const QsArray<Vector3f>& rows, int count) {
  // One insertion place is passed; at equal to the row count appends the rows.
  m_CVs.insertRows(1, &at, &count, rows.begin());
}

namespace {

// The rows that cap an end: for degree 1 one row at the centre c of the end row, otherwise d rows
// of the end row scaled about c by (d - t - 1) / d for t = 0 ... d - 1 (the last one collapsed),
// row after row; fromCentre lists them in the opposite order, collapsed row first.
QsArray<Vector3f> capRows(const Vector3f* endRow, int columns, int degree, bool fromCentre) {
  Vector3f c;
  getGeomCenter(c, endRow, endRow + columns);
  const int count = degree == 1 ? 1 : degree;
  QsArray<Vector3f> rows;
  rows.reserve(count * columns);
  for (int k = 0; k < count; ++k) {
    // For degree 3 the scales are 2/3, 1/3, 0 going outwards, and 0, 1/3, 2/3 from the centre.
    // Either way the widest new row lies next to the existing end row.
    const int t = fromCentre ? count - 1 - k : k;
    const float scale = degree == 1 ? 0.0f : static_cast<float>(degree - t - 1) / static_cast<float>(degree);
    for (int i = 0; i < columns; ++i) rows.push_back(c + (endRow[i] - c) * scale);
  }
  return rows;
}

// How many entries at one end of the v knots (the back for the down end) hold the end knot's
// value, and their multiplicities added up. The kit conversions write every knot value once per
// unit of multiplicity, so a clamped end may be spread over several entries; knots and
// multiplicities of different lengths are taken entry by entry (one entry, its own multiplicity).
struct EndRun {
  int entries;
  int multiplicity;
};

EndRun vEndRun(const QsArray<float>& knots, const QsArray<int>& mults, bool back) {
  const int size = mults.size();
  const int first = back ? size - 1 : 0, step = back ? -1 : 1;
  // Reads an entry unconditionally, so the multiplicities must not be empty; both closures check
  // that before calling.
  EndRun run{1, mults[first]};
  if (knots.size() != size) return run;
  const float value = knots[first];
  // Values are compared exactly, so only true repeats count. Knots 0 0 0 1 1 1 with multiplicities
  // of 1 give 3 entries and multiplicity 3 at either end.
  for (int i = first + step; i >= 0 && i < size && knots[i] == value; i += step) {
    ++run.entries;
    run.multiplicity += mults[i];
  }
  return run;
}

}  // namespace

// With degree 2, three rows, knots 0, 1 and multiplicities 3, 3, the result is knots 0, 1, 2 with
// multiplicities 3, 2, 3. Their sum of 8 matches the five rows now present plus degree plus 1.
void VxNurbsSurfaceData::addDownClosure() {
  const int d = m_vDegree, rows = m_CVs.m_nbRows, columns = m_CVs.m_nbColumns;
  if (m_vKnots.size() == 0 || m_vKnotsMult.size() == 0) return;
  if (rows < 1 || columns < 1 || m_CVs.m_points.size() != rows * columns || d < 1) return;
  const EndRun run = vEndRun(m_vKnots, m_vKnotsMult, true);
  const int m = run.multiplicity;
  // The knot edit below adds m - 1 to the multiplicity sum. That equals the d new rows when m is d
  // + 1; a smaller m would leave too few knots.
  if (d >= 2 && m < d + 1) return;
  const int count = d == 1 ? 1 : d;
  // The cap is computed into its own array while the end row is still in place, since inserting
  // rows changes the grid it is read from.
  const QsArray<Vector3f> cap = capRows(m_CVs.m_points.begin() + (rows - 1) * columns, columns, d, false);
  // The end knot becomes one entry carrying the whole end multiplicity.
  if (run.entries > 1) {
    m_vKnots.erase(m_vKnots.end() - run.entries, m_vKnots.end() - 1);
    m_vKnotsMult.erase(m_vKnotsMult.end() - run.entries, m_vKnotsMult.end() - 1);
  }
  // Taken after the merge and before the push, so it indexes the old end knot, which becomes an
  // interior one.
  const int last = m_vKnotsMult.size() - 1;
  m_vKnots.push_back(m_vKnots[m_vKnots.size() - 1] + 1.0f);
  m_vEnd = m_vKnots[m_vKnots.size() - 1];
  m_vKnotsMult[last] = m - 1;
  m_vKnotsMult.push_back(d == 1 ? 2 : m);
  insertGridRows(rows, cap, count);
  // Points are stored row by row, so the weights of rows added at the bottom belong at the end.
  if (m_weights.size() > 0) m_weights.insert(m_weights.vend(), count * columns, 1.0f);
}

// Mirrors addDownClosure at the start of v: knots 0, 1 with multiplicities 3, 3 and degree 2
// become -1, 0, 1 with 3, 2, 3.
void VxNurbsSurfaceData::addUpClosure() {
  const int d = m_vDegree, rows = m_CVs.m_nbRows, columns = m_CVs.m_nbColumns;
  if (m_vKnots.size() == 0 || m_vKnotsMult.size() == 0) return;
  if (rows < 1 || columns < 1 || m_CVs.m_points.size() != rows * columns || d < 1) return;
  const EndRun run = vEndRun(m_vKnots, m_vKnotsMult, false);
  const int m = run.multiplicity;
  if (d >= 2 && m < d + 1) return;
  const int count = d == 1 ? 1 : d;
  // Listed from the centre so that the collapsed row becomes row 0 and the widest one meets the
  // old first row.
  const QsArray<Vector3f> cap = capRows(m_CVs.m_points.begin(), columns, d, true);
  if (run.entries > 1) {
    m_vKnots.erase(m_vKnots.begin() + 1, m_vKnots.begin() + run.entries);
    m_vKnotsMult.erase(m_vKnotsMult.begin() + 1, m_vKnotsMult.begin() + run.entries);
  }
  m_vKnots.insert(0, m_vKnots[0] - 1.0f);
  m_vStart = m_vKnots[0];
  // Must precede the insertion below, which moves the old start entry to index 1.
  m_vKnotsMult[0] = m - 1;
  m_vKnotsMult.insert(0, d == 1 ? 2 : m);
  insertGridRows(0, cap, count);
  // The new rows come first in the grid, so their weights go in front to keep each weight at its
  // point's index.
  if (m_weights.size() > 0) m_weights.insert(m_weights.vbegin(), count * columns, 1.0f);
}

bool VxNurbsSurfaceData::countsAgree() const {
  // 64-bit counts keep columns * rows from overflowing before it is compared with the number of
  // points.
  const int64_t columns = m_CVs.m_nbColumns, rows = m_CVs.m_nbRows;
  if (m_uDegree < 1 || m_vDegree < 1 || m_uDegree > NLIB_MAX_DEGREE || m_vDegree > NLIB_MAX_DEGREE) return false;
  if (columns < 1 || rows < 1 || columns * rows != m_CVs.m_points.size()) return false;
  // Only full knots pass: four control points of degree 3 need 8 entries, such as 0 0 0 0 1 1 1 1,
  // while the distinct list 0, 1 has just 2.
  if (m_uKnots.size() != columns + m_uDegree + 1 || m_vKnots.size() != rows + m_vDegree + 1) return false;
  return m_weights.size() == 0 || m_weights.size() == m_CVs.m_points.size();
}

using VxDataInternals::clampTo;
using VxDataInternals::kMaxOrder;
using VxDataInternals::kSmallestDivisor;

bool VxNurbsSurfaceData::evaluate(float u, float v, bool derivatives, double out[3][3]) const {
  if (!countsAgree()) return false;
  const int p = m_uDegree, q = m_vDegree;
  double Nu[2][kMaxOrder], Nv[2][kMaxOrder];
  int32_t su = 0, sv = 0;
  if (derivatives) {
    // Row 0 of each table receives the basis values and row 1 their first derivatives; su and sv
    // receive the knot spans.
    double* du[2] = {Nu[0], Nu[1]};
    double* dv[2] = {Nv[0], Nv[1]};
    if (!VxNLibDataConvertor::dersBasisFuns(u, p, m_uKnots, du, su) ||
        !VxNLibDataConvertor::dersBasisFuns(v, q, m_vKnots, dv, sv))
      return false;
  } else if (!VxNLibDataConvertor::basisFuns(u, p, m_uKnots, Nu[0], su) ||
             !VxNLibDataConvertor::basisFuns(v, q, m_vKnots, Nv[0], sv)) {
    return false;
  }
  const int columns = m_CVs.m_nbColumns;
  const Vector3f* points = m_CVs.m_points.begin();
  const float* weights = m_weights.size() > 0 ? m_weights.begin() : nullptr;
  // Homogeneous sums: A = sum b P and W = sum b for the point, the same with the derivative of
  // the u or the v basis for the two partial derivatives.
  double A[3][4] = {};
  for (int b = 0; b <= q; ++b) {
    // Only p + 1 columns and q + 1 rows affect a point. With p = 2 and su = 3 these are columns 1,
    // 2 and 3, so row is the index of the first of them in grid row sv - q + b.
    const int row = (sv - q + b) * columns + (su - p);
    double R[4] = {}, RU[4] = {};
    for (int a = 0; a <= p; ++a) {
      const Vector3f& P = points[row + a];
      const double w = weights ? weights[row + a] : 1.0;
      const double h[4] = {w * P.x(), w * P.y(), w * P.z(), w};
      // Each grid row is summed along u first and then weighted once by its v basis value, which
      // avoids multiplying both bases for every point.
      for (int k = 0; k < 4; ++k) R[k] += Nu[0][a] * h[k];
      if (derivatives)
        for (int k = 0; k < 4; ++k) RU[k] += Nu[1][a] * h[k];
    }
    for (int k = 0; k < 4; ++k) A[0][k] += Nv[0][b] * R[k];
    if (derivatives)
      for (int k = 0; k < 4; ++k) {
        A[1][k] += Nv[0][b] * RU[k];
        A[2][k] += Nv[1][b] * R[k];
      }
  }
  const double W = A[0][3];
  const bool divide = std::fabs(W) > kSmallestDivisor;
  for (int k = 0; k < 3; ++k) out[0][k] = divide ? A[0][k] / W : A[0][k];
  if (derivatives)
    for (int d = 1; d <= 2; ++d)
      for (int k = 0; k < 3; ++k) {
        // The unweighted branch drops the A[d][3] term because the basis functions sum to 1, so
        // the derivative of that sum is zero.
        if (!divide)
          out[d][k] = A[d][k];
        else if (weights)
          out[d][k] = (A[d][k] - A[d][3] * out[0][k]) / W;  // quotient rule
        else
          out[d][k] = A[d][k] / W;
      }
  return true;
}

Vector3f VxNurbsSurfaceData::computePoint(float u, float v) const {
  double out[3][3];
  if (!evaluate(u, v, false, out)) return Vector3f();
  return Vector3f(static_cast<float>(out[0][0]), static_cast<float>(out[0][1]), static_cast<float>(out[0][2]));
}

void VxNurbsSurfaceData::computeTan(float u, float v, int what, Vector3f out[3]) const {
  out[0] = out[1] = out[2] = Vector3f();
  double values[3][3];
  // Derivatives are computed only when bit 2 or 4 is asked for. With what = 5 the point and dS/dv
  // are written and out[1] stays zero.
  if (!evaluate(u, v, (what & 6) != 0, values)) return;
  for (int d = 0; d < 3; ++d)
    if (what & (1 << d))
      out[d] = Vector3f(static_cast<float>(values[d][0]), static_cast<float>(values[d][1]),
                        static_cast<float>(values[d][2]));
}

bool VxNurbsSurfaceData::NewtonOnPatchPt(const Vector3f& target, float& u, float& v, int plane) const {
  int first, second;
  switch (plane) {
    case 1: first = 0, second = 1; break;
    case 2: first = 0, second = 2; break;
    case 3: first = 1, second = 2; break;
    default: return false;
  }
  // Guards the knot reads below, which need non-empty arrays.
  if (!countsAgree()) return false;
  const float uMin = m_uKnots[0], uMax = m_uKnots[m_uKnots.size() - 1];
  const float vMin = m_vKnots[0], vMax = m_vKnots[m_vKnots.size() - 1];
  constexpr int kMaxSteps = 6;
  for (int step = 0; step < kMaxSteps; ++step) {
    double S[3][3];
    if (!evaluate(u, v, true, S)) return false;
    const Vector3f difference(static_cast<float>(S[0][0] - target.x()), static_cast<float>(S[0][1] - target.y()),
                              static_cast<float>(S[0][2] - target.z()));
    // The test takes all three coordinates although the step uses two, so a match in the chosen
    // plane alone is not enough.
    if (isZero(difference, 0.001f)) return true;
    const double det = S[1][first] * S[2][second] - S[1][second] * S[2][first];
    // A small determinant means the two tangents are nearly parallel in this plane, and dividing
    // by it would throw the step far off.
    if (std::fabs(det) <= 1e-4) return false;
    // The step (du, dv) with Su du + Sv dv = -difference in the two coordinates.
    const double dx = difference[first], dy = difference[second];
    // Cramer's rule. With Su = (2, 0), Sv = (0, 4) and a difference of (1, 2), det is 8 and both
    // du and dv are -0.5.
    const double du = (-dx * S[2][second] + dy * S[2][first]) / det;
    const double dv = (-S[1][first] * dy + S[1][second] * dx) / det;
    u = clampTo(static_cast<float>(u + du), uMin, uMax);
    v = clampTo(static_cast<float>(v + dv), vMin, vMax);
  }
  // u and v keep the last step's values here, so a caller that needs its starting parameters after
  // a failure must save them.
  return false;
}
