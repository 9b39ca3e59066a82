#include "geometry/Data/Geometry/VxData.h"

VxDataType* VxData::m_dataType = nullptr;

// The root keeps the default create and delete functions: a bare VxData is never made.
VxDataType* VxData::initDataType() {
  if (m_dataType) return m_dataType;
  m_dataType = new VxDataType("VxData");
  m_dataType->setCastOffset(0);
  return m_dataType;
}
