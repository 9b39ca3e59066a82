#include "platform/plugrite/VxMaterial.h"

// OpenGL's default material: dark grey ambient, light grey diffuse, no highlight, no glow.
VxMaterial::VxMaterial()
    : m_ambient(0.2f, 0.2f, 0.2f, 1.0f),
      m_diffuse(0.8f, 0.8f, 0.8f, 1.0f),
      m_specular(0.0f, 0.0f, 0.0f, 1.0f),
      m_emission(0.0f, 0.0f, 0.0f, 1.0f) {}

VxMaterial::~VxMaterial() = default;
