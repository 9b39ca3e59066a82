/*
 * Builds a separate OpenGL drawer for each kind of render object and hands it back through the
 * common VxRenderObject base. The creators hold no logic of their own: each names one drawer class
 * and leaves the allocation to the shared template, so they all treat a failed allocation alike.
 * No call depends on an earlier one, and a second call for the same kind gives a second,
 * independent object.
 */
#include "plugins/RenderPlug/VxRenderObjectCreatorImpl.h"

#include "plugins/RenderPlug/VxRenderObjectAngleOGL.h"
#include "plugins/RenderPlug/VxRenderObjectBBoxOGL.h"
#include "plugins/RenderPlug/VxRenderObjectBezierOGL.h"
#include "plugins/RenderPlug/VxRenderObjectCenterOGL.h"
#include "plugins/RenderPlug/VxRenderObjectDistanceOGL.h"
#include "plugins/RenderPlug/VxRenderObjectLineStripOGL.h"
#include "plugins/RenderPlug/VxRenderObjectPointBmpOGL.h"
#include "plugins/RenderPlug/VxRenderObjectPolyEdgesOGL.h"
#include "plugins/RenderPlug/VxRenderObjectSelBrepEdgesOGL.h"
#include "plugins/RenderPlug/VxRenderObjectSelBrepIsoOGL.h"
#include "plugins/RenderPlug/VxRenderObjectSelEdgesOGL.h"
#include "plugins/RenderPlug/VxRenderObjectSelFacesOGL.h"
#include "plugins/RenderPlug/VxRenderObjectSelPointsOGL.h"
#include "plugins/RenderPlug/VxRenderObjectSelEdgePathOGL.h"
#include "plugins/RenderPlug/VxRenderObjectSweepScaleOGL.h"
#include "plugins/RenderPlug/VxRenderObjectSymmetryOGL.h"
#include "plugins/RenderPlug/VxRenderObjectTangentOGL.h"
#include "plugins/RenderPlug/VxRenderObjectTriangleOGL.h"
#include "plugins/RenderPlug/VxRenderObjectVectorOGL.h"

#include <new>

namespace {

// The return converts Drawer* to VxRenderObject* implicitly, so a class that does not derive
// publicly from VxRenderObject is refused at compile time. The class must also be complete here,
// which is why the header of each drawer is included above.
template <class Drawer>
VxRenderObject* make() {
  // With nothrow, a failed allocation gives null and the constructor is not run, so callers must
  // test the result. An exception thrown by the constructor itself would still pass through.
  return new (std::nothrow) Drawer;
}

}  // namespace

VxRenderObject* VxRenderObjectCreatorImpl::createTriangle() { return make<VxRenderObjectTriangleOGL>(); }
VxRenderObject* VxRenderObjectCreatorImpl::createLineStrip() { return make<VxRenderObjectLineStripOGL>(); }
VxRenderObject* VxRenderObjectCreatorImpl::createPolyEdges() { return make<VxRenderObjectPolyEdgesOGL>(); }
VxRenderObject* VxRenderObjectCreatorImpl::createSelBrepEdges() {
  return make<VxRenderObjectSelBrepEdgesOGL>();
}
VxRenderObject* VxRenderObjectCreatorImpl::createSelBrepIso() { return make<VxRenderObjectSelBrepIsoOGL>(); }
VxRenderObject* VxRenderObjectCreatorImpl::createSelPoints() { return make<VxRenderObjectSelPointsOGL>(); }
VxRenderObject* VxRenderObjectCreatorImpl::createSelEdges() { return make<VxRenderObjectSelEdgesOGL>(); }
VxRenderObject* VxRenderObjectCreatorImpl::createSelFaces() { return make<VxRenderObjectSelFacesOGL>(); }
// This class is declared in VxRenderObjectSelEdgePathOGL.h, not in a header of its own name.
// VxRenderObjectMarksOGL.h defines a class of the same name, so the two headers cannot be included
// together.
VxRenderObject* VxRenderObjectCreatorImpl::createSelSpecificEdges() {
  return make<VxRenderObjectSelSpecificEdgesOGL>();
}
VxRenderObject* VxRenderObjectCreatorImpl::createBBox() { return make<VxRenderObjectBBoxOGL>(); }
VxRenderObject* VxRenderObjectCreatorImpl::createCenter() { return make<VxRenderObjectCenterOGL>(); }
VxRenderObject* VxRenderObjectCreatorImpl::createSymmetry() { return make<VxRenderObjectSymmetryOGL>(); }
VxRenderObject* VxRenderObjectCreatorImpl::createAngle() { return make<VxRenderObjectAngleOGL>(); }
VxRenderObject* VxRenderObjectCreatorImpl::createBezier() { return make<VxRenderObjectBezierOGL>(); }
VxRenderObject* VxRenderObjectCreatorImpl::createDistance() { return make<VxRenderObjectDistanceOGL>(); }
VxRenderObject* VxRenderObjectCreatorImpl::createPointBmp() { return make<VxRenderObjectPointBmpOGL>(); }
VxRenderObject* VxRenderObjectCreatorImpl::createSweepScale() {
  return make<VxRenderObjectSweepScaleOGL>();
}
VxRenderObject* VxRenderObjectCreatorImpl::createTangent() { return make<VxRenderObjectTangentOGL>(); }
VxRenderObject* VxRenderObjectCreatorImpl::createVector() { return make<VxRenderObjectVectorOGL>(); }
