#pragma once

#include "applayer/plugrite/VxRenderObjectCreator.h"

// The OpenGL renderer's factory of render objects: each slot gives a new drawer of its kind (the
// tool-SDK class of the kind with the OpenGL drawing added), or null when it cannot be
// allocated. The caller (the render-object manager) owns what it gets. Stateless: the renderer
// holds one as a member and installs it in its scene graph's manager.
class VxRenderObjectCreatorImpl : public VxRenderObjectCreator {
public:
  VxRenderObject* createTriangle() override;
  VxRenderObject* createLineStrip() override;
  VxRenderObject* createPolyEdges() override;
  VxRenderObject* createSelBrepEdges() override;
  VxRenderObject* createSelBrepIso() override;
  VxRenderObject* createSelPoints() override;
  VxRenderObject* createSelEdges() override;
  VxRenderObject* createSelFaces() override;
  VxRenderObject* createSelSpecificEdges() override;
  VxRenderObject* createBBox() override;
  VxRenderObject* createCenter() override;
  VxRenderObject* createSymmetry() override;
  VxRenderObject* createAngle() override;
  VxRenderObject* createBezier() override;
  VxRenderObject* createDistance() override;
  VxRenderObject* createPointBmp() override;
  VxRenderObject* createSweepScale() override;
  VxRenderObject* createTangent() override;
  VxRenderObject* createVector() override;
};
