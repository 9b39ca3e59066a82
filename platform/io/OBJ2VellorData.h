#pragma once

#include <cstdint>
#include <string>
#include <vector>

class MTLData;
struct Material;
struct OBJFormat;

// The OBJ data builder: statements of one object in the order a reader meets them, gathered
// into the translator's format; close hands the object to the translator. Point and
// texture-coordinate indices of faces are 1-based, as in OBJ files; normal indices are those
// addVertexNormal returned. The material set applies to the faces added after it.
class OBJ2VellorData {
public:
  explicit OBJ2VellorData(OBJFormat& format);

  void newGroup(const std::vector<std::string>& names);
  void addVertex(float x, float y, float z);
  void addTextCoord(float u, float v);
  // The index of the normal.
  int32_t addVertexNormal(float x, float y, float z);
  void setObjectMaterial(const Material* material, MTLData& library);
  // n corners: points and texture coordinates 1-based (texCoords may be null), normals as
  // addVertexNormal gave them (may be null).
  void addFace(int n, const int32_t* points, const int32_t* texCoords, const int32_t* normals);
  // The points so far, x, y, z each.
  const std::vector<float>& getVertices() const;
  // Ends the object; false when nothing could be added to the scene.
  bool close(MTLData& library, bool, bool);

  // How many times the material changed (for the callers' tests).
  int getNumMaterialChanges() const { return m_materialChanges; }

private:
  OBJFormat& m_format;
  const Material* m_material = nullptr;
  int m_materialChanges = 0;
};
