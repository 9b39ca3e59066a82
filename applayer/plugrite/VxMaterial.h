#pragma once

#include "core/Color.h"

#include <array>
#include <cstdint>

class VxTexture;

// A surface or line material: its four colours, its shininess (0 ... 128, OpenGL's range) and
// its textures by channel (0 colour, 2 bump; the others are the SDK's). Holds a reference on
// each texture.
class VxMaterial {
public:
  static constexpr int kNumChannels = 8;

  VxMaterial();
  VxMaterial(const VxMaterial& other);
  VxMaterial& operator=(const VxMaterial& other);
  virtual ~VxMaterial();

  // Null when the channel has none or is outside 0 ... kNumChannels - 1.
  VxTexture* getTexture(int channel) const;
  // Out-of-range channels are ignored. Forgets the has-alpha state.
  void setTexture(int channel, VxTexture* texture);
  bool hasTextures() const;
  // Whether a texture has alpha, as the renderer last found it: -1 not known, 0 no, else yes.
  int32_t getHasAlphaInTexture() const { return m_hasAlphaInTexture; }
  void setHasAlphaInTexture(int32_t state) { m_hasAlphaInTexture = state; }

  const Color& getAmbientColor() const { return m_ambient; }
  const Color& getDiffuseColor() const { return m_diffuse; }
  const Color& getSpecularColor() const { return m_specular; }
  const Color& getEmissionColor() const { return m_emission; }
  float getShininess() const { return m_shininess; }
  void setAmbientColor(const Color& c) { m_ambient = c; }
  void setDiffuseColor(const Color& c) { m_diffuse = c; }
  void setSpecularColor(const Color& c) { m_specular = c; }
  void setEmissionColor(const Color& c) { m_emission = c; }
  void setShininess(float s) { m_shininess = s; }

private:
  Color m_ambient;
  Color m_diffuse;
  Color m_specular;
  Color m_emission;
  float m_shininess = 0.0f;
  std::array<VxTexture*, kNumChannels> m_textures{};
  int32_t m_hasAlphaInTexture = -1;
};
