/*
 * Supplies the out-of-line parts of the marker objects: the counted reference a symmetry marker
 * holds on its node path, and the typed views of the parameter handles. The typed getters cast the
 * base's current parameter at each call and store nothing, whereas the tangent handle keeps its
 * cast result.
 */
#include "applayer/plugrite/VxRenderObjectMarks.h"

#include "applayer/corvane/VxNodePath.h"
#include "applayer/plugrite/VxToolParams.h"

VxRenderObjectBBox::~VxRenderObjectBBox() = default;
VxRenderObjectCenter::~VxRenderObjectCenter() = default;

VxRenderObjectSymmetry::VxRenderObjectSymmetry() = default;
VxRenderObjectSymmetry::~VxRenderObjectSymmetry() { setNodePath(nullptr); }

// The new path is referenced before the old one is released, so it stays alive even if the old one
// was what kept it. The destructor passes null to give up the last reference held here.
void VxRenderObjectSymmetry::setNodePath(VxNodePath* path) {
  if (path == m_path) return;
  if (path) path->ref();
  if (m_path) m_path->unref();
  m_path = path;
}

VxRenderObjectAngle::~VxRenderObjectAngle() = default;
VxAngleParam* VxRenderObjectAngle::getAngleParam() { return VxAngleParam::cast(getParam()); }

VxRenderObjectBezier::~VxRenderObjectBezier() = default;
VxBezierParam* VxRenderObjectBezier::getBezierParam() { return VxBezierParam::cast(getParam()); }

VxRenderObjectDistance::~VxRenderObjectDistance() = default;
VxDistanceParam* VxRenderObjectDistance::getDistanceParam() { return VxDistanceParam::cast(getParam()); }

VxRenderObjectPointBmp::~VxRenderObjectPointBmp() = default;
VxPointParam* VxRenderObjectPointBmp::getPointParam() { return VxPointParam::cast(getParam()); }

VxRenderObjectSweepScale::~VxRenderObjectSweepScale() = default;

VxRenderObjectTangent::~VxRenderObjectTangent() = default;

// The base is given the same parameter, so both views change together; the tangent of an earlier
// parameter is replaced at each call.
void VxRenderObjectTangent::setParam(VxParam* param) {
  VxRenderObjectVector::setParam(param);
  m_tangent = VxTangentParam::cast(param);
}
