#include "geometry/Operation/Curves/VxCoonsAlgo.h"

#include "geometry/Data/Geometry/VxBlendingWeights.h"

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
  for (int j = 0; j < C; ++j) {
    grid[0][j] = third[j];
    grid[R - 1][j] = fourth[j];
  }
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
      const Vector3f q1 = third[j] * f0u + fourth[j] * f1u;
      const Vector3f q2 = first[i] * f0v + second[i] * f1v;
      const Vector3f q3 = (first[0] * f0v + second[0] * f1v) * f0u + (fourth[0] * f0v + fourth[last] * f1v) * f1u;
      grid[i][j] = q1 + q2 - q3;
    }
  }
  return true;
}
