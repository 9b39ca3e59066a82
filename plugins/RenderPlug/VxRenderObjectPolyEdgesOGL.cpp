#include "plugins/RenderPlug/VxRenderObjectPolyEdgesOGL.h"

#include <GL/glew.h>

#include <algorithm>
#include <cstdint>

#include "geometry/Data/Geometry/VxDisplayPolygonPrimitive.h"
#include "plugins/RenderPlug/VxSegmentDrawing.h"

VxRenderObjectPolyEdgesOGL::VxRenderObjectPolyEdgesOGL() = default;
VxRenderObjectPolyEdgesOGL::~VxRenderObjectPolyEdgesOGL() = default;

void VxRenderObjectPolyEdgesOGL::validateCaches() {
  validatePrimitiveCaches(getPrimitive(), getCacheMode(), m_useBuffers, m_ids);
}

void VxRenderObjectPolyEdgesOGL::draw(GraphicDriver*, VxRenderObjectManager*) {
  if (getFirstPolygon() == getEndPolygon()) return;
  VxDisplayPolygonPrimitive* primitive = getPolygonPrimitive();
  if (!primitive) return;
  const bool dots = pointsAreDisplayed();
  GLint depthFunction = GL_LESS;
  if (dots) glGetIntegerv(GL_DEPTH_FUNC, &depthFunction);
  // Edges are always thin, whatever the segment's width.
  glLineWidth(1.0f);
  if (dots) glPointSize(getPointSize());
  applyLineColour(*this, getLineSmoothing());
  const bool hasNormals = primitive->hasNormals();
  const bool reversed = hasNormals && transformIsSymetry();
  bindNormalArray(primitive, hasNormals, reversed, isAnimated());
  bindVertexArray(primitive, isAnimated());
  bindIndexBuffer(primitive, isAnimated());
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  drawSegmentsCached(*this, primitive, 2 + (dots ? 1 : 0) + (reversed ? 4 : 0), isAnimated());
  if (dots) glDepthFunc(GLenum(depthFunction));
  unbindArrays();
}

void VxRenderObjectPolyEdgesOGL::drawSegments() {
  VxDisplayPolygonPrimitive* primitive = getPolygonPrimitive();
  if (!primitive) return;
  const QsArray<int>& starts = primitive->getPolygonStarts();
  const QsArray<int>& counts = primitive->getPolygonCounts();
  // The range is clamped to the primitive's polygons.
  const int first = std::max(getFirstPolygon(), 0);
  const int end = std::min({getEndPolygon(), starts.size(), counts.size()});
  if (first >= end) return;
  const bool inBuffer = usesBuffers() && isVBOSupported() && getBufferId(VBO_INDICES) != -1;
  // Offsets into the bound element buffer, or host addresses.
  const uintptr_t base = inBuffer ? 0 : reinterpret_cast<uintptr_t>(primitive->getIndices().data());
  if (!inBuffer && base == 0) return;
  const auto drawRange = [&] {
    for (int p = first; p < end; ++p)
      glDrawElements(GL_POLYGON, counts[p], GL_UNSIGNED_INT,
                     reinterpret_cast<const void*>(base + sizeof(int) * uintptr_t(starts[p])));
  };
  glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
  drawRange();
  if (pointsAreDisplayed()) {
    glPointSize(getPointSize());
    glDepthFunc(GL_LEQUAL);
    const Color& colour = getPointColor();
    glColor4f(colour.color.x(), colour.color.y(), colour.color.z(), colour.alpha);
    glPolygonMode(GL_FRONT_AND_BACK, GL_POINT);
    drawRange();
  }
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}
