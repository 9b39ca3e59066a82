/*
 * Keeps a material's colours, shininess and textures, holding one reference for each texture slot
 * it fills. The copy constructor, assignment and destructor all go through setTexture, so the
 * counting lives in one place. A change of texture there also resets the has-alpha state to -1,
 * which decides the order of steps in the assignment.
 */
#include "applayer/plugrite/VxMaterial.h"

#include "applayer/plugrite/VxTexture.h"

// OpenGL's default material: dark grey ambient, light grey diffuse, no highlight, no glow.
VxMaterial::VxMaterial()
    : m_ambient(0.2f, 0.2f, 0.2f, 1.0f),
      m_diffuse(0.8f, 0.8f, 0.8f, 1.0f),
      m_specular(0.0f, 0.0f, 0.0f, 1.0f),
      m_emission(0.0f, 0.0f, 0.0f, 1.0f) {}

VxMaterial::VxMaterial(const VxMaterial& other)
    : m_ambient(other.m_ambient),
      m_diffuse(other.m_diffuse),
      m_specular(other.m_specular),
      m_emission(other.m_emission),
      m_shininess(other.m_shininess),
      m_hasAlphaInTexture(other.m_hasAlphaInTexture) {
  for (int c = 0; c < kNumChannels; ++c) setTexture(c, other.m_textures[size_t(c)]);
}

VxMaterial& VxMaterial::operator=(const VxMaterial& other) {
  if (this == &other) return *this;
  m_ambient = other.m_ambient;
  m_diffuse = other.m_diffuse;
  m_specular = other.m_specular;
  m_emission = other.m_emission;
  m_shininess = other.m_shininess;
  for (int c = 0; c < kNumChannels; ++c) setTexture(c, other.m_textures[size_t(c)]);
  // Comes after the loop, because setTexture resets the state to -1 for each slot it changes.
  m_hasAlphaInTexture = other.m_hasAlphaInTexture;
  return *this;
}

VxMaterial::~VxMaterial() {
  for (int c = 0; c < kNumChannels; ++c) setTexture(c, nullptr);
}

VxTexture* VxMaterial::getTexture(int channel) const {
  if (channel < 0 || channel >= kNumChannels) return nullptr;
  return m_textures[size_t(channel)];
}

void VxMaterial::setTexture(int channel, VxTexture* texture) {
  if (channel < 0 || channel >= kNumChannels) return;
  VxTexture*& slot = m_textures[size_t(channel)];
  // Setting the same texture again keeps the has-alpha state.
  if (slot == texture) return;
  // The new texture is referenced before the old one is released, in case the old one held the
  // last reference to it.
  if (texture) texture->ref();
  if (slot) slot->unref();
  slot = texture;
  m_hasAlphaInTexture = -1;
}

bool VxMaterial::hasTextures() const {
  for (VxTexture* texture : m_textures)
    if (texture) return true;
  return false;
}
