#pragma once

#include <cstdint>

#include "geometry/Data/Geometry/VxPolyhedricData.h"

// Control record of a Chaikin corner cutting: a point set and one integer parameter, kept and
// copied for the host (nothing in this library reads it).
class VxChaikinData : public VxPolyhedricData {
  VX_DATA_TYPE_DECLARATIONS

  VxChaikinData() = default;
  VxChaikinData(const VxChaikinData& other) = default;
  VxChaikinData& operator=(const VxChaikinData& other) = default;

  // The point set is cleared; the parameter keeps its value.
  void clearData() { VxPolyhedricData::clearData(); }
  void copyData(const VxChaikinData& other);
  void swapData(VxChaikinData& other);

  int32_t m_parameter = 2;
};
