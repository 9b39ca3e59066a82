/*
 * Turns a companion record into a mesh for the current scene. readModel parses the bytes, feeds
 * points, texture coordinates and materials to an OBJ-style builder, then adds the faces one by
 * one with normals from cornerNormals, and closes the builder to finish the mesh. Materials go
 * through an MTLData library, where texturePath supplies the file to load. Only after a successful
 * close does recordTextures note the folder and file name of each usable texture.
 */
#include "plugins/BridgePlug/BridgeModelReader.h"

#include "applayer/corvane/VxGlobals.h"
#include "applayer/plugrite/VxMaterial.h"
#include "plugins/BridgePlug/BridgeRecord.h"
#include "platform/io/MTLData.h"
#include "platform/io/OBJ2VellorData.h"
#include "platform/io/VxFromOBJTranslator.h"

#include <algorithm>
#include <cmath>

BridgeModelReader::BridgeModelReader(std::vector<std::string>& textureFolders,
                                     std::vector<std::string>& texturePaths,
                                     std::vector<std::unique_ptr<VxMaterial>>& materials)
    : m_textureFolders(textureFolders), m_texturePaths(texturePaths), m_materials(materials) {}

// Gives one normal per corner of a single face, in corner order. Each index counts points from 0
// and must lie within points, which holds three floats for each.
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
    // Adding n before subtracting keeps the unsigned index from wrapping: in a face of four,
    // corner 0 has corner 3 as its previous and corner 1 as its next.
    const Vector3f previous = point((k + n - 1) % n);
    const Vector3f next = point((k + 1) % n);
    const Vector3f a(previous[0] - here[0], previous[1] - here[1], previous[2] - here[2]);
    const Vector3f b(next[0] - here[0], next[1] - here[1], next[2] - here[2]);
    Vector3f normal;
    // The order of the two edges decides which side the normal points to; swapping them would flip
    // it.
    Vector3f::cross(normal, a, b);
    const float length = std::sqrt(Vector3f::dot(normal, normal));
    // Coinciding or collinear points give a cross product of about zero, and dividing by its
    // length would yield infinite or NaN values. Such a corner gets a zero normal.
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
  // Keeps what follows the last slash of either kind: "maps\wood.png" gives "wood.png", and
  // "maps/" gives an empty name, which is refused below. name is written even when the result is
  // false.
  name = file.substr(file.find_last_of("/\\") == std::string::npos ? 0 : file.find_last_of("/\\") + 1);
  // The folder has to be absolute, and a name of "." or ".." would mean a folder, not a file.
  return !name.empty() && name != "." && name != ".." && !folder.empty() && folder[0] == '/';
}

std::string BridgeModelReader::texturePath(const std::string& folder, const std::string& file) {
  // An absolute file ignores the folder. Otherwise one slash joins them: "/tmp/a" and "b.png" give
  // "/tmp/a/b.png", as does "/tmp/a/" with "b.png".
  if (file.empty() || file[0] == '/' || folder.empty()) return file;
  return folder.back() == '/' ? folder + file : folder + '/' + file;
}

void BridgeModelReader::recordTextures(const BridgeModelRecord& record) {
  for (const BridgeMaterialRecord& material : record.materials) {
    std::string name;
    if (material.textureFile.empty() || !texturePair(material.textureFolder, material.textureFile, name))
      continue;
    // Both lists grow together, so equal indices belong to the same texture; materials without a
    // usable pair add to neither.
    m_textureFolders.push_back(material.textureFolder);
    m_texturePaths.push_back(name);
  }
}

bool BridgeModelReader::readModel(const uint8_t* data, size_t size, std::string& parentName,
                                  std::string& objectName, std::string& error) {
  BridgeModelRecord record;
  if (!readCompanionRecord(data, size, record, error)) return false;
  // The translator below is built on the scene, so its absence is reported before any geometry is
  // made.
  VxSceneGraph* scene = VxGlobals::getCurrentSceneGraph();
  if (!scene) {
    error = "no current scene";
    return false;
  }
  // Both names are set from here on, even if the mesh fails later; callers should go by the return
  // value.
  objectName = record.objectName;
  parentName = record.parentName;

  VxFromOBJTranslator translator(scene, m_materials);
  OBJ2VellorData builder(translator.getFormat());
  MTLData library;
  builder.newGroup({record.objectName});
  for (int32_t i = 0; i < record.numPoints(); ++i)
    builder.addVertex(record.points[3 * i], record.points[3 * i + 1], record.points[3 * i + 2]);
  for (int32_t i = 0; i < record.numTexCoords(); ++i)
    builder.addTextCoord(record.texCoords[2 * i], record.texCoords[2 * i + 1]);
  std::vector<const Material*> materials;
  for (const BridgeMaterialRecord& entry : record.materials) {
    // The setters that follow name no material, so they have to come straight after the creation
    // of theirs. The list keeps the record's order, as faces refer to materials by position.
    materials.push_back(library.createMaterial(entry.name));
    library.setDiffuseColor(entry.diffuse[0], entry.diffuse[1], entry.diffuse[2], 1);
    if (!entry.textureFile.empty()) library.setTextureOnDiffuse(texturePath(entry.textureFolder, entry.textureFile));
    library.setSpecularColor(entry.specular[0], entry.specular[1], entry.specular[2], 1);
    library.setSpecularExponent(entry.specularExponent);
    library.setTransparency(entry.transparency);
  }
  const bool hasUVs = record.numTexCoords() > 0;
  // Starts at -1, which no valid index equals, so the first face with a valid material sets it. A
  // face with an index out of range keeps the material set before it.
  int32_t materialSet = -1;
  for (int32_t f = 0; f < record.numFaces(); ++f) {
    const int32_t material = record.faceMaterials[f];
    if (material != materialSet && material >= 0 && material < static_cast<int32_t>(materials.size())) {
      builder.setObjectMaterial(materials[static_cast<size_t>(material)], library);
      materialSet = material;
    }
    std::vector<int32_t> cornerPoints, points, texCoords, normals;
    // faceStarts holds one entry more than there are faces: with 0, 4, 7 the first face takes
    // corners 0 to 3 and the second 4 to 6.
    for (int32_t c = record.faceStarts[f]; c < record.faceStarts[f + 1]; ++c) {
      cornerPoints.push_back(record.corners[3 * c]);
      // The record counts from 0 and the builder from 1, as OBJ does, so point 0 becomes 1.
      // cornerPoints keeps the count from 0 for cornerNormals.
      points.push_back(record.corners[3 * c] + 1);
      texCoords.push_back(record.corners[3 * c + 1] + 1);
    }
    // A face needs three corners to be one; fewer (an unknown tag gives none) add nothing.
    if (cornerPoints.size() < 3) continue;
    // The number that addVertexNormal returns goes to addFace as it is, without the shift by one.
    for (const Vector3f& normal : cornerNormals(builder.getVertices(), cornerPoints))
      normals.push_back(builder.addVertexNormal(normal[0], normal[1], normal[2]));
    // Without texture coordinates in the record the indices would refer to nothing, so null is
    // passed instead.
    builder.addFace(static_cast<int>(points.size()), points.data(), hasUVs ? texCoords.data() : nullptr,
                    normals.data());
  }
  if (!builder.close(library, false, false)) {
    error = "the faces do not make a mesh";
    return false;
  }
  // Comes after close, so a model that fails leaves no texture entries behind.
  recordTextures(record);
  return true;
}
