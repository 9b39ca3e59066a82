#pragma once

#include "applayer/plugrite/VxRenderObject.h"

// The drawers of the selection highlights, boxes, centres, symmetry planes and the handles of
// measuring and curve parameters. They are made for every kind the render-object manager asks
// for, so the manager keeps its groups whole; they draw nothing yet. Each derives from the
// tool-SDK class closest to its kind: the selection kinds from VxRenderObjectSelPrim, the
// parameter handles from VxRenderObjectParam (the tangent from VxRenderObjectVector), the rest
// from VxRenderObject.
template <class Kind>
class VxRenderObjectMarkOGL : public Kind {
public:
  void draw(GraphicDriver*, VxRenderObjectManager*) override {}
};

class VxRenderObjectSelBrepEdgesOGL : public VxRenderObjectMarkOGL<VxRenderObjectSelPrim> {};
class VxRenderObjectSelBrepIsoOGL : public VxRenderObjectMarkOGL<VxRenderObjectSelPrim> {};
class VxRenderObjectSelPointsOGL : public VxRenderObjectMarkOGL<VxRenderObjectSelPrim> {};
class VxRenderObjectSelEdgesOGL : public VxRenderObjectMarkOGL<VxRenderObjectSelPrim> {};
class VxRenderObjectSelFacesOGL : public VxRenderObjectMarkOGL<VxRenderObjectSelPrim> {};
class VxRenderObjectSelSpecificEdgesOGL : public VxRenderObjectMarkOGL<VxRenderObjectSelPrim> {};
