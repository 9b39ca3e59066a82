/*
 * Fills the flat weight list of a surface grid with U running fastest, either by repeating one U
 * list for each row or by multiplying a U list with a V list.
 */
#include "geometry/Operation/Curves/VxNurbsSurfaceAlgo.h"

#include <algorithm>

void VxNurbsSurfaceAlgo::repeatWeightsFromWeightsInU(QsArray<float>& out, const QsArray<float>& weightsU, int count) {
  out.clear();
  if (count <= 0) return;
  out.reserve(static_cast<size_t>(count) * weightsU.size());
  for (int k = 0; k < count; ++k) out.insert(out.vend(), weightsU.vbegin(), weightsU.vend());
}

void VxNurbsSurfaceAlgo::weightsFromWeightsInUAndV(QsArray<float>& out, int countU, int countV,
                                                   const QsArray<float>& weightsU, const QsArray<float>& weightsV) {
  if (weightsU.empty() && weightsV.empty()) {
    out.clear();
    return;
  }
  countU = std::max(countU, 0);
  countV = std::max(countV, 0);
  // A list whose length differs from its count is replaced by ones: U weights {1, 2}, no V weights
  // and counts 2 and 2 give {1, 2, 1, 2}.
  const QsArray<float> u = !weightsU.empty() && weightsU.size() == countU ? weightsU : QsArray<float>(countU, 1.0f);
  const QsArray<float> v = !weightsV.empty() && weightsV.size() == countV ? weightsV : QsArray<float>(countV, 1.0f);
  out.resize(static_cast<size_t>(u.size()) * v.size());
  for (int b = 0; b < v.size(); ++b)
    for (int a = 0; a < u.size(); ++a) out[b * u.size() + a] = u[a] * v[b];
}
