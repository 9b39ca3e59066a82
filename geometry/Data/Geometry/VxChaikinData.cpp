/*
 * Registers the record's type under the polyhedric one and extends the base copy and swap with the
 * integer parameter.
 */
#include "geometry/Data/Geometry/VxChaikinData.h"

#include <utility>

VX_DATA_TYPE_DEFINITIONS(VxChaikinData, VxPolyhedricData, "ChaikinData")

void VxChaikinData::copyData(const VxChaikinData& other) {
  VxPolyhedricData::copyData(other);
  m_parameter = other.m_parameter;
}

void VxChaikinData::swapData(VxChaikinData& other) {
  VxPolyhedricData::swapData(other);
  std::swap(m_parameter, other.m_parameter);
}
