#include "geometry/Operation/Primitives/VxRuledSurfaceAlgo.h"

#include "geometry/Data/Geometry/VxQuadMeshData.h"

void VxRuledSurfaceAlgo::fillTopBottom(VxQuadMeshData& grid, bool fillDown, bool fillUp) {
  if (fillDown)
    grid.m_closure.setDownFilled();
  else
    grid.m_closure.setDownEmpty();
  if (fillUp)
    grid.m_closure.setUpFilled();
  else
    grid.m_closure.setUpEmpty();
}
