#pragma once

#include "core/QsArray.h"

#include <cstdint>
#include <memory>
#include <vector>

class VxMaterial;
class VxShape;

// A group of faces of a mesh that share one material.
class VxMaterialDomain {
public:
  explicit VxMaterialDomain(VxMaterial* material) : m_material(material) {}
  // Borrowed; null for the default surface material.
  VxMaterial* getMaterial() const { return m_material; }
  void setMaterial(VxMaterial* material) { m_material = material; }
  bool isVisible() const { return m_visible; }
  void setVisible(bool visible) { m_visible = visible; }

private:
  VxMaterial* m_material;
  bool m_visible = true;
};

// The material domains of one shape and the domain of each of its faces. A shape without
// domains has one, of the default surface material, holding every face. Faces the table does
// not reach (added since) are in domain 0.
class VxFaceDomainManager {
public:
  // shape: the owner (borrowed), whose face-set geometry gives the face count.
  explicit VxFaceDomainManager(VxShape* shape);
  ~VxFaceDomainManager();
  VxFaceDomainManager(const VxFaceDomainManager&) = delete;
  VxFaceDomainManager& operator=(const VxFaceDomainManager&) = delete;

  // Adds a domain of that material (borrowed; null: the default) and returns its index. The
  // first domain added replaces the implicit default one.
  int addDomain(VxMaterial* material);
  // Puts a face into a domain; false (nothing changed) for a face or domain out of range.
  bool setFaceDomain(int face, int domain);
  // Hidden domains' faces are -1 in getVisibleDomainsByFace. False for a domain out of range.
  bool setDomainVisible(int domain, bool visible);

  // Takes the domains of source (the same materials, borrowed, and visibility) in place of its
  // own; face f is put in the domain of source face sourceFaces[f] (no list: face f's own), a
  // source face out of range in domain 0.
  void assignFrom(const VxFaceDomainManager& source, const QsArray<int>* sourceFaces);

  // At least 1.
  int getNumFaceDomains() const;
  // Null for an index out of range.
  VxMaterialDomain* getDomainMaterial(int i) const;
  // The domain of each face of the shape's geometry.
  QsArray<int> getDomainsByFace() const;
  // As getDomainsByFace, with -1 for each face of a hidden domain.
  QsArray<int> getVisibleDomainsByFace() const;

private:
  int numFaces() const;

  VxShape* m_shape;
  // The one domain of a shape that has none of its own.
  VxMaterialDomain m_defaultDomain;
  std::vector<std::unique_ptr<VxMaterialDomain>> m_domains;
  std::vector<int32_t> m_faceDomains;
};
