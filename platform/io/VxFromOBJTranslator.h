#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class VxFromOBJTranslator;
class VxMaterial;
class VxSceneGraph;
class VxShape;
struct Material;

// What the OBJ builder gathers for one object: flat arrays, indices 0-based, faces as corner
// offsets (one more entry than faces) with the material of each face.
struct OBJFormat {
  std::string groupName;
  std::vector<float> vertices;   // x, y, z
  std::vector<float> texCoords;  // u, v
  std::vector<float> normals;    // x, y, z
  std::vector<int32_t> faceStarts{0};
  std::vector<int32_t> cornerPoints;
  std::vector<int32_t> cornerTexCoords;  // empty when the faces name none
  std::vector<int32_t> cornerNormals;    // empty when the faces name none
  std::vector<const Material*> faceMaterials;
  VxFromOBJTranslator* translator = nullptr;
};

// Puts what the OBJ builder gathered into a scene graph: one face-set shape named after the
// group, with a face domain for each material its faces use (their materials made from the
// library's, kept in the store the caller gives, since the domains borrow them). A material's
// diffuse texture file is loaded into a texture of the texture server; a file that is missing,
// not a regular file, larger than kMaxTextureFileBytes or not a readable image leaves the
// material without texture and is reported in the log.
class VxFromOBJTranslator {
public:
  // The largest texture image file read: a full 16384 x 16384 texture compresses to well under
  // this, and a larger file is read whole into memory before its header is looked at.
  static constexpr uintmax_t kMaxTextureFileBytes = uintmax_t(64) << 20;

  VxFromOBJTranslator(VxSceneGraph* scene, std::vector<std::unique_ptr<VxMaterial>>& materialStore);
  VxFromOBJTranslator(const VxFromOBJTranslator&) = delete;
  VxFromOBJTranslator& operator=(const VxFromOBJTranslator&) = delete;

  OBJFormat& getFormat() { return m_format; }
  // The shape added, or null (nothing added) without a scene or when the gathered data are not
  // a mesh (an index out of range, a face of fewer than three corners).
  VxShape* buildObject();

private:
  VxSceneGraph* m_scene;
  std::vector<std::unique_ptr<VxMaterial>>& m_materialStore;
  OBJFormat m_format;
};
