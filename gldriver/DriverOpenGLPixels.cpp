/*
 * Moves pixels and view state between OpenGL and the caller: lockCoreData reads into memory the
 * caller supplies, drawBuffer draws from memory, and copyBuffer copies inside the framebuffer.
 * Reads are finished when lockCoreData returns, so unlockCoreData has nothing to release. The two
 * drawing methods share one sequence: save capabilities, stop depth writes, replace both matrices,
 * set a raster position, transfer, then undo it all. None of them calls setCurrentContext
 * directly, so the driver's context is expected to be current.
 */
#include <GL/glew.h>

#include <cstring>

#include "gldriver/DriverOpenGL.h"
#include "gldriver/GlState.h"

namespace {

// The capabilities a pixel rectangle is drawn or copied without.
constexpr std::initializer_list<GLenum> kPixelCapabilities = {
    GL_TEXTURE_2D, GL_TEXTURE_1D,     GL_BLEND,          GL_DITHER,
    GL_DEPTH_TEST, GL_LIGHTING,       GL_POINT_SMOOTH,   GL_POLYGON_SMOOTH,
};

// Makes one unit equal one pixel when the viewport has the given size. It pushes both matrix
// stacks and leaves GL_MODELVIEW selected, so the caller must pop both.
void orthoOnto(double width, double height) {
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glOrtho(0.0, width, 0.0, height, -1.0, 1.0);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
}

}  // namespace

// data points to the caller's own buffer pointer, and nothing is allocated here, so *data must
// already be large enough. Rows follow the current pack settings: with OpenGL's default alignment
// of 4, a row of 5 RGB pixels takes 16 bytes, not 15.
int32_t DriverOpenGL::lockCoreData(COREDATATYPE type, uint32_t flags, void** data,
                                   uint32_t* size, uint32_t* rect) {
  if (!data) return 0;
  GLint readBuffer = GL_BACK;
  glGetIntegerv(GL_READ_BUFFER, &readBuffer);

  GLenum format = GL_RGBA;
  // 0x8 drops alpha and 0x4 swaps red and blue: 0 gives RGBA, 0x4 BGRA, 0x8 RGB and 0xC BGR.
  if (flags & 0x8)
    format = (flags & 0x4) ? GL_BGR : GL_RGB;
  else if (flags & 0x4)
    format = GL_BGRA;

  GLint x = 0;
  GLint y = 0;
  GLsizei width = GLsizei(m_width);
  GLsizei height = GLsizei(m_height);
  if (rect) {
    x = GLint(rect[0]);
    y = GLint(rect[1]);
    width = GLsizei(rect[2]);
    height = GLsizei(rect[3]);
  } else if (type == CORE_READBUFFERCOLOR) {
    // Without a rectangle the off-screen area is read; with no off-screen rendering there is
    // nothing to read, and answering 1 would pass the caller's untouched memory off as pixels.
    if (!*data || !m_offscreenActive) return 0;
    glReadPixels(0, 0, GLsizei(m_offscreenWidth), GLsizei(m_offscreenHeight), format,
                 GL_UNSIGNED_BYTE, *data);
    return 1;
  }
  if (!*data) return 0;

  // The unit of the reported size depends on the type: bits per component for pixels (8 or 32),
  // bytes in total for the rest, such as 64 for a matrix of 16 floats.
  auto writeSize = [size](uint32_t value) {
    if (size) *size = value;
  };
  // The read buffer is context state that copyBuffer and later reads depend on, so the one found
  // on entry is put back.
  auto readColor = [&](GLenum buffer) {
    glReadBuffer(buffer);
    glReadPixels(x, y, width, height, format, GL_UNSIGNED_BYTE, *data);
    glReadBuffer(GLenum(readBuffer));
    writeSize(8);
  };

  switch (type) {
    case CORE_FRONTBUFFER:
      readColor(GL_FRONT);
      return 1;
    case CORE_BACKBUFFER:
    case CORE_BACKBUFFER_RGBA:
      // A single-buffered driver has no back buffer to read.
      if (!(m_flags & 0x8) || (m_flags & 0x20)) return 0;
      readColor(GL_BACK);
      return 1;
    case CORE_DEPTHBUFFER:
      glReadPixels(x, y, width, height, GL_DEPTH_COMPONENT, GL_FLOAT, *data);
      writeSize(32);
      return 1;
    case CORE_STENCILBUFFER:
      glReadPixels(x, y, width, height, GL_STENCIL_INDEX, GL_INT, *data);
      writeSize(32);
      return 1;
    case CORE_PROJECTIONMATRIX:
      glGetFloatv(GL_PROJECTION_MATRIX, static_cast<GLfloat*>(*data));
      writeSize(64);
      return 1;
    case CORE_MODELVIEWMATRIX:
      glGetFloatv(GL_MODELVIEW_MATRIX, static_cast<GLfloat*>(*data));
      writeSize(64);
      return 1;
    case CORE_VIEWPORT:
      glGetIntegerv(GL_VIEWPORT, static_cast<GLint*>(*data));
      writeSize(16);
      return 1;
    case CORE_READBUFFERCOLOR:
      glReadPixels(x, y, width, height, format, GL_UNSIGNED_BYTE, *data);
      return 1;
    case CORE_VIEWVOLUME: {
      // Top before bottom.
      const float volume[6] = {m_left, m_right, m_top, m_bottom, m_near, m_far};
      std::memcpy(*data, volume, sizeof volume);
      writeSize(24);
      return 1;
    }
    default:
      return 0;
  }
}

void DriverOpenGL::unlockCoreData() {}

int32_t DriverOpenGL::drawBuffer(COREDATATYPE type, void* pixels, int x, int y, int width,
                                 int height, bool bgra, int viewWidth, int viewHeight) {
  GLenum format = 0;
  GLenum component = GL_UNSIGNED_BYTE;
  switch (type) {
    case CORE_DEPTHBUFFER:
      format = GL_DEPTH_COMPONENT;
      component = GL_FLOAT;
      break;
    case CORE_STENCILBUFFER: format = GL_STENCIL_INDEX; break;
    case CORE_BACKBUFFER_RGBA: format = GL_RGBA; break;
    case CORE_RGB: format = GL_RGB; break;
    default: return -1;
  }
  // -1 stands for the driver's own size, which makes x and y plain pixels when the viewport covers
  // the whole surface.
  if (viewWidth == -1) viewWidth = int(m_width);
  if (viewHeight == -1) viewHeight = int(m_height);

  // Line smoothing and face culling are turned off for the rectangle like the rest, and so come
  // back with the rest.
  const glstate::SavedCapabilities saved(
      {GL_TEXTURE_2D, GL_TEXTURE_1D, GL_BLEND, GL_DITHER, GL_DEPTH_TEST, GL_LIGHTING,
       GL_POINT_SMOOTH, GL_POLYGON_SMOOTH, GL_LINE_SMOOTH, GL_SCISSOR_TEST, GL_CULL_FACE},
      true);
  GLboolean depthWrites = GL_TRUE;
  glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
  glDepthMask(GL_FALSE);

  orthoOnto(viewWidth, viewHeight);
  // OpenGL marks a raster position outside the projection volume invalid and then ignores the
  // whole rectangle, so a negative x draws nothing, not even the part that would be visible.
  glRasterPos2i(x, y);
  // Source rows are taken as tightly packed: 5 RGB pixels are 15 bytes, with no padding.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);

  if (pixels) {
    if (!bgra)
      glDrawPixels(width, height, format, component, pixels);
    else if (type == CORE_BACKBUFFER_RGBA || type == CORE_RGB)
      glDrawPixels(width, height, GL_BGRA, GL_UNSIGNED_BYTE, pixels);
  }

  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  saved.restore();
  if (depthWrites) glDepthMask(GL_TRUE);
  return 1;
}

int32_t DriverOpenGL::copyBuffer(COREDATATYPE type, float sourceX, float sourceY, float targetX,
                                 float targetY, float width, float height, bool keepProjection) {
  GLenum copyType = 0;
  switch (type) {
    case CORE_DEPTHBUFFER: copyType = GL_DEPTH; break;
    case CORE_STENCILBUFFER: copyType = GL_STENCIL; break;
    case CORE_BACKBUFFER_RGBA: copyType = GL_COLOR; break;
    default: return -1;
  }
  GLint view[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_VIEWPORT, view);
  // Checked before any state is changed, so this return has nothing to undo; glOrtho below would
  // also reject a volume of zero width or height.
  if (view[2] == 0 || view[3] == 0) return -1;

  const glstate::SavedCapabilities saved(kPixelCapabilities, true);
  GLboolean depthWrites = GL_TRUE;
  glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
  if (depthWrites) glDepthMask(GL_FALSE);

  setTransformMode(TRANSFORM_PROJECTION);
  pushTransform();
  setIdentity();
  setTransformMode(TRANSFORM_MODELVIEW);
  pushTransform();
  setIdentity();
  // Target coordinates become window pixels: with a viewport of 100, 50, 400, 300, the target
  // (100, 50) is its lower left corner. With keepProjection the identity set above stays, not the
  // caller's projection, so targets run from -1 to 1.
  if (!keepProjection) {
    setTransformMode(TRANSFORM_PROJECTION);
    glOrtho(view[0], view[0] + view[2], view[1], view[1] + view[3], -1.0, 1.0);
    setTransformMode(TRANSFORM_MODELVIEW);
  }
  glRasterPos2f(targetX, targetY);
  // The source is in window pixels and the fractions are cut off: a width of 10.9 copies 10
  // columns.
  glCopyPixels(GLint(sourceX), GLint(sourceY), GLsizei(width), GLsizei(height), copyType);
  setTransformMode(TRANSFORM_PROJECTION);
  popTransform();
  setTransformMode(TRANSFORM_MODELVIEW);
  popTransform();

  saved.restore();
  if (depthWrites) glDepthMask(GL_TRUE);
  return 1;
}
