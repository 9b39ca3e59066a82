/*
 * Gives DriverOpenGL placeholder bodies that make no OpenGL call and keep no record of what they
 * were asked to draw. Operations with a status answer 0, and text measures as zero by zero. The
 * driver's own members come into play in two places: setFontManager stores its arguments, and
 * getNumberOfProcessedDatas reads the two counters.
 */
#include "gldriver/DriverOpenGL.h"

// Primitives, compiled commands, text, texture state and pixel buffers are not drawn yet: these
// operations answer as a driver that draws nothing does, so that callers of the interface can be
// built and tested against it.

int32_t DriverOpenGL::setRenderTexture(uint32_t, void*) { return 0; }
int32_t DriverOpenGL::setRenderCommand(uint32_t, void*) { return 0; }
int32_t DriverOpenGL::setRenderFont(uint32_t, void*) { return 0; }

int32_t DriverOpenGL::drawPrimitive(PRIMITIVETYPE, VERTEXTYPE, uint32_t, void*) { return 0; }

int32_t DriverOpenGL::drawIndexedPrimitive(PRIMITIVETYPE, VERTEXTYPE, uint32_t, void*, uint32_t,
                                           void*, uint32_t) {
  return 0;
}

int32_t DriverOpenGL::renderCompiledCommands(int32_t) { return 0; }
int32_t DriverOpenGL::deleteCompiledCommands(int32_t) { return 0; }

void DriverOpenGL::print(float, float, float, float, Color&, const KString&) {}
void DriverOpenGL::print(float, float, float, float, float, float, float, float, const wchar_t*,
                         ...) {}

void DriverOpenGL::printSize(float& width, float& height, float, float, float, float,
                             const KString&) {
  // Both outputs are written although nothing is measured, so a caller passing uninitialised
  // floats still lays out with defined values.
  width = height = 0.0f;
}

void DriverOpenGL::printSize(float& width, float& height, float, float, float, float,
                             const wchar_t*, ...) {
  width = height = 0.0f;
}

void DriverOpenGL::setFontManager(FGFontManager* manager, FGFont* font, int size) {
  m_fontManager = manager;
  m_font = font;
  m_fontSize = size;
}

// The 0 tells the caller that no data arrived: the memory, size and rectangle arguments are left
// as they were.
int32_t DriverOpenGL::lockCoreData(COREDATATYPE, uint32_t, void**, uint32_t*, uint32_t*) {
  return 0;
}

void DriverOpenGL::unlockCoreData() {}

int32_t DriverOpenGL::copyBuffer(COREDATATYPE, float, float, float, float, float, float, bool) {
  return 0;
}

int32_t DriverOpenGL::drawBuffer(COREDATATYPE, void*, int, int, int, int, bool, int, int) {
  return 0;
}

void DriverOpenGL::getNumberOfProcessedDatas(uint32_t* vertices, uint32_t* primitives) {
  // Either pointer may be null when the caller wants one count; reading does not reset the
  // counters.
  if (vertices) *vertices = m_processedVertices;
  if (primitives) *primitives = m_processedPrimitives;
}
