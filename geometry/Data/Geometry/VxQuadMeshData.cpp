/*
 * Keeps a grid of points, stored row by row so that point (r, c) sits at r * columns + c, edits
 * and deforms it, and derives normals, triangles and edges from it. A closed direction normally
 * stores no repeated seam: computeClosure erases a duplicate last row or column and sets the
 * closing flag, and removeClosureAndAddPoints puts the points back. The derived arrays wrap
 * according to those flags, so points and flags have to change together. Per-point texture
 * coordinates follow erased rows and columns but are emptied by insertions.
 */
#include "geometry/Data/Geometry/VxQuadMeshData.h"

#include "geometry/Data/Geometry/VxGeomDataType.h"
#include "geometry/Data/Geometry/VxPolylineData.h"
#include "geometry/Data/Geometry/VxPolylineDataPtr.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

VX_GEOM_DATA_TYPE_DEFINITIONS(VxQuadMeshData, VxPolyhedricData, "QuadMeshData")

namespace {

// Squared, so points about 1e-4 apart still count as the same.
constexpr float kSeamDistance2 = 1e-8f;

static_assert(sizeof(Vector3f) == 3 * sizeof(float), "points are read as packed floats");

float distance2(const Vector3f& a, const Vector3f& b) { return (a - b).norm2(); }

// i / (n - 1), 0 for a single step so that a degenerate grid gets no NaN.
float fraction(int i, int n) { return n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.0f; }

// Marks the rows (or columns) covered by the blocks, clamped to [0, n); returns how many.
int markBlocks(QsArray<char>& removed, int n, int blocks, const int* starts, const int* counts) {
  removed.assign(n, 0);
  int total = 0;
  // Overlapping blocks count a row once: starts 1 and 2 with two rows each mark rows 1, 2 and 3
  // and return 3.
  for (int k = 0; k < blocks; ++k) {
    int begin = std::max(starts[k], 0);
    int end = std::min(starts[k] + std::max(counts[k], 0), n);
    for (int i = begin; i < end; ++i)
      if (!removed[i]) {
        removed[i] = 1;
        ++total;
      }
  }
  return total;
}

// Keeps the grid entries (r, c) of a rows x columns array whose row and column are kept, in
// place. An array of another size is emptied: it no longer describes the points.
template <class T>
void compactGrid(QsArray<T>& a, int rows, int columns, const QsArray<char>& rowGone, const QsArray<char>& columnGone) {
  if (a.size() != rows * columns) {
    a.clear();
    return;
  }
  // Writing in place works because out never passes the entry being read. An empty marker array
  // means that nothing is removed in that direction.
  int out = 0;
  for (int r = 0; r < rows; ++r) {
    if (rowGone.size() && rowGone[r]) continue;
    for (int c = 0; c < columns; ++c)
      if (!(columnGone.size() && columnGone[c])) a[out++] = a[r * columns + c];
  }
  a.resize(out);
}

// The order in which quads run along one direction of n points: with a wrap, the wrapping quad
// (from n - 1 to 0) first, then 0 -> 1, 1 -> 2 ...
void quadStarts(QsArray<int>& starts, int n, bool closed) {
  starts.clear();
  if (n <= 0) return;
  // For n = 4 this gives 3, 0, 1, 2 when closed and 0, 1, 2 when open. Each quad starts where the
  // previous one ended, which computeNormals relies on.
  if (closed) starts.push_back(n - 1);
  for (int i = 0; i + 1 < n; ++i) starts.push_back(i);
}

}  // namespace

// Rotates p about the line through centre parallel to axis 1 (X), 2 (Y) or 3 (Z), given the cosine
// c and sine s of the angle; another axis returns p unchanged. A quarter turn (c = 0, s = 1) takes
// +Y to -Z for axis 1, +X to -Z for axis 2 and +X to -Y for axis 3.
Vector3f vxRotateAboutAxis(const Vector3f& p, const Vector3f& centre, int axis, double c, double s) {
  const double dx = p.x() - centre.x(), dy = p.y() - centre.y(), dz = p.z() - centre.z();
  switch (axis) {
    case 1:
      return Vector3f(p.x(), static_cast<float>(centre.y() + c * dy + s * dz),
                      static_cast<float>(centre.z() + c * dz - s * dy));
    case 2:
      return Vector3f(static_cast<float>(centre.x() + c * dx + s * dz), p.y(),
                      static_cast<float>(centre.z() + c * dz - s * dx));
    case 3:
      return Vector3f(static_cast<float>(centre.x() + c * dx + s * dy),
                      static_cast<float>(centre.y() + c * dy - s * dx), p.z());
    default:
      return p;
  }
}

VxQuadMeshData::VxQuadMeshData(const VxQuadMeshData& other)
    : VxPolyhedricData(other),
      m_nbRows(other.m_nbRows),
      m_nbColumns(other.m_nbColumns),
      m_closure(other.m_closure),
      m_uvw(other.m_uvw) {}

void VxQuadMeshData::clearData(VxEntity*) {
  VxPolyhedricData::clearData();
  m_uvw.clear();
  // This leaves the value 0, with the reversed flag off, whereas a newly constructed closure has
  // it on.
  m_closure.clear();
  m_nbRows = 0;
  m_nbColumns = 0;
}

void VxQuadMeshData::copyData(const VxQuadMeshData& other, VxEntity*) {
  VxPolyhedricData::copyData(other);
  // The coordinates are dropped here, while the copy constructor takes them over.
  m_uvw.clear();
  m_closure = other.m_closure;
  m_nbRows = other.m_nbRows;
  m_nbColumns = other.m_nbColumns;
}

void VxQuadMeshData::swapData(VxQuadMeshData& other, VxEntity*) {
  VxPolyhedricData::swapData(other);
  m_uvw.swap(other.m_uvw);
  std::swap(m_closure, other.m_closure);
  std::swap(m_nbRows, other.m_nbRows);
  std::swap(m_nbColumns, other.m_nbColumns);
}

bool VxQuadMeshData::isAPole(e_poleType end) const {
  switch (end) {
    case e_up:
      return m_closure.isUpAPole();
    case e_down:
      return m_closure.isDownAPole();
    case e_left:
      return m_closure.isLeftAPole();
    case e_right:
      return m_closure.isRightAPole();
  }
  return false;
}

void VxQuadMeshData::getRow(VxPolylineDataPtr& view, int row) const {
  const Vector3f* begin = m_points.begin() + row * m_nbColumns;
  view.set(begin, begin + m_nbColumns, m_closure.areRowsClosed());
}

void VxQuadMeshData::getRowCopy(VxPolylineData& out, int row) const {
  const Vector3f* begin = m_points.begin() + row * m_nbColumns;
  out.m_points.assign(begin, begin + m_nbColumns);
  out.m_closed = m_closure.areRowsClosed();
}

void VxQuadMeshData::getColumnCopy(VxPolylineData& out, int column) const {
  out.m_points.resize(m_nbRows);
  for (int r = 0; r < m_nbRows; ++r) out.m_points[r] = m_points[r * m_nbColumns + column];
  out.m_closed = m_closure.areColumnsClosed();
}

// The caller sizes out beforehand: surplus entries keep their value, and a kind other than 1 or 2
// stores nothing.
void VxQuadMeshData::getCtrlSliceByNum(int index, int kind, QsArray<Vector3f*>& out, int) {
  if (kind == 1) {
    for (int i = 0; i < std::min(m_nbColumns, out.size()); ++i) out[i] = getPoint(i, index);
  } else if (kind == 2) {
    for (int i = 0; i < std::min(m_nbRows, out.size()); ++i) out[i] = getPoint(index, i);
  }
}

// Overwrites points only. A patch that would stick out is refused before anything is written: in 5
// rows, a patch of 2 rows can start at row 3 at the latest.
bool VxQuadMeshData::changePatch(int row, int column, const VxQuadMeshData& patch) {
  if (row < 0 || column < 0 || row + patch.m_nbRows > m_nbRows || column + patch.m_nbColumns > m_nbColumns)
    return false;
  if (patch.m_points.size() < patch.m_nbRows * patch.m_nbColumns) return false;
  for (int i = 0; i < patch.m_nbRows; ++i)
    for (int j = 0; j < patch.m_nbColumns; ++j)
      m_points[(row + i) * m_nbColumns + column + j] = patch.m_points[i * patch.m_nbColumns + j];
  return true;
}

// Reports seams and poles without changing the mesh. A direction already flagged closed is not
// tested for a seam, so out holds new findings only and is not a full closure.
void VxQuadMeshData::computeClosure(VxQuadMeshClosure& out) const {
  out.clear();
  const int R = m_nbRows, C = m_nbColumns;
  if (R < 2 || C < 2 || m_points.size() < R * C) return;
  auto P = [&](int r, int c) -> const Vector3f& { return m_points[r * C + c]; };
  if (!m_closure.areColumnsClosed()) {
    bool seam = true;
    for (int c = 0; c < C && seam; ++c) seam = distance2(P(R - 1, c), P(0, c)) <= kSeamDistance2;
    if (seam) out.closeColumns();
  }
  if (!m_closure.areRowsClosed()) {
    bool seam = true;
    for (int r = 0; r < R && seam; ++r) seam = distance2(P(r, C - 1), P(r, 0)) <= kSeamDistance2;
    if (seam) out.closeRows();
  }
  // Compares n points, in steps of (dr, dc), with the first one; the negated test makes a NaN
  // distance count as not collapsed.
  auto collapsed = [&](int r0, int c0, int dr, int dc, int n) {
    for (int i = 0; i < n; ++i)
      if (!(distance2(P(r0 + i * dr, c0 + i * dc), P(r0, c0)) < kSeamDistance2)) return false;
    return true;
  };
  if (collapsed(0, 0, 0, 1, C)) out.setUpIsAPole();
  if (collapsed(R - 1, 0, 0, 1, C)) out.setDownIsAPole();
  if (collapsed(0, 0, 1, 0, R)) out.setLeftIsAPole();
  if (collapsed(0, C - 1, 1, 0, R)) out.setRightIsAPole();
}

// Applies what the other overload finds. A 5 x 4 grid whose last row repeats the first becomes 4 x
// 4 with closed columns; if the duplicate stayed, the wrapping quads would have no area. Pole
// flags are added here but not removed.
void VxQuadMeshData::computeClosure(VxEntity*) {
  VxQuadMeshClosure found;
  computeClosure(found);
  if (found.areColumnsClosed()) {
    const int start = m_nbRows - 1, count = 1;
    eraseRows(1, &start, &count);
    m_closure.closeColumns();
  }
  if (found.areRowsClosed()) {
    // The per-point texture coordinates lose the seam column with the points.
    const int start = m_nbColumns - 1, count = 1;
    eraseColumns(1, &start, &count);
    m_closure.closeRows();
  }
  if (found.isUpAPole()) m_closure.setUpIsAPole();
  if (found.isDownAPole()) m_closure.setDownIsAPole();
  if (found.isLeftAPole()) m_closure.setLeftIsAPole();
  if (found.isRightAPole()) m_closure.setRightIsAPole();
}

// Appends the first column, then the first row, for the directions that are closed. The order
// matters: the row is copied at its new width and so brings the corner point along, and 4 x 4
// points closed both ways become 5 x 5. With open false the flags stay closed although the seam is
// now stored twice.
void VxQuadMeshData::removeClosureAndAddPoints(bool open) {
  if (m_closure.areRowsClosed() && m_nbRows > 0 && m_nbColumns > 0) {
    QsArray<Vector3f> column(m_nbRows);
    for (int r = 0; r < m_nbRows; ++r) column[r] = m_points[r * m_nbColumns];
    const int start = m_nbColumns, count = 1;
    insertColumns(1, &start, &count, column.begin());
    if (open) m_closure.openRows();
  }
  if (m_closure.areColumnsClosed() && m_nbRows > 0 && m_nbColumns > 0) {
    QsArray<Vector3f> row(m_points.begin(), m_points.begin() + m_nbColumns);
    const int start = m_nbRows, count = 1;
    insertRows(1, &start, &count, row.begin());
    if (open) m_closure.openColumns();
  }
}

// Keeps the points of each pole end identical. m_poles remembers the last common position, so the
// first point that differs from it is taken as the moved one, and its position is given to the
// whole row or column. A later end sees corners already moved by an earlier one.
void VxQuadMeshData::updatePoles() {
  const int R = m_nbRows, C = m_nbColumns;
  if (R <= 0 || C <= 0 || m_points.size() < R * C) return;
  struct End {
    e_poleType type;
    bool pole;
    int first, step, count;
  };
  const End ends[4] = {{e_up, m_closure.isUpAPole(), 0, 1, C},
                       {e_down, m_closure.isDownAPole(), (R - 1) * C, 1, C},
                       {e_left, m_closure.isLeftAPole(), 0, C, R},
                       {e_right, m_closure.isRightAPole(), C - 1, C, R}};
  for (const End& end : ends) {
    if (!end.pole) continue;
    Vector3f& pole = m_poles[end.type];
    for (int i = 0; i < end.count; ++i) {
      if (m_points[end.first + i * end.step] != pole) {
        pole = m_points[end.first + i * end.step];
        for (int k = 0; k < end.count; ++k) m_points[end.first + k * end.step] = pole;
        break;
      }
    }
  }
}

// Flips the winding by mirroring each row, leaving the reversed flag alone. The first and last
// columns change places, so their fill flags are exchanged; both are read beforehand because the
// setters overwrite them.
void VxQuadMeshData::reverseFaces() {
  if (m_nbRows < 2 || m_nbColumns < 2 || m_points.size() < m_nbRows * m_nbColumns) return;
  for (int r = 0; r < m_nbRows; ++r)
    std::reverse(m_points.begin() + r * m_nbColumns, m_points.begin() + (r + 1) * m_nbColumns);
  const bool left = m_closure.isLeftFilled(), right = m_closure.isRightFilled();
  left ? m_closure.setRightFilled() : m_closure.setRightEmpty();
  right ? m_closure.setLeftFilled() : m_closure.setLeftEmpty();
}

// Spans a grid between opposite corners a and b of a rectangle in a coordinate plane; the first
// axis on which they differ by at most eps picks the plane. With a = (0, 0, 0), b = (2, 4, 0), 3
// columns and 5 rows, the point at row 1, column 1 is (1, 1, 0). If no axis qualifies, the points
// keep their initial value.
void VxQuadMeshData::makeGrid(const Vector3f& a, const Vector3f& b, int nbColumns, int nbRows) {
  nbColumns = std::max(nbColumns, 0);
  nbRows = std::max(nbRows, 0);
  m_nbColumns = nbColumns;
  m_nbRows = nbRows;
  m_points.assign(nbColumns * nbRows, Vector3f());
  const Vector3f d = b - a;
  const float eps = 1e-4f;
  for (int i = 0; i < nbRows; ++i)
    for (int k = 0; k < nbColumns; ++k) {
      const float s = fraction(k, nbColumns), t = fraction(i, nbRows);
      Vector3f& p = m_points[i * nbColumns + k];
      if (std::fabs(d.x()) <= eps)
        p = Vector3f(a.x(), a.y() + t * d.y(), a.z() + s * d.z());
      else if (std::fabs(d.y()) <= eps)
        p = Vector3f(a.x() + s * d.x(), a.y(), a.z() + t * d.z());
      else if (std::fabs(d.z()) <= eps)
        p = Vector3f(a.x() + s * d.x(), a.y() + t * d.y(), a.z());
    }
}

void VxQuadMeshData::buildUVs(QsArray<Vector2f>& out, float uStart, float uEnd, float vStart, float vEnd) const {
  out.resize(std::max(m_nbRows, 0) * std::max(m_nbColumns, 0));
  for (int j = 0; j < m_nbRows; ++j)
    for (int k = 0; k < m_nbColumns; ++k) {
      const float s = fraction(k, m_nbColumns), t = fraction(j, m_nbRows);
      // With 5 columns and U from 0 to 2, column 1 has s = 0.25 and gets U = 0.5.
      out[j * m_nbColumns + k] = Vector2f(uStart * (1 - s) + uEnd * s, vStart * (1 - t) + vEnd * t);
    }
}

void VxQuadMeshData::buildUVs(float uStart, float uEnd, float vStart, float vEnd) {
  buildUVs(m_uvw.m_uv, uStart, uEnd, vStart, vEnd);
  m_uvw.m_hasUV = true;
  m_uvw.setMappingType(VxCoordsUVWData::PARAMETRIC_MAPPING);
}

// Writes one unit normal per quad by Newell's method, in the quad order of computeTriangles, so
// normal k belongs to triangles 2k and 2k + 1. Columns running towards +X and rows towards +Y give
// (0, 0, -1); the reversed flag is not consulted. Too few points leave out as it was.
void VxQuadMeshData::computeNormals(QsArray<Vector3f>& out) const {
  const int R = m_nbRows, C = m_nbColumns;
  if (R <= 0 || C <= 0 || m_points.size() < R * C) return;
  QsArray<int> rowStarts, columnStarts;
  quadStarts(rowStarts, R, m_closure.areColumnsClosed());
  quadStarts(columnStarts, C, m_closure.areRowsClosed());
  const int U = columnStarts.size(), V = rowStarts.size();
  out.resize(U * V);
  if (U == 0 || V == 0) return;
  // Plain float arithmetic on the coordinates: this runs once per quad of large grids.
  const float* pts = m_points.begin()->getValue();
  // The Newell term of the edge a -> b into t; the reversed edge has the opposite term.
  auto term = [](const float* a, const float* b, float* t) {
    t[0] = (a[1] - b[1]) * (a[2] + b[2]);
    t[1] = (a[2] - b[2]) * (a[0] + b[0]);
    t[2] = (a[0] - b[0]) * (a[1] + b[1]);
  };
  // Row terms: edge (r, p) -> (r, p + 1 mod C) at index p; column terms: (u, c) -> (l, c).
  std::vector<float> upper(3 * C), lower(3 * C), down(3 * C);
  auto rowTerms = [&](std::vector<float>& h, int r) {
    const float* row = pts + 3 * r * C;
    for (int p = 0; p + 1 < C; ++p) term(row + 3 * p, row + 3 * p + 3, &h[3 * p]);
    term(row + 3 * (C - 1), row, &h[3 * (C - 1)]);
  };
  rowTerms(upper, rowStarts[0]);
  float* o = out.begin()->getValue();
  for (int j = 0; j < V; ++j) {
    const int u = rowStarts[j], l = u + 1 < R ? u + 1 : 0;
    rowTerms(lower, l);
    const float* ru = pts + 3 * u * C;
    const float* rl = pts + 3 * l * C;
    for (int c = 0; c < C; ++c) term(ru + 3 * c, rl + 3 * c, &down[3 * c]);
    for (int i = 0; i < U; ++i) {
      const int p = columnStarts[i], q = p + 1 < C ? p + 1 : 0;
      // The corners run (u, p), (l, p), (l, q), (u, q), so the upper edge and the edge at q are
      // walked backwards and enter with a minus sign.
      const float x = lower[3 * p] - upper[3 * p] + down[3 * p] - down[3 * q];
      const float y = lower[3 * p + 1] - upper[3 * p + 1] + down[3 * p + 1] - down[3 * q + 1];
      const float z = lower[3 * p + 2] - upper[3 * p + 2] + down[3 * p + 2] - down[3 * q + 2];
      const float len2 = x * x + y * y + z * z;
      // A quad without area gets a zero normal instead of a division by zero.
      const float k = len2 > 0.0f ? 1.0f / std::sqrt(len2) : 0.0f;
      o[0] = x * k;
      o[1] = y * k;
      o[2] = z * k;
      o += 3;
    }
    // This lower row is the next quad row's upper row, also after the wrapping one, so its terms
    // are kept.
    upper.swap(lower);
  }
}

void VxQuadMeshData::computeTriangles(QsArray<int>& out) const {
  out.clear();
  const int R = m_nbRows, C = m_nbColumns;
  if (R <= 0 || C <= 0) return;
  QsArray<int> rowStarts, columnStarts;
  quadStarts(rowStarts, R, m_closure.areColumnsClosed());
  quadStarts(columnStarts, C, m_closure.areRowsClosed());
  out.reserve(6 * rowStarts.size() * columnStarts.size());
  for (int u : rowStarts) {
    const int l = u + 1 < R ? u + 1 : 0;
    for (int p : columnStarts) {
      const int q = p + 1 < C ? p + 1 : 0;
      const int up = u * C + p, lp = l * C + p, lq = l * C + q, uq = u * C + q;
      // In an open 3 x 3 grid the first quad gives 0 3 4 and 0 4 1, two triangles of equal winding
      // that share the diagonal from up to lq.
      for (int v : {up, lp, lq, up, lq, uq}) out.push_back(v);
    }
  }
}

// Lists index pairs, first along the rows, then along the columns. An open 2 x 3 grid gives 4 + 3
// = 7 edges, so 14 indices.
void VxQuadMeshData::computeEdges(QsArray<int>& out) const {
  out.clear();
  const int R = m_nbRows, C = m_nbColumns;
  if (R <= 0 || C <= 0) return;
  auto edge = [&](int a, int b) {
    out.push_back(a);
    out.push_back(b);
  };
  for (int r = 0; r < R; ++r) {
    if (m_closure.areRowsClosed()) edge(r * C + C - 1, r * C);
    for (int c = 0; c + 1 < C; ++c) edge(r * C + c, r * C + c + 1);
  }
  for (int c = 0; c < C; ++c) {
    if (m_closure.areColumnsClosed()) edge((R - 1) * C + c, c);
    for (int r = 0; r + 1 < R; ++r) edge(r * C + c, (r + 1) * C + c);
  }
}

void VxQuadMeshData::eraseRows(int n, const int* starts, const int* counts, VxEntity*) {
  if (n <= 0 || !starts || !counts) return;
  QsArray<char> rowGone;
  const int removed = markBlocks(rowGone, m_nbRows, n, starts, counts);
  if (removed == 0) return;
  const QsArray<char> none;
  const int R = m_nbRows, C = m_nbColumns;
  compactGrid(m_points, R, C, rowGone, none);
  // Coordinates whose count does not match the old grid are emptied by compactGrid, not left
  // misaligned.
  if (m_uvw.m_hasUV) {
    compactGrid(m_uvw.m_uv, R, C, rowGone, none);
    if (m_uvw.m_hasW) compactGrid(m_uvw.m_w, R, C, rowGone, none);
  }
  m_nbRows -= removed;
}

void VxQuadMeshData::eraseColumns(int n, const int* starts, const int* counts, VxEntity*) {
  if (n <= 0 || !starts || !counts) return;
  QsArray<char> columnGone;
  const int removed = markBlocks(columnGone, m_nbColumns, n, starts, counts);
  if (removed == 0) return;
  const QsArray<char> none;
  const int R = m_nbRows, C = m_nbColumns;
  compactGrid(m_points, R, C, none, columnGone);
  if (m_uvw.m_hasUV) {
    compactGrid(m_uvw.m_uv, R, C, none, columnGone);
    if (m_uvw.m_hasW) compactGrid(m_uvw.m_w, R, C, none, columnGone);
  }
  m_nbColumns -= removed;
}

// Starts are old row numbers in ascending order, and the new points are packed row after row.
// Inserting 2 rows at start 1 into 3 rows yields old 0, new, new, old 1, old 2. A start below the
// previous one is raised to it.
void VxQuadMeshData::insertRows(int n, const int* starts, const int* counts, const Vector3f* points, VxEntity*) {
  if (!starts || !counts || !points || n <= 0) return;
  m_uvw.clear();
  const int R = m_nbRows, C = m_nbColumns;
  QsArray<Vector3f> result;
  int row = 0, added = 0;
  for (int k = 0; k < n; ++k) {
    const int start = std::clamp(starts[k], row, R);
    const int count = std::max(counts[k], 0);
    result.insert(result.vend(), m_points.vbegin() + row * C, m_points.vbegin() + start * C);
    result.insert(result.vend(), points, points + count * C);
    points += count * C;
    row = start;
    added += count;
  }
  result.insert(result.vend(), m_points.vbegin() + row * C, m_points.vbegin() + R * C);
  m_points.swap(result);
  m_nbRows += added;
}

void VxQuadMeshData::insertColumns(int n, const int* starts, const int* counts, const Vector3f* points,
                                   VxEntity*) {
  if (!starts || !counts || !points || n <= 0) return;
  // The per-point texture coordinates cannot follow new columns: emptied, as for new rows.
  m_uvw.clear();
  const int R = m_nbRows, C = m_nbColumns;
  // Source of every new column: an old column (>= 0) or -1 - (offset of its points).
  QsArray<int> source;
  int column = 0, offset = 0;
  for (int k = 0; k < n; ++k) {
    const int start = std::clamp(starts[k], column, C);
    for (; column < start; ++column) source.push_back(column);
    for (int j = 0; j < std::max(counts[k], 0); ++j, offset += R) source.push_back(-1 - offset);
  }
  for (; column < C; ++column) source.push_back(column);
  const int newC = source.size();
  QsArray<Vector3f> result(R * newC);
  for (int r = 0; r < R; ++r)
    for (int c = 0; c < newC; ++c) {
      const int s = source[c];
      // New columns are packed one after another in points. With 3 rows the second one has offset
      // 3 and source -4, so its row 2 reads points[3 + 2].
      result[r * newC + c] = s >= 0 ? m_points[r * C + s] : points[-1 - s + r];
    }
  m_points.swap(result);
  m_nbColumns = newC;
}

// Scales one coordinate about centre by a factor that goes linearly from startScale on the first
// row (kind 1) or column (kind 2) to endScale on the last: from 1 to 0.5 over 5 rows, row 2 gets
// 0.75. Points are read from reference, so repeated calls with an unchanged reference do not
// accumulate.
void VxQuadMeshData::taper(int direction, int kind, float startScale, float endScale, int axis,
                           const Vector3f& centre, VxQuadMeshData& reference) {
  if (direction != 0 && direction != 1) return;
  if (kind != 1 && kind != 2) return;
  if (axis < 1 || axis > 3) return;
  if (reference.m_points.size() != m_points.size() || m_points.size() < m_nbRows * m_nbColumns) return;
  // For each axis the two tables name the two coordinates other than the axis itself; entry 0 is
  // not read, as axis starts at 1.
  static const int rowCoordinate[4] = {0, 2, 0, 0};
  static const int columnCoordinate[4] = {0, 1, 2, 1};
  const int coordinate = kind == 1 ? rowCoordinate[axis] : columnCoordinate[axis];
  const int m = kind == 1 ? m_nbRows : m_nbColumns;
  const int length = kind == 1 ? m_nbColumns : m_nbRows;
  for (int k = 0; k < m; ++k) {
    const float s = m > 1 ? startScale - k * (startScale - endScale) / (m - 1) : startScale;
    for (int i = 0; i < length; ++i) {
      const int index = kind == 1 ? k * m_nbColumns + i : i * m_nbColumns + k;
      Vector3f p = reference.m_points[index];
      p[coordinate] = centre[coordinate] + s * (p[coordinate] - centre[coordinate]);
      m_points[index] = p;
    }
  }
}

void VxQuadMeshData::twister(int direction, int kind, double angle, int axis, const Vector3f& centre) {
  if (direction != 0 && direction != 1) return;
  if (kind != 1 && kind != 2) return;
  if (m_points.size() < m_nbRows * m_nbColumns) return;
  const int m = kind == 1 ? m_nbRows : m_nbColumns;
  const int length = kind == 1 ? m_nbColumns : m_nbRows;
  for (int k = 0; k < m; ++k) {
    const double f = m > 1 ? static_cast<double>(direction == 1 ? k : m - 1 - k) / (m - 1) : 0.0;
    const double c = std::cos(angle * f), s = std::sin(angle * f);
    for (int i = 0; i < length; ++i) {
      const int index = kind == 1 ? k * m_nbColumns + i : i * m_nbColumns + k;
      m_points[index] = vxRotateAboutAxis(m_points[index], centre, axis, c, s);
    }
  }
}
