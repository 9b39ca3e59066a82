/*
 * Holds plain values: the getters return references to the material's own colours, so they follow
 * later changes and end with the material. The virtual destructor lets a derived material be
 * deleted through this type.
 */
#pragma once

#include "core/Color.h"

// A surface or line material: its four colours and its shininess (0 ... 128, OpenGL's range).
class VxMaterial {
public:
  VxMaterial();
  virtual ~VxMaterial();

  const Color& getAmbientColor() const { return m_ambient; }
  const Color& getDiffuseColor() const { return m_diffuse; }
  const Color& getSpecularColor() const { return m_specular; }
  const Color& getEmissionColor() const { return m_emission; }
  float getShininess() const { return m_shininess; }
  void setAmbientColor(const Color& c) { m_ambient = c; }
  void setDiffuseColor(const Color& c) { m_diffuse = c; }
  void setSpecularColor(const Color& c) { m_specular = c; }
  void setEmissionColor(const Color& c) { m_emission = c; }
  // Stored as given, without clamping to the range.
  void setShininess(float s) { m_shininess = s; }

private:
  Color m_ambient;
  Color m_diffuse;
  Color m_specular;
  Color m_emission;
  float m_shininess = 0.0f;
};
