#pragma once

#include "geometry/Data/Geometry/VxPolyhedricData.h"
#include "geometry/Data/Geometry/VxQuadMeshClosure.h"

#include <cstdint>

// A structured quad mesh: a grid of points stored row after row (the point of row r and column
// c is point r * m_nbColumns + c), its quads implied by the grid, with closure flags. A closed
// direction stores no duplicate seam: the wrap is implied by the flag.
class VxQuadMeshData : public VxPolyhedricData {
  VX_DATA_TYPE_DECLARATIONS

  VxQuadMeshData() = default;
  VxQuadMeshData(const VxQuadMeshData&) = default;
  VxQuadMeshData& operator=(const VxQuadMeshData&) = default;

  // Clears the points and counts; the closure becomes 0, not the default.
  void clearData();
  void copyData(const VxQuadMeshData& other);
  void swapData(VxQuadMeshData& other);

  int32_t m_nbRows = 0;
  int32_t m_nbColumns = 0;
  VxQuadMeshClosure m_closure;
};
