#pragma once

#include "core/QsArray.h"
#include "core/Vector3f.h"
#include "geometry/Data/Geometry/VxPolylineDataPtr.h"
#include "geometry/Data/Geometry/VxSequenceTangents.h"

#include <memory>

class VxFaceSetData;
class VxPolylineData;
class VxQuadMeshData;

// Coons patches spanned over a closed loop of boundary polylines. The caller appends views to
// `boundaries`, asks one buildSurface for the result and drops the object: 1 closed boundary or
// 4 open ones give a quad grid, 3 a triangulated face set, 2 or 5 and more one quad grid per
// boundary around a centre point.
//
// Loop convention of every evaluator: boundary k ends where boundary k + 1 begins and the last
// ends where boundary 0 begins. For a grid of R rows and C columns, B0 runs along row 0 from
// column 0 to the last, B1 down the last column, B2 back along the last row, B3 up column 0.
//
// The object never owns the points of the caller's views; the polylines it makes while
// preparing a loop (reversed and resampled copies) live as long as the object that holds the
// views onto them. Failures are silent: false (or, for the void evaluators, nothing written).
class VxCoonsAlgo {
public:
  VxCoonsAlgo();
  ~VxCoonsAlgo();
  VxCoonsAlgo(const VxCoonsAlgo&) = delete;
  VxCoonsAlgo& operator=(const VxCoonsAlgo&) = delete;

  // Exactly 1 or exactly 4 boundaries.
  bool resultIsQuadMesh() const;
  // Chains the boundaries into a loop in out (greedy: boundary 0 fixes start and direction,
  // the lowest index wins, first point before last, ends equal within 0.0001 per coordinate);
  // a boundary met by its last point comes in as a reversed copy owned by out. False, out
  // untouched, for no boundary, an empty one, one open boundary, a closed one among several, a
  // boundary nobody continues or a chain that does not return to its start.
  bool tryToClose(VxCoonsAlgo& out);
  // Appends to out every boundary resampled (addPointsToPolyline by type) to the largest point
  // count, one more when makeOdd is set and it is even; boundaries that already have it, and
  // empty ones, come in as they are.
  void equalizeSizes(VxCoonsAlgo& out, VxInterpolatedTypeEnum::e_interpolateType type, bool makeOdd);
  // tryToClose, then equalizeSizes with type 2 (Hermite) and makeOdd off, into out.
  bool makeGoodCoons(VxCoonsAlgo& out);
  // The quad grid of 1 or 4 boundaries (linearCoons1Sided, linearCoons4Sided); the mesh keeps
  // its closure and texture coordinates.
  bool buildSurface(VxQuadMeshData& mesh);
  // Any boundary count of 1 and more. Loops split around a centre (2 or 5 and more boundaries)
  // are resampled to an odd point count first, so that each boundary's middle point is a node.
  bool buildSurface(VxFaceSetData& faceSet);

  // The bilinearly blended Coons grid of the first four boundaries, C = size of B0 columns and
  // R = size of B3 rows: the border filled from the boundaries (columns last, so B1 and B3 win
  // at the corners), then every node re-evaluated, columns outer and rows inner, reading the
  // grid as it changes. Nothing written with fewer than four boundaries, an empty B0 or B3, or
  // B1, B2 shorter than the grid. A grid of one row or column keeps the boundary points.
  void linearCoons4Sided(VxQuadMeshData& mesh);
  // The same border, then the inner nodes only by cubic Hermite blends (none below 3 columns).
  // The tangents and twists are accepted and not used: the patch depends on the boundaries.
  void bicubicCoons4Sided(VxQuadMeshData& mesh, const QsArray<Vector3f>& tangents, const QsArray<Vector3f>& twists);
  void bicubicCoons4Sided(VxQuadMeshData& mesh, const QsArray<Vector3f>& tangents);
  // twists grows to four entries, new ones zero; tangents is not read.
  void computeTwist(QsArray<Vector3f>& twists, const QsArray<Vector3f>& tangents);
  // One closed boundary of n points, k = (4 - n mod 4) mod 4 straight points added, cut into four
  // sides of (n + k) / 4 + 1 points (the last wrapping to point 0), then linearCoons4Sided.
  // Nothing written without a closed, non-empty first boundary.
  void linearCoons1Sided(VxQuadMeshData& mesh);
  // The triangular patch of three boundaries of n points: node (i, j), 0 <= i <= j < n, at
  // index i·n - i(i - 1)/2 + (j - i), (n - 1)² triangles. The face set's points, faces, loops and
  // slots are replaced; its texture coordinates and normals, which named the old slots, are
  // emptied. Nothing written with fewer than three boundaries, an empty B0 or B1, B2 shorter.
  void linearCoons3Sided(VxFaceSetData& faceSet);
  // One (d + 1) × (d + 1) grid per boundary, d = (n - 1) / 2, from the centre (the mean of the
  // boundaries' mean points) to the middle of boundary k, its second half, the first half of
  // the next and back. meshes is replaced. Nothing written unless every boundary has the same
  // count n of at least 3 points.
  void linearCoonsNSided(QsArray<VxQuadMeshData>& meshes);

  // grid[i][j] is row i, column j. first is column 0 from row 0 down, second the last column,
  // third row 0 from column 0 across, fourth the last row; the rows and columns are written
  // (the rows last, so they win at the corners) and each inner node (i, j) becomes, with u =
  // i / (R - 1), v = j / (C - 1) and the cubic Hermite blends F0, F1,
  //   F0(u) third[j] + F1(u) fourth[j] + F0(v) first[i] + F1(v) second[i]
  //   - F0(u) (F0(v) first[0] + F1(v) second[0]) - F1(u) (F0(v) fourth[0] + F1(v) fourth[C-1]).
  // R is the size of first and C that of third. The grid is not resized: R rows of at least C
  // points are required, second at least R points and fourth at least C; otherwise false and
  // nothing written.
  static bool GeneralCoonsPts(QsArray<QsArray<Vector3f>>& grid, QsArray<Vector3f> first, QsArray<Vector3f> second,
                              QsArray<Vector3f> third, QsArray<Vector3f> fourth);

  QsArray<VxPolylineDataPtr> boundaries;

private:
  // tryToClose, then equalizeSizes by type 2 with makeOdd, into out.
  bool prepareLoop(VxCoonsAlgo& out, bool makeOdd);
  // The evaluators with their answer: false when nothing was written.
  bool fillLinear4(VxQuadMeshData& mesh) const;
  // The four-sided fill of both evaluators: linear blends over every node, or cubic Hermite
  // blends over the inner nodes.
  bool fillBlended(VxQuadMeshData& mesh, bool cubic) const;
  bool fillBicubic4(VxQuadMeshData& mesh) const;
  bool fillLinear1(VxQuadMeshData& mesh) const;
  bool fillLinear3(VxFaceSetData& faceSet) const;
  bool fillLinearN(QsArray<VxQuadMeshData>& meshes) const;
  // The four-sided border of the grid; false (mesh untouched) when the boundaries do not fit.
  bool fillBorder(VxQuadMeshData& mesh) const;

  QsArray<std::unique_ptr<VxPolylineData>> ownedPolylines;
};
