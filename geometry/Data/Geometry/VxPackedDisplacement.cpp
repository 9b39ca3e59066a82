/*
 * Packs arrays of vectors by leaving out zeros where that saves space, and rebuilds them. pack()
 * gathers the indices of the non-zero vectors, compares the byte costs of the forms and fills the
 * members the cheapest one needs. unpack() lays the stored vectors over an array of zeros, or
 * copies them whole for the full form. m_packType decides how m_indices is read, so the two must
 * change together.
 */
#include "geometry/Data/Geometry/VxPackedDisplacement.h"

#include <utility>

namespace {

bool isZeroVector(const Vector3f& v) { return v.x() == 0 && v.y() == 0 && v.z() == 0; }

}  // namespace

void VxPackedDisplacement::swap(VxPackedDisplacement& other) {
  std::swap(m_packType, other.m_packType);
  std::swap(m_numVectors, other.m_numVectors);
  m_vectors.swap(other.m_vectors);
  m_indices.swap(other.m_indices);
}

void VxPackedDisplacement::clear() {
  m_packType = e_zero;
  m_numVectors = 0;
  m_vectors.destroy();
  m_indices.destroy();
}

void VxPackedDisplacement::pack(const QsArray<Vector3f>& vectors) {
  const int n = vectors.size();
  m_numVectors = n;
  QsArray<int> nonZero;
  int adjacent = 0;
  for (int i = 0; i < n; ++i) {
    if (isZeroVector(vectors[i])) continue;
    // Counts non-zero vectors that directly follow another one, so the number of runs is k -
    // adjacent.
    if (!nonZero.empty() && nonZero.back() == i - 1) ++adjacent;
    nonZero.push_back(i);
  }
  const int k = nonZero.size();
  if (k == 0) {
    m_packType = e_zero;
    m_vectors.destroy();
    m_indices.destroy();
    return;
  }
  const long long full = 12LL * n;
  const long long sparse = 16LL * k;
  // This is 12 k + 8 (k - adjacent). For 10 vectors with 2, 3 and 4 non-zero, k is 3 and adjacent
  // 2: full costs 120, sparse 48 and runs 44, so runs wins.
  const long long runs = 20LL * k - 8LL * adjacent;
  const long long best = sparse <= runs ? sparse : runs;
  if (full <= best) {
    m_packType = e_full;
    m_vectors = vectors;
    m_indices.destroy();
    return;
  }
  m_vectors.resize(k);
  for (int j = 0; j < k; ++j) m_vectors[j] = vectors[nonZero[j]];
  if (best == sparse) {
    m_packType = e_sparse;
    m_indices.swap(nonZero);
    return;
  }
  m_packType = e_runs;
  m_indices.clear();
  m_indices.reserve(2 * (k - adjacent));
  // A gap ends the previous run and opens the next. Non-zero indices 2, 3, 4, 7, 8 are stored as
  // 2, 5, 7, 9, the final 9 being added after the loop.
  for (int j = 0; j < k; ++j) {
    if (j == 0 || nonZero[j] != nonZero[j - 1] + 1) {
      if (j > 0) m_indices.push_back(nonZero[j - 1] + 1);
      m_indices.push_back(nonZero[j]);
    }
  }
  m_indices.push_back(nonZero[k - 1] + 1);
}

void VxPackedDisplacement::unpack(QsArray<Vector3f>& vectors) const {
  const Vector3f zero(0, 0, 0);
  switch (m_packType) {
    case e_zero:
      vectors.assign(m_numVectors, zero);
      return;
    case e_full:
      vectors = m_vectors;
      return;
    case e_sparse:
      vectors.assign(m_numVectors, zero);
      for (int i = 0; i < m_indices.size() && i < m_vectors.size(); ++i)
        if (m_indices[i] >= 0 && m_indices[i] < m_numVectors) vectors[m_indices[i]] = m_vectors[i];
      return;
    case e_runs: {
      vectors.assign(m_numVectors, zero);
      // Runs carry no position into m_vectors, so stored counts across all of them. It advances
      // even when an index is out of range, which keeps later vectors aligned with their indices.
      int stored = 0;
      for (int r = 0; r + 1 < m_indices.size(); r += 2)
        for (int i = m_indices[r]; i < m_indices[r + 1] && stored < m_vectors.size(); ++i, ++stored)
          if (i >= 0 && i < m_numVectors) vectors[i] = m_vectors[stored];
      return;
    }
    default:
      return;
  }
}

void VxPackedDisplacements::pack(const QsArray<QsArray<Vector3f>>& arrays) {
  m_displacements.clear();
  m_displacements.resize(arrays.size());
  for (int i = 0; i < arrays.size(); ++i) m_displacements[i].pack(arrays[i]);
}

void VxPackedDisplacements::unpack(QsArray<QsArray<Vector3f>>& arrays) const {
  arrays.clear();
  arrays.resize(m_displacements.size());
  for (int i = 0; i < m_displacements.size(); ++i) m_displacements[i].unpack(arrays[i]);
}
