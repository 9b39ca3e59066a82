/*
 * Draws polygon outlines by rendering the polygons themselves in line mode, then again in point
 * mode when dots are wanted. The draw method binds the arrays and the index buffer and passes the
 * object to the caching helper; drawSegments issues the calls and needs those bindings. During a
 * partial redraw it first asks the installed finder for the visible blocks, which go through one
 * list shared by all drawers of this class.
 */
#include "plugins/RenderPlug/VxRenderObjectPolyEdgesOGL.h"

#include <GL/glew.h>

#include <algorithm>
#include <cstdint>

#include "geometry/Data/Geometry/VxDisplayPolygonPrimitive.h"
#include "kernel/KRenderServer.h"
#include "applayer/plugrite/VxRenderObjectManager.h"
#include "plugins/RenderPlug/VxSegmentDrawing.h"

namespace {

// The blocks of the current partial redraw, shared by every poly-edge drawer; refilled at each.
QsArray<int>& visibleBlocks() {
  // A single list that lives for the whole process: a second redraw started while one is walking
  // it would overwrite its blocks.
  static QsArray<int> blocks;
  return blocks;
}

}  // namespace

// The scene's manager knows the shape of each primitive it built, and so its faces.
VxRenderObjectPolyEdgesOGL::VisibleBlocksFinder VxRenderObjectPolyEdgesOGL::s_finder =
    &VxRenderObjectManager::findVisiblePolygonBlocks;

VxRenderObjectPolyEdgesOGL::VxRenderObjectPolyEdgesOGL() = default;
VxRenderObjectPolyEdgesOGL::~VxRenderObjectPolyEdgesOGL() = default;

void VxRenderObjectPolyEdgesOGL::validateCaches() {
  validatePrimitiveCaches(getPrimitive(), getCacheMode(), m_useBuffers, m_ids);
}

void VxRenderObjectPolyEdgesOGL::draw(GraphicDriver*, VxRenderObjectManager*) {
  // An empty range leaves before any OpenGL state is changed.
  if (getFirstPolygon() == getEndPolygon()) return;
  VxDisplayPolygonPrimitive* primitive = getPolygonPrimitive();
  if (!primitive) return;
  const bool dots = pointsAreDisplayed();
  GLint depthFunction = GL_LESS;
  if (dots) glGetIntegerv(GL_DEPTH_FUNC, &depthFunction);
  // Edges are always thin, whatever the segment's width.
  glLineWidth(1.0f);
  if (dots) glPointSize(getPointSize());
  const bool colourMaterial = applyLineColour(*this, getLineSmoothing());
  const bool hasNormals = primitive->hasNormals();
  const bool reversed = hasNormals && transformIsSymetry();
  bindNormalArray(primitive, hasNormals, reversed, isAnimated());
  bindVertexArray(primitive, isAnimated());
  bindIndexBuffer(primitive, isAnimated());
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  // The slot count is 2 plain, 3 with dots, 6 mirrored and 7 with both, so the four cases stay
  // distinct.
  drawSegmentsCached(*this, primitive, 2 + (dots ? 1 : 0) + (reversed ? 4 : 0), isAnimated());
  if (dots) glDepthFunc(GLenum(depthFunction));
  unbindArrays();
  if (colourMaterial) glEnable(GL_COLOR_MATERIAL);
}

void VxRenderObjectPolyEdgesOGL::drawSegments() {
  VxDisplayPolygonPrimitive* primitive = getPolygonPrimitive();
  if (!primitive) return;
  const QsArray<int>& starts = primitive->getPolygonStarts();
  const QsArray<int>& counts = primitive->getPolygonCounts();
  // The range is clamped to the primitive's polygons.
  const int first = std::max(getFirstPolygon(), 0);
  // The end is exclusive: a range of [2, 9) over 6 polygons becomes [2, 6).
  const int end = std::min({getEndPolygon(), starts.size(), counts.size()});
  if (first >= end) return;
  // This choice must agree with what bindIndexBuffer bound in draw, since OpenGL takes the pointer
  // as an offset when an element buffer is bound and as an address when none is.
  const bool inBuffer = usesBuffers() && isVBOSupported() && getBufferId(VBO_INDICES) != -1;
  // Offsets into the bound element buffer, or host addresses.
  const uintptr_t base = inBuffer ? 0 : reinterpret_cast<uintptr_t>(primitive->getIndices().data());
  if (!inBuffer && base == 0) return;
  const auto drawPolygons = [&](int from, int to) {
    // Clips a block to the range: with [4, 22), the block (0, 8) draws polygons 4 to 7 and (20,
    // 24) draws 20 and 21. A start of 12 becomes a byte offset of 48 with 4-byte indices.
    for (int p = std::max(from, first); p < std::min(to, end); ++p)
      glDrawElements(GL_POLYGON, counts[p], GL_UNSIGNED_INT,
                     reinterpret_cast<const void*>(base + sizeof(int) * uintptr_t(starts[p])));
  };
  // A partial redraw draws only the blocks seen in the rectangle, each clipped to the range.
  const QsArray<int>* blocks = nullptr;
  if (KRenderServer::canRedrawPart() && s_finder) {
    blocks = &visibleBlocks();
    visibleBlocks().clear();
    s_finder(primitive, getTransform(), visibleBlocks());
    // Less than one pair means that no block is visible, so nothing is drawn.
    if (blocks->size() < 2) return;
  }
  const auto drawRange = [&] {
    if (!blocks) {
      drawPolygons(first, end);
      return;
    }
    for (int i = 0; i + 1 < blocks->size(); i += 2) drawPolygons((*blocks)[i], (*blocks)[i + 1]);
  };
  // The polygon mode is global OpenGL state, so it must go back to GL_FILL at the end or later
  // faces would come out as outlines or points.
  glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
  drawRange();
  if (pointsAreDisplayed()) {
    glPointSize(getPointSize());
    // The dots share the depth of the edges just drawn, which GL_LESS would reject.
    glDepthFunc(GL_LEQUAL);
    const Color& colour = getPointColor();
    glColor4f(colour.color.x(), colour.color.y(), colour.color.z(), colour.alpha);
    glPolygonMode(GL_FRONT_AND_BACK, GL_POINT);
    drawRange();
  }
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}
