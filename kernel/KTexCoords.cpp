/*
 * Holds a face set's texture coordinates and manages the counted reference to their projector
 * list. Copying shares that list and duplicates the arrays, while swapping exchanges everything in
 * place.
 */
#include "kernel/KTexCoords.h"

#include <utility>

KTexCoords::KTexCoords(const KTexCoords& other) { copy(other); }

KTexCoords& KTexCoords::operator=(const KTexCoords& other) {
  copy(other);
  return *this;
}

// Setting null gives back the one reference held.
KTexCoords::~KTexCoords() { setProjectorList(nullptr); }

void KTexCoords::clear() {
  m_indices.clear();
  m_coords.clear();
  m_extra.clear();
  m_flag1 = false;
  m_flag2 = false;
}

void KTexCoords::copy(const KTexCoords& other) {
  if (&other == this) return;
  m_indices = other.m_indices;
  m_coords = other.m_coords;
  m_extra = other.m_extra;
  m_flag1 = other.m_flag1;
  m_flag2 = other.m_flag2;
  m_mappingType = other.m_mappingType;
  // The setter is used because each copy must hold its own reference.
  setProjectorList(other.m_projectorList);
}

void KTexCoords::swap(KTexCoords& other) {
  m_indices.swap(other.m_indices);
  m_coords.swap(other.m_coords);
  m_extra.swap(other.m_extra);
  std::swap(m_flag1, other.m_flag1);
  std::swap(m_flag2, other.m_flag2);
  std::swap(m_mappingType, other.m_mappingType);
  // The pointers change places without touching the counts: each object still owns exactly one
  // reference.
  std::swap(m_projectorList, other.m_projectorList);
}

void KTexCoords::setProjectorList(KProjectorUVList* list) {
  // The new list is referenced before the old one is released, so setting the list already
  // held never lets it die in between.
  if (list) list->ref();
  if (m_projectorList) m_projectorList->unref();
  m_projectorList = list;
}

void KTexCoords::markProjected() {
  m_extra.clear();
  m_flag1 = false;
  m_flag2 = true;
}
