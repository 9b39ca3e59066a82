#include "applayer/corvane/VxRulerFeed.h"

#include "framework/foundation/Param.h"

Vector3f VxRulerFeed::getLocalCoordinates() const {
  const Param* world = getWorldReturnPointParam();
  const Vector3f d = (world ? world->getV3fValue() : getOrigin()) - getOrigin();
  return Vector3f(d.dot(getLocalX()), d.dot(getLocalY()), d.dot(getLocalZ()));
}
