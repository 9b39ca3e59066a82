#pragma once

#include <memory>
#include <string>
#include <vector>

// One material of an OBJ material library, as the library's statements set it.
struct Material {
  std::string name;
  float diffuse[4] = {0.8f, 0.8f, 0.8f, 1.0f};
  std::string diffuseTexture;
  float specular[4] = {0, 0, 0, 1};
  float specularExponent = 0;
  float transparency = 0;
};

// The material library the OBJ builder reads its materials from: createMaterial makes a
// material and makes it the one the setters change. Owns its materials.
class MTLData {
public:
  Material* createMaterial(const std::string& name);
  // The setters change the current material; without one they do nothing.
  void setDiffuseColor(float r, float g, float b, float a);
  void setTextureOnDiffuse(const std::string& file);
  void setSpecularColor(float r, float g, float b, float a);
  void setSpecularExponent(float exponent);
  void setTransparency(float transparency);

  int getNumMaterials() const { return static_cast<int>(m_materials.size()); }
  Material* getMaterial(int i) const;

private:
  std::vector<std::unique_ptr<Material>> m_materials;
  Material* m_current = nullptr;
};
