/*
 * Draws line strips in two layers. The draw method sets widths, colour and the vertex array, then
 * passes the object to the caching helper; drawSegments holds just the strip and dot calls and
 * relies on that state being in place.
 */
#include "plugins/RenderPlug/VxRenderObjectLineStripOGL.h"

#include <GL/glew.h>

#include <algorithm>

#include "geometry/Data/Geometry/VxDisplayLineStripPrimitive.h"
#include "plugins/RenderPlug/VxSegmentDrawing.h"

VxRenderObjectLineStripOGL::VxRenderObjectLineStripOGL() = default;
VxRenderObjectLineStripOGL::~VxRenderObjectLineStripOGL() = default;

void VxRenderObjectLineStripOGL::validateCaches() {
  validatePrimitiveCaches(getPrimitive(), getCacheMode(), m_useBuffers, m_ids);
}

void VxRenderObjectLineStripOGL::draw(GraphicDriver*, VxRenderObjectManager*) {
  VxDisplayLineStripPrimitive* primitive = getLineStripPrimitive();
  if (!primitive) return;
  const bool dots = pointsAreDisplayed();
  glLineWidth(getLineWidth());
  if (dots) glPointSize(getPointSize());
  const bool colourMaterial = applyLineColour(*this, getLineMaterial() != nullptr);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glDisableClientState(GL_NORMAL_ARRAY);
  bindVertexArray(primitive, isAnimated());
  // Saved only with dots, because drawSegments changes the depth test only for them and leaves it
  // at GL_LEQUAL.
  GLint depthFunction = GL_LESS;
  if (dots) glGetIntegerv(GL_DEPTH_FUNC, &depthFunction);
  drawSegmentsCached(*this, primitive, dots ? 3 : 2, isAnimated());
  if (dots) glDepthFunc(GLenum(depthFunction));
  unbindArrays();
  if (colourMaterial) glEnable(GL_COLOR_MATERIAL);
}

void VxRenderObjectLineStripOGL::drawSegments() {
  VxDisplayLineStripPrimitive* primitive = getLineStripPrimitive();
  if (!primitive) return;
  const QsArray<int>& starts = primitive->getStripStarts();
  const QsArray<int>& counts = primitive->getStripCounts();
  // The shorter array sets the limit, so each strip used has both a start and a count.
  const int n = std::min(starts.size(), counts.size());
  const int numPoints = primitive->getNumPoints();
  // A strip reaching outside the vertices would make OpenGL read past the array: skipped.
  const auto inside = [&](int i) {
    // Subtracting instead of adding start and count avoids integer overflow. With 10 points, start
    // 7 and count 3 pass, while count 4 fails; a start past the end leaves a negative room and
    // fails too.
    return starts[i] >= 0 && counts[i] > 0 && counts[i] <= numPoints - starts[i];
  };
  for (int i = 0; i < n; ++i)
    if (inside(i)) glDrawArrays(GL_LINE_STRIP, starts[i], counts[i]);
  if (!pointsAreDisplayed()) return;
  // The dots lie at the same depth as the line vertices just drawn, so GL_LESS would reject them.
  glDepthFunc(GL_LEQUAL);
  const Color& colour = getPointColor();
  glColor4f(colour.color.x(), colour.color.y(), colour.color.z(), colour.alpha);
  for (int i = 0; i < n; ++i)
    if (inside(i)) glDrawArrays(GL_POINTS, starts[i], counts[i]);
}
