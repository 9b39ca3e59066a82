#include "platform/io/VxFromOBJTranslator.h"

#include "applayer/corvane/VxNodeBuilder.h"
#include "applayer/corvane/VxSceneGraph.h"
#include "applayer/corvane/VxShape.h"
#include "applayer/plugrite/VxFaceDomainManager.h"
#include "applayer/plugrite/VxMaterial.h"
#include "applayer/plugrite/VxTexture.h"
#include "applayer/plugrite/VxTextureServer.h"
#include "kernel/KMessageServer.h"
#include "core/MatAff4f.h"
#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "platform/io/MTLData.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <map>

namespace {

bool allBelow(const std::vector<int32_t>& indices, size_t count) {
  return std::all_of(indices.begin(), indices.end(),
                     [&](int32_t i) { return i >= 0 && static_cast<size_t>(i) < count; });
}

// The format's arrays agree with each other and name what exists.
bool isMesh(const OBJFormat& f) {
  const size_t corners = f.cornerPoints.size();
  if (f.faceStarts.empty() || static_cast<size_t>(f.faceStarts.back()) != corners ||
      f.faceMaterials.size() + 1 != f.faceStarts.size())
    return false;
  for (size_t i = 0; i + 1 < f.faceStarts.size(); ++i)
    if (f.faceStarts[i + 1] - f.faceStarts[i] < 3) return false;
  return allBelow(f.cornerPoints, f.vertices.size() / 3) &&
         (f.cornerTexCoords.empty() ||
          (f.cornerTexCoords.size() == corners && allBelow(f.cornerTexCoords, f.texCoords.size() / 2))) &&
         (f.cornerNormals.empty() ||
          (f.cornerNormals.size() == corners && allBelow(f.cornerNormals, f.normals.size() / 3)));
}

// Why the texture file at path must not be read, in words for the user; empty when it may be.
// The name comes from outside: only a regular file named by an absolute path (a relative one
// would be looked for in the working folder) and of a size an image could have is read; a FIFO
// or a device would block the reader or feed it without end.
std::wstring textureFileRefusal(const std::string& path) {
  namespace fs = std::filesystem;
  if (path.empty() || path[0] != '/') return L"is not named by an absolute path";
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  if (error || !fs::exists(status)) return L"does not exist";
  if (!fs::is_regular_file(status)) return L"is not a file";
  const uintmax_t size = fs::file_size(path, error);
  if (error) return L"cannot be read";
  if (size > VxFromOBJTranslator::kMaxTextureFileBytes) return L"is too large for a texture image";
  return {};
}

// Gives material the diffuse texture whose image is the file at path, registered with the
// texture server so the renderer mirrors it. A file that is refused or does not load leaves the
// material without texture, with a log line saying why.
void loadDiffuseTexture(VxMaterial& material, const std::string& path, const std::string& name) {
  std::wstring reason = textureFileRefusal(path);
  if (reason.empty()) {
    auto* texture = new VxTexture;
    AutoRefUnref keep(texture, AutoRefUnref::e_delete);
    if (texture->loadImage(path)) {
      VxTextureServer::add(texture);
      material.setTexture(0, texture);
      return;
    }
    reason = L"cannot be read as an image";
  }
  KMessageServer::displayLog(L"The texture image \"%ls\" of the material \"%ls\" %ls; the material has no texture.",
                             wxString::FromUTF8(path.c_str()).wc_str(),
                             wxString::FromUTF8(name.c_str()).wc_str(), reason.c_str());
}

VxMaterial* makeMaterial(const Material& m) {
  auto* material = new VxMaterial;
  material->setDiffuseColor(Color(m.diffuse[0], m.diffuse[1], m.diffuse[2], 1.0f - m.transparency));
  material->setSpecularColor(Color(m.specular[0], m.specular[1], m.specular[2], m.specular[3]));
  material->setShininess(m.specularExponent);
  if (!m.diffuseTexture.empty()) loadDiffuseTexture(*material, m.diffuseTexture, m.name);
  return material;
}

}  // namespace

VxFromOBJTranslator::VxFromOBJTranslator(VxSceneGraph* scene,
                                         std::vector<std::unique_ptr<VxMaterial>>& materialStore)
    : m_scene(scene), m_materialStore(materialStore) {
  m_format.translator = this;
}

VxShape* VxFromOBJTranslator::buildObject() {
  const OBJFormat& f = m_format;
  if (!m_scene || !isMesh(f)) return nullptr;
  VxFaceSetData mesh;
  QsArray<Vector3f> points;
  for (size_t i = 0; i + 2 < f.vertices.size(); i += 3)
    points.push_back(Vector3f(f.vertices[i], f.vertices[i + 1], f.vertices[i + 2]));
  if (points.size() > 0) mesh.addPoints(points.size(), points.begin());
  const bool hasUVs = !f.cornerTexCoords.empty();
  if (hasUVs) {
    VxCoordsUVWData& uvs = mesh.getTexCoords();
    for (size_t i = 0; i + 1 < f.texCoords.size(); i += 2)
      uvs.m_uv.push_back(Vector2f(f.texCoords[i], f.texCoords[i + 1]));
    uvs.m_hasUV = true;
    uvs.setMappingType(VxCoordsUVWData::EXPLICIT_MAPPING);
  }
  for (size_t face = 0; face + 1 < f.faceStarts.size(); ++face) {
    QsArray<int> slots, uvIndices;
    for (int32_t c = f.faceStarts[face]; c < f.faceStarts[face + 1]; ++c) {
      slots.push_back(f.cornerPoints[static_cast<size_t>(c)]);
      if (hasUVs) uvIndices.push_back(f.cornerTexCoords[static_cast<size_t>(c)]);
    }
    mesh.addFace(slots, hasUVs ? &uvIndices : nullptr);
  }
  if (!f.cornerNormals.empty()) {
    for (size_t i = 0; i + 2 < f.normals.size(); i += 3)
      mesh.m_normals.push_back(Vector3f(f.normals[i], f.normals[i + 1], f.normals[i + 2]));
    for (int32_t n : f.cornerNormals) mesh.m_normalIndices.push_back(n);
  }
  if (!mesh.isValid()) return nullptr;

  VxShape* shape = VxNodeBuilder::createFaceSet(mesh, false);
  shape->setName(f.groupName);
  // A domain for each material used, in the order the faces first use them; faces of none share
  // the default's.
  if (std::any_of(f.faceMaterials.begin(), f.faceMaterials.end(), [](const Material* m) { return m; })) {
    VxFaceDomainManager* domains = shape->getFaceDomainManager();
    std::map<const Material*, int> domainOf;
    for (size_t face = 0; face < f.faceMaterials.size(); ++face) {
      const Material* m = f.faceMaterials[face];
      auto found = domainOf.find(m);
      if (found == domainOf.end()) {
        VxMaterial* material = nullptr;
        if (m) {
          m_materialStore.emplace_back(makeMaterial(*m));
          material = m_materialStore.back().get();
        }
        found = domainOf.emplace(m, domains->addDomain(material)).first;
      }
      domains->setFaceDomain(static_cast<int>(face), found->second);
    }
  }
  if (!m_scene->addObject(shape, MatAff4f::identity(), nullptr, true)) {
    shape->deleteIfNotRef();
    return nullptr;
  }
  return shape;
}
