#pragma once

#include <GL/glew.h>

#include <cstdint>

class MatAff4f;
class VxTexture;
class VxTextureOGL;

// The OpenGL textures of the renderer. Material textures are made from their images at their
// first bind, made again when the image is newer than the texture, and patched (level 0 of the
// edited rectangle) after edits; a bump texture bound on the bump channel is uploaded as a
// normal map. Beside them the renderer keeps a normalization cube map, a light map for the
// lighting mode, a 1 x 1 black texture and the shadow-mapping depth texture, each made on first
// use in the context current then. Texture names are 0xFFFFFFFF for none. Every function needs
// the view's context current.

// The bump channel of a material.
constexpr int kBumpChannel = 2;

// Whether the driver gives the multitexture entry points (OpenGL 1.3).
inline bool hasActiveTexture() { return glActiveTexture != nullptr; }
inline bool hasClientActiveTexture() { return glClientActiveTexture != nullptr; }

// Makes the texture current on unit (GL_TEXTURE0 + n) with GL_TEXTURE_2D enabled, its wraps,
// linear filters and its matrix loaded. False, GL_TEXTURE_2D disabled on the unit, for a null or
// invisible texture, one without mirror, or a failed upload.
bool bindTexture(VxTexture* texture, int channel, GLenum unit);
// The two upload steps of bindTexture.
bool createTexture(VxTexture* texture, VxTextureOGL* mirror, int channel);
bool updateTexture(VxTexture* texture, VxTextureOGL* mirror, int channel);

// A 32 x 32 cube map whose texels are their own directions, as colours.
uint32_t getNormalizationCubeMap();
bool fillNormalizationCubeMap();

// The light map of VxRenderSettings::getActualLighting, from the resource image "lightmap<mode>";
// rebuilt only when the mode changes. False when the image is missing.
bool updateLightMapTexture();
uint32_t getLightMapTexture();

uint32_t getBlackTexture();

// Shadow mapping: the depth texture of size x size (made once), compared on the unit set up by
// bindShadowMap; soft shadows keep 90 % of the colour.
void setShadowMapping(bool enable, int size, bool soft);
bool bindShadowMap(GLenum unit);
bool unbindShadowMap();
// Borrowed; null for none.
void setShadowTextureMatrix(const MatAff4f* matrix);
uint32_t getShadowMapTexture();
