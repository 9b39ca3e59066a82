/*
 * Uploads material images as OpenGL textures and sets up the texture units that draw with them,
 * using the fixed-function pipeline. A bind picks between a full upload, a patch of the edited
 * rectangle and a plain bind, from the mirror's texture name and modified region. The helper
 * textures and the shadow state are file-wide variables, shared by all views and filled when first
 * needed. For shadows, switch the mapping on first, then bind a unit, draw, and unbind it while
 * the mapping is still on.
 */
#include "plugins/RenderPlug/VxTextureServicesOGL.h"

#include <GL/glu.h>
#include <wx/image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "core/MatAff4f.h"
#include "framework/services/ResourceServer.h"
#include "applayer/plugrite/VxImage.h"
#include "applayer/plugrite/VxRenderSettings.h"
#include "applayer/plugrite/VxTexture.h"
#include "plugins/RenderPlug/VxNormalMap.h"
#include "plugins/RenderPlug/VxTextureOGL.h"

namespace {

constexpr uint32_t kNone = VxTextureOGL::kNoTexture;

uint32_t s_cubeMap = kNone;
uint32_t s_lightMap = kNone;
int s_lightMapMode = -1;
uint32_t s_black = kNone;
uint32_t s_shadowMap = kNone;

// Shared by the shadow functions below. The unit is held as the OpenGL enum (GL_TEXTURE0 + n), not
// as n, and is -1 while none has been bound since the last setShadowMapping.
struct ShadowState {
  bool enabled = false;
  bool soft = false;
  int unit = -1;
  const MatAff4f* matrix = nullptr;
};
ShadowState s_shadow;

// Values other than 1, 2 and 3 fall back to GL_CLAMP.
GLint wrapOf(int32_t mode) {
  switch (mode) {
    case 1: return GL_CLAMP_TO_EDGE;
    case 2: return GL_CLAMP_TO_BORDER;
    case 3: return GL_REPEAT;
    default: return GL_CLAMP;
  }
}

// Rows of the uploads are tightly packed (an RGB row need not be a multiple of 4 bytes): the
// unpack alignment is 1 while uploading, then restored.
class TightRows {
public:
  TightRows() {
    // A row of 3 RGB pixels takes 9 bytes; with an alignment of 4 OpenGL would step 12 bytes to
    // the next row and skew the picture.
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &m_alignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  }
  ~TightRows() { glPixelStorei(GL_UNPACK_ALIGNMENT, m_alignment); }
  TightRows(const TightRows&) = delete;
  TightRows& operator=(const TightRows&) = delete;

private:
  GLint m_alignment = 4;
};

// A new texture name, bound to target.
GLuint newTexture(GLenum target) {
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(target, name);
  return name;
}

}  // namespace

// Whichever way the texture is obtained, it must end up bound to GL_TEXTURE_2D on this unit,
// because the wrap and filter calls at the end act on the bound texture.
bool bindTexture(VxTexture* texture, int channel, GLenum unit) {
  VxTextureOGL* mirror = texture && texture->isVisible()
                             ? getTextureOGL(texture->getIndexInManager())
                             : nullptr;
  bool bound = false;
  if (mirror) {
    if (!hasActiveTexture()) return false;
    glActiveTexture(unit);
    GLuint name = mirror->getTextureId();
    VxImage* image = texture->getImage();
    // The image is newer than its texture: the old name is deleted and the mirror reset, which
    // leads to a full upload below. Taking over the image's time keeps the next bind from
    // uploading again.
    if (image && texture->getModificationTime() < image->getModificationTime()) {
      if (name != kNone) glDeleteTextures(1, &name);
      name = kNone;
      mirror->setTextureId(kNone);
      texture->setModificationTime(image->getModificationTime());
    }
    if (name == kNone)
      bound = createTexture(texture, mirror, channel);
    else if (mirror->isModified())
      bound = updateTexture(texture, mirror, channel);
    else {
      glBindTexture(GL_TEXTURE_2D, name);
      bound = true;
    }
  }
  // The unit is switched off so that a texture left on it by an earlier draw does not show on this
  // object.
  if (!bound) {
    if (hasActiveTexture()) {
      glActiveTexture(unit);
      glDisable(GL_TEXTURE_2D);
    }
    return false;
  }
  glEnable(GL_TEXTURE_2D);
  glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
  glTexEnvf(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_MODULATE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrapOf(texture->getWrapModeU()));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrapOf(texture->getWrapModeV()));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  // The texture matrix belongs to the active unit, so it is loaded after glActiveTexture. The mode
  // goes back to GL_MODELVIEW so that later matrix calls do not change the texture matrix.
  glMatrixMode(GL_TEXTURE);
  glLoadMatrixf(texture->getTransform().getValue());
  glMatrixMode(GL_MODELVIEW);
  return true;
}

bool createTexture(VxTexture* texture, VxTextureOGL* mirror, int channel) {
  const VxImage* image = texture ? texture->getImage() : nullptr;
  if (!image || !mirror) return false;
  int width = 0, height = 0;
  VxSdkImage::ImagePacking packing;
  const uint8_t* bits = image->getBitmap(width, height, packing);
  if (!bits) return false;
  const int depth = image->getDepth();
  // Storing the name also empties the modified region: the full upload that follows already
  // contains those edits.
  mirror->setTextureId(newTexture(GL_TEXTURE_2D));
  TightRows tight;
  if (channel == kBumpChannel && texture->isBump()) {
    mirror->setTransparency(false);
    std::unique_ptr<VxPixelBuffer> map(buildNormalMap(image));
    if (!map) return false;
    // GLU answers 0 for success. It also rescales an image whose sides are not powers of two if
    // the OpenGL version requires it.
    return gluBuild2DMipmaps(GL_TEXTURE_2D, 4, width, height, GL_RGBA, GL_UNSIGNED_BYTE,
                             map->data) == 0;
  }
  GLenum format;
  switch (packing) {
    case VxSdkImage::RGBA:
      mirror->setTransparency(image->hasTransparentAlphaValue());
      format = GL_RGBA;
      break;
    case VxSdkImage::RGB:
      mirror->setTransparency(false);
      format = GL_RGB;
      break;
    default: return false;
  }
  return gluBuild2DMipmaps(GL_TEXTURE_2D, depth, width, height, format, GL_UNSIGNED_BYTE, bits) ==
         0;
}

// Patches the existing texture in place, keeping its name and size. The region is cleared once the
// edits are dealt with, so the next bind is a plain one.
bool updateTexture(VxTexture* texture, VxTextureOGL* mirror, int channel) {
  if (!texture || !mirror) return false;
  glBindTexture(GL_TEXTURE_2D, mirror->getTextureId());
  const VxImage* image = texture->getImage();
  if (!image) return false;
  Vector2s position, size;
  mirror->getModifiedRegion(position, size);
  // Edits reported outside the image change nothing of it: the region is cut to the image.
  const int x0 = std::max(0, int(position.x()));
  const int y0 = std::max(0, int(position.y()));
  // The right and bottom bounds are exclusive. On a 64 x 64 image, position (-3, 0) with size (10,
  // 4) gives x from 0 to 7 and y from 0 to 4, a patch of 7 x 4 texels.
  const int x1 = std::min(image->getWidth(), int(position.x()) + int(size.x()));
  const int y1 = std::min(image->getHeight(), int(position.y()) + int(size.y()));
  if (x1 <= x0 || y1 <= y0) {
    mirror->clearModifiedRegion();
    return true;
  }
  TightRows tight;
  if (channel == kBumpChannel && texture->isBump()) {
    mirror->setTransparency(false);
    // Both x bounds come before the y bounds here, unlike in the OpenGL call below.
    std::unique_ptr<VxPixelBuffer> map(buildNormalMapRegion(image, x0, x1, y0, y1));
    if (!map) return false;
    glTexSubImage2D(GL_TEXTURE_2D, 0, x0, y0, x1 - x0, y1 - y0, GL_RGBA, GL_UNSIGNED_BYTE,
                    map->data);
    mirror->clearModifiedRegion();
    return true;
  }
  const int32_t packing = image->getPacking();
  // Transparency is asked of the whole image, since an edit may add the first transparent pixel or
  // remove the last one.
  if (packing == VxSdkImage::RGBA)
    mirror->setTransparency(image->hasTransparentAlphaValue());
  else if (packing != VxSdkImage::RGB)
    return false;
  VxImage* copy = new VxImage;
  copy->ref();
  const Vector2s at{int16_t(x0), int16_t(y0)};
  const Vector2s extent{int16_t(x1 - x0), int16_t(y1 - y0)};
  // With tight rows OpenGL reads the rectangle's rows one after another, so it is first copied out
  // of the wider image. The copy is held by its own reference, released below.
  if (image->getSubImage(*copy, at, extent))
    glTexSubImage2D(GL_TEXTURE_2D, 0, x0, y0, x1 - x0, y1 - y0,
                    packing == VxSdkImage::RGB ? GL_RGB : GL_RGBA, GL_UNSIGNED_BYTE,
                    copy->getBitmap());
  copy->unref();
  mirror->clearModifiedRegion();
  return true;
}

uint32_t getNormalizationCubeMap() {
  if (s_cubeMap == kNone) {
    s_cubeMap = newTexture(GL_TEXTURE_CUBE_MAP);
    fillNormalizationCubeMap();
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Level 0 is the only one filled, and OpenGL's default minifying filter needs mipmaps; without
    // GL_LINEAR the cube map would be incomplete and not sampled.
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
  }
  return s_cubeMap;
}

// Writes into the cube map bound at the call, so the map must be bound first.
bool fillNormalizationCubeMap() {
  constexpr int kSide = 32;
  std::vector<uint8_t> buffer(kSide * kSide * 3);
  const GLenum faces[6] = {GL_TEXTURE_CUBE_MAP_POSITIVE_X, GL_TEXTURE_CUBE_MAP_NEGATIVE_X,
                           GL_TEXTURE_CUBE_MAP_POSITIVE_Y, GL_TEXTURE_CUBE_MAP_NEGATIVE_Y,
                           GL_TEXTURE_CUBE_MAP_POSITIVE_Z, GL_TEXTURE_CUBE_MAP_NEGATIVE_Z};
  TightRows tight;
  for (int face = 0; face < 6; ++face) {
    size_t at = 0;
    for (int i = 0; i < kSide; ++i)
      for (int j = 0; j < kSide; ++j) {
        // Texel centres measured from the middle of the face: s and t run from -15.5 to 15.5.
        const float s = float(j) + 0.5f - 16.0f;
        const float t = float(i) + 0.5f - 16.0f;
        float d[3];
        // The face's own axis is fixed at 16, half the side, and the signs of the other two follow
        // OpenGL's orientation of cube faces. A wrong sign would mirror the directions on that
        // face and show as a seam.
        switch (face) {
          case 0: d[0] = 16; d[1] = -t; d[2] = -s; break;
          case 1: d[0] = -16; d[1] = -t; d[2] = s; break;
          case 2: d[0] = s; d[1] = 16; d[2] = t; break;
          case 3: d[0] = s; d[1] = -16; d[2] = -t; break;
          case 4: d[0] = s; d[1] = -t; d[2] = 16; break;
          default: d[0] = -s; d[1] = -t; d[2] = -16; break;
        }
        const float length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        // Maps each component from -1..1 to 0..255. For face 0 and i = j = 0, d is (16, 15.5,
        // 15.5) with length about 27.14, which is stored as (202, 200, 200).
        for (float v : d) buffer[at++] = uint8_t(int((0.5f * v / length + 0.5f) * 255.0f));
      }
    glTexImage2D(faces[face], 0, GL_RGBA8, kSide, kSide, 0, GL_RGB, GL_UNSIGNED_BYTE,
                 buffer.data());
  }
  return true;
}

bool updateLightMapTexture() {
  const int mode = VxRenderSettings::getActualLighting();
  if (mode == s_lightMapMode) return true;
  s_lightMapMode = mode;
  if (s_lightMap != kNone) {
    const GLuint name = s_lightMap;
    glDeleteTextures(1, &name);
    s_lightMap = kNone;
  }
  char resource[32];
  // Mode 2, for instance, asks for "lightmap2".
  std::snprintf(resource, sizeof resource, "lightmap%d", mode);
  const wxImage* image = ResourceServer::getImage(resource);
  if (!image || !image->IsOk()) return false;
  const int width = image->GetWidth(), height = image->GetHeight();
  const unsigned char* colour = image->GetData();
  const unsigned char* alpha = image->HasAlpha() ? image->GetAlpha() : nullptr;
  if (!colour || width <= 0 || height <= 0) return false;
  // The image's rows go to OpenGL in their order: its first row is t = 0 of the sphere map.
  std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4);
  // wxImage keeps colour and alpha in separate arrays, so they are interleaved here: pixel 5 takes
  // colour bytes 15 to 17 into bytes 20 to 22 and its alpha into byte 23. An image without alpha
  // becomes opaque.
  for (size_t p = 0, n = size_t(width) * size_t(height); p < n; ++p) {
    rgba[4 * p] = colour[3 * p];
    rgba[4 * p + 1] = colour[3 * p + 1];
    rgba[4 * p + 2] = colour[3 * p + 2];
    rgba[4 * p + 3] = alpha ? alpha[p] : 255;
  }
  s_lightMap = newTexture(GL_TEXTURE_2D);
  TightRows tight;
  return gluBuild2DMipmaps(GL_TEXTURE_2D, 4, width, height, GL_RGBA, GL_UNSIGNED_BYTE,
                           rgba.data()) == 0;
}

uint32_t getLightMapTexture() { return s_lightMap; }

uint32_t getBlackTexture() {
  if (s_black == kNone) {
    s_black = newTexture(GL_TEXTURE_2D);
    const uint8_t pixel[4] = {0, 0, 0, 255};
    // A 1 x 1 image is a whole mipmap chain by itself, so this texture is complete with OpenGL's
    // default filters.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
  }
  return s_black;
}

void setShadowMapping(bool enable, int size, bool soft) {
  if (enable) {
    // A name made in a group of contexts that has gone since names no texture here.
    if (s_shadowMap != kNone && !glIsTexture(s_shadowMap)) s_shadowMap = kNone;
    if (s_shadowMap == kNone) {
      s_shadowMap = newTexture(GL_TEXTURE_2D);
      // The null pointer reserves storage without filling it. The size counts only when the
      // texture is made; a later call with another size keeps the existing one.
      glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT, size, size, 0, GL_DEPTH_COMPONENT,
                   GL_UNSIGNED_BYTE, nullptr);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    }
    GLint units = 0;
    glGetIntegerv(GL_MAX_TEXTURE_UNITS, &units);
    if (hasActiveTexture() && units > 0) {
      // OpenGL multiplies an eye plane by the inverse of the modelview matrix current at this
      // call. With the view matrix loaded, these identity planes therefore make the generated
      // coordinates world positions, so the modelview matrix at the time of the call matters.
      const GLfloat planes[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
      for (GLint k = 0; k < units; ++k) {
        glActiveTexture(GLenum(GL_TEXTURE0 + k));
        glTexGenfv(GL_S, GL_EYE_PLANE, planes[0]);
        glTexGenfv(GL_T, GL_EYE_PLANE, planes[1]);
        glTexGenfv(GL_R, GL_EYE_PLANE, planes[2]);
        glTexGenfv(GL_Q, GL_EYE_PLANE, planes[3]);
      }
    }
  }
  s_shadow.enabled = enable;
  // Forgets the unit of an earlier bind, so unbindShadowMap does nothing until bindShadowMap has
  // run again.
  s_shadow.unit = -1;
  s_shadow.soft = soft;
}

bool bindShadowMap(GLenum unit) {
  if (!s_shadow.enabled || s_shadowMap == kNone) return false;
  // Remembered for unbindShadowMap, which takes no unit of its own.
  s_shadow.unit = int(unit);
  if (!hasActiveTexture()) return false;
  glActiveTexture(unit);
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, s_shadowMap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  // Intensity puts the comparison result into red, green, blue and alpha alike, so the combiner
  // below can use it as a colour.
  glTexParameteri(GL_TEXTURE_2D, GL_DEPTH_TEXTURE_MODE, GL_INTENSITY);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_R_TO_TEXTURE);
  const GLenum generated[4][2] = {{GL_S, GL_TEXTURE_GEN_S}, {GL_T, GL_TEXTURE_GEN_T},
                                  {GL_R, GL_TEXTURE_GEN_R}, {GL_Q, GL_TEXTURE_GEN_Q}};
  // The coordinates are generated from the vertex positions, so the drawn geometry needs no
  // texture coordinates for this unit.
  for (const auto& g : generated) {
    glEnable(g[1]);
    glTexGeni(g[0], GL_TEXTURE_GEN_MODE, GL_EYE_LINEAR);
  }
  // Soft: 0.1 x comparison + 0.9 x the colour so far. Hard: the comparison times the colour.
  if (s_shadow.soft) {
    // The constant's alpha is the weight of the interpolation. For a colour so far of 0.5, a
    // failed comparison gives 0.45 and a passed one 0.55.
    const GLfloat colour[4] = {0.0f, 0.0f, 0.0f, 0.1f};
    glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, colour);
  }
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
  glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, s_shadow.soft ? GL_INTERPOLATE : GL_MODULATE);
  glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB, GL_TEXTURE);
  glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_SRC_COLOR);
  glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_RGB, GL_PREVIOUS);
  glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_RGB, GL_SRC_COLOR);
  if (s_shadow.soft) {
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE2_RGB, GL_CONSTANT);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND2_RGB, GL_SRC_ALPHA);
  }
  // The comparison darkens the colour only: the alpha so far passes unchanged (a depth texture
  // read as intensity would otherwise make shadowed fragments transparent in a saved picture).
  glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_REPLACE);
  glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA, GL_PREVIOUS);
  glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA, GL_SRC_ALPHA);
  // Loaded on the active unit, where it transforms the generated coordinates into those of the
  // depth texture.
  if (s_shadow.matrix) {
    glMatrixMode(GL_TEXTURE);
    glLoadMatrixf(s_shadow.matrix->getValue());
    glMatrixMode(GL_MODELVIEW);
  }
  return true;
}

bool unbindShadowMap() {
  if (!s_shadow.enabled || s_shadowMap == kNone || !hasActiveTexture() ||
      !hasClientActiveTexture())
    return false;
  // No unit was set up since shadow mapping was switched on: nothing to undo.
  if (s_shadow.unit < int(GL_TEXTURE0)) return false;
  // The coordinate array follows the client active unit and the enables follow the active unit, so
  // both have to be selected.
  glClientActiveTexture(GLenum(s_shadow.unit));
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glActiveTexture(GLenum(s_shadow.unit));
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_TEXTURE_GEN_S);
  glDisable(GL_TEXTURE_GEN_T);
  glDisable(GL_TEXTURE_GEN_R);
  glDisable(GL_TEXTURE_GEN_Q);
  // The matrix has to stay set from bind to unbind, since this test decides whether the unit's
  // texture matrix goes back to identity.
  if (s_shadow.matrix) {
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
  }
  return true;
}

// The pointer is kept and read at each bind, so the matrix must outlive its use here, and changes
// to its values take effect at the next bindShadowMap.
void setShadowTextureMatrix(const MatAff4f* matrix) { s_shadow.matrix = matrix; }

uint32_t getShadowMapTexture() { return s_shadowMap; }
