/*
 * Registers the two geometry classes and moves whole meshes between face sets by copying or
 * swapping. Points, offset tables, corners and texture coordinates refer to one another by
 * position, so they are transferred together.
 */
#include "kernel/KFSData.h"

#include <utility>

K_DEFINE_CLASS(KGeomData, "KGeomData", KClass)
K_DEFINE_CLASS(KFSData, "KFSData", KGeomData)

KFSData::KFSData(const KFSData& other) : KClass(other), KGeomData() { copy(other); }

KFSData& KFSData::operator=(const KFSData& other) {
  copy(other);
  return *this;
}

// Emptying the offset tables brings the face and loop counts back to -1. The two reserved integers
// keep their values.
void KFSData::clear() {
  m_points.clear();
  m_faces.clear();
  m_loops.clear();
  m_indices.clear();
  m_reservedVectors.clear();
  m_texCoords.clear();
  m_reservedTexCoords.clear();
}

void KFSData::copy(const KFSData& other) {
  if (&other == this) return;
  m_points = other.m_points;
  m_faces = other.m_faces;
  m_loops = other.m_loops;
  m_indices = other.m_indices;
  m_reserved1 = other.m_reserved1;
  m_reservedVectors = other.m_reservedVectors;
  m_texCoords.copy(other.m_texCoords);
  m_reservedTexCoords.copy(other.m_reservedTexCoords);
  m_reserved2 = other.m_reserved2;
}

// Stealing is a swap, so other is modified and ends up with this set's former content, not empty.
void KFSData::copy(KFSData& other, bool steal) {
  if (steal)
    swap(other);
  else
    copy(static_cast<const KFSData&>(other));
}

void KFSData::swap(KFSData& other) {
  m_points.swap(other.m_points);
  m_faces.swap(other.m_faces);
  m_loops.swap(other.m_loops);
  m_indices.swap(other.m_indices);
  std::swap(m_reserved1, other.m_reserved1);
  m_reservedVectors.swap(other.m_reservedVectors);
  m_texCoords.swap(other.m_texCoords);
  m_reservedTexCoords.swap(other.m_reservedTexCoords);
  std::swap(m_reserved2, other.m_reserved2);
}
