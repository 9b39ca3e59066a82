#pragma once

#include "core/QsArray.h"
#include "core/Vector3f.h"

// Coons patches from boundary curves. So far the Hermite-blended fill of a point grid whose
// four boundary rows and columns are known, on bare arrays.
class VxCoonsAlgo {
public:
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
};
