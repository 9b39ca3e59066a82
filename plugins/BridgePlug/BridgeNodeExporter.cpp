#include "plugins/BridgePlug/BridgeNodeExporter.h"

#include "applayer/corvane/VxFaceSetGeom.h"
#include "applayer/corvane/VxNodeLink.h"
#include "applayer/corvane/VxSDK.h"
#include "applayer/corvane/VxShape.h"
#include "applayer/plugrite/VxCatmullClarkShape.h"
#include "applayer/plugrite/VxFaceDomainManager.h"
#include "applayer/plugrite/VxMaterial.h"
#include "applayer/plugrite/VxMaterialServer.h"
#include "core/MatAff4f.h"
#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "plugins/BridgePlug/BridgeTextureFiles.h"

#include <algorithm>
#include <optional>

namespace {

float determinant3(const MatAff4f& m) {
  Vector3f columns[3];
  const Vector3f axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int i = 0; i < 3; ++i) m.multRightVec3fAsDir(columns[i], axes[i]);
  Vector3f c;
  Vector3f::cross(c, columns[1], columns[2]);
  return Vector3f::dot(columns[0], c);
}

// The materials of the shape's domains, each once (the default surface material stands for a
// domain without one), and the index of each domain's material in that list.
void collectMaterials(VxShape& shape, std::vector<VxMaterial*>& materials,
                      std::vector<int32_t>& domainMaterial) {
  VxFaceDomainManager* domains = shape.getFaceDomainManager();
  const int numDomains = domains ? domains->getNumFaceDomains() : 0;
  for (int i = 0; i < numDomains; ++i) {
    VxMaterialDomain* domain = domains->getDomainMaterial(i);
    VxMaterial* material = domain ? domain->getMaterial() : nullptr;
    if (!material) material = VxMaterialServer::getDefaultSurfaceMaterial();
    auto at = std::find(materials.begin(), materials.end(), material);
    if (at == materials.end()) at = materials.insert(materials.end(), material);
    domainMaterial.push_back(static_cast<int32_t>(at - materials.begin()));
  }
}

}  // namespace

BridgeNodeExporter::BridgeNodeExporter(VxNode* node, std::vector<std::string>& textureFolders,
                                       std::vector<std::string>& texturePaths) {
  if (!node) return;
  VxNode* parent = node->getParent(0);
  m_record.parentName = parent ? parent->getName() : std::string();
  m_record.objectName = node->getName();
  VxShape* shape = VxShape::cast(node);
  if (!shape) return;
  m_hasMesh = true;
  m_record.faceStarts.assign(1, 0);
  // A Catmull-Clark shape goes out collapsed: a plain face set of its subdivided surface with the
  // material domains its faces took from the control, made aside (the scene keeps the shape and
  // records no undo step) and let go at the end.
  std::optional<AutoRefUnref> collapsed;
  if (shape->getTypeID().getName() == "CatmullClarkShape") {
    if (VxShape* plain = VxSDK::getCollapsedShape(VxCatmullClarkShape::cast(shape), true)) {
      collapsed.emplace(plain, AutoRefUnref::e_delete);
      shape = plain;
    }
  }
  // Any other dynamic shape's geometry is its computed result, so the copy taken below is the
  // shape collapsed; collapsing it in the scene instead would replace the node and record an undo
  // step.
  const VxFaceSetGeom* geom = VxFaceSetGeom::cast(shape->getGeometry());
  if (!geom) {
    m_record.texCoords = {0, 0};
    return;
  }
  VxFaceSetData data = geom->getFaceSetData();
  if (data.m_allQuads) data.generateFacesLoopsForQuadSet();

  MatAff4f transform = MatAff4f::identity();
  if (VxNodeLink* link = node->getParentLink(0)) transform = link->getTransform();
  for (int i = 0; i < data.getNumPoints(); ++i) {
    Vector3f p;
    transform.multRightVec3f(p, data.getPoint(i));
    m_record.points.insert(m_record.points.end(), {p[0], p[1], p[2]});
  }
  const int numSlots = data.getNumVertices();
  const VxCoordsUVWData& uvs = data.getTexCoords();
  const bool hasUVs = uvs.m_uv.size() > 0 && uvs.m_indices.size() == numSlots;
  if (hasUVs) {
    for (int i = 0; i < uvs.m_uv.size(); ++i)
      m_record.texCoords.insert(m_record.texCoords.end(), {uvs.m_uv[i].x(), uvs.m_uv[i].y()});
  } else {
    m_record.texCoords = {0, 0};
  }
  const bool hasNormals = data.m_normalIndices.size() == numSlots;

  std::vector<VxMaterial*> materials;
  std::vector<int32_t> domainMaterial;
  collectMaterials(*shape, materials, domainMaterial);
  QsArray<int> faceDomains;
  if (VxFaceDomainManager* domains = shape->getFaceDomainManager())
    faceDomains = domains->getDomainsByFace();
  for (size_t m = 0; m < materials.size(); ++m) {
    const VxMaterial& material = *materials[m];
    BridgeMaterialRecord entry;
    entry.name = "material" + std::to_string(m);
    const Color& diffuse = material.getDiffuseColor();
    const Color& specular = material.getSpecularColor();
    for (int c = 0; c < 3; ++c) {
      entry.diffuse[c] = diffuse.getColor3f()[c];
      entry.specular[c] = specular.getColor3f()[c];
    }
    entry.specularExponent = material.getShininess();
    entry.transparency = 1.0f - diffuse.getAlpha();
    entry.textureFile = textureFileFor(material, m_record.objectName, textureFolders, texturePaths);
    m_record.materials.push_back(std::move(entry));
  }

  // A mirroring link turns the faces inside out unless each loop runs the other way.
  const bool mirrored = determinant3(transform) < 0;
  for (int f = 0; f < data.getNumFaces(); ++f) {
    int domain = f < faceDomains.size() ? faceDomains[f] : 0;
    int32_t material = domain >= 0 && domain < static_cast<int>(domainMaterial.size())
                           ? domainMaterial[domain]
                           : -1;
    m_record.beginFace(material);
    for (int l = 0; l < data.getNumLoops(f); ++l) {
      const int first = static_cast<int>(data.getPtrVertices(f, l) - data.getPtrVertex(0));
      const int count = data.getNumVertices(f, l);
      for (int k = 0; k < count; ++k) {
        const int slot = first + (mirrored ? count - 1 - k : k);
        int32_t texCoord = hasUVs ? std::max(uvs.m_indices[slot], 0) : 0;
        m_record.addCorner(data.m_vertices[slot], texCoord, hasNormals ? data.m_normalIndices[slot] : 0);
      }
    }
  }
}

int32_t BridgeNodeExporter::computeSize() const {
  if (!m_hasMesh) return 0;
  return static_cast<int32_t>(std::max<int64_t>(bridgeRecordSize(m_record), 0));
}

int32_t BridgeNodeExporter::serialize(uint8_t* dest, size_t capacity) const {
  if (!m_hasMesh) return 0;
  return writeBridgeRecord(m_record, dest, capacity);
}
