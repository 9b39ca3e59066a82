#pragma once

#include "core/QsArray.h"
#include "applayer/plugrite/VxRenderObject.h"
#include "plugins/RenderPlug/VxRenderObjectUtilsOGL.h"

// Draws the edges of the polygons [first, end) of a polygon primitive, 1 pixel wide, with an
// optional dot on every vertex. Display-list slots: 2, plus 1 with dots, plus 4 with reversed
// normals (a mirroring transform), so that mirrored and plain copies keep separate lists.
class VxRenderObjectPolyEdgesOGL : public VxRenderObjectPolyEdges, public VxRenderObjectUtilsOGL {
public:
  VxRenderObjectPolyEdgesOGL();
  ~VxRenderObjectPolyEdgesOGL() override;

  void validateCaches() override;
  void draw(GraphicDriver* driver, VxRenderObjectManager* manager) override;
  void drawSegments() override;

  // Finds, for a partial redraw, the polygon blocks of a primitive seen in the rectangle being
  // redrawn (KRenderServer::getPartToRedraw), as (first, end) pairs appended to blocks; the
  // application library installs it, as it knows the shape a primitive belongs to and its
  // subdivision cache. Without one, a partial redraw draws the whole range.
  using VisibleBlocksFinder = void (*)(VxDisplayPolygonPrimitive* primitive,
                                       const MatAff4f& transform, QsArray<int>& blocks);
  static void setVisibleBlocksFinder(VisibleBlocksFinder finder) { s_finder = finder; }

private:
  static VisibleBlocksFinder s_finder;
};
