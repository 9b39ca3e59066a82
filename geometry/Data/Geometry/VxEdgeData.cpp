/*
 * Compares two edges by first point index, then by second.
 */
#include "geometry/Data/Geometry/VxEdgeData.h"

VX_DATA_TYPE_DEFINITIONS(VxEdgeData, VxData, "EdgeData")

int VxEdgeData::comp(const VxEdgeData& e1, const VxEdgeData& e2) {
  if (e1.getFirst() != e2.getFirst()) return e1.getFirst() - e2.getFirst();
  return e1.getSecond() - e2.getSecond();
}
