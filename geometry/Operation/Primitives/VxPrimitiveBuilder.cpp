#include "geometry/Operation/Primitives/VxPrimitiveBuilder.h"

#include "geometry/Data/Geometry/VxQuadMeshData.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

// The quad-grid primitives: flat grids, spheres, the cone or cylinder side and the sculpt
// solids. Angular steps are taken in double precision over a full turn of 2 pi.

namespace {

constexpr double kQuadTurn = 6.283185307179586;
constexpr double kQuadHalfTurn = 3.141592653589793;

void openGridClosure(VxQuadMeshClosure& closure) {
  closure.openColumns();
  closure.openRows();
  closure.setUpEmpty();
  closure.setDownEmpty();
  closure.setLeftEmpty();
  closure.setRightEmpty();
}

// Closed rows, open columns, both ends empty poles: the closure of the pole spheres and the box.
void poleSphereClosure(VxQuadMeshClosure& closure) {
  closure.closeRows();
  closure.openColumns();
  closure.setDownEmpty();
  closure.setUpEmpty();
  closure.setDownIsAPole();
  closure.setUpIsAPole();
}

void sizeGrid(VxQuadMeshData& grid, int rows, int columns) {
  grid.m_nbRows = rows;
  grid.m_nbColumns = columns;
  grid.m_points.resize(static_cast<size_t>(rows) * static_cast<size_t>(columns));
}

// sgn(v) |v|^e with sgn(0) = +1; for an exponent below 0.0001 a magnitude below 0.0001 is
// raised to 0.0001 first, so that a zero or negative power stays finite.
double signedPower(double v, double e) {
  double magnitude = std::fabs(v);
  if (e < 0.0001 && magnitude < 0.0001) magnitude = 0.0001;
  const double p = std::pow(magnitude, e);
  return v < 0.0 ? -p : p;
}

bool finite(float v) { return std::isfinite(v); }

// More points than a primitive grid may hold (about 200 MB): such counts are refused rather
// than left to exhaust memory.
constexpr int64_t kMaxGridPoints = int64_t(1) << 24;

bool tooLarge(int rows, int columns) {
  return static_cast<int64_t>(std::abs(static_cast<int64_t>(rows))) * std::abs(static_cast<int64_t>(columns)) >
         kMaxGridPoints;
}

// cos and sin of j * 2 pi / columns for every column.
void columnAngles(int columns, QsArray<double>& cosines, QsArray<double>& sines) {
  cosines.resize(columns);
  sines.resize(columns);
  for (int j = 0; j < columns; ++j) {
    const double phi = j * kQuadTurn / columns;
    cosines[j] = std::cos(phi);
    sines[j] = std::sin(phi);
  }
}

// Row `row` as a ring of the given radius at height z, columns listed backwards when reversed.
void writeRing(VxQuadMeshData& grid, int row, double radius, double z, const QsArray<double>& cosines,
               const QsArray<double>& sines, bool reversed) {
  const int columns = grid.m_nbColumns;
  Vector3f* out = grid.getPoint(0, row);
  for (int j = 0; j < columns; ++j) {
    const int c = reversed ? columns - 1 - j : j;
    out[j] = Vector3f(static_cast<float>(radius * cosines[c]), static_cast<float>(radius * sines[c]),
                      static_cast<float>(z));
  }
}

bool validDivisions(int divisions) { return divisions > 1 && divisions % 4 == 0 && !tooLarge(divisions, divisions); }

// The rows shared by the sculpt cylinder and cone from `row` on: side rings k = side ... 1 at
// v = k / side (height v h, radius bottom + v (top - bottom)), then the bottom cap, rings of
// radius bottom k / q for k = q ... 0 at z = 0, shrinking the bottom rim to the axis.
void writeSideAndBottom(VxQuadMeshData& grid, int row, int side, int q, double bottom, double top, double height,
                        const QsArray<double>& cosines, const QsArray<double>& sines, bool reversed) {
  for (int k = side; k >= 1; --k) {
    const double v = static_cast<double>(k) / side;
    writeRing(grid, row++, bottom + v * (top - bottom), height * v, cosines, sines, reversed);
  }
  for (int k = q; k >= 0; --k) writeRing(grid, row++, bottom * static_cast<double>(k) / q, 0.0, cosines, sines, reversed);
}

}  // namespace

// A negative count makes an empty grid.
bool VxPrimitiveBuilder::makeGridXY(VxQuadMeshData& grid, float stepX, float stepY, int columns, int rows) {
  if (tooLarge(rows, columns)) return false;
  columns = std::max(columns, 0);
  rows = std::max(rows, 0);
  sizeGrid(grid, rows, columns);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) grid.m_points[r * columns + c] = Vector3f(stepX * c, stepY * r, 0.0f);
  openGridClosure(grid.m_closure);
  return true;
}

bool VxPrimitiveBuilder::makeGridXY(VxQuadMeshData& grid, float scaleX, float scaleY, const QsArray<float>& us,
                                    const QsArray<float>& vs) {
  const int columns = us.size();
  const int rows = vs.size();
  sizeGrid(grid, rows, columns);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) grid.m_points[r * columns + c] = Vector3f(scaleX * us[c], scaleY * vs[r], 0.0f);
  openGridClosure(grid.m_closure);
  return true;
}

namespace {

// The pole spheres: rows from poleRings to rows - 1 - poleRings are rings at theta = s pi /
// (rows - 1); with poleRings 1 the first and last rows are the poles repeated exactly.
bool poleSphere(VxQuadMeshData& grid, float radius, int rows, int columns, const Vector3f& centre, int poleRings) {
  grid.clearData();
  if (rows <= 1 || columns < 2 || tooLarge(rows, columns) || !finite(radius)) return false;
  sizeGrid(grid, rows, columns);
  poleSphereClosure(grid.m_closure);
  QsArray<double> cosines;
  QsArray<double> sines;
  columnAngles(columns, cosines, sines);
  if (poleRings) {
    std::fill_n(grid.getPoint(0, 0), columns, centre + Vector3f(0.0f, 0.0f, radius));
    std::fill_n(grid.getPoint(0, rows - 1), columns, centre + Vector3f(0.0f, 0.0f, -radius));
  }
  for (int s = poleRings; s < rows - poleRings; ++s) {
    const double theta = s * kQuadHalfTurn / (rows - 1);
    const double ring = radius * std::sin(theta);
    const double z = radius * std::cos(theta);
    Vector3f* out = grid.getPoint(0, s);
    for (int j = 0; j < columns; ++j)
      out[j] = centre + Vector3f(static_cast<float>(ring * cosines[j]), static_cast<float>(ring * sines[j]),
                                 static_cast<float>(z));
  }
  return true;
}

}  // namespace

bool VxPrimitiveBuilder::makeSphere(VxQuadMeshData& grid, float radius, int rows, int columns, Vector3f centre) {
  return poleSphere(grid, radius, rows, columns, centre, 1);
}

bool VxPrimitiveBuilder::makeSuperSphere(VxQuadMeshData& grid, float radius, int rows, int columns,
                                         float latitudeExponent, float longitudeExponent) {
  if (latitudeExponent == 1.0f && longitudeExponent == 1.0f)
    return makeSphere(grid, radius, rows, columns, Vector3f(0.0f, 0.0f, 0.0f));
  grid.clearData();
  if (rows <= 1 || columns < 2 || tooLarge(rows, columns) || !finite(radius) || !finite(latitudeExponent) || !finite(longitudeExponent))
    return false;
  sizeGrid(grid, rows, columns);
  poleSphereClosure(grid.m_closure);
  QsArray<double> cs(columns);
  QsArray<double> ss(columns);
  for (int j = 0; j < columns; ++j) {
    const double phi = (j + 0.5) * kQuadTurn / columns;
    cs[j] = signedPower(std::cos(phi), longitudeExponent);
    ss[j] = signedPower(std::sin(phi), longitudeExponent);
  }
  std::fill_n(grid.getPoint(0, 0), columns, Vector3f(0.0f, 0.0f, radius));
  for (int s = 1; s < rows - 1; ++s) {
    const double theta = (s + 0.5) * kQuadHalfTurn / (rows - 1);
    const double ring = radius * signedPower(std::sin(theta), latitudeExponent);
    const float z = static_cast<float>(radius * signedPower(std::cos(theta), latitudeExponent));
    Vector3f* out = grid.getPoint(0, s);
    for (int j = 0; j < columns; ++j)
      out[j] = Vector3f(static_cast<float>(ring * cs[j]), static_cast<float>(ring * ss[j]), z);
  }
  std::fill_n(grid.getPoint(0, rows - 1), columns, Vector3f(0.0f, 0.0f, -radius));
  return true;
}

bool VxPrimitiveBuilder::makeSculptSphere(VxQuadMeshData& grid, float radius, int rows, int columns,
                                          Vector3f centre) {
  return poleSphere(grid, radius, rows, columns, centre, 0);
}

// One row is a single ring with no height to interpolate over: refused, grid untouched.
bool VxPrimitiveBuilder::makeConeCylinder(VxQuadMeshData& grid, float bottomRadius, float topRadius, float height,
                                          int columns, int rows, const Vector3f&) {
  rows = std::abs(rows);
  columns = std::abs(columns);
  if (rows == 1 || tooLarge(rows, columns) || !finite(bottomRadius) || !finite(topRadius) || !finite(height)) return false;
  bottomRadius = std::fabs(bottomRadius);
  topRadius = std::fabs(topRadius);
  sizeGrid(grid, rows, columns);
  QsArray<double> cosines;
  QsArray<double> sines;
  columnAngles(columns, cosines, sines);
  for (int k = 0; k < rows; ++k) {
    const double g = static_cast<double>(rows - 1 - k) / (rows - 1);
    writeRing(grid, k, bottomRadius + g * (topRadius - bottomRadius), height * g, cosines, sines, height < 0.0f);
  }
  grid.m_closure.closeRows();
  if (topRadius == 0.0f) grid.m_closure.setUpIsAPole();
  return true;
}

bool VxPrimitiveBuilder::makeSculptHexaedre(VxQuadMeshData& grid, const Vector3f& halfSize, const Vector3f& centre,
                                            int divisions) {
  grid.clearData();
  if (!validDivisions(divisions)) return false;
  sizeGrid(grid, divisions, divisions);
  poleSphereClosure(grid.m_closure);
  const int q = divisions / 4;
  const int side = divisions / 2 - 1;
  int row = 0;
  // A rectangular ring of 4q points at height y with half extents x and z.
  auto ring = [&](float y, float x, float z) {
    const Vector3f corners[5] = {Vector3f(x, y, -z), Vector3f(-x, y, -z), Vector3f(-x, y, z), Vector3f(x, y, z),
                                 Vector3f(x, y, -z)};
    Vector3f* out = grid.getPoint(0, row++);
    for (int e = 0; e < 4; ++e)
      for (int i = 0; i < q; ++i)
        *out++ = corners[e] + (corners[e + 1] - corners[e]) * (static_cast<float>(i) / q) + centre;
  };
  for (int k = 0; k < q; ++k) {
    const float f = static_cast<float>(k) / q;
    ring(halfSize[1], halfSize[0] * f, halfSize[2] * f);
  }
  for (int k = 0; k < side; ++k) ring(halfSize[1] * (1.0f - 2.0f * k / side), halfSize[0], halfSize[2]);
  for (int k = q; k >= 0; --k) {
    const float f = static_cast<float>(k) / q;
    ring(-halfSize[1], halfSize[0] * f, halfSize[2] * f);
  }
  return true;
}

namespace {

// The sculpt cylinder (with its top cap: q rings of radius top k / q at the height, then
// 2q - 1 side rings) and the sculpt cone (no top cap, 3q - 1 side rings), both ending with the
// bottom cap; divisions rows of divisions points. Refused with the grid untouched.
bool sculptRevolution(VxQuadMeshData& grid, float bottomRadius, float topRadius, float height, int divisions,
                      bool topCap) {
  if (!validDivisions(divisions) || !finite(bottomRadius) || !finite(topRadius) || !finite(height)) return false;
  bottomRadius = std::fabs(bottomRadius);
  topRadius = std::fabs(topRadius);
  sizeGrid(grid, divisions, divisions);
  QsArray<double> cosines;
  QsArray<double> sines;
  columnAngles(divisions, cosines, sines);
  const int q = divisions / 4;
  const bool reversed = height < 0.0f;
  const int capRows = topCap ? q : 0;
  for (int k = 0; k < capRows; ++k)
    writeRing(grid, k, topRadius * static_cast<double>(k) / q, height, cosines, sines, reversed);
  const int side = topCap ? divisions / 2 - 1 : 3 * q - 1;
  writeSideAndBottom(grid, capRows, side, q, bottomRadius, topRadius, height, cosines, sines, reversed);
  grid.m_closure.closeRows();
  return true;
}

}  // namespace

bool VxPrimitiveBuilder::makeSculptCylinder(VxQuadMeshData& grid, float bottomRadius, float topRadius, float height,
                                            int divisions, const Vector3f&) {
  return sculptRevolution(grid, bottomRadius, topRadius, height, divisions, true);
}

bool VxPrimitiveBuilder::makeSculptCone(VxQuadMeshData& grid, float bottomRadius, float topRadius, float height,
                                        int divisions, const Vector3f&) {
  return sculptRevolution(grid, bottomRadius, topRadius, height, divisions, false);
}

bool VxPrimitiveBuilder::makeSculptTorus(VxQuadMeshData& grid, float innerRadius, float outerRadius, int divisions,
                                         const Vector3f&) {
  if (divisions < 6 || tooLarge(divisions - 5, divisions) || !finite(innerRadius) || !finite(outerRadius)) return false;
  const int rows = divisions - 5;
  sizeGrid(grid, rows, divisions);
  const double tube = std::fabs(outerRadius - innerRadius) / 2.0;
  const double ring = (static_cast<double>(innerRadius) + outerRadius) / 2.0;
  QsArray<double> cosines;
  QsArray<double> sines;
  columnAngles(divisions, cosines, sines);
  for (int i = 0; i < rows; ++i) {
    const double beta = i * kQuadTurn / rows;
    const double cb = std::cos(beta);
    const double sb = std::sin(beta);
    Vector3f* out = grid.getPoint(0, i);
    for (int j = 0; j < divisions; ++j) {
      // The profile circle lies in the XZ plane (y = 0) around (-R, 0, 0).
      const double px = tube * cosines[j] - ring;
      const double pz = tube * sines[j];
      out[j] = Vector3f(static_cast<float>(px * cb), static_cast<float>(px * sb), static_cast<float>(pz));
    }
  }
  grid.m_closure.closeRows();
  grid.m_closure.closeColumns();
  return true;
}
