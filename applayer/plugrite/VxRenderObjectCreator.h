#pragma once

class VxRenderObject;

// The factory the renderer installs in a scene graph's render-object manager: every render
// object is made through it, one slot per kind, in this fixed order. The manager owns what it
// gets.
class VxRenderObjectCreator {
public:
  virtual ~VxRenderObjectCreator() = default;

  virtual VxRenderObject* createTriangle() = 0;
  virtual VxRenderObject* createLineStrip() = 0;
  virtual VxRenderObject* createPolyEdges() = 0;
  virtual VxRenderObject* createSelBrepEdges() = 0;
  virtual VxRenderObject* createSelBrepIso() = 0;
  virtual VxRenderObject* createSelPoints() = 0;
  virtual VxRenderObject* createSelEdges() = 0;
  virtual VxRenderObject* createSelFaces() = 0;
  virtual VxRenderObject* createSelSpecificEdges() = 0;
  virtual VxRenderObject* createBBox() = 0;
  virtual VxRenderObject* createCenter() = 0;
  virtual VxRenderObject* createSymmetry() = 0;
  virtual VxRenderObject* createAngle() = 0;
  virtual VxRenderObject* createBezier() = 0;
  virtual VxRenderObject* createDistance() = 0;
  virtual VxRenderObject* createPointBmp() = 0;
  virtual VxRenderObject* createSweepScale() = 0;
  virtual VxRenderObject* createTangent() = 0;
  virtual VxRenderObject* createVector() = 0;
};
