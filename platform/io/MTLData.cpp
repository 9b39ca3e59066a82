/*
 * Builds a list of materials in which the setters act on the one created last, and do nothing
 * while there is none.
 */
#include "platform/io/MTLData.h"

#include <algorithm>

Material* MTLData::createMaterial(const std::string& name) {
  // Each material has its own heap allocation, so pointers already handed out stay valid when the
  // vector grows.
  m_materials.push_back(std::make_unique<Material>());
  m_current = m_materials.back().get();
  m_current->name = name;
  return m_current;
}

void MTLData::setDiffuseColor(float r, float g, float b, float a) {
  if (!m_current) return;
  const float color[4] = {r, g, b, a};
  std::copy(color, color + 4, m_current->diffuse);
}

void MTLData::setTextureOnDiffuse(const std::string& file) {
  if (m_current) m_current->diffuseTexture = file;
}

void MTLData::setSpecularColor(float r, float g, float b, float a) {
  if (!m_current) return;
  const float color[4] = {r, g, b, a};
  std::copy(color, color + 4, m_current->specular);
}

void MTLData::setSpecularExponent(float exponent) {
  if (m_current) m_current->specularExponent = exponent;
}

void MTLData::setTransparency(float transparency) {
  if (m_current) m_current->transparency = transparency;
}

// Gives null for a negative or too large index; the list keeps ownership.
Material* MTLData::getMaterial(int i) const {
  return i >= 0 && i < getNumMaterials() ? m_materials[static_cast<size_t>(i)].get() : nullptr;
}
