#include "plugins/BridgePlug/BridgeModelReader.h"

#include "applayer/corvane/VxGlobals.h"
#include "applayer/corvane/VxNodeBuilder.h"
#include "applayer/corvane/VxSceneGraph.h"
#include "applayer/corvane/VxShape.h"
#include "core/MatAff4f.h"
#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "plugins/BridgePlug/BridgeRecord.h"

#include <cmath>

BridgeModelReader::BridgeModelReader(std::vector<std::string>& textureFolders,
                                     std::vector<std::string>& texturePaths)
    : m_textureFolders(textureFolders), m_texturePaths(texturePaths) {}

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
  if (!scene->addObject(shape, MatAff4f::identity(), nullptr, true)) {
    shape->deleteIfNotRef();
    error = "the object could not enter the scene";
    return false;
  }
  return true;
}
