/*
 * Applies clear, copy and swap to all four caches alike, so that the derived products keep
 * describing the same face set.
 */
#include "kernel/KFSDataCache.h"

void KFSDataCache::clear() {
  m_bboxes.clear();
  m_triangles.clear();
  m_topology.clear();
  m_normals.clear();
}

void KFSDataCache::copy(const KFSDataCache& other) {
  m_bboxes.copy(other.m_bboxes);
  m_triangles.copy(other.m_triangles);
  m_topology.copy(other.m_topology);
  m_normals.copy(other.m_normals);
}

void KFSDataCache::swap(KFSDataCache& other) {
  m_bboxes.swap(other.m_bboxes);
  m_triangles.swap(other.m_triangles);
  m_topology.swap(other.m_topology);
  m_normals.swap(other.m_normals);
}
