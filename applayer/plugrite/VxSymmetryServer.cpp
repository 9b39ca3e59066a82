/*
 * Changes a shape's symmetry or the process-wide context flags and advances one shared counter for
 * both, so a reader has a single number to compare. Lookups lead from a path to its shape and on
 * to the data the shape holds. The two yes-or-no queries pass create 0, so asking never makes an
 * entry.
 */
#include "applayer/plugrite/VxSymmetryServer.h"

#include "applayer/corvane/VxNodePath.h"
#include "applayer/corvane/VxShape.h"

#include <cmath>

bool VxSymmetryServer::s_usePoints = false;
bool VxSymmetryServer::s_useFaces = false;
uint32_t VxSymmetryServer::s_generation = 0;

void VxSymmetryCacheData::setSymmetryEnabled(bool on) {
  if (on == m_enabled) return;
  m_enabled = on;
  VxSymmetryServer::noteChanged();
}

bool VxSymmetryCacheData::setSymmetryPlane(const Vector3f& center, const Vector3f& axis) {
  Vector3f unit = axis;
  const float length = unit.normalize();
  // Written as a negation so that a NaN length is refused too. Both arguments are checked before
  // either member is written, so a refused plane never mixes old and new values.
  if (!(length > 0.0f) || !std::isfinite(length)) return false;
  for (int i = 0; i < 3; ++i)
    if (!std::isfinite(center[i])) return false;
  m_center = center;
  m_axis = unit;
  VxSymmetryServer::noteChanged();
  return true;
}

int VxSymmetryCacheData::computePlaneType(const Vector3f& axis) {
  // Exactly along an axis: the other two components are zero and the third is not.
  for (int i = 0; i < 3; ++i) {
    // j and k are the other two axes in cyclic order: i = 2 gives 0 and 1. An axis of (0, -1, 0)
    // yields 1, while (0, 1, 0.001) yields -1 because no tolerance is applied.
    const int j = (i + 1) % 3, k = (i + 2) % 3;
    if (axis[i] != 0.0f && axis[j] == 0.0f && axis[k] == 0.0f) return i;
  }
  return -1;
}

VxSymmetryCacheData* VxSymmetryServer::getSymmetryCacheData(VxShape* shape, int create) {
  return shape ? shape->getSymmetryCacheData(create != 0) : nullptr;
}

VxSymmetryCacheData* VxSymmetryServer::getSymmetryCacheData(const VxNodePath* path, int create) {
  return path ? getSymmetryCacheData(VxShape::cast(path->getNode()), create) : nullptr;
}

bool VxSymmetryServer::isSymmetryEnabled(VxShape* shape) {
  const VxSymmetryCacheData* data = getSymmetryCacheData(shape, 0);
  return data && data->isSymmetryEnabled();
}

// True as soon as the shape has symmetry data, even while its symmetry is switched off.
bool VxSymmetryServer::hasSymmetryPlane(VxShape* shape) { return getSymmetryCacheData(shape, 0) != nullptr; }

void VxSymmetryServer::setUseSymmetryContext(bool points, bool faces) {
  if (points == s_usePoints && faces == s_useFaces) return;
  s_usePoints = points;
  s_useFaces = faces;
  noteChanged();
}

void VxSymmetryServer::getUseSymmetryContext(bool& points, bool& faces) {
  points = s_usePoints;
  faces = s_useFaces;
}
