#pragma once

#include "applayer/plugrite/VxRenderObject.h"

// Selected mesh faces in the diffuse material colour (alpha the object's transparency when not
// opaque), as quads or as each face's triangles; while the camera moves only the coarse faces
// (one in every stride, as one quad over its sub-faces' corners). Then the mirror images.
class VxRenderObjectSelFacesOGL : public VxRenderObjectSelFaces {
public:
  ~VxRenderObjectSelFacesOGL() override;
  void draw(GraphicDriver* driver, VxRenderObjectManager* manager) override;
};
