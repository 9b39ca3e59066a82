#include "plugins/BridgePlug/BridgeModelReader.h"

#include "applayer/corvane/VxGlobals.h"
#include "applayer/corvane/VxNodeBuilder.h"
#include "applayer/corvane/VxSceneGraph.h"
#include "applayer/corvane/VxShape.h"
#include "applayer/plugrite/VxFaceDomainManager.h"
#include "applayer/plugrite/VxMaterial.h"
#include "core/MatAff4f.h"
#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "plugins/BridgePlug/BridgeRecord.h"

#include <algorithm>
#include <cmath>

BridgeModelReader::BridgeModelReader(std::vector<std::string>& textureFolders,
                                     std::vector<std::string>& texturePaths,
                                     std::vector<std::unique_ptr<VxMaterial>>& materials)
    : m_textureFolders(textureFolders), m_texturePaths(texturePaths), m_materials(materials) {}

void BridgeModelReader::makeDomains(VxShape& shape, const BridgeModelRecord& record,
                                    const std::vector<int32_t>& faceMaterials) {
  const int32_t numMaterials = static_cast<int32_t>(record.materials.size());
  auto listed = [&](int32_t m) { return m >= 0 && m < numMaterials; };
  if (std::none_of(faceMaterials.begin(), faceMaterials.end(), listed)) return;
  VxFaceDomainManager* domains = shape.getFaceDomainManager();
  // One domain a material used, made in the order faces first use them; -1 the default's.
  std::vector<int> domainOf(static_cast<size_t>(numMaterials), -1);
  int defaultDomain = -1;
  for (size_t f = 0; f < faceMaterials.size(); ++f) {
    const int32_t m = faceMaterials[f];
    int& domain = listed(m) ? domainOf[static_cast<size_t>(m)] : defaultDomain;
    if (domain < 0) {
      VxMaterial* material = nullptr;
      if (listed(m)) {
        const BridgeMaterialRecord& entry = record.materials[static_cast<size_t>(m)];
        auto made = std::make_unique<VxMaterial>();
        made->setDiffuseColor(Color(entry.diffuse[0], entry.diffuse[1], entry.diffuse[2],
                                    1.0f - entry.transparency));
        made->setSpecularColor(Color(entry.specular[0], entry.specular[1], entry.specular[2], 1.0f));
        made->setShininess(entry.specularExponent);
        material = made.get();
        m_materials.push_back(std::move(made));
      }
      domain = domains->addDomain(material);
    }
    domains->setFaceDomain(static_cast<int>(f), domain);
  }
}

std::vector<Vector3f> BridgeModelReader::cornerNormals(const std::vector<float>& points,
                                                       const std::vector<int32_t>& cornerPoints) {
  const size_t n = cornerPoints.size();
  auto point = [&](size_t k) {
    const size_t p = 3 * static_cast<size_t>(cornerPoints[k]);
    return Vector3f(points[p], points[p + 1], points[p + 2]);
  };
  std::vector<Vector3f> normals;
  for (size_t k = 0; k < n; ++k) {
    const Vector3f here = point(k);
    const Vector3f previous = point((k + n - 1) % n);
    const Vector3f next = point((k + 1) % n);
    const Vector3f a(previous[0] - here[0], previous[1] - here[1], previous[2] - here[2]);
    const Vector3f b(next[0] - here[0], next[1] - here[1], next[2] - here[2]);
    Vector3f normal;
    Vector3f::cross(normal, a, b);
    const float length = std::sqrt(Vector3f::dot(normal, normal));
    if (length < 1e-6f)
      normal = Vector3f(0, 0, 0);
    else
      normal = Vector3f(normal[0] / length, normal[1] / length, normal[2] / length);
    normals.push_back(normal);
  }
  return normals;
}

bool BridgeModelReader::texturePair(const std::string& folder, const std::string& file,
                                    std::string& name) {
  name = file.substr(file.find_last_of("/\\") == std::string::npos ? 0 : file.find_last_of("/\\") + 1);
  return !name.empty() && name != "." && name != ".." && !folder.empty() && folder[0] == '/';
}

void BridgeModelReader::recordTextures(const BridgeModelRecord& record) {
  for (const BridgeMaterialRecord& material : record.materials) {
    std::string name;
    if (material.textureFile.empty() || !texturePair(material.textureFolder, material.textureFile, name))
      continue;
    m_textureFolders.push_back(material.textureFolder);
    m_texturePaths.push_back(name);
  }
}

bool BridgeModelReader::readModel(const uint8_t* data, size_t size, std::string& parentName,
                                  std::string& objectName, std::string& error) {
  BridgeModelRecord record;
  if (!readCompanionRecord(data, size, record, error)) return false;
  VxSceneGraph* scene = VxGlobals::getCurrentSceneGraph();
  if (!scene) {
    error = "no current scene";
    return false;
  }
  objectName = record.objectName;
  parentName = record.parentName;

  VxFaceSetData mesh;
  QsArray<Vector3f> points;
  for (int32_t i = 0; i < record.numPoints(); ++i)
    points.push_back(Vector3f(record.points[3 * i], record.points[3 * i + 1], record.points[3 * i + 2]));
  if (points.size() > 0) mesh.addPoints(points.size(), points.begin());
  const bool hasUVs = record.numTexCoords() > 0;
  if (hasUVs) {
    VxCoordsUVWData& uvs = mesh.getTexCoords();
    for (int32_t i = 0; i < record.numTexCoords(); ++i)
      uvs.m_uv.push_back(Vector2f(record.texCoords[2 * i], record.texCoords[2 * i + 1]));
    uvs.m_hasUV = true;
    uvs.setMappingType(VxCoordsUVWData::EXPLICIT_MAPPING);
  }
  QsArray<Vector3f> normals;
  QsArray<int> normalIndices;
  std::vector<int32_t> keptFaceMaterials;
  for (int32_t f = 0; f < record.numFaces(); ++f) {
    std::vector<int32_t> cornerPoints;
    QsArray<int> slots, uvIndices;
    for (int32_t c = record.faceStarts[f]; c < record.faceStarts[f + 1]; ++c) {
      cornerPoints.push_back(record.corners[3 * c]);
      slots.push_back(record.corners[3 * c]);
      uvIndices.push_back(record.corners[3 * c + 1]);
    }
    // A face needs three corners to be one; fewer (an unknown tag gives none) add nothing.
    if (cornerPoints.size() < 3) continue;
    for (const Vector3f& normal : cornerNormals(record.points, cornerPoints)) {
      normalIndices.push_back(normals.size());
      normals.push_back(normal);
    }
    mesh.addFace(slots, hasUVs ? &uvIndices : nullptr);
    keptFaceMaterials.push_back(record.faceMaterials[f]);
  }
  mesh.m_normals = normals;
  mesh.m_normalIndices = normalIndices;
  if (!mesh.isValid()) {
    error = "the faces do not make a mesh";
    return false;
  }
  recordTextures(record);
  VxShape* shape = VxNodeBuilder::createFaceSet(mesh, false);
  shape->setName(objectName);
  makeDomains(*shape, record, keptFaceMaterials);
  if (!scene->addObject(shape, MatAff4f::identity(), nullptr, true)) {
    shape->deleteIfNotRef();
    error = "the object could not enter the scene";
    return false;
  }
  return true;
}
