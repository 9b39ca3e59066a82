#pragma once

#include "platform/plugrite/VxRenderObject.h"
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
};
