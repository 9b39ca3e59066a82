/*
 * Binds a scene node to one counted geometry and to helper objects derived from it, which are made
 * on first request. A new or edited geometry goes through geometryChanged, which drops the cached
 * blocks and notifies unless the shape is in edition.
 */
#include "applayer/corvane/VxShape.h"

#include "core/BoundingBox.h"
#include "applayer/corvane/VxFSSubdivCache.h"
#include "applayer/corvane/VxFaceSetGeom.h"
#include "applayer/plugrite/VxFaceDomainManager.h"
#include "applayer/plugrite/VxSymmetryServer.h"

K_DEFINE_CLASS(VxShape, "VxShape", VxNode)

VxShape::~VxShape() {
  // Must come before the deletes, because setGeometry still calls into m_subdivCache.
  setGeometry(nullptr);
  delete m_domains;
  delete m_symmetry;
  delete m_subdivCache;
}

void VxShape::setGeometry(VxGeom* geom) {
  if (geom == m_geom) return;
  if (geom) {
    geom->ref();
    geom->setShape(this);
  }
  if (m_geom) {
    // The old geometry may already name another shape, and that link must survive.
    if (m_geom->getShape() == this) m_geom->setShape(nullptr);
    m_geom->unref();
  }
  m_geom = geom;
  // Covers a null geometry too, for which geometryChanged is not called.
  if (m_subdivCache) m_subdivCache->invalidate();
  if (m_geom) geometryChanged();
}

bool VxShape::swapGeomData(VxFaceSetData& data, VxGeomModif& modif) {
  auto* faces = VxFaceSetGeom::cast(m_geom);
  if (!faces) return false;
  faces->swapData(data, modif);
  return true;
}

bool VxShape::getNodeBoundingBox(BoundingBox& box, bool withChildren, bool visibleOnly) const {
  bool any = m_geom && m_geom->getLocalBBox(box);
  // The base call stands first so that it runs even when the geometry gave a box.
  return VxNode::getNodeBoundingBox(box, withChildren, visibleOnly) || any;
}

VxFaceDomainManager* VxShape::getFaceDomainManager() {
  if (!m_domains) m_domains = new VxFaceDomainManager(this);
  return m_domains;
}

VxSymmetryCacheData* VxShape::getSymmetryCacheData(bool create) {
  if (!m_symmetry && create) m_symmetry = new VxSymmetryCacheData;
  return m_symmetry;
}

VxFSSubdivCache* VxShape::getSubdivCache() {
  if (!m_subdivCache) m_subdivCache = new VxFSSubdivCache(this);
  return m_subdivCache;
}

void VxShape::geometryChanged() {
  if (m_subdivCache) m_subdivCache->invalidate();
  if (!isInEdition()) notifyChanged();
}
