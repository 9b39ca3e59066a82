/*
 * Turns a quad mesh's per-point texture coordinates into one entry per quad corner and cap rim
 * point, creating the per-point ones first if the mesh has none. The point stage has to run before
 * the slot stage, which reads what it wrote into the mesh. Both rely on points stored row by row,
 * and a mesh whose point count does not match its rows and columns gets no slot entries.
 */
#include "geometry/Data/Geometry/VxQMCoordsUVWCacheData.h"

#include "geometry/Data/Geometry/VxQuadMeshData.h"

VX_DATA_TYPE_DEFINITIONS(VxQMCoordsUVWCacheData, VxCoordsUVWCacheData, "QMCoordsUVWCacheData")

namespace {

// Rows and columns of a mesh whose array holds its grid; 0 x 0 otherwise.
void gridSize(const VxQuadMeshData& mesh, int& R, int& C) {
  R = mesh.m_nbRows;
  C = mesh.m_nbColumns;
  if (R <= 0 || C <= 0 || mesh.m_points.size() != R * C) R = C = 0;
}

double chord(const Vector3f& a, const Vector3f& b) { return (b - a).normD(); }

// run / length, or the even spread index / (n - 1) when the length is zero.
float spread(double run, double length, int index, int n) {
  if (length > 0.0) return static_cast<float>(run / length);
  return n > 1 ? static_cast<float>(index) / static_cast<float>(n - 1) : 0.0f;
}

}  // namespace

void VxQMCoordsUVWCacheData::build(VxQuadMeshData& mesh) {
  if (m_ownCoords.m_hasUV) return;
  if (!mesh.m_uvw.m_hasUV) {
    // The W flag is read before generating, because generateUVOnPoints switches it off in the mesh
    // and only generateUVWOnPoints switches it on again.
    m_ownCoords.m_hasW = mesh.m_uvw.m_hasW;
    if (m_ownCoords.m_hasW)
      generateUVWOnPoints(mesh);
    else
      generateUVOnPoints(mesh);
    mesh.m_uvw.m_hasUV = true;
  }
  if (m_ownCoords.m_hasW)
    generateUVWOnIndices(mesh);
  else
    generateUVOnIndices(mesh);
  m_ownCoords.m_hasUV = true;
}

void VxQMCoordsUVWCacheData::generateUVOnPoints(VxQuadMeshData& mesh) {
  int R, C;
  gridSize(mesh, R, C);
  VxCoordsUVWData& uvw = mesh.m_uvw;
  uvw.m_uv.assign(mesh.m_points.size(), Vector2f());
  uvw.m_w.clear();
  uvw.m_hasW = false;
  uvw.m_hasUV = true;
  if (R == 0) return;
  auto P = [&](int r, int c) -> const Vector3f& { return mesh.m_points[r * C + c]; };
  // Total lengths come first, because each coordinate is the distance run so far divided by the
  // total. A row with points at x = 0, 1 and 4 has length 4 and gets U = 0, 0.25 and 1.
  QsArray<double> rowLength(R, 0.0), columnLength(C, 0.0), rowRun(R, 0.0), columnRun(C, 0.0);
  for (int r = 0; r < R; ++r)
    for (int c = 0; c + 1 < C; ++c) rowLength[r] += chord(P(r, c), P(r, c + 1));
  for (int c = 0; c < C; ++c)
    for (int r = 0; r + 1 < R; ++r) columnLength[c] += chord(P(r, c), P(r + 1, c));
  for (int r = 0; r < R; ++r)
    for (int c = 0; c < C; ++c) {
      uvw.m_uv[r * C + c] = Vector2f(spread(rowRun[r], rowLength[r], c, C), spread(columnRun[c], columnLength[c], r, R));
      if (r < R - 1) columnRun[c] += chord(P(r, c), P(r + 1, c));
      if (c < C - 1) rowRun[r] += chord(P(r, c), P(r, c + 1));
    }
}

void VxQMCoordsUVWCacheData::generateUVWOnPoints(VxQuadMeshData& mesh) {
  generateUVOnPoints(mesh);
  mesh.m_uvw.m_hasW = true;
  mesh.m_uvw.m_w.assign(mesh.m_points.size(), 0.0f);
}

void VxQMCoordsUVWCacheData::generateUVOnIndices(VxQuadMeshData& mesh) { generateOnIndices(mesh, false); }

void VxQMCoordsUVWCacheData::generateUVWOnIndices(VxQuadMeshData& mesh) { generateOnIndices(mesh, true); }

void VxQMCoordsUVWCacheData::generateOnIndices(const VxQuadMeshData& mesh, bool withW) {
  m_ownCoords.m_hasW = withW;
  m_ownCoords.m_hasUV = true;
  m_ownCoords.m_uv.clear();
  m_ownCoords.m_w.clear();
  int R, C;
  gridSize(mesh, R, C);
  // The has-UV flag is already set, so a mesh without a grid counts as built, with empty lists,
  // until clear().
  if (R == 0) return;
  const VxQuadMeshClosure& closure = mesh.m_closure;
  const QsArray<Vector2f>& uv = mesh.m_uvw.m_uv;
  const QsArray<float>& w = mesh.m_uvw.m_w;
  // Closed columns add a row of quads from the last row to the first, closed rows one more quad
  // per row: 3 x 4 points with closed rows give 2 * 4 = 8 quads, or 32 slots.
  const int quads = (closure.areColumnsClosed() ? R : R - 1) * (closure.areRowsClosed() ? C : C - 1);
  const int caps = (closure.isLeftFilled() ? R : 0) + (closure.isRightFilled() ? R : 0) +
                   (closure.isUpFilled() ? C : 0) + (closure.isDownFilled() ? C : 0);
  m_ownCoords.m_uv.reserve(4 * quads + caps);
  if (withW) m_ownCoords.m_w.reserve(4 * quads + caps);
  // A mesh whose lists are shorter than its points reads (0, 0) and 0 past their ends.
  auto add = [&](int r, int c) {
    const int p = r * C + c;
    m_ownCoords.m_uv.push_back(p < uv.size() ? uv[p] : Vector2f());
    if (withW) m_ownCoords.m_w.push_back(p < w.size() ? w[p] : 0.0f);
  };
  for (int r = 0; r < R; ++r) {
    const int r1 = (r + 1) % R;
    if (r1 == 0 && !closure.areColumnsClosed()) continue;
    for (int c = 0; c < C; ++c) {
      const int c1 = (c + 1) % C;
      if (c1 == 0 && !closure.areRowsClosed()) continue;
      add(r, c);
      add(r1, c);
      add(r1, c1);
      add(r, c1);
    }
  }
  // Each cap walks its rim opposite to the adjoining quads, which keeps the winding consistent:
  // quads run column 0 downwards, so the left cap runs it upwards.
  if (closure.isLeftFilled())
    for (int r = R - 1; r >= 0; --r) add(r, 0);
  if (closure.isRightFilled())
    for (int r = 0; r < R; ++r) add(r, C - 1);
  if (closure.isUpFilled())
    for (int c = 0; c < C; ++c) add(0, c);
  if (closure.isDownFilled())
    for (int c = C - 1; c >= 0; --c) add(R - 1, c);
}
