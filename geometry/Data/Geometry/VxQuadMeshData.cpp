#include "geometry/Data/Geometry/VxQuadMeshData.h"

#include "geometry/Data/Geometry/VxGeomDataType.h"

#include <utility>

VX_GEOM_DATA_TYPE_DEFINITIONS(VxQuadMeshData, VxPolyhedricData, "QuadMeshData")

void VxQuadMeshData::clearData() {
  VxPolyhedricData::clearData();
  m_closure.clear();
  m_nbRows = 0;
  m_nbColumns = 0;
}

void VxQuadMeshData::copyData(const VxQuadMeshData& other) {
  VxPolyhedricData::copyData(other);
  m_closure = other.m_closure;
  m_nbRows = other.m_nbRows;
  m_nbColumns = other.m_nbColumns;
}

void VxQuadMeshData::swapData(VxQuadMeshData& other) {
  VxPolyhedricData::swapData(other);
  std::swap(m_closure, other.m_closure);
  std::swap(m_nbRows, other.m_nbRows);
  std::swap(m_nbColumns, other.m_nbColumns);
}
