/*
 * Carries out texture commands for the OpenGL driver, where one command word can ask for several
 * steps at once. setRenderTexture tests the bits in a fixed order: switching the target, naming,
 * binding or deleting, wrapping, filtering, coordinate generation, environment and last the
 * upload. The steps share one local target, while the packet supplies the name, pixels and planes.
 * The combine switch and the noted 2-D state are kept in the driver between calls. Some bits end
 * the call early, so the steps after them do not run.
 */
#include <GL/glew.h>
#include <GL/glu.h>

#include "gldriver/DriverOpenGL.h"
#include "gldriver/GlState.h"
#include "gldriver/RenderRecords.h"

namespace {

using glstate::enableIf;

// The texture commands, a bit set.
enum : uint32_t {
  TEX_NEAREST = 0x1,
  TEX_LINEAR = 0x2,
  TEX_TRILINEAR = 0x4,
  TEX_REPEAT_S = 0x8,
  TEX_REPEAT_T = 0x10,
  TEX_CLAMP_S = 0x20,
  TEX_CLAMP_T = 0x40,
  TEX_GENERATE_NAME = 0x100,
  TEX_BIND = 0x200,
  TEX_DELETE = 0x400,
  TEX_OFF = 0x800,
  TEX_ON = 0x1000,
  TEX_UPLOAD = 0x2000,
  TEX_UPLOAD_PART = 0x4000,
  TEX_MODULATE = 0x8000,
  TEX_DECAL = 0x10000,
  TEX_ADD = 0x20000,
  TEX_REPLACE = 0x40000,
  // This bit builds the smaller levels during an upload, while TEX_MIPMAPS only picks a minifying
  // filter that reads them. A mipmap filter on a texture with level 0 alone leaves it incomplete,
  // so the two belong together.
  TEX_MIPMAP_CHAIN = 0x80000,
  TEX_GEN_OFF_S = 0x100000,
  TEX_GEN_OFF_T = 0x200000,
  TEX_GEN_ON_S = 0x400000,
  TEX_GEN_ON_T = 0x800000,
  TEX_COMBINE_ON = 0x1000000,
  TEX_COMBINE_OFF = 0x2000000,
  TEX_ANISOTROPY = 0x4000000,
  TEX_MIPMAPS = 0x8000000,
  TEX_ENV_COLOR = 0x10000000,
  TEX_GEN_PACKET = 0x20000000,
  TEX_1D = 0x40000000,
};

struct UploadFormat {
  GLint internalFormat;
  GLenum format;
  GLenum type;
};

// Maps a packet's pixel type to the three values the upload calls need. Type 9, for example, reads
// four BGRA bytes per pixel but stores three components, so alpha is dropped.
UploadFormat uploadFormat(uint32_t pixelType) {
  switch (pixelType) {
    case 1: case 5: case 11: case 13: return {3, GL_RGB, GL_UNSIGNED_BYTE};
    case 2: case 6: case 12: case 14: return {4, GL_RGBA, GL_UNSIGNED_BYTE};
    case 3: return {GL_LUMINANCE, GL_LUMINANCE, GL_UNSIGNED_BYTE};
    case 4: return {3, GL_RGB, GL_FLOAT};
    case 7: return {4, GL_BGRA, GL_UNSIGNED_BYTE};
    case 8: return {4, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV};
    case 9: return {3, GL_BGRA, GL_UNSIGNED_BYTE};
    case 10: return {3, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV};
    case 15: return {GL_COMPRESSED_RGB, GL_RGB, GL_UNSIGNED_BYTE};
    case 16: return {GL_COMPRESSED_RGBA, GL_RGBA, GL_UNSIGNED_BYTE};
    case 17: return {GL_COMPRESSED_RGB_S3TC_DXT1_EXT, GL_COMPRESSED_RGB_S3TC_DXT1_EXT, GL_UNSIGNED_BYTE};
    case 18:
      return {GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, GL_UNSIGNED_BYTE};
    case 19:
      return {GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, GL_UNSIGNED_BYTE};
    case 20:
      return {GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, GL_UNSIGNED_BYTE};
    // An unknown type yields format 0, which OpenGL rejects, so no image is stored.
    default: return {0, 0, GL_UNSIGNED_BYTE};
  }
}

// The cube-map face targets in the packet's order of faces.
constexpr GLenum kCubeFaces[6] = {
    GL_TEXTURE_CUBE_MAP_POSITIVE_X, GL_TEXTURE_CUBE_MAP_POSITIVE_Y, GL_TEXTURE_CUBE_MAP_POSITIVE_Z,
    GL_TEXTURE_CUBE_MAP_NEGATIVE_X, GL_TEXTURE_CUBE_MAP_NEGATIVE_Y, GL_TEXTURE_CUBE_MAP_NEGATIVE_Z,
};

void generation(std::initializer_list<GLenum> coordinates, bool on) {
  for (GLenum c : coordinates) enableIf(c, on);
}

void generationMode(std::initializer_list<GLenum> coordinates, GLint mode) {
  for (GLenum c : coordinates) glTexGeni(c, GL_TEXTURE_GEN_MODE, mode);
}

// Replaces the whole image, either level 0 alone or, with mipmaps, a chain built by GLU. It
// returns -1 only for a cube map that lacks a face; a refusal by OpenGL still gives 1.
int32_t upload(GLenum target, const TEXTUREPACKET& packet, bool mipmaps) {
  const UploadFormat f = uploadFormat(packet.pixelType);
  const auto width = GLsizei(packet.width);
  const auto height = GLsizei(packet.height);
  // All six faces are checked before the first OpenGL call, so a missing one leaves the texture as
  // it was.
  if (packet.cubeMap) {
    for (void* face : packet.data)
      if (!face) return -1;
  }
  const GLfloat border[4] = {0, 0, 0, 0};
  glTexParameterfv(target, GL_TEXTURE_BORDER_COLOR, border);
  // Rows are read as tightly packed. Three RGB pixels take 9 bytes, but the default alignment of 4
  // would step 12 bytes to the next row and skew the image.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (packet.cubeMap) {
    for (int i = 0; i < 6; ++i) {
      if (mipmaps)
        gluBuild2DMipmaps(kCubeFaces[i], f.internalFormat, width, height, f.format, f.type,
                          packet.data[i]);
      else
        glTexImage2D(kCubeFaces[i], 0, f.internalFormat, width, height, 0, f.format, f.type,
                     packet.data[i]);
    }
  } else if (target == GL_TEXTURE_1D) {
    if (mipmaps)
      gluBuild1DMipmaps(target, f.internalFormat, width, f.format, f.type, packet.data[0]);
    else
      glTexImage1D(target, 0, f.internalFormat, width, 0, f.format, f.type, packet.data[0]);
  } else {
    if (mipmaps)
      gluBuild2DMipmaps(target, f.internalFormat, width, height, f.format, f.type,
                        packet.data[0]);
    else
      glTexImage2D(target, 0, f.internalFormat, width, height, 0, f.format, f.type,
                   packet.data[0]);
  }
  return 1;
}

// Overwrites a rectangle of an existing level, so the texture must already have storage there that
// covers offset plus size.
void uploadPart(GLenum target, const TEXTUREPACKET& packet) {
  const UploadFormat f = uploadFormat(packet.pixelType);
  const auto level = GLint(packet.level);
  const auto x = GLint(packet.xOffset);
  const auto y = GLint(packet.yOffset);
  const auto width = GLsizei(packet.width);
  const auto height = GLsizei(packet.height);
  // Unlike a full upload, a partial one skips cube faces without data. The caller's test of
  // data[0] still requires the +X face.
  if (packet.cubeMap) {
    for (int i = 0; i < 6; ++i)
      if (packet.data[i])
        glTexSubImage2D(kCubeFaces[i], level, x, y, width, height, f.format, f.type,
                        packet.data[i]);
  } else if (target == GL_TEXTURE_1D) {
    glTexSubImage1D(target, level, x, width, f.format, f.type, packet.data[0]);
  } else {
    glTexSubImage2D(target, level, x, y, width, height, f.format, f.type, packet.data[0]);
  }
}

// Upload errors (a format the implementation lacks, a size it refuses) are not reported: the
// error flags are read and dropped so that they do not surface in a later, unrelated call.
void dropErrors() {
  // The count is bounded because glGetError can keep returning an error, for instance when no
  // context is current.
  for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
  }
}

}  // namespace

// Returns -1 when a needed packet, cube face or context is missing, and 0 when there is no image
// to upload. Otherwise it returns 1, or the new name when one was generated and the call runs to
// its end.
int32_t DriverOpenGL::setRenderTexture(uint32_t command, void* data) {
  auto* packet = static_cast<TEXTUREPACKET*>(data);
  // A cube map becomes the target only in the bind branch below, so its wrapping, filters and
  // upload need TEX_BIND in the same command.
  GLenum target = (command & TEX_1D) ? GL_TEXTURE_1D : GL_TEXTURE_2D;
  int32_t result = 1;

  if (command & TEX_OFF) {
    if (glIsEnabled(target)) {
      glBindTexture(target, 0);
      glDisable(target);
      glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    return 1;
  }
  if (command & TEX_ON) enableIf(target, true);
  // The bare name is handed back as the result and the packet is not touched; binding, by
  // contrast, stores a new name in the packet.
  if (command & TEX_GENERATE_NAME) {
    GLuint name = 0;
    glGenTextures(1, &name);
    return int32_t(name);
  }

  if (command & TEX_BIND) {
    if (!packet) return -1;
    // The value -1 marks a packet without a texture yet. The name is written back, so the next
    // bind reuses it.
    if (packet->textureName == -1) {
      GLuint name = 0;
      glGenTextures(1, &name);
      packet->textureName = int32_t(name);
      result = packet->textureName;
    }
    const auto name = GLuint(packet->textureName);
    if (packet->cubeMap) {
      target = GL_TEXTURE_CUBE_MAP;
      glBindTexture(target, name);
    } else if (target == GL_TEXTURE_1D || !m_info.textureObjects) {
      glBindTexture(target, name);
    } else {
      // The 2-D binding is queried first so that binding the texture already in place issues no
      // call.
      GLint current = 0;
      glGetIntegerv(GL_TEXTURE_BINDING_2D, &current);
      if (GLuint(current) != name) glBindTexture(target, name);
    }
  } else if (command & TEX_DELETE) {
    if (!packet) return -1;
    // Names 0 and -1 stand for no texture of the packet's own, so there is nothing to delete and
    // the call still succeeds.
    if (packet->textureName > 0) {
      // A texture name means something only in the context it was made in: outside a 3-D
      // bracket (a manager going away, a renderer freeing its images) ours is made current.
      if (!m_in3D) {
        if (!m_context || !m_context->context) return -1;
        setCurrentContext();
      }
      const auto name = GLuint(packet->textureName);
      glDeleteTextures(1, &name);
    }
    // The packet keeps its old name, so a later bind generates a fresh one only if the caller has
    // put -1 back.
    return 1;
  }

  // This is settled before the environment step, so a combine bit already governs a mode given in
  // the same command. The choice lasts into later calls.
  if (command & TEX_COMBINE_ON)
    m_combine = true;
  else if (command & TEX_COMBINE_OFF)
    m_combine = false;

  if (command & TEX_REPEAT_S)
    glTexParameteri(target, GL_TEXTURE_WRAP_S, GL_REPEAT);
  else if (command & TEX_CLAMP_S)
    glTexParameteri(target, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  if (command & TEX_REPEAT_T)
    glTexParameteri(target, GL_TEXTURE_WRAP_T, GL_REPEAT);
  else if (command & TEX_CLAMP_T)
    glTexParameteri(target, GL_TEXTURE_WRAP_T, GL_CLAMP);

  // The lowest filter bit wins. TEX_LINEAR with TEX_MIPMAPS, 0x8000002, gives
  // GL_LINEAR_MIPMAP_NEAREST for shrinking and GL_LINEAR for enlarging, since enlarging never uses
  // mipmaps.
  if (command & (TEX_NEAREST | TEX_LINEAR | TEX_TRILINEAR)) {
    const bool mipmaps = command & TEX_MIPMAPS;
    GLint minify = 0;
    GLint magnify = GL_LINEAR;
    if (command & TEX_NEAREST) {
      minify = mipmaps ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST;
      magnify = GL_NEAREST;
    } else if (command & TEX_LINEAR) {
      minify = mipmaps ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR;
    } else {
      minify = mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR;
    }
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, minify);
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, magnify);
  }

  if (command & TEX_GEN_OFF_S)
    generation({GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_R, GL_TEXTURE_GEN_Q}, false);
  else if (command & TEX_GEN_OFF_T)
    generation({GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R, GL_TEXTURE_GEN_Q}, false);
  if (command & TEX_GEN_ON_S)
    generation({GL_TEXTURE_GEN_S}, true);
  else if (command & TEX_GEN_ON_T)
    generation({GL_TEXTURE_GEN_T}, true);

  if (command & TEX_GEN_PACKET) {
    if (!packet) return -1;
    const uint32_t flags = packet->generationFlags;
    // Switching off takes precedence over the modes, but the plane flags further down are still
    // honoured.
    if (flags & 0x100) {
      generation({GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R, GL_TEXTURE_GEN_Q},
                 false);
      // Undoes the reflection branch: 2-D texturing returns only if it was on when the cube map
      // took over.
      if (glIsEnabled(GL_TEXTURE_CUBE_MAP)) {
        glDisable(GL_TEXTURE_CUBE_MAP);
        enableIf(GL_TEXTURE_2D, m_savedTexture2D != 0);
      }
    } else if (flags & 0x20) {
      // The 2-D state must be noted before it is disabled, or the switch-off branch would have
      // nothing to restore.
      m_savedTexture2D = glIsEnabled(GL_TEXTURE_2D) ? 1 : 0;
      glDisable(GL_TEXTURE_2D);
      glEnable(GL_TEXTURE_CUBE_MAP);
      // A cube map is looked up by a three-part direction, so R is generated along with S and T.
      generation({GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_R}, true);
      glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
      generationMode({GL_S, GL_T, GL_R}, GL_REFLECTION_MAP);
    } else if (flags & 0x1) {
      generation({GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T}, true);
      generationMode({GL_T, GL_S}, GL_SPHERE_MAP);
    } else if (flags & 0x2) {
      // The linear modes only select the formula; enabling the coordinates is left to the
      // TEX_GEN_ON commands.
      generationMode({GL_T, GL_S}, GL_EYE_LINEAR);
    } else if (flags & 0x4) {
      generationMode({GL_T, GL_S}, GL_OBJECT_LINEAR);
    }
    // Floats 0 to 3 are the S plane and 4 to 7 the T plane. OpenGL transforms eye planes by the
    // inverse of the modelview matrix current at this call, so that matrix must be set beforehand.
    if (flags & 0x8) {
      glTexGenfv(GL_T, GL_EYE_PLANE, packet->planes + 4);
      glTexGenfv(GL_S, GL_EYE_PLANE, packet->planes);
    } else if (flags & 0x10) {
      glTexGenfv(GL_T, GL_OBJECT_PLANE, packet->planes + 4);
      glTexGenfv(GL_S, GL_OBJECT_PLANE, packet->planes);
    }
  }

  GLint environment = 0;
  if (command & TEX_MODULATE)
    environment = GL_MODULATE;
  else if (command & TEX_DECAL)
    environment = GL_DECAL;
  else if (command & TEX_REPLACE)
    environment = GL_REPLACE;
  else if (command & TEX_ADD)
    environment = GL_ADD;
  // Zero means no mode bit was given, and only then is the environment colour considered.
  if (environment) {
    if (m_combine) {
      glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
      glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, environment);
    } else {
      glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, environment);
    }
  } else if ((command & TEX_ENV_COLOR) && packet) {
    glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, packet->environmentColor);
  }

  // Anisotropy ends the command, so upload bits given beside it are not reached.
  if (command & TEX_ANISOTROPY) {
    if (!packet) return -1;
    glTexParameterf(target, GL_TEXTURE_MAX_ANISOTROPY_EXT, packet->anisotropy);
    dropErrors();
    return 1;
  }

  if (command & (TEX_UPLOAD | TEX_UPLOAD_PART)) {
    if (!packet) return -1;
    // An empty image is not an error; the 0 tells the caller that nothing was uploaded, though the
    // earlier steps have taken effect.
    if (!packet->data[0] || packet->width == 0) return 0;
    if (command & TEX_UPLOAD) {
      if (upload(target, *packet, command & TEX_MIPMAP_CHAIN) < 0) return -1;
    } else {
      uploadPart(target, *packet);
    }
  }

  dropErrors();
  return result;
}
