/*
 * Sets the values of the complexity constants and empties the topology holder, dropping the mask
 * with the parts so that no bit stands for an emptied part.
 */
#include "geometry/Data/Geometry/VxTopologyCacheData.h"

VX_DATA_TYPE_DEFINITIONS(VxTopologyCacheData, VxMultiCacheData, "TopologyCacheData")

const VxTopoComplexity VxTopoComplexity::NP(1);
const VxTopoComplexity VxTopoComplexity::NF(1);
const VxTopoComplexity VxTopoComplexity::NL(1);
const VxTopoComplexity VxTopoComplexity::NE(2);
const VxTopoComplexity VxTopoComplexity::NV(4);

void VxTopologyCacheData::clear() {
  m_edges.clear();
  m_faceAsEdges.clear();
  m_point2Edges.clear();
  m_point2Faces.clear();
  m_edge2Faces.clear();
  m_validMask = 0;
}
