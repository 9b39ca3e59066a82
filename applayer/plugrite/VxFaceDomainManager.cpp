/*
 * Keeps a shape's material domains and a table giving each face a domain index. The table may be
 * shorter or longer than the current face count, or name a domain that is gone, so reads go
 * through getDomainsByFace, which fits it to the geometry as it stands at that moment. Further
 * domains have to be added before faces can be put into them, since setFaceDomain checks both
 * indexes.
 */
#include "applayer/plugrite/VxFaceDomainManager.h"

#include "applayer/corvane/VxFaceSetGeom.h"
#include "applayer/corvane/VxShape.h"
#include "applayer/plugrite/VxMaterialServer.h"

VxFaceDomainManager::VxFaceDomainManager(VxShape* shape)
    : m_shape(shape), m_defaultDomain(VxMaterialServer::getDefaultSurfaceMaterial()) {}

VxFaceDomainManager::~VxFaceDomainManager() = default;

int VxFaceDomainManager::addDomain(VxMaterial* material) {
  m_domains.push_back(std::make_unique<VxMaterialDomain>(material));
  return static_cast<int>(m_domains.size()) - 1;
}

bool VxFaceDomainManager::setFaceDomain(int face, int domain) {
  if (face < 0 || face >= numFaces() || domain < 0 || domain >= getNumFaceDomains()) return false;
  // The table grows only as far as the face being set: with 2 entries, setting face 5 makes it 6
  // long and puts faces 2 to 4 in domain 0.
  if (static_cast<int>(m_faceDomains.size()) <= face) m_faceDomains.resize(face + 1, 0);
  m_faceDomains[face] = domain;
  return true;
}

void VxFaceDomainManager::assignFrom(const VxFaceDomainManager& source, const QsArray<int>* sourceFaces) {
  // Clearing the domains below would destroy the source's own before they are read.
  if (&source == this) return;
  m_domains.clear();
  for (const std::unique_ptr<VxMaterialDomain>& domain : source.m_domains) {
    m_domains.push_back(std::make_unique<VxMaterialDomain>(domain->getMaterial()));
    m_domains.back()->setVisible(domain->isVisible());
  }
  m_defaultDomain.setVisible(source.m_defaultDomain.isVisible());
  const QsArray<int> byFace = source.getDomainsByFace();
  const int n = sourceFaces ? sourceFaces->size() : byFace.size();
  m_faceDomains.assign(n, 0);
  for (int f = 0; f < n; ++f) {
    const int from = sourceFaces ? (*sourceFaces)[f] : f;
    m_faceDomains[f] = from >= 0 && from < byFace.size() ? byFace[from] : 0;
  }
}

bool VxFaceDomainManager::setDomainVisible(int domain, bool visible) {
  VxMaterialDomain* d = getDomainMaterial(domain);
  if (!d) return false;
  d->setVisible(visible);
  return true;
}

int VxFaceDomainManager::getNumFaceDomains() const {
  return m_domains.empty() ? 1 : static_cast<int>(m_domains.size());
}

VxMaterialDomain* VxFaceDomainManager::getDomainMaterial(int i) const {
  // The const_cast lets this const method hand out the implicit domain for change, so
  // setDomainVisible on domain 0 works before any domain is added.
  if (m_domains.empty()) return i == 0 ? const_cast<VxMaterialDomain*>(&m_defaultDomain) : nullptr;
  return i >= 0 && i < static_cast<int>(m_domains.size()) ? m_domains[i].get() : nullptr;
}

QsArray<int> VxFaceDomainManager::getDomainsByFace() const {
  const int n = numFaces();
  const int numDomains = getNumFaceDomains();
  QsArray<int> out;
  out.resize(n, 0);
  for (int f = 0; f < n && f < static_cast<int>(m_faceDomains.size()); ++f)
    // A domain dropped since keeps its faces in domain 0.
    out[f] = m_faceDomains[f] < numDomains ? m_faceDomains[f] : 0;
  return out;
}

QsArray<int> VxFaceDomainManager::getVisibleDomainsByFace() const {
  QsArray<int> out = getDomainsByFace();
  // Indexes from getDomainsByFace lie below getNumFaceDomains, so the lookup gives no null here.
  for (int& d : out)
    if (!getDomainMaterial(d)->isVisible()) d = -1;
  return out;
}

int VxFaceDomainManager::numFaces() const {
  const VxFaceSetGeom* faces = m_shape ? VxFaceSetGeom::cast(m_shape->getGeometry()) : nullptr;
  return faces ? faces->getNumFaces() : 0;
}
