#pragma once

#include <cstdint>

#include "core/QsArray.h"
#include "core/Vector3f.h"

// One array of displacement vectors (one per point of a record, most of them usually zero)
// stored in the cheapest of four forms, chosen each time it is packed: 0 all zero, 1 full,
// 2 sparse (non-zero vectors with their indices), 3 runs (non-zero vectors with the first index
// and the index after the last of each run of consecutive non-zero vectors). A vector is zero
// when each coordinate compares equal to 0 (-0 is zero, NaN is not). Costs counted in bytes:
// full 12 n, sparse 16 k, runs 12 k + 8 per run; ties go to full, then sparse.
class VxPackedDisplacement {
public:
  enum PackType : int32_t { e_zero = 0, e_full = 1, e_sparse = 2, e_runs = 3 };

  VxPackedDisplacement() = default;
  explicit VxPackedDisplacement(const QsArray<Vector3f>& vectors) { pack(vectors); }
  VxPackedDisplacement(const VxPackedDisplacement& other) = default;
  VxPackedDisplacement& operator=(const VxPackedDisplacement& other) = default;
  ~VxPackedDisplacement() = default;

  void copyFrom(const VxPackedDisplacement& other) { *this = other; }
  void copyTo(VxPackedDisplacement& other) const { other = *this; }
  void swap(VxPackedDisplacement& other);
  // Form 0, no vectors, storage released.
  void clear();
  void pack(const QsArray<Vector3f>& vectors);
  // Rebuilds the array; an unknown form code leaves it untouched.
  void unpack(QsArray<Vector3f>& vectors) const;

  int32_t m_packType = e_zero;
  int32_t m_numVectors = 0;
  QsArray<Vector3f> m_vectors;
  QsArray<int> m_indices;
};

// One packed array per displacement array of a collection.
class VxPackedDisplacements {
public:
  VxPackedDisplacements() = default;
  explicit VxPackedDisplacements(const QsArray<QsArray<Vector3f>>& arrays) { pack(arrays); }
  VxPackedDisplacements(const VxPackedDisplacements& other) = default;
  VxPackedDisplacements& operator=(const VxPackedDisplacements& other) = default;

  void copyFrom(const VxPackedDisplacements& other) { *this = other; }
  void copyTo(VxPackedDisplacements& other) const { other = *this; }
  void swap(VxPackedDisplacements& other) { m_displacements.swap(other.m_displacements); }
  void clear() { m_displacements.destroy(); }
  void pack(const QsArray<QsArray<Vector3f>>& arrays);
  void unpack(QsArray<QsArray<Vector3f>>& arrays) const;

  QsArray<VxPackedDisplacement> m_displacements;
};
