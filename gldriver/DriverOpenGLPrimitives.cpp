/*
 * Draws vertex data, records display lists and writes bitmap text. A primitive call takes one of
 * two paths chosen by m_immediatePath: the array path hands pointers to OpenGL, while the
 * immediate path remembers them in members and, for indexed calls, feeds them through emitVertices
 * between glBegin and glEnd. On both, attributes can be supplied first with PRIM_SETDATAONLY, used
 * by later draws and dropped with PRIM_DISABLEDATA, so the caller's arrays must outlive those
 * draws. Text uses the font manager given to setFontManager, switched to the driver's font for the
 * length of a call.
 */
#include <GL/glew.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cwchar>

#include "core/Color.h"
#include "fonts/FGCharacterBitmap2D.h"
#include "fonts/FGFontManager.h"
#include "gldriver/DriverOpenGL.h"
#include "gldriver/RenderRecords.h"
#include "kernel/KString.h"

namespace {

// The OpenGL mode of a primitive type and the primitives that count vertices make.
struct PrimitiveMode {
  GLenum mode;
  // A figure for the statistics alone; points and lines count as 0.
  uint32_t primitives;
};

PrimitiveMode primitiveMode(PRIMITIVETYPE type, uint32_t count) {
  // The guard keeps the unsigned subtraction from wrapping: 5 vertices make 3 triangles, while 1
  // vertex makes 0 instead of 4294967295.
  const uint32_t strip = count >= 2 ? count - 2 : 0;
  switch (type) {
    case PRIM_POINTS: return {GL_POINTS, 0};
    case PRIM_LINES: return {GL_LINES, 0};
    case PRIM_LINESTRIP: return {GL_LINE_STRIP, 0};
    case PRIM_TRIANGLES: return {GL_TRIANGLES, count / 3};
    case PRIM_TRIANGLESTRIP: return {GL_TRIANGLE_STRIP, strip};
    case PRIM_TRIANGLEFAN: return {GL_TRIANGLE_FAN, strip};
    case PRIM_QUADS: return {GL_QUADS, count / 4};
    case PRIM_POLYGONS: return {GL_POLYGON, count / 4};
    // PRIM_SETDATAONLY and PRIM_DISABLEDATA end up here too; their callers return before the mode
    // is used for drawing.
    default: return {GL_POINTS, 0};
  }
}

// The interleaved format of a vertex type that carries one, else 0.
GLenum interleavedFormat(VERTEXTYPE vertex) {
  switch (vertex) {
    case VERTEX_COLOR_POSITION: return GL_C3F_V3F;
    case VERTEX_NORMAL_POSITION: return GL_N3F_V3F;
    // Colour is four floats here but three in GL_C3F_V3F, because OpenGL has no three-float colour
    // format with a normal. A vertex is therefore 40 bytes here and 24 there, and the caller's
    // layout must match.
    case VERTEX_COLOR_NORMAL_POSITION: return GL_C4F_N3F_V3F;
    case VERTEX_TEXTURE_POSITION: return GL_T2F_V3F;
    case VERTEX_TEXTURE_NORMAL_POSITION: return GL_T2F_N3F_V3F;
    case VERTEX_TEXTURE_COLOR_NORMAL_POSITION: return GL_T2F_C4F_N3F_V3F;
    default: return 0;
  }
}

void disableSeparateArrays() {
  glDisableClientState(GL_EDGE_FLAG_ARRAY);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glDisableClientState(GL_COLOR_ARRAY);
  glDisableClientState(GL_NORMAL_ARRAY);
  glDisableClientState(GL_VERTEX_ARRAY);
}

void enableArray(GLenum array) {
  if (!glIsEnabled(array)) glEnableClientState(array);
}

// Polygon g of an indexed polygon call runs from start g up to start g + 1 (the last up to the
// index count); starts beyond the index array are cut to it.
template <class Draw>
void forEachPolygon(const uint32_t* starts, uint32_t groupCount, uint32_t indexCount, Draw draw) {
  for (uint32_t g = 0; g < groupCount; ++g) {
    // With starts 0, 4, 7 and 12 indices, the runs are 4 indices from 0, 3 from 4 and 5 from 7.
    const uint32_t first = std::min(starts[g], indexCount);
    const uint32_t last = g + 1 < groupCount ? std::min(starts[g + 1], indexCount) : indexCount;
    // Skips empty runs and also descending starts, for which last - first would wrap to a huge
    // count.
    if (last > first) draw(first, last - first);
  }
}

// Element drawing without a range: a range of 0 to the index count would not bound indices
// that exceed the count, and Mesa draws no faster for being given the true one.
void drawElements(GLenum mode, const uint32_t* indices, uint32_t count) {
  glDrawElements(mode, GLsizei(count), GL_UNSIGNED_INT, indices);
}

// Formats into at most 255 wide characters. The C library's wide formatting fails as a whole
// when the text does not fit, so the text is formatted in full and cut here.
KString formatText(const wchar_t* format, va_list arguments) {
  constexpr size_t kMaxCharacters = 255;
  wchar_t* buffer = nullptr;
  size_t length = 0;
  FILE* stream = open_wmemstream(&buffer, &length);
  if (!stream) return KString();
  const int written = vfwprintf(stream, format, arguments);
  // The stream must be closed before buffer and length are read, since open_wmemstream brings them
  // up to date only on a flush or close. length counts wide characters, not bytes.
  std::fclose(stream);
  KString text;
  if (written >= 0 && buffer) text = KString(buffer, int(std::min(length, kMaxCharacters)));
  // The buffer belongs to the caller of open_wmemstream, so it is freed even when formatting
  // failed and the text stays empty.
  std::free(buffer);
  return text;
}

}  // namespace

// The result does not report success: 1 means that data was disabled, and -1 answers all other
// calls, including those that drew.
int32_t DriverOpenGL::drawPrimitive(PRIMITIVETYPE primitive, VERTEXTYPE vertex, uint32_t count,
                                    void* data) {
  if (m_immediatePath)
    return setOpenGLRegularPrimitiveData(primitive, vertex, count, data, 0, nullptr, 0, false);
  return setOpenGLPrimitiveData(primitive, vertex, count, data, 0, nullptr, 0, false);
}

// indices are 32-bit. For PRIM_POLYGONS, data is the table of group starts within indices. If the
// vertex type has an interleaved format and data is not null, data is read as vertices instead and
// the indices go unused.
int32_t DriverOpenGL::drawIndexedPrimitive(PRIMITIVETYPE primitive, VERTEXTYPE vertex,
                                           uint32_t count, void* data, uint32_t indexCount,
                                           void* indices, uint32_t groupCount) {
  const auto* list = static_cast<const uint32_t*>(indices);
  if (m_immediatePath)
    return setOpenGLRegularPrimitiveData(primitive, vertex, count, data, indexCount, list,
                                         groupCount, true);
  return setOpenGLPrimitiveData(primitive, vertex, count, data, indexCount, list, groupCount,
                                true);
}

// Works in three stages: the switch sets or disables one attribute array or picks an interleaved
// format, the arrays are then installed and locked if asked, and last comes the draw. To draw from
// arrays set earlier, pass null data, since non-null data with VERTEX_POSITION replaces them.
int32_t DriverOpenGL::setOpenGLPrimitiveData(PRIMITIVETYPE primitive, VERTEXTYPE vertex,
                                             uint32_t count, void* data, uint32_t indexCount,
                                             const uint32_t* indices, uint32_t groupCount,
                                             bool indexed) {
  const bool setData = primitive == PRIM_SETDATAONLY;
  const bool disable = primitive == PRIM_DISABLEDATA;
  GLenum interleaved = 0;

  // A separate array: disabled with 1024, enabled and pointed at the data with 512.
  auto separate = [&](GLenum array, auto setPointer) {
    if (disable) {
      glDisableClientState(array);
      return true;
    }
    if (setData) {
      enableArray(array);
      setPointer();
    }
    return false;
  };

  switch (vertex) {
    case VERTEX_POSITION:
      if (separate(GL_VERTEX_ARRAY, [&] { glVertexPointer(3, GL_FLOAT, 0, data); })) return 1;
      m_processedVertices += count;
      // A set-only call leaves interleaved at 0, because glInterleavedArrays would switch off the
      // normal, colour and texture arrays meant to be used beside the positions.
      if (!setData) interleaved = GL_V3F;
      break;
    case VERTEX_TEXCOORD1:
      if (separate(GL_TEXTURE_COORD_ARRAY, [&] { glTexCoordPointer(1, GL_FLOAT, 0, data); }))
        return 1;
      break;
    case VERTEX_EDGEFLAG:
      if (separate(GL_EDGE_FLAG_ARRAY, [&] { glEdgeFlagPointer(0, data); })) return 1;
      break;
    case VERTEX_TEXCOORD2:
      if (separate(GL_TEXTURE_COORD_ARRAY, [&] { glTexCoordPointer(2, GL_FLOAT, 0, data); }))
        return 1;
      break;
    case VERTEX_WEIGHT:
      // Vertex weights exist only where the implementation has vertex skinning.
      if (m_info.vertexSkinning && glWeightPointerARB &&
          separate(GL_WEIGHT_ARRAY_ARB, [&] { glWeightPointerARB(1, GL_FLOAT, 0, data); }))
        return 1;
      if (disable) return 1;
      break;
    case VERTEX_FOGCOORD:
      if (separate(GL_FOG_COORD_ARRAY, [&] {
            if (m_info.vertexFogArray) glFogCoordPointer(GL_FLOAT, 0, data);
          }))
        return 1;
      break;
    case VERTEX_FLOATCOLOR:
      if (separate(GL_COLOR_ARRAY, [&] { glColorPointer(4, GL_FLOAT, 0, data); })) return 1;
      break;
    case VERTEX_BYTECOLOR:
      if (separate(GL_COLOR_ARRAY, [&] { glColorPointer(4, GL_UNSIGNED_BYTE, 0, data); }))
        return 1;
      break;
    case VERTEX_NORMAL:
      if (separate(GL_NORMAL_ARRAY, [&] { glNormalPointer(GL_FLOAT, 0, data); })) return 1;
      break;
    default:
      interleaved = interleavedFormat(vertex);
      if (interleaved) m_processedVertices += count;
      break;
  }

  if (disable) return 1;
  const PrimitiveMode mode = primitiveMode(primitive, count);
  m_processedPrimitives += mode.primitives;

  const bool interleavedData = data && interleaved;
  if (interleavedData) {
    disableSeparateArrays();
    glInterleavedArrays(interleaved, 0, data);
    // Interleaved vertices are drawn in the order they are stored, so indices passed with them are
    // not consulted. The arrays that glInterleavedArrays enables stay enabled afterwards, and
    // separate ones must be set again before they are used.
    indexed = false;
  }

  // A requested lock is taken by the first array draw after it, outside a list.
  if (m_arrayLock == 1 && !interleavedData && m_commandsMode != COMMANDS_COMPILING) {
    // 1 is a pending request and 2 a handled one. The state moves on even when count is 0 or the
    // extension is absent, so one request is not tried again on the next call.
    m_arrayLock = 2;
    if (count > 0 && glLockArraysEXT) glLockArraysEXT(0, GLsizei(count));
  }

  if (setData) return -1;
  if (indexed) {
    // The statistics were already raised above, so a call that stops here is still counted.
    if (indexCount == 0 || !indices) return -1;
    if (primitive == PRIM_POLYGONS) {
      const auto* starts = static_cast<const uint32_t*>(data);
      if (!starts) return -1;
      forEachPolygon(starts, groupCount, indexCount, [&](uint32_t first, uint32_t n) {
        drawElements(GL_POLYGON, indices + first, n);
      });
    } else {
      // Indices refer to the arrays currently enabled. OpenGL does not check them against the
      // array length, so the caller must keep them in range.
      drawElements(mode.mode, indices, indexCount);
    }
  } else {
    glDrawArrays(mode.mode, 0, GLsizei(count));
  }
  return -1;
}

// The counterpart of setOpenGLPrimitiveData with the same arguments and results. Pointers go into
// members instead of to OpenGL, and those members are read for indexed calls alone: other draws go
// through glDrawArrays and whatever client arrays are enabled.
int32_t DriverOpenGL::setOpenGLRegularPrimitiveData(PRIMITIVETYPE primitive, VERTEXTYPE vertex,
                                                    uint32_t count, void* data,
                                                    uint32_t indexCount,
                                                    const uint32_t* indices,
                                                    uint32_t groupCount, bool indexed) {
  const bool setData = primitive == PRIM_SETDATAONLY;
  const bool disable = primitive == PRIM_DISABLEDATA;
  GLenum interleaved = 0;

  // Relies on the order of VERTEXTYPE: these two values must stay the ends of the range that holds
  // all handled types. Anything outside it changes no pointer.
  if (vertex >= VERTEX_POSITION && vertex <= VERTEX_TEXTURE_COLOR_NORMAL_POSITION) {
    if (disable) {
      switch (vertex) {
        case VERTEX_POSITION: m_positions = nullptr; break;
        case VERTEX_TEXCOORD1:
        case VERTEX_TEXCOORD2: m_texCoords = nullptr; break;
        case VERTEX_EDGEFLAG: m_edgeFlags = nullptr; break;
        case VERTEX_FLOATCOLOR: m_floatColors = nullptr; break;
        case VERTEX_BYTECOLOR: m_byteColors = nullptr; break;
        case VERTEX_NORMAL: m_normals = nullptr; break;
        default: break;
      }
      return 1;
    }
    switch (vertex) {
      case VERTEX_POSITION:
        if (setData)
          m_positions = data;
        else
          interleaved = GL_V3F;
        m_processedVertices += count;
        break;
      case VERTEX_TEXCOORD1:
      case VERTEX_TEXCOORD2:
        m_texCoords = data;
        // emitVertices uses this as the stride: index 6 reads float 6 with one coordinate and
        // floats 12 and 13 with two.
        m_texCoordSize = vertex == VERTEX_TEXCOORD1 ? 1 : 2;
        break;
      case VERTEX_EDGEFLAG: m_edgeFlags = data; break;
      case VERTEX_FLOATCOLOR: m_floatColors = data; break;
      case VERTEX_BYTECOLOR: m_byteColors = data; break;
      case VERTEX_NORMAL: m_normals = data; break;
      case VERTEX_WEIGHT:
      case VERTEX_FOGCOORD: m_positions = nullptr; break;
      default:
        interleaved = interleavedFormat(vertex);
        m_processedVertices += count;
        break;
    }
  }

  if (disable) return 1;
  const PrimitiveMode mode = primitiveMode(primitive, count);
  m_processedPrimitives += mode.primitives;

  // Interleaved data is drawn from arrays even on this path, so neither the remembered pointers
  // nor the indices take part.
  if (data && interleaved) {
    disableSeparateArrays();
    glInterleavedArrays(interleaved, 0, data);
    if (!setData) glDrawArrays(mode.mode, 0, GLsizei(count));
    return -1;
  }
  if (!indexed) {
    if (!setData) glDrawArrays(mode.mode, 0, GLsizei(count));
    return -1;
  }
  if (setData || indexCount == 0 || !indices) return -1;
  disableSeparateArrays();
  if (primitive == PRIM_POLYGONS) {
    const auto* starts = static_cast<const uint32_t*>(data);
    if (!starts) return -1;
    forEachPolygon(starts, groupCount, indexCount, [&](uint32_t first, uint32_t n) {
      glBegin(GL_POLYGON);
      emitVertices(indices + first, n);
      glEnd();
    });
  } else {
    glBegin(mode.mode);
    emitVertices(indices, indexCount);
    glEnd();
  }
  return -1;
}

// Must run between glBegin and glEnd. A null pointer leaves that attribute at OpenGL's current
// value for all vertices, and without positions no vertex is produced at all.
void DriverOpenGL::emitVertices(const uint32_t* indices, uint32_t count) {
  const auto* normals = static_cast<const GLfloat*>(m_normals);
  const auto* byteColors = static_cast<const GLubyte*>(m_byteColors);
  const auto* floatColors = static_cast<const GLfloat*>(m_floatColors);
  const auto* texCoords = static_cast<const GLfloat*>(m_texCoords);
  const auto* edgeFlags = static_cast<const GLboolean*>(m_edgeFlags);
  const auto* positions = static_cast<const GLfloat*>(m_positions);
  const bool oneTexCoord = m_texCoordSize == 1;
  for (uint32_t i = 0; i < count; ++i) {
    // Widened before the multiplications below: on a 64-bit build, 3 * 1500000000 fits in size_t
    // but would wrap in 32 bits.
    const size_t k = indices[i];
    if (normals) glNormal3fv(normals + 3 * k);
    // Byte colours win when both kinds are remembered, so float colours show only after the byte
    // ones have been disabled.
    if (byteColors)
      glColor4ubv(byteColors + 4 * k);
    else if (floatColors)
      glColor4fv(floatColors + 4 * k);
    if (texCoords) {
      if (oneTexCoord)
        glTexCoord1fv(texCoords + k);
      else
        glTexCoord2fv(texCoords + 2 * k);
    }
    if (edgeFlags) glEdgeFlag(edgeFlags[k]);
    // Position comes last because glVertex emits the vertex with the attributes current at that
    // moment; one set later would land on the next vertex.
    if (positions) glVertex3fv(positions + 3 * k);
  }
}

// 0x1 records a list, 0x4 records and executes it, and 0x2 ends it. The start bits are tested
// first, so 0x3 starts a list and ends none. A start returns the list's name, or -1 when OpenGL
// has none to give, and the caller keeps that name for rendering and deleting.
int32_t DriverOpenGL::setRenderCommand(uint32_t command, void*) {
  if (command & (0x1 | 0x4)) {
    const GLuint list = glGenLists(1);
    if (list == 0) return -1;
    glNewList(list, (command & 0x1) ? GL_COMPILE : GL_COMPILE_AND_EXECUTE);
    m_commandsMode = COMMANDS_COMPILING;
    return int32_t(list);
  }
  if (command & 0x2) {
    // Ending a list that was never begun would only raise an OpenGL error.
    if (m_commandsMode == COMMANDS_COMPILING) glEndList();
    m_commandsMode = COMMANDS_IMMEDIATE;
  }
  return 0;
}

int32_t DriverOpenGL::renderCompiledCommands(int32_t list) {
  // Turns away the -1 of a failed start. The 1 below means that the call was passed on, not that
  // the list exists.
  if (list < 0) return 0;
  glCallList(GLuint(list));
  return 1;
}

int32_t DriverOpenGL::deleteCompiledCommands(int32_t list) {
  if (list < 0) return 0;
  // glDeleteLists acts on the current context, and outside a 3-D bracket that may be another
  // driver's, where the same number could name an unrelated list.
  if (!m_in3D) setCurrentContext();
  glDeleteLists(GLuint(list), 1);
  return 1;
}

// The user font settings are static, so a change made through one driver holds for all of them.
// The commands that change a setting still return -1; only command 1 can answer 1, when a packet
// is given.
int32_t DriverOpenGL::setRenderFont(uint32_t command, void* data) {
  const auto* packet = static_cast<const FONTPACKET*>(data);
  switch (command) {
    case 1: return packet ? 1 : -1;
    case 2: m_useUserFont = true; break;
    case 4:
      if (packet) m_userFontSpace = packet->space;
      break;
    case 8:
      if (packet) m_userFontSize = packet->size;
      break;
    case 16: m_useUserFont = false; break;
  }
  return -1;
}

void DriverOpenGL::setFontManager(FGFontManager* manager, FGFont* font, int size) {
  // Only remembers the choice: the manager itself is switched by print and printSize, which put
  // its former font back.
  m_fontManager = manager;
  m_font = font;
  m_fontSize = size;
}

DriverOpenGL::FontSwitch::FontSwitch(FGFontManager* manager, FGFont* font, int size)
    : m_manager(manager), m_previous(const_cast<FGFont*>(manager->getCurrentFont())),
      m_previousSize(manager->getCurrentFontSize()) {
  // The former font and size are read in the initialiser list, before this call replaces them. The
  // manager must not be null; both users test it first.
  manager->switchToFont(font, size);
}

DriverOpenGL::FontSwitch::~FontSwitch() {
  if (m_previous) m_manager->switchToFont(m_previous, m_previousSize);
}

void DriverOpenGL::print(float x, float y, float angle, float scale, Color& color,
                         const KString& text) {
  if (text.isEmpty() || !m_fontManager) return;
  const FontSwitch fontSwitch(m_fontManager, m_font, m_fontSize);

  const bool scissor = glIsEnabled(GL_SCISSOR_TEST);
  GLint area[4] = {0, 0, 0, 0};
  glGetIntegerv(scissor ? GL_SCISSOR_BOX : GL_VIEWPORT, area);
  const int width = area[2];
  const int height = area[3];
  // Leaves before anything is pushed, so nothing needs popping; the font is still switched back by
  // the destructor of fontSwitch.
  if (width == 0 || height == 0) return;

  glPushAttrib(GL_ALL_ATTRIB_BITS);
  // Pixel unpacking is client state: it is kept apart so that later uploads find it unchanged.
  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  for (GLenum capability :
       {GL_DEPTH_TEST, GL_LIGHTING, GL_BLEND, GL_LINE_SMOOTH, GL_POINT_SMOOTH, GL_POLYGON_SMOOTH,
        GL_TEXTURE_2D, GL_TEXTURE_1D, GL_LINE_STIPPLE, GL_POLYGON_OFFSET_FILL,
        GL_COLOR_MATERIAL, GL_CULL_FACE, GL_FOG, GL_STENCIL_TEST})
    glDisable(capability);
  glDepthMask(GL_FALSE);
  if (!scissor) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, width, height);
  }

  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glOrtho(0.0, width, 0.0, height, -1.0, 1.0);
  const Vector3f& rgb = color.getColor3f();
  // Has to come before glRasterPos2f, which latches the current colour for the bitmaps that
  // follow; a later colour change would not reach the text.
  glColor4f(rgb.x(), rgb.y(), rgb.z(), color.getAlpha());
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  // Scale and angle move the starting point about the lower left corner. The glyphs are bitmaps,
  // which OpenGL draws upright and at their own size.
  glScalef(scale, scale, scale);
  glRotatef(angle, 0.0f, 0.0f, 1.0f);

  // The pen, with y measured from the top of the area.
  int penX = int(x);
  // OpenGL counts from the bottom: in an area 600 high, y = 20 puts the pen at 580.
  const int penY = int(float(height) - y);
  glRasterPos2f(float(penX), float(penY));

  // Glyph rows are read as padded to 4 bytes, so a glyph 9 pixels wide takes 4 bytes per row, not
  // 2. The remaining settings clear whatever an earlier upload left behind.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_SWAP_BYTES, 0);
  glPixelStorei(GL_UNPACK_LSB_FIRST, 0);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);

  const char16_t* characters = text.data();
  for (int i = 0; i < text.length(); ++i) {
    const FGCharacterBitmap2D* glyph = m_fontManager->getCharacterBitmap(characters[i], nullptr);
    if (!glyph) continue;
    const int w = int(glyph->getWidth());
    const int h = int(glyph->getHeight());
    if (w < 0 || h < 0) continue;
    const Vector3f& origin = glyph->getOrigin();
    // The lower left corner of the glyph: glBitmap shifts the image by the same origin, so this is
    // where its pixels begin.
    const int u = penX - int(origin.x());
    const int v = penY - int(origin.y());
    // A character outside the area neither moves the pen nor draws.
    if (u < 0 || u >= width || v < 0 || v >= height) continue;
    const int right = penX + w;
    const float advance = glyph->getSpaceNextCharacter();
    // penX serves the bounds tests in whole pixels, while OpenGL keeps the fraction: after an
    // advance of 7.5 from 10, penX is 17 and the raster position 17.5.
    penX = int(float(penX) + advance);
    if (right < width && penY + h < height) {
      const unsigned char* bits = glyph->getBitmap();
      // A glyph without an image still has to move the raster position, which an empty bitmap
      // does.
      if (bits)
        glBitmap(w, h, origin.x(), origin.y(), advance, 0.0f, bits);
      else
        glBitmap(0, 0, 0.0f, 0.0f, advance, 0.0f, nullptr);
    }
  }

  // The attribute stack does not hold matrices, so both are popped by hand.
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glEnable(GL_LIGHTING);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glMatrixMode(GL_MODELVIEW);
  if (!scissor) glDisable(GL_SCISSOR_TEST);
  glPopClientAttrib();
  // Comes last, so the caller's saved values replace the ones set just above: lighting that was
  // off before the text is off again.
  glPopAttrib();
}

void DriverOpenGL::print(float x, float y, float angle, float scale, float red, float green,
                         float blue, float alpha, const wchar_t* format, ...) {
  if (!format) return;
  va_list arguments;
  va_start(arguments, format);
  // Text beyond 255 characters is cut, and a format that fails gives an empty text, for which the
  // other print returns at once.
  const KString text = formatText(format, arguments);
  va_end(arguments);
  Color color(red, green, blue, alpha);
  print(x, y, angle, scale, color, text);
}

// Adds up the advances and takes the tallest glyph, both times scale: advances 7 and 8 with
// heights 10 and 12 at scale 2 give 30 by 24. Characters without a glyph are skipped as in print,
// and empty text gives 0 by 0.
void DriverOpenGL::printSize(float& width, float& height, float, float, float, float scale,
                             const KString& text) {
  // The outputs are not written here, so the caller should initialise them when no font manager
  // may be set.
  if (!m_fontManager) return;
  const FontSwitch fontSwitch(m_fontManager, m_font, m_fontSize);
  float advances = 0.0f;
  float tallest = 0.0f;
  const char16_t* characters = text.data();
  for (int i = 0; i < text.length(); ++i) {
    const FGCharacterBitmap2D* glyph = m_fontManager->getCharacterBitmap(characters[i], nullptr);
    if (!glyph) continue;
    advances += glyph->getSpaceNextCharacter();
    tallest = std::max(tallest, glyph->getHeight());
  }
  width = advances * scale;
  height = tallest * scale;
}

void DriverOpenGL::printSize(float& width, float& height, float x, float y, float angle,
                             float scale, const wchar_t* format, ...) {
  if (!format) return;
  va_list arguments;
  va_start(arguments, format);
  const KString text = formatText(format, arguments);
  va_end(arguments);
  printSize(width, height, x, y, angle, scale, text);
}

// The totals cover what calls asked for, set-only ones included, and reading them does not start
// them again.
void DriverOpenGL::getNumberOfProcessedDatas(uint32_t* vertices, uint32_t* primitives) {
  if (vertices) *vertices = m_processedVertices;
  if (primitives) *primitives = m_processedPrimitives;
}
