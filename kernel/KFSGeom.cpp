/*
 * Gives access to a mesh's edges and adjacency, computed on demand. Each getter first has the
 * topology cache build its product from m_data, then returns the cached array, so callers need no
 * build call of their own. The results describe the mesh as it was when built.
 */
#include "kernel/KFSGeom.h"

K_DEFINE_CLASS(KFSGeom, "KFSGeom", KGeom)

KFSGeom::KFSGeom(const KFSGeom& other) : KClass(other), MultiRefObject(), KGeom(other) {
  m_data = other.m_data;
  // The caches are copied along with the mesh they derive from, so products already built need not
  // be computed again.
  m_caches.copy(other.m_caches);
}

KFSGeom& KFSGeom::operator=(const KFSGeom& other) {
  KGeom::operator=(other);
  m_data = other.m_data;
  m_caches.copy(other.m_caches);
  return *this;
}

const QsArray<KEdge>& KFSGeom::getEdges() const {
  m_caches.getTopology().buildEdges(m_data);
  return m_caches.getTopology().getEdges();
}

const QsArray<DirIndex>& KFSGeom::getEdgeIndices() const {
  m_caches.getTopology().buildEdgeIndices(m_data);
  return m_caches.getTopology().getCornerEdges();
}

// Groups and indices come from the same build, so the two getters work in either order.
const QsArray<int>& KFSGeom::getEdgeToFacesGroups() const {
  m_caches.getTopology().buildEdgeToFaces(m_data);
  return m_caches.getTopology().getEdgeToFacesGroups();
}

const QsArray<DirIndex>& KFSGeom::getEdgeToFacesIndices() const {
  m_caches.getTopology().buildEdgeToFaces(m_data);
  return m_caches.getTopology().getEdgeToFacesIndices();
}

const QsArray<int>& KFSGeom::getPointToEdgesGroups() const {
  m_caches.getTopology().buildPointToEdges(m_data);
  return m_caches.getTopology().getPointToEdgesGroups();
}

const QsArray<DirIndex>& KFSGeom::getPointToEdgesIndices() const {
  m_caches.getTopology().buildPointToEdges(m_data);
  return m_caches.getTopology().getPointToEdgesIndices();
}

const QsArray<int>& KFSGeom::getPointToFacesGroups() const {
  m_caches.getTopology().buildPointToFaces(m_data);
  return m_caches.getTopology().getPointToFacesGroups();
}

// Faces around a point are plain numbers, without the direction that the DirIndex results carry.
const QsArray<int>& KFSGeom::getPointToFacesIndices() const {
  m_caches.getTopology().buildPointToFaces(m_data);
  return m_caches.getTopology().getPointToFacesIndices();
}
