/*
 * Stores and hands out a pen tablet's values as one set.
 */
#include "framework/foundation/FMouseData.h"

void FMouseData::setTabletInfo(int deviceType, float normalPressure, float tangentPressure,
                               const Vector3f& orientation) {
  m_deviceType = deviceType;
  m_normalPressure = normalPressure;
  m_tangentPressure = tangentPressure;
  m_orientation = orientation;
}

bool FMouseData::getTabletInfo(int& deviceType, float& normalPressure, float& tangentPressure,
                               Vector3f& orientation) const {
  // Storing values does not raise this flag: without setHasTablet(true) they stay hidden, and
  // callers must not read their outputs after false.
  if (!m_hasTablet) return false;
  deviceType = m_deviceType;
  normalPressure = m_normalPressure;
  tangentPressure = m_tangentPressure;
  orientation = m_orientation;
  return true;
}
