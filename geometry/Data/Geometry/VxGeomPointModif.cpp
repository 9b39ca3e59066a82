/*
 * Records which points an edit moved, as an index list, a bit set or both. A setter fills one form
 * and empties the other, and the getters derive a stale form from the current one when it is asked
 * for. Validity flags, not emptiness, tell whether a form is current, since an edit may list no
 * points.
 */
#include "geometry/Data/Geometry/VxGeomPointModif.h"

#include <algorithm>
#include <utility>

VxGeomPointModif::VxGeomPointModif() { clearModif(); }

void VxGeomPointModif::clearModif() {
  m_modifType = e_pointModifNone;
  m_modifIndices.clear();
  m_modifFlags.clearArray();
  // Both forms of an empty set are empty, so neither needs building.
  m_modifIndicesValid = true;
  m_modifFlagsValid = true;
}

void VxGeomPointModif::setUndefinedModif() {
  // The state is set after the clearing, which would otherwise put it back to none.
  clearModif();
  m_modifType = e_pointModifUndefined;
}

void VxGeomPointModif::setModifIndices(const QsArray<int>& indices) {
  m_modifIndices = indices;
  m_modifIndicesValid = true;
  invalidModifFlags();
}

void VxGeomPointModif::setModifIndices(int n, const int* indices) {
  // A negative n counts as zero and gives an empty list.
  m_modifIndices.assign(indices, indices + std::max(n, 0));
  m_modifIndicesValid = true;
  invalidModifFlags();
}

void VxGeomPointModif::setModifFlags(const QsBoolArray& flags) {
  m_modifFlags = flags;
  m_modifFlagsValid = true;
  invalidModifIndices();
}

void VxGeomPointModif::setModif(const QsArray<int>& indices) {
  m_modifType = e_pointModifDefined;
  setModifIndices(indices);
}

void VxGeomPointModif::setModif(int n, const int* indices) {
  m_modifType = e_pointModifDefined;
  setModifIndices(n, indices);
}

void VxGeomPointModif::setModif(const QsBoolArray& flags) {
  m_modifType = e_pointModifDefined;
  setModifFlags(flags);
}

void VxGeomPointModif::swapModif(VxGeomPointModif& other) {
  std::swap(m_modifType, other.m_modifType);
  std::swap(m_modifIndicesValid, other.m_modifIndicesValid);
  m_modifIndices.swap(other.m_modifIndices);
  std::swap(m_modifFlagsValid, other.m_modifFlagsValid);
  m_modifFlags.swap(other.m_modifFlags);
}

const QsArray<int>& VxGeomPointModif::getModifIndices() const {
  buildModifIndices();
  return m_modifIndices;
}

const QsBoolArray& VxGeomPointModif::getModifFlags() const {
  buildModifFlags();
  return m_modifFlags;
}

bool VxGeomPointModif::buildModifIndices() const {
  if (m_modifIndicesValid) return true;
  // With neither form current there is no source to build from, and the getter returns the stored
  // list as it is.
  if (!m_modifFlagsValid) return false;
  m_modifIndices.clear();
  m_modifFlags.getIndexesSet(m_modifIndices);
  m_modifIndicesValid = true;
  return true;
}

bool VxGeomPointModif::buildModifFlags() const {
  if (m_modifFlagsValid) return true;
  if (!m_modifIndicesValid) return false;
  m_modifFlags.clearArray();
  m_modifFlags.set(m_modifIndices);
  m_modifFlagsValid = true;
  return true;
}

void VxGeomPointModif::invalidModifIndices() {
  if (!m_modifIndicesValid) return;
  m_modifIndices.clear();
  m_modifIndicesValid = false;
}

void VxGeomPointModif::invalidModifFlags() {
  if (!m_modifFlagsValid) return;
  m_modifFlags.clearArray();
  m_modifFlagsValid = false;
}

void VxGeomPointModif::addModif(const VxGeomPointModif& later) {
  if (isUndefined() || later.isNone()) return;
  if (isNone()) {
    *this = later;
    return;
  }
  if (later.isUndefined()) {
    setUndefinedModif();
    return;
  }
  // The union is made on the bits, so points moved by both edits count once: {1, 4} and {4, 6}
  // give {1, 4, 6}. The bits must be current before the merge, and the old list no longer matches
  // after it.
  buildModifFlags();
  m_modifFlags.merge(later.getModifFlags());
  invalidModifIndices();
}
