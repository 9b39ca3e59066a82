/*
 * Extends the framework's ruler with coordinates in its own axes and with snapping of the mouse
 * point to scene vertices.
 */
#include "applayer/corvane/VxRulerFeed.h"

#include "framework/foundation/Framework.h"
#include "framework/foundation/Param.h"
#include "framework/views/CameraView.h"
#include "applayer/corvane/VxSnapContext.h"

Vector3f VxRulerFeed::getLocalCoordinates() const {
  const Param* world = getWorldReturnPointParam();
  // Without the parameter the difference is zero, so the result is (0, 0, 0).
  const Vector3f d = (world ? world->getV3fValue() : getOrigin()) - getOrigin();
  return Vector3f(d.dot(getLocalX()), d.dot(getLocalY()), d.dot(getLocalZ()));
}

void VxRulerFeed::computeWorldPointFromProjections() {
  // The base computes the unsnapped point first; a snapped vertex then replaces it.
  RulerFeed::computeWorldPointFromProjections();
  if (!m_snapOnPoints || !pointIsFromMouse() || !VxSnapContext::isSnapping()) return;
  const CameraView* camera = Framework::getCurrentCameraView();
  Param* world = getWorldReturnPointParam();
  Vector3f vertex;
  if (!camera || !world || !VxSnapContext::snapOnPoints(*camera, getMousePosition(), vertex)) return;
  setPointIsSnap();
  // The point is marked as snapped even when it already lies on the vertex; the parameter is
  // written only on a real change.
  if (!(vertex == world->getV3fValue())) world->setV3fValue(vertex, this);
}
