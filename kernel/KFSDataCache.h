#pragma once

#include "kernel/KBBoxCache.h"
#include "kernel/KFSTopoCache.h"
#include "kernel/KNormalsCache.h"
#include "kernel/KTrianglesCache.h"

// Everything derived from one face set and kept with it: bounding boxes, the triangle store,
// the topology and the normals. Each product is built on its first request; the owner clears
// the caches whenever it changes the face set.
class KFSDataCache {
public:
  KFSDataCache() = default;
  KFSDataCache(const KFSDataCache& other) { copy(other); }
  KFSDataCache& operator=(const KFSDataCache& other) {
    copy(other);
    return *this;
  }
  ~KFSDataCache() { clear(); }

  void clear();
  void copy(const KFSDataCache& other);
  void swap(KFSDataCache& other);

  KBBoxCache& getBBoxes() { return m_bboxes; }
  const KBBoxCache& getBBoxes() const { return m_bboxes; }
  KTrianglesCache& getTriangles() { return m_triangles; }
  const KTrianglesCache& getTriangles() const { return m_triangles; }
  KFSTopoCache& getTopology() { return m_topology; }
  const KFSTopoCache& getTopology() const { return m_topology; }
  KNormalsCache& getNormals() { return m_normals; }
  const KNormalsCache& getNormals() const { return m_normals; }

private:
  KBBoxCache m_bboxes;
  KTrianglesCache m_triangles;
  KFSTopoCache m_topology;
  KNormalsCache m_normals;
};
