/*
 * Runs a point-entry tool around one ruler: the constructor creates and holds it, startInTool
 * opens it as feedback, and getCurrentPoint reads the point back from its parameter.
 */
#include "applayer/corvane/VxGetPointTool.h"

#include "framework/foundation/Param.h"
#include "applayer/corvane/VxRulerFeed.h"

VxGetPointTool::VxGetPointTool(bool free) : m_ruler(new VxRulerFeed(Vector3f(0, 0, 0), free)) {
  m_ruler->ref();
}

VxGetPointTool::~VxGetPointTool() { m_ruler->unref(); }

Vector3f VxGetPointTool::getCurrentPoint() const {
  const Param* world = m_ruler ? m_ruler->getWorldReturnPointParam() : nullptr;
  return world ? world->getV3fValue() : Vector3f(0, 0, 0);
}

void VxGetPointTool::startInTool(Tool*) {
  openFeedback(m_ruler);
  schedule();
}
