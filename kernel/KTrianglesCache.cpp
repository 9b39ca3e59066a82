/*
 * Resets, copies and swaps the stored triangles of a face set. The extra arrays may borrow their
 * elements from outside; copy and swap first bring such elements into own storage, so the results
 * no longer depend on the lender.
 */
#include "kernel/KTrianglesCache.h"

#include <utility>

void KTrianglesCache::init() {
  m_built = 0;
  // The single 0 is the closing total for a store without faces.
  m_faceStarts.assign(1, 0);
  m_extra1.m_used = m_extra2.m_used = m_extra3.m_used = 0;
  m_extra1.m_outside = nullptr;
  m_extra2.m_outside = nullptr;
  m_extra3.m_outside = nullptr;
}

void KTrianglesCache::clear() {
  m_triangleCorners.clear();
  m_intersections.clear();
  m_extra1.m_indices.clear();
  m_extra2.m_indices.clear();
  m_extra3.m_indices.clear();
  init();
}

void KTrianglesCache::copy(const KTrianglesCache& other) {
  if (&other == this) return;
  m_built = other.m_built;
  m_faceStarts = other.m_faceStarts;
  m_triangleCorners = other.m_triangleCorners;
  m_intersections = other.m_intersections;
  auto copyElements = [](auto& to, const auto& from) {
    to.m_used = from.m_used;
    to.m_indices = from.m_indices;
    // getElements picks the borrowed array or the own storage, whichever counts in the source; the
    // null pointer set next makes the copy read its own storage.
    to.m_storage = from.getElements();
    to.m_outside = nullptr;
  };
  copyElements(m_extra1, other.m_extra1);
  copyElements(m_extra2, other.m_extra2);
  copyElements(m_extra3, other.m_extra3);
}

void KTrianglesCache::swap(KTrianglesCache& other) {
  // Outside arrays are taken into own storage first, so that both caches own what they use.
  auto internalize = [](auto& e) {
    if (e.usesOutsideArray()) e.m_storage = *e.m_outside;
    e.m_outside = nullptr;
  };
  for (KTrianglesCache* cache : {this, &other}) {
    internalize(cache->m_extra1);
    internalize(cache->m_extra2);
    internalize(cache->m_extra3);
  }
  std::swap(m_built, other.m_built);
  m_faceStarts.swap(other.m_faceStarts);
  m_triangleCorners.swap(other.m_triangleCorners);
  m_intersections.swap(other.m_intersections);
  // The outside pointers need no swap, since both sides were set to null above.
  auto swapElements = [](auto& a, auto& b) {
    std::swap(a.m_used, b.m_used);
    a.m_indices.swap(b.m_indices);
    a.m_storage.swap(b.m_storage);
  };
  swapElements(m_extra1, other.m_extra1);
  swapElements(m_extra2, other.m_extra2);
  swapElements(m_extra3, other.m_extra3);
}
