#include "geometry/Operation/Text/VxCharacter2DCache.h"

#include "geometry/Data/Geometry/VxPolylineData.h"
#include "geometry/Data/Geometry/VxPolylineDataPtr.h"
#include "geometry/Data/Geometry/VxQuadMeshData.h"
#include "geometry/Operation/Curves/VxNurbsCurveAlgo.h"
#include "geometry/Operation/Primitives/VxSweepAlgo.h"

namespace {

// A polyline needs three points to bound a face or guide a sweep.
constexpr int MIN_CONTOUR_POINTS = 3;

bool usableContour(const QsArray<Vector3f>& polyline) { return polyline.size() >= MIN_CONTOUR_POINTS; }

void appendLoop(QsArray<int>& loops, QsArray<int>& slots, int first, int count, int step) {
  for (int i = 0; i < count; ++i) slots.push_back(first + i * step);
  loops.push_back(slots.size());
}

}  // namespace

bool VxCharacter2DCache::build(int tesselation, VxPolylineData* profile, bool bevel) {
  if (tesselation < 1) return false;
  if (profile && profile->getNumPoints() < 2) return false;
  if (tesselation != m_tesselation) samplePolylines(tesselation);
  if (!profile) {
    buildFlat();
    return true;
  }
  if (!buildSwept(*profile)) return false;
  // Rounding the caps' edges needs the mesh path of the fillet algorithm, which takes no face
  // set yet: the sharp solid stays and the request is refused.
  return !bevel;
}

bool VxCharacter2DCache::clear() {
  m_faces.clearData();
  return true;
}

void VxCharacter2DCache::samplePolylines(int tesselation) {
  m_tesselation = tesselation;
  m_polylines.clear();
  m_polylines.reserve(m_nurbsCurves.size());
  VxNurbsCurveAlgo algo;
  for (VxNurbsCurveData& curve : m_nurbsCurves) {
    VxPolylineData polyline;
    // An empty curve (a contour without points) samples to nothing and keeps its place.
    if (curve.getCVs()->getNumPoints() > 0) {
      algo.setNurbsData(&curve);
      algo.buildCurve(polyline, tesselation, nullptr);
    }
    m_polylines.push_back(std::move(polyline.m_points));
  }
}

void VxCharacter2DCache::buildFlat() {
  m_faces.clearData();
  QsArray<int> loops{0};
  QsArray<int> slots;
  for (const QsArray<Vector3f>& polyline : m_polylines) {
    if (!usableContour(polyline)) continue;
    appendLoop(loops, slots, m_faces.getNumPoints(), polyline.size(), 1);
    m_faces.m_points.insert(m_faces.m_points.end(), polyline.begin(), polyline.end());
  }
  if (slots.empty()) return;
  m_faces.m_numAddedPoints = m_faces.getNumPoints();
  const QsArray<int> faces{0, loops.size() - 1};
  m_faces.addFaces(faces, loops, slots, nullptr, nullptr, nullptr, nullptr);
}

bool VxCharacter2DCache::buildSwept(const VxPolylineData& profile) {
  QsArray<VxQuadMeshData> grids;
  for (const QsArray<Vector3f>& polyline : m_polylines) {
    if (!usableContour(polyline)) continue;
    // The profile keeps its size and orientation all along the contour.
    const QsArray<float> taper(polyline.size(), 1.0f);
    const QsArray<float> twist(polyline.size(), 0.0f);
    VxSweepAlgo sweep;
    sweep.setBase(VxPolylineDataPtr(profile), nullptr);
    sweep.setTaperScale(&taper);
    sweep.setTwist(&twist);
    VxQuadMeshData grid;
    // Mode 7: translated frames, the profile placed at the start of the contour.
    sweep.QMDataFromPath(grid, VxPolylineDataPtr(polyline.begin(), polyline.end(), true), 7, -1,
                         Vector3f(0.0f, 0.0f, 0.0f));
    if (grid.m_nbRows < 1 || grid.m_nbColumns < 1 || grid.getNumPoints() != grid.m_nbRows * grid.m_nbColumns)
      continue;
    grids.push_back(std::move(grid));
  }
  if (grids.empty()) return false;

  m_faces.clearData();
  QsArray<int> starts;
  for (const VxQuadMeshData& grid : grids) {
    starts.push_back(m_faces.getNumPoints());
    addGridFaces(m_faces, grid);
  }
  // The caps: the first point of every row traces the front copy of each contour, the last
  // point of every row, walked backwards, the back copy turned the other way.
  QsArray<int> loops{0};
  QsArray<int> slots;
  for (int g = 0; g < grids.size(); ++g)
    appendLoop(loops, slots, starts[g], grids[g].m_nbRows, grids[g].m_nbColumns);
  QsArray<int> faces{0, loops.size() - 1};
  for (int g = 0; g < grids.size(); ++g) {
    const int columns = grids[g].m_nbColumns;
    for (int i = starts[g] + grids[g].m_nbRows * columns - 1; i > starts[g]; i -= columns) slots.push_back(i);
    loops.push_back(slots.size());
  }
  faces.push_back(loops.size() - 1);
  m_faces.addFaces(faces, loops, slots, nullptr, nullptr, nullptr, nullptr);
  m_faces.cleanPoints(nullptr, nullptr);
  return true;
}

void VxCharacter2DCache::addGridFaces(VxFaceSetData& faces, const VxQuadMeshData& grid) {
  const int rows = grid.m_nbRows;
  const int columns = grid.m_nbColumns;
  if (rows < 1 || columns < 1 || grid.getNumPoints() != rows * columns) return;
  const int s = faces.getNumPoints();
  const int C = columns;
  QsArray<int> offsets{0};
  QsArray<int> loops{0};
  QsArray<int> slots;
  auto quad = [&](int a, int b, int c, int d) {
    for (int v : {a, b, c, d}) slots.push_back(v);
    loops.push_back(slots.size());
    offsets.push_back(loops.size() - 1);
  };
  const bool rowsClosed = grid.m_closure.areRowsClosed();
  const bool columnsClosed = grid.m_closure.areColumnsClosed();
  for (int l = s; l < s + (rows - 1) * C; l += C) {
    for (int c = l; c <= l + C - 2; ++c) quad(c, c + 1, c + 1 + C, c + C);
    if (rowsClosed) quad(l + C - 1, l, l + C, l + 2 * C - 1);
  }
  if (columnsClosed) {
    const int L = s + (rows - 1) * C;
    for (int c = L, m = s; c <= L + C - 2; ++c, ++m) quad(c, c + 1, m + 1, m);
    if (rowsClosed) quad(L + C - 1, L, s, s + C - 1);
  }
  faces.m_points.insert(faces.m_points.end(), grid.m_points.begin(), grid.m_points.end());
  faces.m_numAddedPoints += grid.getNumPoints();
  if (slots.empty()) return;
  faces.addFaces(offsets, loops, slots, nullptr, nullptr, nullptr, nullptr);
}
