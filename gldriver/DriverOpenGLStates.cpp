/*
 * Turns numeric state commands into OpenGL calls. A caller passes a state type, a command and an
 * untyped record pointer to one dispatcher, which hands them to the handler for that state; some
 * handlers read the command as a set of bits, others as a single value. The handlers act on the
 * current GL context, so a context must be current first. Lights, stipple patterns and occlusion
 * queries also keep bookkeeping in the driver object, which has to stay in step with GL. Attribute
 * push and pop, 3D nesting and state queries complete the set.
 */
#include <GL/glew.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "gldriver/DriverOpenGL.h"
#include "gldriver/GlState.h"
#include "gldriver/RenderRecords.h"
#include "platform/wgl/Wgl.h"

namespace {

// The 8x8 ordered-dither (Bayer) threshold matrix, row by row.
constexpr uint8_t kBayer[8][8] = {
    {0, 32, 8, 40, 2, 34, 10, 42},   {48, 16, 56, 24, 50, 18, 58, 26},
    {12, 44, 4, 36, 14, 46, 6, 38},  {60, 28, 52, 20, 62, 30, 54, 22},
    {3, 35, 11, 43, 1, 33, 9, 41},   {51, 19, 59, 27, 49, 17, 57, 25},
    {15, 47, 7, 39, 13, 45, 5, 37},  {63, 31, 55, 23, 61, 29, 53, 21},
};

using glstate::enableIf;

// An unknown code gives 0, which is no GL comparison: glStencilFunc then raises GL_INVALID_ENUM
// and leaves the earlier function in place.
GLenum stencilFunction(int32_t code) {
  switch (code) {
    case 1: return GL_NEVER;
    case 2: return GL_LESS;
    case 3: return GL_LEQUAL;
    case 4: return GL_GREATER;
    case 5: return GL_GEQUAL;
    case 6: return GL_EQUAL;
    case 7: return GL_NOTEQUAL;
    case 8: return GL_ALWAYS;
    default: return 0;
  }
}

// Unlike the comparison codes, an unknown code here still yields a valid operation, GL_ZERO, so it
// clears the stencil value instead of being rejected by GL.
GLenum stencilOperation(int32_t code) {
  switch (code) {
    case 1: return GL_KEEP;
    case 2: return GL_ZERO;
    case 3: return GL_INCR;
    case 4: return GL_DECR;
    case 5: return GL_INVERT;
    case 6: return GL_REPLACE;
    default: return GL_ZERO;
  }
}

// The stipple level a coverage selects: full coverage draws every pixel (level 0), none draws
// nothing (level 64); a coverage outside 0 to 1 draws every pixel.
int stippleLevel(float coverage) {
  // The cast truncates: 0.25 gives 16 and so level 48, while 0.01 gives 0.64, then 0, and so level
  // 64, which draws nothing. The level table must therefore have an entry at index 64.
  int t = int(coverage * 64.0f);
  if (t < 0 || t > 64) t = 64;
  return 64 - t;
}

// Sets the colour and depth masks outright, with no record of what they were before. Turning both
// off lets geometry be tested for visibility without changing the picture or the depth buffer.
void colorWrites(bool on) {
  const GLboolean value = on ? GL_TRUE : GL_FALSE;
  glColorMask(value, value, value, value);
  glDepthMask(value);
}

}  // namespace

// The type selects the handler and also decides what data must point to, since each handler casts
// it without a check. The handler's result is passed on unchanged; an unknown type gives 0.
int32_t DriverOpenGL::setRenderState(RENDERSTATE type, uint32_t command, void* data) {
  switch (type) {
    case RS_MODE: return setRenderMode(command, data);
    case RS_SHADING: return setRenderShading(command, data);
    case RS_DEPTH: return setRenderDepth(command, data);
    case RS_STENCIL: return setRenderStencil(command, data);
    case RS_TEXTURE: return setRenderTexture(command, data);
    case RS_BLEND: return setRenderBlend(command, data);
    case RS_LIGHT: return setRenderLight(command, data);
    case RS_MATERIAL: return setRenderMaterial(command, data);
    case RS_FOG: return setRenderFog(command, data);
    case RS_CULLING: return setRenderCulling(command, data);
    case RS_VIEW: return setRenderView(command, data);
    case RS_TEXSTAGE: return setRenderTexStage(command, data);
    case RS_SCISSOR: return setRenderScissor(command, data);
    case RS_DRAWBUFFER: return setRenderDrawBuffer(command, data);
    case RS_READBUFFER: return setRenderReadBuffer(command, data);
    case RS_BUFFERREGION: return setRenderBufferRegion(command, data);
    case RS_OCCLUSION: return setRenderOcclusion(command, data);
    case RS_DATAMODE: return setRenderDataMode(command, data);
    case RS_DATAUNPACK: return setRenderDataUnpack(command, data);
    case RS_SWAP: return setRenderSwap(command, data);
    case RS_COMMAND: return setRenderCommand(command, data);
    case RS_FONT: return setRenderFont(command, data);
  }
  return 0;
}

// The command is a set of bits handled from top to bottom, so one call can change several things.
// Within an else-if chain the first matching bit wins, and some branches return at once, which
// drops the bits that come after them.
int32_t DriverOpenGL::setRenderMode(uint32_t command, void* data) {
  auto* record = static_cast<RenderModeRecord*>(data);

  // This comes before everything else because the GL calls below act on whichever context is
  // current.
  if (command & (0x80000 | 0x400000)) setCurrentContext();

  if ((command & 0x100000) && record) {
    createOffscreenRendering(record->offscreenWidth, record->offscreenHeight,
                             record->offscreenFlags);
    // Creating or releasing the offscreen target is followed by making the context current again,
    // so the remaining bits of the same command apply to the right one.
    setCurrentContext();
  } else if (command & 0x200000) {
    releaseOffscreenRendering();
    setCurrentContext();
  }

  if (command & 0x1) {
    glEnable(GL_DITHER);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_FASTEST);
    glHint(GL_POLYGON_SMOOTH_HINT, GL_FASTEST);
  } else if (command & (0x2 | 0x4)) {
    glDisable(GL_DITHER);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glHint(GL_POLYGON_SMOOTH_HINT, GL_NICEST);
  }

  if (command & 0x8)
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  else if (command & 0x10)
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
  else if (command & 0x20000000)
    glPolygonMode(GL_FRONT_AND_BACK, GL_POINT);

  // Runs after the two-sided modes so that it can override one face: 0x8 with 0x10000000 fills
  // both faces and then turns the front to lines, leaving the back filled.
  if (command & 0x10000000)
    glPolygonMode(GL_FRONT, GL_LINE);
  else if (command & 0x8000000)
    glPolygonMode(GL_BACK, GL_LINE);

  // Line width and point size share one value. The return ends the command here, so bits tested
  // further down have no effect when combined with 0x20.
  if (command & 0x20) {
    if (record) {
      glLineWidth(record->lineWidth);
      glPointSize(record->lineWidth);
    }
    return 1;
  }

  // Bit 0x800000 selects the immediate path and 0x1000000 alone leaves it. Either one drops the
  // remembered array pointers, even if the path does not change.
  if (command & (0x800000 | 0x1000000)) {
    m_immediatePath = (command & 0x800000) != 0;
    m_edgeFlags = m_byteColors = m_floatColors = nullptr;
    m_normals = m_texCoords = m_positions = nullptr;
  }

  if (command & 0x20000) {
    if (!record) return -1;
    // The patterns are built on first use, since compiling their display lists needs a current
    // context.
    if (!m_stippleBuilt) createStipplePattern();
    glEnable(GL_POLYGON_STIPPLE);
    const int32_t list = m_stippleLists[stippleLevel(record->coverage)];
    if (list < 1) return -1;
    glCallList(GLuint(list));
    return 1;
  }
  if (command & 0x40000) {
    glDisable(GL_POLYGON_STIPPLE);
    return 1;
  }

  // The pattern bit 0x200 is looked at only when neither the enable nor the disable bit is set, so
  // setting a pattern and switching stippling on takes two calls.
  if (command & 0x40000000) {
    glEnable(GL_LINE_STIPPLE);
  } else if (command & 0x80000000u) {
    glDisable(GL_LINE_STIPPLE);
  } else if (command & 0x200) {
    if (!record) return -1;
    // For lines, the coverage field serves as the repeat factor of the pattern: it is truncated to
    // an integer, and GL clamps it to 1 to 256. Only the low 16 bits of the pattern are used.
    glLineStipple(GLint(record->coverage), GLushort(record->linePattern & 0xFFFF));
  }

  if ((command & 0x10000) && record && Wgl::hasSwapControl())
    Wgl::setSwapInterval(record->swapInterval);

  if (command & 0x400) {
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    glEnable(GL_LINE_SMOOTH);
  } else if (command & 0x800) {
    glDisable(GL_LINE_SMOOTH);
  }

  if (command & 0x1000) {
    // The blend function is set only on the change from off to on, so repeating the command leaves
    // a blend function chosen since then alone. Smoothed points need blending enabled as well,
    // which is not done here.
    if (!glIsEnabled(GL_POINT_SMOOTH)) {
      glHint(GL_POINT_SMOOTH_HINT, GL_NICEST);
      glEnable(GL_POINT_SMOOTH);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
  } else if (command & 0x2000) {
    glDisable(GL_POINT_SMOOTH);
  }

  // Array locking: the lock itself is taken by the next array draw, which raises the state
  // once more; an unlock that finds no draw in between only brings the state back to 0.
  if (!m_immediatePath && m_commandsMode != COMMANDS_COMPILING) {
    if (command & 0x4000) {
      ++m_arrayLock;
    } else if (command & 0x8000) {
      // With a draw in between, the count goes 0, 1 at the lock, 2 at the draw, and back to 1
      // here, so the arrays are unlocked and the count reset. Without a draw it goes 0, 1, 0 and
      // GL is not called.
      if (--m_arrayLock == 1) {
        m_arrayLock = 0;
        if (glUnlockArraysEXT) glUnlockArraysEXT();
      }
    }
  }

  if ((command & 0x40) && record) glPolygonOffset(record->offsetFactor, record->offsetUnits);

  if (command & 0x80)
    glEnable(GL_POLYGON_OFFSET_FILL);
  else if (command & 0x100)
    glDisable(GL_POLYGON_OFFSET_FILL);

  GLint box[4] = {0, 0, 0, 0};
  // The scissor box takes precedence over the viewport while scissoring is on. Only its width and
  // height are used below, to size the pixel projection.
  glGetIntegerv(glIsEnabled(GL_SCISSOR_TEST) ? GL_SCISSOR_BOX : GL_VIEWPORT, box);
  // Switches to a projection with one unit per pixel and the origin at the lower left: a 640 by
  // 480 box maps x from 0 to 640 and y from 0 to 480. Both matrices are pushed, so each use needs
  // a matching 0x4000000; GL guarantees a projection stack only two deep.
  if (command & 0x2000000) {
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0.0, box[2], 0.0, box[3], -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
  } else if (command & 0x4000000) {
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
  }
  return 1;
}

// Command 4 leaves the shading model as it is; any other value except 2 selects flat shading.
int32_t DriverOpenGL::setRenderShading(uint32_t command, void*) {
  if (command == 2)
    glShadeModel(GL_SMOOTH);
  else if (command != 4)
    glShadeModel(GL_FLAT);
  return 1;
}

int32_t DriverOpenGL::setRenderDepth(uint32_t command, void*) {
  switch (command) {
    case 1: enableIf(GL_DEPTH_TEST, true); break;
    case 2: enableIf(GL_DEPTH_TEST, false); break;
    case 4: glDepthMask(GL_TRUE); break;
    case 8: glDepthMask(GL_FALSE); break;
    case 16: glDepthFunc(m_savedDepthFunc); break;
    // Saves the current comparison and then lets every fragment pass; command 16 restores it.
    // There is one saved value, so the two must be paired: a second 32 before the 16 would save
    // GL_ALWAYS.
    case 32: {
      GLint function = GL_LESS;
      glGetIntegerv(GL_DEPTH_FUNC, &function);
      m_savedDepthFunc = uint32_t(function);
      glDepthFunc(GL_ALWAYS);
      break;
    }
    case 64: glDepthFunc(GL_NEVER); break;
    case 128: glDepthFunc(GL_LESS); break;
    case 256: glDepthFunc(GL_LEQUAL); break;
    case 512: glDepthFunc(GL_GREATER); break;
    case 1024: glDepthFunc(GL_GEQUAL); break;
    case 2048: glDepthFunc(GL_EQUAL); break;
    case 4096: glDepthFunc(GL_NOTEQUAL); break;
    case 8192: glDepthFunc(GL_ALWAYS); break;
  }
  return 1;
}

int32_t DriverOpenGL::setRenderStencil(uint32_t command, void* data) {
  const auto* record = static_cast<const StencilRecord*>(data);
  switch (command) {
    case 1: glEnable(GL_STENCIL_TEST); break;
    case 2: glDisable(GL_STENCIL_TEST); break;
    case 4:
      if (!record) return 0;
      // The record's fields change meaning with the command. Here third is the comparison code,
      // first the reference value and second the mask; for command 16 they are the operations for
      // stencil fail, depth fail and depth pass, in that order.
      glStencilFunc(stencilFunction(record->third), record->first, GLuint(record->second));
      break;
    case 16:
      if (!record) return 0;
      glStencilOp(stencilOperation(record->first), stencilOperation(record->second),
                  stencilOperation(record->third));
      break;
  }
  return 1;
}

int32_t DriverOpenGL::setRenderBlend(uint32_t command, void* data) {
  const auto* record = static_cast<const BlendRecord*>(data);
  // With both bits 0x2 and 0x1 set, blending ends as it began: if it was on, the flag is cleared
  // and the disable is skipped; if it was off, it is enabled and then disabled again.
  bool offLooked = true;
  if (command & 0x2) {
    if (!glIsEnabled(GL_BLEND))
      glEnable(GL_BLEND);
    else
      offLooked = false;
  }
  if (offLooked && (command & 0x1) && glIsEnabled(GL_BLEND)) glDisable(GL_BLEND);

  if (command & 0x10) {
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  } else if (command & 0x4) {
    glBlendFunc(GL_ONE, GL_ONE);
  } else if (command & 0x8) {
    glBlendFunc(GL_ZERO, GL_ZERO);
  } else if (command & 0x20) {
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  } else if (command & 0x40) {
    if (!record) return -1;
    glBlendFunc(record->source, record->destination);
  }
  return 1;
}

int32_t DriverOpenGL::setRenderLight(uint32_t command, void* data) {
  auto* packet = static_cast<LIGHTPACKET*>(data);

  if (m_info.separateSpecular) {
    if (command & 0x80)
      glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR);
    else if (command & 0x100)
      glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SINGLE_COLOR);
  }

  // Bits 0x1 and 0x2 switch lighting as a whole only when 0x4 is absent; with 0x4 they concern a
  // single light. Switching lighting off returns at once, so the model and normal bits below are
  // ignored, though the specular bits above have already been applied.
  if (!(command & 0x4)) {
    if (command & 0x1) {
      enableIf(GL_LIGHTING, true);
    } else if (command & 0x2) {
      glDisable(GL_LIGHTING);
      return 1;
    }
  }

  if (command & 0x40)
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, GL_TRUE);
  else if (command & 0x20)
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, GL_FALSE);

  if (command & 0x8)
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
  else if (command & 0x10)
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_FALSE);

  if (command & 0x4) {
    if (!packet) return -1;
    if (command & 0x2) {
      if (packet->slot >= 0 && packet->slot <= 7) {
        freeLight(packet->slot);
        glDisable(GLenum(GL_LIGHT0 + packet->slot));
      } else {
        glDisable(GL_LIGHT0);
      }
      return 1;
    }
    // A slot of -1 asks for a new light. The slot found is written back to the caller's packet,
    // which must keep it to update or release the same light later.
    if (packet->slot == -1) packet->slot = addNewLight();
    const GLenum light =
        packet->slot >= 1 && packet->slot <= 7 ? GLenum(GL_LIGHT0 + packet->slot) : GL_LIGHT0;
    // GL reads a position with w of 0 as a direction and with w of 1 as a point. For directional
    // lights the packet's own position is overwritten by its direction.
    if (packet->directional) {
      std::copy(packet->direction, packet->direction + 3, packet->position);
      packet->position[3] = 0.0f;
    } else {
      packet->position[3] = 1.0f;
    }
    // GL transforms the position by the modelview matrix in force at this call, and does the same
    // for the spot direction below, so the view must be set before the light.
    glLightfv(light, GL_POSITION, packet->position);
    glLightfv(light, GL_AMBIENT, packet->ambient);
    glLightfv(light, GL_SPECULAR, packet->specular);
    glLightfv(light, GL_DIFFUSE, packet->diffuse);
    glLightf(light, GL_CONSTANT_ATTENUATION, packet->constantAttenuation);
    glLightf(light, GL_LINEAR_ATTENUATION, packet->linearAttenuation);
    glLightf(light, GL_QUADRATIC_ATTENUATION, packet->quadraticAttenuation);
    if (packet->spot) {
      glLightf(light, GL_SPOT_CUTOFF, packet->spotCutoff);
      glLightfv(light, GL_SPOT_DIRECTION, packet->direction);
      // GL rejects an exponent above 128 with GL_INVALID_VALUE and would keep the old one. The
      // clamped value is also stored in the caller's packet.
      if (packet->spotExponent > 128.0f) packet->spotExponent = 128.0f;
      glLightf(light, GL_SPOT_EXPONENT, packet->spotExponent);
    } else {
      // A cutoff of 180 means light in all directions. It must be set explicitly, because the GL
      // light may still hold the cone of an earlier spot light.
      glLightf(light, GL_SPOT_CUTOFF, 180.0f);
    }
    enableIf(light, true);
  }

  // This takes the scene's ambient light from the same field as a light's own ambient, so
  // combining 0x200 with 0x4 gives both the same colour.
  if ((command & 0x200) && packet) glLightModelfv(GL_LIGHT_MODEL_AMBIENT, packet->ambient);

  if (command & 0x400) {
    if (m_info.fastNormalRescale) glEnable(GL_RESCALE_NORMAL);
    glEnable(GL_NORMALIZE);
  } else if (command & 0x800) {
    if (m_info.fastNormalRescale) glDisable(GL_RESCALE_NORMAL);
    glDisable(GL_NORMALIZE);
  }
  return 1;
}

int32_t DriverOpenGL::setRenderMaterial(uint32_t command, void* data) {
  // Only the face commands read the whole record: the colour commands may be handed just the
  // four floats of a colour, so nothing past them is touched for those.
  auto* record = static_cast<MaterialRecord*>(data);
  GLenum face = 0;
  switch (command) {
    case 1: face = GL_FRONT; break;
    case 2: face = GL_BACK; break;
    case 4: face = GL_FRONT_AND_BACK; break;
    case 8:
      if (!record) return 0;
      glClearColor(record->clearColor[0], record->clearColor[1], record->clearColor[2],
                   record->clearColor[3]);
      return 1;
    case 16:
      if (!record) return 0;
      glColor4fv(record->currentColor);
      return 1;
    case 32:
      // The tracked properties are chosen before tracking is enabled; otherwise the current colour
      // would at once overwrite whichever properties were selected earlier.
      glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
      glEnable(GL_COLOR_MATERIAL);
      return 1;
    case 64:
      glDisable(GL_COLOR_MATERIAL);
      return 1;
    default:
      return 1;
  }
  if (!record) return 0;
  // GL accepts shininess only up to 128. The clamp changes the caller's record, not a copy.
  if (record->shininess > 128.0f) record->shininess = 128.0f;
  glMaterialfv(face, GL_AMBIENT, record->ambient);
  glMaterialfv(face, GL_DIFFUSE, record->diffuse);
  glMaterialfv(face, GL_SPECULAR, record->specular);
  glMaterialf(face, GL_SHININESS, record->shininess);
  glMaterialfv(face, GL_EMISSION, record->emission);
  return 1;
}

int32_t DriverOpenGL::setRenderFog(uint32_t command, void* data) {
  const auto* values = static_cast<const float*>(data);
  switch (command) {
    case 1: glEnable(GL_FOG); break;
    case 2: glDisable(GL_FOG); break;
    // Colour and density read the record; a command without one changes nothing.
    case 4:
      if (values) glFogfv(GL_FOG_COLOR, values);
      break;
    case 8:
      if (values) glFogf(GL_FOG_DENSITY, values[0]);
      break;
    case 16:
      // Per-vertex fog coordinates need both the source switched and the client array enabled;
      // command 32 undoes both and returns to fragment depth.
      glFogi(GL_FOG_COORD_SRC, GL_FOG_COORD);
      glEnableClientState(GL_FOG_COORD_ARRAY);
      break;
    case 32:
      glFogi(GL_FOG_COORD_SRC, GL_FRAGMENT_DEPTH);
      glDisableClientState(GL_FOG_COORD_ARRAY);
      break;
    case 64: glFogi(GL_FOG_MODE, GL_EXP); break;
    case 128: glFogi(GL_FOG_MODE, GL_LINEAR); break;
    case 256:
      if (values) glFogf(GL_FOG_START, values[0]);
      break;
    case 512:
      if (values) glFogf(GL_FOG_END, values[0]);
      break;
  }
  return 1;
}

int32_t DriverOpenGL::setRenderCulling(uint32_t command, void*) {
  switch (command) {
    case 1: enableIf(GL_CULL_FACE, true); break;
    case 2: enableIf(GL_CULL_FACE, false); break;
    case 4: glCullFace(GL_BACK); break;
    case 8: glCullFace(GL_FRONT); break;
    case 16: glFrontFace(GL_CCW); break;
    case 32: glFrontFace(GL_CW); break;
    // An unknown command turns culling off, whereas the depth and scissor handlers ignore commands
    // they don't know.
    default: glDisable(GL_CULL_FACE); break;
  }
  return 1;
}

// At most one camera or projection branch runs, tested in the order 0x8, 0x4, 0x1, 0x20, 0x2, and
// each reads the same words with its own layout. The values are also kept in the driver's members.
// The viewport bit 0x10 is independent and can go with any of them.
int32_t DriverOpenGL::setRenderView(uint32_t command, void* data) {
  auto* record = static_cast<ViewRecord*>(data);
  if (!record) return 0;
  const float* w = record->words;
  m_viewFlags = command;
  auto storeVolume = [&] {
    m_left = w[0];
    m_right = w[1];
    m_bottom = w[2];
    m_top = w[3];
    m_near = w[4];
    m_far = w[5];
  };
  // Sets projection and camera together. Words 0 to 2 are the eye, 3 to 5 the point looked at, 6
  // the roll in radians, 7 the vertical field of view in degrees, 8 the aspect ratio, and 10 and
  // 11 the near and far distances.
  if (command & 0x8) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    m_fov = w[7];
    m_aspect = w[8];
    m_near = w[10];
    m_far = w[11];
    gluPerspective(m_fov, m_aspect, m_near, m_far);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // A quarter turn is added so that a roll of 0 gives the up vector (0, 1, 0); a roll of pi/2
    // gives (-1, 0, 0).
    const float roll = w[6] + float(std::numbers::pi / 2);
    m_up[0] = std::cos(roll);
    m_up[1] = std::sin(roll);
    m_up[2] = 0.0f;
    std::copy(w, w + 3, m_eye);
    std::copy(w + 3, w + 6, m_center);
    gluLookAt(m_eye[0], m_eye[1], m_eye[2], m_center[0], m_center[1], m_center[2], m_up[0],
              m_up[1], m_up[2]);
  } else if (command & 0x4) {
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    std::copy(w, w + 3, m_eye);
    std::copy(w + 3, w + 6, m_center);
    // In this layout words 6 to 8 hold the up vector itself, not roll and lens values. The
    // projection is left unchanged.
    std::copy(w + 6, w + 9, m_up);
    gluLookAt(m_eye[0], m_eye[1], m_eye[2], m_center[0], m_center[1], m_center[2], m_up[0],
              m_up[1], m_up[2]);
  } else if (command & 0x1) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    storeVolume();
    glFrustum(m_left, m_right, m_bottom, m_top, m_near, m_far);
    glMatrixMode(GL_MODELVIEW);
  } else if (command & 0x20) {
    storeVolume();
    // Unlike command 0x2, this neither selects the projection matrix nor loads the identity: it
    // multiplies the volume onto whichever matrix is current.
    glOrtho(m_left, m_right, m_bottom, m_top, m_near, m_far);
  } else if (command & 0x2) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    storeVolume();
    glOrtho(m_left, m_right, m_bottom, m_top, m_near, m_far);
    glMatrixMode(GL_MODELVIEW);
  }
  if (command & 0x10)
    glViewport(record->viewport[0], record->viewport[1], record->viewport[2],
               record->viewport[3]);
  return 1;
}

int32_t DriverOpenGL::setRenderTexStage(uint32_t command, void*) {
  if (!glActiveTexture || !glClientActiveTexture) return -1;
  int unit = -1;
  if (command & 0x10)
    unit = 0;
  else if (command & 0x20)
    unit = 1;
  else if (command & 0x40)
    unit = 2;
  else if (command & 0x80)
    unit = 3;
  // Without a unit bit the active unit stays as it is, but bit 0x1 then selects client unit 0. For
  // example, 0x20 moves only the active unit to 1, while 0x21 moves the client array unit there
  // too.
  if (unit >= 0) glActiveTexture(GLenum(GL_TEXTURE0 + unit));
  if (command & 0x1) glClientActiveTexture(GLenum(GL_TEXTURE0 + std::max(unit, 0)));
  return 1;
}

int32_t DriverOpenGL::setRenderScissor(uint32_t command, void* data) {
  const auto* rect = static_cast<const RectRecord*>(data);
  switch (command) {
    case 1: enableIf(GL_SCISSOR_TEST, true); break;
    case 2: enableIf(GL_SCISSOR_TEST, false); break;
    case 4:
      if (!rect) return -1;
      glScissor(rect->x, rect->y, rect->width, rect->height);
      break;
  }
  return 1;
}

int32_t DriverOpenGL::setRenderDrawBuffer(uint32_t command, void*) {
  if (command == 1) {
    glDrawBuffer(GL_FRONT);
    return 1;
  }
  if (command == 2) {
    glDrawBuffer(GL_BACK);
    return 1;
  }
  return -1;
}

int32_t DriverOpenGL::setRenderReadBuffer(uint32_t command, void*) {
  if (command == 1) glReadBuffer(GL_FRONT);
  if (command == 2) glReadBuffer(GL_BACK);
  return 1;
}

// Accepts any command and does nothing.
int32_t DriverOpenGL::setRenderBufferRegion(uint32_t, void*) { return 1; }

int32_t DriverOpenGL::setRenderOcclusion(uint32_t command, void* data) {
  // The one integer in data is a query index for commands 4 and 128 and a query count for 64. A
  // null pointer counts as 0, so 64 without data releases the queries.
  const int32_t value = data ? *static_cast<const int32_t*>(data) : 0;
  // The hardware occlusion test is driven only when the driver reports it.
  constexpr GLenum kOcclusionTest = 0x8165;        // GL_OCCLUSION_TEST_HP
  constexpr GLenum kOcclusionTestResult = 0x8166;  // GL_OCCLUSION_TEST_RESULT_HP
  const bool hardwareTest = m_info.occlusionTest;
  const bool queries = m_info.occlusionBuffering && glGenQueries;
  const bool queryExists = m_bufferOcclusionElements && value >= 0 &&
                           value < m_maxOcclusionElements;
  // Two modes share this switch. After command 16, commands 1 and 2 bracket a hardware occlusion
  // test; after 32, commands 128 and 256 bracket a sample-counting query. Commands belonging to
  // the other mode return 1 without effect.
  switch (command) {
    case 16:
      m_queryMode = 0;
      return 1;
    case 32:
      m_queryMode = 1;
      return 1;
    case 1:
      if (m_queryMode == 0) {
        colorWrites(false);
        if (hardwareTest) glEnable(kOcclusionTest);
      }
      return 1;
    case 2:
      if (m_queryMode == 0) {
        colorWrites(true);
        if (hardwareTest) glDisable(kOcclusionTest);
      }
      return 1;
    case 4:
      if (m_queryMode == 0) {
        GLboolean result = GL_FALSE;
        if (hardwareTest) glGetBooleanv(kOcclusionTestResult, &result);
        return result ? 1 : 0;
      }
      if (queries && queryExists) {
        GLuint count = 0;
        // Asking for GL_QUERY_RESULT waits until the GPU has finished the query, so reading it
        // straight after the draw can stall. The result is a number of samples, not just a yes or
        // no.
        glGetQueryObjectuiv(m_bufferOcclusionElements[value], GL_QUERY_RESULT, &count);
        return int32_t(count);
      }
      return 0;
    case 64:
      if (m_queryMode == 1 && queries) resizeOcclusionBufferID(value);
      return 1;
    case 128:
      if (m_queryMode == 1 && m_bufferOcclusionElements) {
        colorWrites(false);
        if (queries && queryExists) glBeginQuery(GL_SAMPLES_PASSED, m_bufferOcclusionElements[value]);
      }
      return 1;
    case 256:
      if (m_queryMode == 1) {
        if (queries) glEndQuery(GL_SAMPLES_PASSED);
        colorWrites(true);
      }
      return 1;
    case 512:
      return m_maxOcclusionElements;
  }
  return 0;
}

// Replaces the whole set of query objects; results of the old ones are lost unless the size is
// unchanged. The GL queries are deleted before the array that holds their names and before the
// count changes, since both are needed for the call.
void DriverOpenGL::resizeOcclusionBufferID(int32_t size) {
  if (size == m_maxOcclusionElements) return;
  const bool queries = m_info.occlusionBuffering && glGenQueries;
  if (m_bufferOcclusionElements) {
    if (m_maxOcclusionElements > 0 && queries)
      glDeleteQueries(m_maxOcclusionElements, m_bufferOcclusionElements);
    delete[] m_bufferOcclusionElements;
    m_bufferOcclusionElements = nullptr;
  }
  if (size <= 0) {
    m_maxOcclusionElements = 0;
    return;
  }
  // Zero-filled, so the names are 0 when queries are unsupported. The driver owns this array.
  m_bufferOcclusionElements = new uint32_t[size]();
  m_maxOcclusionElements = size;
  if (queries) glGenQueries(size, m_bufferOcclusionElements);
}

int32_t DriverOpenGL::setRenderDataMode(uint32_t command, void*) {
  switch (command) {
    case 1:
    case 2:
      m_dataMode = int32_t(command);
      return 1;
    // These two commands are accepted but leave the stored mode alone.
    case 4:
    case 8:
      return 1;
  }
  return 0;
}

int32_t DriverOpenGL::setRenderDataUnpack(uint32_t command, void* data) {
  if (command == 1) {
    // The row length stays in force for later pixel uploads until command 2 sets it back to 0,
    // which means rows as wide as the image.
    if (data) glPixelStorei(GL_UNPACK_ROW_LENGTH, *static_cast<const int32_t*>(data));
    return 1;
  }
  if (command == 2) {
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    return 1;
  }
  return 0;
}

int32_t DriverOpenGL::setRenderSwap(uint32_t command, void* data) {
  if (command == 4) {
    const auto* rect = static_cast<const RectRecord*>(data);
    if (!rect) return -1;
    // The hint is optional: without the extension the command still returns 1.
    if (m_info.swapRegion && glAddSwapHintRectWIN)
      glAddSwapHintRectWIN(rect->x, rect->y, rect->width, rect->height);
  }
  return 1;
}

// A mask of 0 saves everything. Bits with no mapping add nothing, but glPushAttrib is called in
// any case, so each push can be matched by one pop.
void DriverOpenGL::pushRenderingState(uint32_t mask) {
  GLbitfield bits = 0;
  if (mask == 0) {
    bits = GL_ALL_ATTRIB_BITS;
  } else {
    if (mask & 0x1)
      bits |= GL_CURRENT_BIT | GL_LINE_BIT | GL_POLYGON_BIT | GL_DEPTH_BUFFER_BIT |
              GL_ACCUM_BUFFER_BIT | GL_STENCIL_BUFFER_BIT | GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT |
              GL_HINT_BIT;
    if (mask & 0x4) bits |= GL_DEPTH_BUFFER_BIT;
    if (mask & 0x8) bits |= GL_STENCIL_BUFFER_BIT;
    if (mask & 0x10) bits |= GL_TEXTURE_BIT;
    if (mask & 0x20) bits |= GL_ENABLE_BIT;
    if (mask & 0x40) bits |= GL_LIGHTING_BIT;
    if (mask & 0x100) bits |= GL_FOG_BIT;
    if (mask & 0x400) bits |= GL_VIEWPORT_BIT | GL_TRANSFORM_BIT;
  }
  glPushAttrib(bits);
}

void DriverOpenGL::popRenderingState() { glPopAttrib(); }

int32_t DriverOpenGL::begin3D() {
  ++m_nesting3D;
  setCurrentContext();
  m_in3D = true;
  return 1;
}

// Only the outermost end leaves 3D mode. After two begins the count is 2: the first end just
// lowers it to 1, and the second resets the command mode and brings it to 0.
void DriverOpenGL::end3D() {
  if (m_in3D && m_nesting3D == 1) {
    m_commandsMode = COMMANDS_IMMEDIATE;
    m_in3D = false;
  }
  --m_nesting3D;
}

// Here the type is tested bit by bit, so if several bits are set the first match in the order
// mode, light, culling, texture, depth answers. Queries come in on and off pairs, and anything
// else gives kUnknownSetting.
uint32_t DriverOpenGL::getRenderSettingValue(uint32_t type, uint32_t query) {
  auto flag = [](bool value) { return value ? 1u : 0u; };
  if (type & RS_MODE) {
    GLint modes[2] = {0, 0};
    glGetIntegerv(GL_POLYGON_MODE, modes);
    switch (query) {
      // GL returns the front mode first and the back mode second, so this reports the back faces,
      // which differ from the front after a one-sided mode command.
      case 8: return flag(modes[1] == GL_FILL);
      case 16: return flag(modes[1] == GL_LINE);
      case 128: return flag(glIsEnabled(GL_POLYGON_OFFSET_FILL));
      case 256: return flag(!glIsEnabled(GL_POLYGON_OFFSET_FILL));
      case 1024: return flag(glIsEnabled(GL_LINE_SMOOTH));
      case 2048: return flag(!glIsEnabled(GL_LINE_SMOOTH));
    }
    return kUnknownSetting;
  }
  if (type & RS_LIGHT) {
    if (query == 1) return flag(glIsEnabled(GL_LIGHTING));
    if (query == 2) return flag(!glIsEnabled(GL_LIGHTING));
    return kUnknownSetting;
  }
  if (type & RS_CULLING) {
    if (query == 1) return flag(glIsEnabled(GL_CULL_FACE));
    if (query == 2) return flag(!glIsEnabled(GL_CULL_FACE));
    return kUnknownSetting;
  }
  if (type & RS_TEXTURE) {
    if (query == 2048) return flag(!glIsEnabled(GL_TEXTURE_2D));
    if (query == 4096) return flag(glIsEnabled(GL_TEXTURE_2D));
    return kUnknownSetting;
  }
  if (type & RS_DEPTH) {
    if (query == 1) return flag(glIsEnabled(GL_DEPTH_TEST));
    if (query == 2) return flag(!glIsEnabled(GL_DEPTH_TEST));
    return kUnknownSetting;
  }
  return kUnknownSetting;
}

void DriverOpenGL::createStipplePattern() {
  if (m_stippleBuilt) return;
  for (int level = 0; level < kStippleLevels; ++level) {
    uint8_t* pattern = m_stipplePatterns[level];
    for (int row = 0; row < 32; ++row) {
      uint8_t byte = 0;
      // Half coverage gets a plain checkerboard starting with 0xAA. The threshold test would also
      // make one, but shifted by a pixel, with row 0 as 0x55.
      if (level == 32) {
        byte = row % 2 == 0 ? 0xAA : 0x55;
      } else {
        for (int column = 0; column < 8; ++column)
          if (kBayer[row % 8][column] >= level) byte |= uint8_t(0x80 >> column);
      }
      // A stipple row is 32 pixels, or 4 bytes, so the 8-pixel tile is repeated four times across.
      std::memset(pattern + row * 4, byte, 4);
    }
    const GLuint list = glGenLists(1);
    if (list) {
      glNewList(list, GL_COMPILE);
      glPolygonStipple(pattern);
      glEndList();
      m_stippleLists[level] = int32_t(list);
    } else {
      // The value -1 marks a level whose list could not be created; users of the table check for
      // it before calling the list.
      m_stippleLists[level] = -1;
    }
  }
  m_stippleBuilt = true;
}

void DriverOpenGL::destroyStipplePattern() {
  if (!m_stippleBuilt) return;
  for (int32_t& list : m_stippleLists) {
    // Needs the context that owns the lists to be current. Clearing the built flag afterwards lets
    // the next use build them again.
    if (list != -1) glDeleteLists(GLuint(list), 1);
    list = -1;
  }
  m_stippleBuilt = false;
}

int32_t DriverOpenGL::getStippleList(int level) const {
  return level >= 0 && level < kStippleLevels ? m_stippleLists[level] : -1;
}

// Selects the pattern only; GL_POLYGON_STIPPLE must be enabled separately for it to show.
void DriverOpenGL::setStipple(float coverage) {
  if (!m_stippleBuilt) createStipplePattern();
  const int32_t list = m_stippleLists[stippleLevel(coverage)];
  if (list > 0) glCallList(GLuint(list));
}

// Finds the lowest free slot without reserving it; addNewLight does the reserving.
int32_t DriverOpenGL::getFreeLight() const {
  for (int32_t slot = 0; slot < 8; ++slot)
    if (!m_lightUsed[slot]) return slot;
  return -1;
}

// When all eight slots are taken this returns -1 and changes nothing.
int32_t DriverOpenGL::addNewLight() {
  const int32_t slot = getFreeLight();
  if (slot >= 0) {
    m_lightUsed[slot] = true;
    ++m_numLights;
  }
  return slot;
}

// Releases the slot in the bookkeeping only. The caller must switch the GL light off itself, as
// setRenderLight does.
void DriverOpenGL::freeLight(int32_t slot) {
  if (slot < 0 || slot > 7) return;
  m_lightUsed[slot] = false;
  if (m_numLights > 0) --m_numLights;
}
