/*
 * Fills a closed loop of boundary polylines with Coons patches. The build functions prepare a work
 * object first: tryToClose chains the boundaries head to tail and equalizeSizes resamples them to
 * one point count. One or four boundaries then give a single grid, three a triangular mesh, and
 * two or more than four one grid per corner around a common centre. Boundaries are views, so the
 * reversed and resampled polylines behind them are kept in ownedPolylines. The fill functions do
 * no chaining and need a prepared loop; GeneralCoonsPts works on plain arrays instead.
 */
#include "geometry/Operation/Curves/VxCoonsAlgo.h"

#include "geometry/Data/Geometry/VxBlendingWeights.h"
#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxPointBounds.h"
#include "geometry/Data/Geometry/VxPolylineData.h"
#include "geometry/Data/Geometry/VxQuadMeshData.h"

#include <cmath>
#include <utility>

namespace {

const Vector3f& coonsFirst(const VxPolylineDataPtr& view) { return view.m_begin[0]; }
const Vector3f& coonsLast(const VxPolylineDataPtr& view) { return view.m_end[-1]; }

// Ends that meet: every coordinate of the difference within the default tolerance 0.0001.
bool coonsMeet(const Vector3f& a, const Vector3f& b) { return isZero(a - b); }

// The straight polyline from a to b with extra points added evenly: extra + 2 points.
void coonsStraightSide(VxPolylineData& out, const Vector3f& a, const Vector3f& b, int extra) {
  VxPolylineData chord;
  chord.m_points = {a, b};
  addPointsToPolyline(out, nullptr, VxPolylineDataPtr(chord), extra, VxInterpolatedTypeEnum::e_unitBisector, nullptr);
}

}  // namespace

VxCoonsAlgo::VxCoonsAlgo() = default;

VxCoonsAlgo::~VxCoonsAlgo() = default;

bool VxCoonsAlgo::resultIsQuadMesh() const { return boundaries.size() == 1 || boundaries.size() == 4; }

// Chains greedily from boundary 0: each step takes the lowest-numbered free boundary that starts
// or ends at the chain's end, and no choice is undone. Where more than two ends meet at one point,
// the order of the boundaries can therefore decide whether the loop closes.
bool VxCoonsAlgo::tryToClose(VxCoonsAlgo& out) {
  const int n = boundaries.size();
  if (n == 0) return false;
  for (const VxPolylineDataPtr& view : boundaries)
    if (view.size() < 1) return false;
  if (n == 1) {
    if (!boundaries[0].m_closed) return false;
    out.boundaries.push_back(boundaries[0]);
    return true;
  }
  for (const VxPolylineDataPtr& view : boundaries)
    if (view.m_closed) return false;
  // The loop and its reversed copies are built aside and handed to out only once it closes, so
  // that a failure leaves out as it was.
  QsArray<VxPolylineDataPtr> loop;
  QsArray<std::unique_ptr<VxPolylineData>> reversed;
  QsArray<bool> taken(n, false);
  loop.reserve(n);
  loop.push_back(boundaries[0]);
  taken[0] = true;
  for (int step = 1; step < n; ++step) {
    const Vector3f end = coonsLast(loop.back());
    int found = -1;
    bool backwards = false;
    for (int k = 0; k < n && found < 0; ++k) {
      if (taken[k]) continue;
      if (coonsMeet(end, coonsFirst(boundaries[k])))
        found = k;
      else if (coonsMeet(end, coonsLast(boundaries[k])))
        found = k, backwards = true;
    }
    if (found < 0) return false;
    taken[found] = true;
    if (backwards) {
      auto copy = std::make_unique<VxPolylineData>();
      copy->reversedCopy(boundaries[found]);
      // The view is made before the pointer moves. Moving the unique_ptr leaves the polyline at
      // its address, so the view stays valid when the copies go to out.
      loop.push_back(VxPolylineDataPtr(*copy));
      reversed.push_back(std::move(copy));
    } else {
      loop.push_back(boundaries[found]);
    }
  }
  if (!coonsMeet(coonsFirst(loop[0]), coonsLast(loop.back()))) return false;
  out.boundaries.swap(loop);
  for (auto& copy : reversed) out.ownedPolylines.push_back(std::move(copy));
  return true;
}

void VxCoonsAlgo::equalizeSizes(VxCoonsAlgo& out, VxInterpolatedTypeEnum::e_interpolateType type, bool makeOdd) {
  int count = 0;
  for (const VxPolylineDataPtr& view : boundaries) count = std::max(count, view.size());
  // Sizes 4 and 6 give count 6, raised to 7 when an odd count is wanted; the two boundaries then
  // get 3 and 1 extra points.
  if (makeOdd && count % 2 == 0) ++count;
  for (const VxPolylineDataPtr& view : boundaries) {
    const int missing = count - view.size();
    // An empty boundary has nothing to resample from.
    if (missing <= 0 || view.size() == 0) {
      out.boundaries.push_back(view);
      continue;
    }
    auto resampled = std::make_unique<VxPolylineData>();
    addPointsToPolyline(*resampled, nullptr, view, missing, type, nullptr);
    out.boundaries.push_back(VxPolylineDataPtr(*resampled));
    out.ownedPolylines.push_back(std::move(resampled));
  }
}

bool VxCoonsAlgo::prepareLoop(VxCoonsAlgo& out, bool makeOdd) {
  VxCoonsAlgo loop;
  // A chain that does not close fails here, before out receives anything. Pass an empty out, since
  // equalizeSizes appends to it.
  if (!tryToClose(loop)) return false;
  loop.equalizeSizes(out, VxInterpolatedTypeEnum::e_cardinal, makeOdd);
  // Views of reversed copies that needed no resampling point into loop's polylines: they move
  // to out with the loop, so that no view outlives its points.
  for (auto& copy : loop.ownedPolylines) out.ownedPolylines.push_back(std::move(copy));
  return true;
}

bool VxCoonsAlgo::makeGoodCoons(VxCoonsAlgo& out) { return prepareLoop(out, false); }

bool VxCoonsAlgo::buildSurface(VxQuadMeshData& mesh) {
  if (!resultIsQuadMesh()) return false;
  VxCoonsAlgo work;
  if (!makeGoodCoons(work)) return false;
  VxQuadMeshData made;
  if (!(work.boundaries.size() == 1 ? work.fillLinear1(made) : work.fillLinear4(made))) return false;
  // Only the grid changes hands: the caller's closure and texture coordinates stay.
  mesh.m_points.swap(made.m_points);
  mesh.m_nbRows = made.m_nbRows;
  mesh.m_nbColumns = made.m_nbColumns;
  return true;
}

bool VxCoonsAlgo::buildSurface(VxFaceSetData& faceSet) {
  const int n = boundaries.size();
  const bool split = n == 2 || n >= 5;
  VxCoonsAlgo work;
  // Splitting at each boundary's middle node needs an odd point count.
  if (!prepareLoop(work, split)) return false;
  if (n == 1 || n == 4) {
    VxQuadMeshData mesh;
    if (!(n == 1 ? work.fillLinear1(mesh) : work.fillLinear4(mesh))) return false;
    return faceSet.replaceData(mesh, false);
  }
  if (n == 3) return work.fillLinear3(faceSet);
  QsArray<VxQuadMeshData> meshes;
  if (!work.fillLinearN(meshes)) return false;
  faceSet.replaceData(meshes[0], false);
  for (int i = 1; i < meshes.size(); ++i) faceSet.addData(meshes[i]);
  return true;
}

// B0 runs along row 0 and B1 down the last column; the loop comes back along B2 and B3, so these
// are read from their ends. With C = 4, column 0 of the last row takes B2[3] and column 3 takes
// B2[0]. Surplus points of B1 and B2 are ignored.
bool VxCoonsAlgo::fillBorder(VxQuadMeshData& mesh) const {
  if (boundaries.size() < 4) return false;
  const VxPolylineDataPtr &B0 = boundaries[0], &B1 = boundaries[1], &B2 = boundaries[2], &B3 = boundaries[3];
  const int C = B0.size();
  const int R = B3.size();
  if (C < 1 || R < 1 || B1.size() < R || B2.size() < C) return false;
  mesh.m_points.assign(R * C, Vector3f());
  mesh.m_nbRows = R;
  mesh.m_nbColumns = C;
  for (int c = 0; c < C; ++c) {
    *mesh.getPoint(c, 0) = B0.m_begin[c];
    *mesh.getPoint(c, R - 1) = B2.m_begin[C - 1 - c];
  }
  // The columns come second and win at the corners.
  for (int r = 0; r < R; ++r) {
    *mesh.getPoint(0, r) = B3.m_begin[R - 1 - r];
    *mesh.getPoint(C - 1, r) = B1.m_begin[r];
  }
  return true;
}

bool VxCoonsAlgo::fillBlended(VxQuadMeshData& mesh, bool cubic) const {
  VxQuadMeshData grid;
  if (!fillBorder(grid)) return false;
  const int R = grid.m_nbRows, C = grid.m_nbColumns;
  // The linear form re-evaluates every node, the border included; the cubic one the inner
  // nodes only. A single row or column has no parameter to blend by (0 / 0): it keeps the
  // boundary points, as does the cubic form below three columns.
  const int inset = cubic ? 1 : 0;
  if (cubic ? C >= 3 : R >= 2 && C >= 2) {
    float (*const w0)(float) = cubic ? hermite30 : hermite10;
    float (*const w1)(float) = cubic ? hermite31 : hermite11;
    // The corner of the last row and column 0: B3[0] in the cubic form, B2[C - 1] in the linear
    // one (the same point in a closed loop).
    const Vector3f &a = boundaries[0].m_begin[0], &b = boundaries[1].m_begin[0], &d = boundaries[2].m_begin[0];
    const Vector3f& c = cubic ? boundaries[3].m_begin[0] : boundaries[2].m_begin[C - 1];
    for (int col = inset; col < C - inset; ++col) {
      const float u = static_cast<float>(col) / static_cast<float>(C - 1);
      const float u0 = w0(u), u1 = w1(u);
      for (int row = inset; row < R - inset; ++row) {
        const float v = static_cast<float>(row) / static_cast<float>(R - 1);
        const float v0 = w0(v), v1 = w1(v);
        // The grid is read as it changes: earlier columns are already re-evaluated.
        const Vector3f P1 = *grid.getPoint(0, row) * u0 + *grid.getPoint(C - 1, row) * u1;
        const Vector3f P2 = *grid.getPoint(col, 0) * v0 + *grid.getPoint(col, R - 1) * v1;
        // P1 blends the outer columns and P2 the outer rows; both bring in the corners, so P3
        // takes that share away once. As (column, row), a is (0, 0), b (C - 1, 0), c (0, R - 1)
        // and d (C - 1, R - 1).
        const Vector3f P3 = a * (u0 * v0) + b * (u1 * v0) + c * (u0 * v1) + d * (u1 * v1);
        *grid.getPoint(col, row) = P1 + P2 - P3;
      }
    }
  }
  mesh.m_points.swap(grid.m_points);
  mesh.m_nbRows = R;
  mesh.m_nbColumns = C;
  return true;
}

bool VxCoonsAlgo::fillLinear4(VxQuadMeshData& mesh) const { return fillBlended(mesh, false); }

bool VxCoonsAlgo::fillBicubic4(VxQuadMeshData& mesh) const { return fillBlended(mesh, true); }

// Like the other linearCoons functions, this returns nothing and does not prepare the loop: when
// the boundaries do not fit, the output simply stays as it was.
void VxCoonsAlgo::linearCoons4Sided(VxQuadMeshData& mesh) { fillLinear4(mesh); }

void VxCoonsAlgo::bicubicCoons4Sided(VxQuadMeshData& mesh, const QsArray<Vector3f>&, const QsArray<Vector3f>&) {
  fillBicubic4(mesh);
}

void VxCoonsAlgo::bicubicCoons4Sided(VxQuadMeshData& mesh, const QsArray<Vector3f>& tangents) {
  QsArray<Vector3f> twists;
  computeTwist(twists, tangents);
  bicubicCoons4Sided(mesh, tangents, twists);
}

void VxCoonsAlgo::computeTwist(QsArray<Vector3f>& twists, const QsArray<Vector3f>&) { twists.resize(4); }

bool VxCoonsAlgo::fillLinear1(VxQuadMeshData& mesh) const {
  if (boundaries.empty() || !boundaries[0].m_closed || boundaries[0].size() < 1) return false;
  const int n = boundaries[0].size();
  // Rounds the point count up to a multiple of 4; the outer % 4 gives 0 when n already is one.
  // With n = 10, k is 2, the loop has 12 points and s is 4: the sides are points 0 to 3, 3 to 6, 6
  // to 9, and 9 to 11 followed by point 0 again.
  const int k = (4 - n % 4) % 4;
  VxPolylineData loop;
  addPointsToPolyline(loop, nullptr, boundaries[0], k, VxInterpolatedTypeEnum::e_unitBisector, nullptr);
  const int s = (n + k) / 4 + 1;
  const Vector3f* P = loop.m_points.begin();
  VxPolylineData last;
  last.m_points.assign(P + 3 * (s - 1), P + n + k);
  last.m_points.push_back(P[0]);
  VxCoonsAlgo sides;
  for (int side = 0; side < 3; ++side) sides.boundaries.push_back(VxPolylineDataPtr(P + side * (s - 1), P + side * (s - 1) + s, false));
  sides.boundaries.push_back(VxPolylineDataPtr(last));
  return sides.fillLinear4(mesh);
}

void VxCoonsAlgo::linearCoons1Sided(VxQuadMeshData& mesh) { fillLinear1(mesh); }

bool VxCoonsAlgo::fillLinear3(VxFaceSetData& faceSet) const {
  if (boundaries.size() < 3) return false;
  const VxPolylineDataPtr &B0 = boundaries[0], &B1 = boundaries[1], &B2 = boundaries[2];
  const int n = B0.size();
  if (n < 1 || B1.size() < n || B2.size() < n) return false;
  QsArray<Vector3f> points;
  QsArray<int> triangles;
  if (n == 1) {
    // One node, the corner where B2 ends and B0 starts; no triangle.
    points.push_back(B2.m_begin[0]);
  } else {
    // Nodes (i, j) with i <= j form a triangle: B0 runs along i = j, B1 along j = n - 1 and B2
    // backwards along i = 0. For n = 4 that makes 10 nodes.
    points.reserve(n * (n + 1) / 2);
    // The fallback of 1 serves the corners, where both shares are about zero: at node (0, 0) it
    // makes Pc the last point of B2, where B0 starts. Since t and u are sums of rounded float
    // steps, the test uses a small bound, not 0.
    auto ratio = [](float x, float y) { return std::fabs(x + y) > 0.0001f ? x / (x + y) : 1.0f; };
    auto lerp = [](const Vector3f& a, const Vector3f& b, float s) { return a * (1.0f - s) + b * s; };
    const float h = 1.0f / static_cast<float>(n - 1);
    float t = 0.0f;
    for (int i = 0; i < n; ++i, t += h) {
      float u = 0.0f;
      for (int j = i; j < n; ++j, u += h) {
        const float w = (1.0f - t) - u;
        // Pa, Pb and Pc lie on straight lines between two sides, along constant t, u and w. Where
        // u is 0, Pa and Pc are both B0[i] and their weights t and w add up to 1, so the side is
        // reproduced.
        const Vector3f Pa = lerp(B0.m_begin[i], B1.m_begin[n - 1 - i], ratio(u, w));
        const Vector3f Pb = lerp(B1.m_begin[j - i], B2.m_begin[n - 1 - (j - i)], ratio(w, t));
        const Vector3f Pc = lerp(B0.m_begin[j], B2.m_begin[n - 1 - j], ratio(u, t));
        points.push_back(Pa * t + Pb * u + Pc * w);
      }
    }
    // Row i holds n - i nodes, so i * n - i * (i - 1) / 2 nodes come before it. With n = 4, node
    // (2, 2) is 8 - 1 = 7 and node (3, 3) is 9, the last. This must match the order in which the
    // points were pushed.
    auto node = [n](int i, int j) { return i * n - i * (i - 1) / 2 + (j - i); };
    triangles.reserve(3 * (n - 1) * (n - 1));
    for (int r = 1; r < n; ++r)
      for (int j = r; j < n; ++j) {
        // At j = r there is no node (r, r - 1), so that cell has one triangle. Both kinds turn the
        // same way; n = 4 gives 3 + 6 = 9 triangles.
        if (j > r) triangles.insert(triangles.vend(), {node(r - 1, j - 1), node(r, j - 1), node(r, j)});
        triangles.insert(triangles.vend(), {node(r - 1, j), node(r - 1, j - 1), node(r, j)});
      }
  }
  faceSet.buildFromTriangles(points, triangles, true, true);
  return true;
}

void VxCoonsAlgo::linearCoons3Sided(VxFaceSetData& faceSet) { fillLinear3(faceSet); }

bool VxCoonsAlgo::fillLinearN(QsArray<VxQuadMeshData>& meshes) const {
  const int N = boundaries.size();
  if (N < 1) return false;
  const int n = boundaries[0].size();
  // Fewer than 3 points leave no middle node to split at (d = 0).
  if (n < 3) return false;
  for (const VxPolylineDataPtr& view : boundaries)
    if (view.size() != n) return false;
  // An odd n puts d + 1 points on either side of the cut, the middle node counted in both: n = 7
  // gives d = 3 and halves of 4. The caller must provide the odd count, as buildSurface does
  // through prepareLoop.
  const int d = (n - 1) / 2;
  Vector3f centre;
  for (const VxPolylineDataPtr& view : boundaries) {
    Vector3f mean;
    getPointGravityCenter(mean, view);
    centre += mean;
  }
  centre = centre / static_cast<float>(N);
  QsArray<VxQuadMeshData> made(N);
  for (int k = 0; k < N; ++k) {
    const VxPolylineDataPtr& Bk = boundaries[k];
    const VxPolylineDataPtr& next = boundaries[(k + 1) % N];
    VxPolylineData sideA, sideD;
    // Patch k covers the corner between boundary k and the next: centre, middle of Bk, corner,
    // middle of next and back. With d - 1 extra points a straight side has d + 1, as many as a
    // half. Its sideD follows the same line as sideA of the next patch, so neighbours join.
    coonsStraightSide(sideA, centre, Bk.m_begin[d], d - 1);
    coonsStraightSide(sideD, next.m_begin[d], centre, d - 1);
    VxCoonsAlgo quad;
    quad.boundaries.push_back(VxPolylineDataPtr(sideA));
    quad.boundaries.push_back(VxPolylineDataPtr(Bk.m_begin + d, Bk.m_end, false));
    quad.boundaries.push_back(VxPolylineDataPtr(next.m_begin, next.m_begin + d + 1, false));
    quad.boundaries.push_back(VxPolylineDataPtr(sideD));
    if (!quad.fillLinear4(made[k])) return false;
  }
  meshes.swap(made);
  return true;
}

void VxCoonsAlgo::linearCoonsNSided(QsArray<VxQuadMeshData>& meshes) { fillLinearN(meshes); }

// Opposite sides run the same way here, unlike in a boundary loop: first and second go down
// columns 0 and C - 1, third and fourth along rows 0 and R - 1. The grid must arrive with R rows
// of at least C points, as nothing is resized.
bool VxCoonsAlgo::GeneralCoonsPts(QsArray<QsArray<Vector3f>>& grid, QsArray<Vector3f> first, QsArray<Vector3f> second,
                                  QsArray<Vector3f> third, QsArray<Vector3f> fourth) {
  const int R = first.size();
  const int C = third.size();
  if (R < 1 || C < 1 || grid.size() != R || second.size() < R || fourth.size() < C) return false;
  for (const QsArray<Vector3f>& row : grid)
    if (row.size() < C) return false;
  const int last = C - 1;
  for (int i = 0; i < R; ++i) {
    grid[i][0] = first[i];
    grid[i][last] = second[i];
  }
  // Rows are written last and win at the corners, the reverse of fillBorder.
  for (int j = 0; j < C; ++j) {
    grid[0][j] = third[j];
    grid[R - 1][j] = fourth[j];
  }
  // Below three rows or columns there are no inner nodes, and returning here also keeps the
  // divisors R - 1 and C - 1 from being 0.
  if (R < 3 || C < 3) return true;
  // The parameters grow by adding their step in double precision; the blends read them
  // rounded to float.
  const double uStep = 1.0 / (R - 1);
  const double vStep = 1.0 / (C - 1);
  double u = uStep;
  for (int i = 1; i < R - 1; ++i, u += uStep) {
    const float f0u = hermite30(static_cast<float>(u));
    const float f1u = hermite31(static_cast<float>(u));
    double v = vStep;
    for (int j = 1; j < C - 1; ++j, v += vStep) {
      const float f0v = hermite30(static_cast<float>(v));
      const float f1v = hermite31(static_cast<float>(v));
      // The blends read the four input curves and not the grid, so the order in which nodes are
      // filled does not affect them.
      const Vector3f q1 = third[j] * f0u + fourth[j] * f1u;
      const Vector3f q2 = first[i] * f0v + second[i] * f1v;
      const Vector3f q3 = (first[0] * f0v + second[0] * f1v) * f0u + (fourth[0] * f0v + fourth[last] * f1v) * f1u;
      grid[i][j] = q1 + q2 - q3;
    }
  }
  return true;
}
