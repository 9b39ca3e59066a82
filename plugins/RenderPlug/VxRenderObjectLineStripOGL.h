#pragma once

#include "applayer/plugrite/VxRenderObject.h"
#include "plugins/RenderPlug/VxRenderObjectUtilsOGL.h"

// Draws curves and polylines held as line strips, with an optional dot on every vertex.
// Display-list slots: 2, or 3 with dots.
class VxRenderObjectLineStripOGL : public VxRenderObjectLineStrip, public VxRenderObjectUtilsOGL {
public:
  VxRenderObjectLineStripOGL();
  ~VxRenderObjectLineStripOGL() override;

  void validateCaches() override;
  void draw(GraphicDriver* driver, VxRenderObjectManager* manager) override;
  void drawSegments() override;
};
